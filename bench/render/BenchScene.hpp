/*
 * Fills a stage with a fixed, repeatable screen of bitmaps, text, vector shapes and one filtered
 * panel, all placed by arithmetic on the loop index. Children are added from back to front, so the
 * opaque background lies under everything and the panel on top. The stage and the caller share the
 * returned shape, which lets a benchmark move it without searching the display list.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/DropShadowFilter.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"

namespace bench {

using namespace platform::display;

/**
 * A screen of 300 objects like the machine's: an opaque background, 100 card-sized pictures, 100 text
 * fields, 98 shapes and one panel with a drop shadow. Returns the shape that the benchmark moves.
 */
inline std::shared_ptr<Shape> buildScene(Stage& stage) {
  auto background = std::make_shared<BitmapData>(960, 640, false, 0xFF203040);
  background->fillRect({0, 400, 960, 240}, 0xFF102018);
  stage.addChild(std::make_shared<Bitmap>(background));
  // All hundred card bitmaps share this one picture, so a change to it would show in each of them.
  auto card = std::make_shared<BitmapData>(80, 112, true, 0xFFFFFFFF);
  card->fillRect({0, 0, 80, 4}, 0x00000000);  // transparent corners, like a real card
  card->fillRect({8, 8, 20, 30}, 0xFFCC0000);
  for (int i = 0; i < 100; ++i) {
    auto b = std::make_shared<Bitmap>(card);
    // Twenty cards a row, five rows: card 99 lands at x 884, y 300. The steps of 46 and 70 are
    // smaller than the 80 x 112 card, so neighbours overlap and get blended.
    b->setPosition(10 + (i % 20) * 46, 20 + (i / 20) * 70);
    // Every tenth card is tilted, ten in all.
    if (i % 10 == 0) b->setRotation(-7.4);
    stage.addChild(b);
  }
  for (int i = 0; i < 100; ++i) {
    auto t = std::make_shared<TextField>();
    t->setDefaultTextFormat({.size = 14.0, .color = 0xFFFFFFu});
    t->setText("Prize " + std::to_string(i * 25));
    t->setAutoSize(TextFieldAutoSize::Left);
    t->setPosition(10 + (i % 10) * 95, 380 + (i / 10) * 24);
    stage.addChild(t);
  }
  std::shared_ptr<Shape> moving;
  for (int i = 0; i < 98; ++i) {
    auto s = std::make_shared<Shape>();
    // The colour shifts with i, so no two shapes share a fill.
    s->graphics().beginFill(0x2060A0 + i * 64, 0.8);
    if (i % 2)
      s->graphics().drawCircle(0, 0, 12);
    else
      s->graphics().drawRoundRect(-15, -10, 30, 20, 8);
    s->setPosition(20 + (i % 49) * 19, 330 + (i / 49) * 20);
    stage.addChild(s);
    // The last shape wins: i = 97, a circle at x 932, y 350.
    moving = s;
  }
  auto panel = std::make_shared<Sprite>();
  panel->graphics().beginFill(0xF0F0F0);
  panel->graphics().drawRoundRect(0, 0, 220, 60, 16);
  panel->setPosition(370, 570);
  panel->setFilters({std::make_shared<DropShadowFilter>(4, 79, 0x000000, 1, 20, 20, 1, 3)});
  stage.addChild(panel);
  return moving;
}

}  // namespace bench
