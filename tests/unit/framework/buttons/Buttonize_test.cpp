/*
 * Builds one clip with a label on a stage, turns it into a button through the Buttonize singleton
 * and checks frame, filter, label and clicks after pointer events. Pointer moves go through the
 * stage, so hit testing and listeners take part. The look comes from setFilters and setColors and
 * the platform from ConfigData, both process-wide, so a test sets them before it creates the
 * button. A separate test reads the stock filters directly, without a stage.
 */
#include "framework/buttons/Buttonize.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/buttons/ButtonizeFilterCatalog.hpp"
#include "framework/config/ConfigData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/ColorMatrixFilter.hpp"
#include "platform/display/DropShadowFilter.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "support/ProcessState.hpp"

namespace {

using framework::buttons::Buttonize;
using framework::buttons::ButtonizeColors;
using framework::buttons::ButtonizeFilter;
using framework::buttons::ButtonizeFilterCatalog;
using platform::display::MovieClip;
using platform::display::TextField;

constexpr std::uint32_t kYellow = 0xFFEB2B, kWhite = 0xFFFFFF;

// The web container's look.
void webLook() {
  // The first filter shows on hover, the next two while idle and pressed. The fourth is null, and
  // a disabled button still turns grey with it.
  Buttonize::me().setFilters(ButtonizeFilter{ButtonizeFilterCatalog::DROP_SHADOW(), ButtonizeFilterCatalog::NONE(),
                                             ButtonizeFilterCatalog::NONE(), nullptr});
  Buttonize::me().setColors(ButtonizeColors{kYellow, kWhite});
}

// Gives null unless the object carries exactly one filter and that one is a drop shadow, so
// stacked filters fail a test too. The pointer is borrowed; ask again after a state change.
const platform::display::DropShadowFilter* shadowOf(const platform::display::DisplayObject& o) {
  return o.filters().size() == 1 ? dynamic_cast<const platform::display::DropShadowFilter*>(o.filters()[0].get())
                                 : nullptr;
}
bool isGrey(const platform::display::DisplayObject& o) {
  return o.filters().size() == 1 && dynamic_cast<const platform::display::ColorMatrixFilter*>(o.filters()[0].get());
}

class ButtonizeTest : public ::testing::Test {
 protected:
  ButtonizeTest() {
    clip->graphics().beginFill(0x884422);
    clip->graphics().drawRect(0, 0, 100, 40);
    label->setName("label");
    label->setWidth(100);
    label->setHeight(20);
    label->setY(2);
    clip->addChild(label);
    clip->setPosition(100, 100);
    stage->addChild(clip);
  }

  void setPlatform(const char* name) { framework::config::ConfigData::me().setValue("platform", name); }
  // Expected label position at rest: a text 15 high in a clip 40 high gives 12.5, cut to 12. Read
  // it before hovering, as the tests do, because it depends on the clip's current height.
  double centredY() const { return std::trunc((clip->height() - label->textHeight()) / 2); }
  // The clip covers 100 to 200 across and 100 to 140 down on the stage, so (150, 120) is inside it
  // and (500, 500) outside.
  void over() { stage->pointerMove(150, 120); }
  void out() { stage->pointerMove(500, 500); }

  // Declared in order of use: the loop is built on the clock and the stage on the loop, and
  // members are initialised in declaration order.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>(std::make_shared<platform::display::Timeline>(2));
  std::shared_ptr<TextField> label = std::make_shared<TextField>();
  int clicks = 0;
  Buttonize::ClickHandler onClick = [this](platform::display::MouseEvent&) { ++clicks; };
};

TEST_F(ButtonizeTest, WithoutSettingsAButtonOnlySwitchesFrames) {
  label->setTextColor(0x112233);
  Buttonize::me().create(clip, onClick);
  EXPECT_TRUE(clip->buttonMode());
  EXPECT_FALSE(clip->mouseChildren());
  EXPECT_DOUBLE_EQ(label->y(), 2) << "no label text given: the label stays where it was drawn";
  over();
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_TRUE(clip->filters().empty());
  EXPECT_EQ(label->textColor(), 0x112233u);
  stage->pointerDown(150, 120);
  stage->pointerUp(150, 120);
  EXPECT_EQ(clicks, 1);
  out();
  EXPECT_EQ(clip->currentFrame(), 1);
  // Local point (50, 10) lies on the label, which spans 2 to 22 down, yet the clip is hit.
  EXPECT_EQ(stage->hitTarget(150, 110), clip.get()) << "the label takes no pointer of its own";
}

TEST_F(ButtonizeTest, WebLookGoesThroughHoverPressAndIdle) {
  webLook();
  Buttonize::me().create(clip, onClick, "Deal");
  EXPECT_EQ(label->text(), "Deal");
  const double centre = centredY();
  EXPECT_DOUBLE_EQ(label->y(), centre);
  ASSERT_TRUE(shadowOf(*clip));
  EXPECT_DOUBLE_EQ(shadowOf(*clip)->alpha, 0.6) << "idle shows the faint shadow";

  over();
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_DOUBLE_EQ(shadowOf(*clip)->blurX, 20);
  EXPECT_EQ(label->textColor(), kYellow);
  EXPECT_DOUBLE_EQ(label->y(), centre + Buttonize::HOVER_LABEL_OFFSET);

  stage->pointerDown(150, 120);
  EXPECT_DOUBLE_EQ(shadowOf(*clip)->blurX, 3);
  // The pointer is still over the button, so releasing returns to the hover look with blur 20, not
  // to idle.
  stage->pointerUp(150, 120);
  EXPECT_DOUBLE_EQ(shadowOf(*clip)->blurX, 20);
  EXPECT_EQ(clicks, 1);

  out();
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(shadowOf(*clip)->blurX, 3);
  EXPECT_EQ(label->textColor(), kWhite);
  EXPECT_DOUBLE_EQ(label->y(), centre);
}

TEST_F(ButtonizeTest, DisabledButtonStaysGreyAndDeaf) {
  webLook();
  Buttonize::me().create(clip, onClick, "Bet");
  const double centre = centredY();
  over();
  // Disabled while hovered, so the frame and the label offset have to be taken back here and not
  // by a later pointer-out.
  Buttonize::me().disable(clip);
  EXPECT_TRUE(isGrey(*clip));
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(label->y(), centre) << "the hover offset goes";
  EXPECT_EQ(label->textColor(), kYellow) << "the label keeps its colour";
  out();
  over();
  stage->pointerDown(150, 120);
  stage->pointerUp(150, 120);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_TRUE(isGrey(*clip));
  EXPECT_EQ(clicks, 0);

  // The pointer still rests on the button, but enabling shows the idle look; the test leaves and
  // enters again to get the hover back.
  Buttonize::me().enable(clip);
  EXPECT_DOUBLE_EQ(shadowOf(*clip)->blurX, 3);
  EXPECT_EQ(clip->currentFrame(), 1);
  out();
  over();
  EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(ButtonizeTest, RemoveMakesAPlainClipAgain) {
  webLook();
  Buttonize::me().create(clip, onClick);
  Buttonize::me().remove(clip, true);
  EXPECT_FALSE(clip->buttonMode());
  EXPECT_TRUE(clip->mouseChildren());
  EXPECT_TRUE(isGrey(*clip));
  // With the mouse enabled, zero clicks shows that the click handler is gone and not just that the
  // clip ignores the pointer.
  clip->setMouseEnabled(true);
  over();
  stage->pointerDown(150, 120);
  stage->pointerUp(150, 120);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_TRUE(isGrey(*clip)) << "no look is applied any more";
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonizeTest, SimpleButtonGrowsOnTheWebOnlyAndOneRemoveUndoesAll) {
  for (const char* platform : {"android", "web"}) {
    SCOPED_TRACE(platform);
    setPlatform(platform);
    Buttonize::me().createSimple(clip, onClick, "OK");
    // Without text the second call keeps "OK". It must not add a second click listener or a second
    // growth.
    Buttonize::me().createSimple(clip, onClick);
    EXPECT_EQ(label->text(), "OK");
    over();
    EXPECT_DOUBLE_EQ(clip->scaleX(), std::string(platform) == "web" ? Buttonize::SIMPLE_HOVER_SCALE : 1);
    out();
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1);
    EXPECT_EQ(clip->currentFrame(), 1) << "no frames on a simple button";
  }
  clicks = 0;
  stage->pointerMove(150, 120);
  stage->pointerDown(150, 120);
  stage->pointerUp(150, 120);
  EXPECT_EQ(clicks, 1) << "made a button twice, clicked once";

  out();
  // One call undoes the four creations of the loop. The platform is still web, so leftover hover
  // code would show in the scale.
  Buttonize::me().removeSimple(clip);
  over();
  stage->pointerDown(150, 120);
  stage->pointerUp(150, 120);
  EXPECT_EQ(clicks, 1);
  EXPECT_DOUBLE_EQ(clip->scaleX(), 1);
  EXPECT_TRUE(clip->buttonMode()) << "button mode stays";
}

TEST_F(ButtonizeTest, AndroidKeepsExactlyOneSnapshotAndTheArtsBitmaps) {
  setPlatform("android");
  auto art = std::make_shared<platform::display::Bitmap>(std::make_shared<platform::display::BitmapData>(10, 10));
  clip->addChild(art);
  Buttonize::me().create(clip, onClick);
  const double width = clip->width(), height = clip->height();
  Buttonize::me().disable(clip);
  Buttonize::me().enable(clip);
  Buttonize::me().enable(clip);
  int snapshots = 0;
  for (const auto& child : clip->children()) snapshots += child->name() == Buttonize::SNAPSHOT_NAME;
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(art->parent(), clip.get());
  auto snapshot = clip->getChildByName<platform::display::Bitmap>(Buttonize::SNAPSHOT_NAME);
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(clip->getChildIndex(snapshot.get()), clip->numChildren() - 1);
  // Fractions round up, and the height gets 5 more rows: 40.2 becomes 41 + 5 = 46.
  EXPECT_EQ(snapshot->bitmapData()->width(), static_cast<int>(std::ceil(width)));
  EXPECT_EQ(snapshot->bitmapData()->height(), static_cast<int>(std::ceil(height)) + 5);
  EXPECT_TRUE(snapshot->cacheAsBitmap());

  // The platform is read at the state change, not remembered from create: on web the next one
  // removes the snapshot.
  setPlatform("web");
  Buttonize::me().disable(clip);
  EXPECT_FALSE(clip->getChildByName(Buttonize::SNAPSHOT_NAME));
}

TEST(ButtonizeFilterCatalogTest, StockFilters) {
  auto grey = std::dynamic_pointer_cast<platform::display::ColorMatrixFilter>(ButtonizeFilterCatalog::FILTER_DISABLE());
  ASSERT_TRUE(grey);
  // Each colour channel becomes the mean: (48 + 96 + 192) / 3 = 112, which is 0x70.
  EXPECT_EQ(grey->transform(0xFF3060C0), 0xFF707070u);
  EXPECT_EQ(grey->transform(0x80FF0000) >> 24, 0x80u) << "alpha unchanged";

  struct Expected {
    platform::display::BitmapFilterPtr filter;
    double distance, angle;
    std::uint32_t color;
    double alpha, blur, strength;
    int quality;
  } expected[] = {
      {ButtonizeFilterCatalog::DROP_SHADOW(), 4, 79, 0x000000, 1, 20, 1, 3},
      {ButtonizeFilterCatalog::OUTER_GLOW(), 4, 79, 0xFFFFFF, 1, 20, 1, 3},
      {ButtonizeFilterCatalog::NONE(), 1, 45, 0x000000, 0.6, 3, 0.7, 1},
  };
  for (const auto& e : expected) {
    auto* f = dynamic_cast<const platform::display::DropShadowFilter*>(e.filter.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(std::tie(f->distance, f->angle, f->color, f->alpha, f->blurX, f->blurY, f->strength, f->quality),
              std::tie(e.distance, e.angle, e.color, e.alpha, e.blur, e.blur, e.strength, e.quality));
    EXPECT_FALSE(f->inner || f->knockout);
  }
  // Pointers compare by address, and both filters live until the statement ends, so equal
  // addresses would mean one shared object.
  EXPECT_NE(ButtonizeFilterCatalog::NONE(), ButtonizeFilterCatalog::NONE()) << "each read builds a new filter";
}

}  // namespace
