/*
 * Checks the look of a held card: a tint filter and a snapshot on the face, plus a visible icon.
 * `CardHoldLook::apply` puts the look on or takes it off by its third argument, and the fourth,
 * the phone flag, decides whether the snapshot's pixels are disposed of on release.
 */
#include "games/videopoker/view/cards/CardHoldLook.hpp"

#include <gtest/gtest.h>

#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"

namespace {

using games::videopoker::view::cards::CardHoldLook;
using namespace platform::display;

// Starts with one white 170 by 240 bitmap and a hidden icon, so a face without the look has
// exactly one child.
struct Face {
  std::shared_ptr<Sprite> frames = std::make_shared<Sprite>();
  std::shared_ptr<Shape> icon = std::make_shared<Shape>();
  Face() {
    frames->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(170, 240, true, 0xFFFFFFFF)));
    icon->setVisible(false);
  }
  // Null while the face has no second child, which is the state after a release.
  std::shared_ptr<Bitmap> snapshot() const {
    return frames->numChildren() > 1 ? std::dynamic_pointer_cast<Bitmap>(frames->getChildAt(1)) : nullptr;
  }
};

TEST(CardHoldLook, HeldFaceIsTintedSnapshottedAndShowsTheIcon) {
  Face face;
  CardHoldLook::apply(face.frames.get(), face.icon.get(), true, false);

  ASSERT_EQ(face.frames->filters().size(), 1u);
  auto tint = std::dynamic_pointer_cast<ColorMatrixFilter>(face.frames->filters()[0]);
  ASSERT_TRUE(tint);
  // Alpha, red and green stay at FF and blue drops to 00.
  EXPECT_EQ(tint->transform(0xFFFFFFFF), 0xFFFFFF00u) << "white turns warm yellow";
  EXPECT_TRUE(face.frames->cacheAsBitmap());
  auto snap = face.snapshot();
  ASSERT_TRUE(snap) << "the snapshot is the second child";
  EXPECT_TRUE(snap->cacheAsBitmap());
  EXPECT_EQ(snap->bitmapData()->width(), 170);
  EXPECT_EQ(snap->bitmapData()->height(), 240);
  // The pixel at the centre is still white, so the snapshot holds the face without the tint.
  EXPECT_EQ(snap->bitmapData()->getPixel32(85, 120), 0xFFFFFFFFu);
  EXPECT_TRUE(face.icon->visible());

  CardHoldLook::apply(face.frames.get(), face.icon.get(), true, false);
  EXPECT_EQ(face.frames->numChildren(), 2) << "a second held look replaces the snapshot";
}

TEST(CardHoldLook, ReleaseTakesTheLookAwayAndThePhoneVersionFreesThePixels) {
  for (bool phone : {false, true}) {
    Face face;
    CardHoldLook::apply(face.frames.get(), face.icon.get(), true, phone);
    // Keeps the pixels alive past the release, so they can still be asked whether they were
    // disposed of.
    auto pixels = face.snapshot()->bitmapData();
    CardHoldLook::apply(face.frames.get(), face.icon.get(), false, phone);

    EXPECT_TRUE(face.frames->filters().empty());
    EXPECT_EQ(face.frames->numChildren(), 1);
    EXPECT_FALSE(face.icon->visible());
    EXPECT_EQ(pixels->isDisposed(), phone) << (phone ? "phone" : "standalone");
  }
}

}  // namespace
