/*
 * Checks two display helpers on real display objects, with no stage involved. One moves a
 * container's origin while its content stays where it was in the parent; the other lists a text
 * field's filters as tagged text. Each test builds its own objects, so the tests share no state
 * and can run in any order.
 */
#include "framework/tools/display/utils.hpp"

#include <gtest/gtest.h>

#include "platform/display/DropShadowFilter.hpp"
#include "platform/display/GlowFilter.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"

namespace {

using framework::tools::display::utils;

TEST(DisplayUtilsTest, SetRegPointMovesTheOriginButNotTheContent) {
  auto parent = std::make_shared<platform::display::Sprite>();
  auto box = std::make_shared<platform::display::Sprite>();
  auto shape = std::make_shared<platform::display::Shape>();
  shape->graphics().beginFill(0xFF0000);
  shape->graphics().drawRect(0, 0, 100, 50);
  shape->setPosition(10, 5);
  box->addChild(shape);
  box->setPosition(200, 100);
  parent->addChild(box);
  const auto before = box->getBounds(parent.get());

  // The content spans (10, 5) to (110, 55) inside the box and the point counts from its top left
  // corner, giving (60, 30). The box moves by that much, from 200 to 260, and the shape moves
  // back, from 10 to -50.
  utils::setRegPoint(*box, 50, 25);  // the centre of the content
  EXPECT_EQ(box->getBounds(parent.get()), before);
  EXPECT_DOUBLE_EQ(box->x(), 260);
  EXPECT_DOUBLE_EQ(box->y(), 130);
  EXPECT_DOUBLE_EQ(shape->x(), -50);
  EXPECT_DOUBLE_EQ(shape->y(), -25);

  box->setScale(2);
  const auto scaled = box->getBounds(parent.get());
  // At scale 2 the content starts at 260 - 50 * 2 = 160 in the parent, so the shift must include
  // the scale.
  utils::setRegPoint(*box, 0, 0);
  EXPECT_EQ(box->getBounds(parent.get()), scaled);
  EXPECT_DOUBLE_EQ(box->x(), scaled.x);
}

TEST(DisplayUtilsTest, FilterListingNamesEachFilterAndItsProperties) {
  platform::display::TextField field;
  EXPECT_EQ(utils::getFiltersFromTextField(field), "<filters>\n</filters>");
  field.setFilters({std::make_shared<platform::display::DropShadowFilter>(4, 79, 0x000000, 1, 20, 20),
                    std::make_shared<platform::display::GlowFilter>()});
  const std::string listing = utils::getFiltersFromTextField(field);
  EXPECT_NE(listing.find("<DropShadowFilter "), std::string::npos) << listing;
  EXPECT_NE(listing.find("angle=\"79\""), std::string::npos) << listing;
  EXPECT_NE(listing.find("<GlowFilter "), std::string::npos) << listing;
}

}  // namespace
