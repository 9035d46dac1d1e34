/*
 * Switches a card's face between its plain and its held look. Every call first strips the filter
 * and the old snapshot, then builds both anew if the card is held, so the result does not depend
 * on the look before.
 */
#include "games/videopoker/view/cards/CardHoldLook.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"

namespace games::videopoker::view::cards {

using namespace platform::display;

namespace {

void addSnapshot(DisplayObjectContainer& frames) {
  const Rectangle box = frames.localBounds();
  // At least one pixel each way, so empty bounds still give a bitmap; a width of 120.3 becomes
  // 121.
  const int w = std::max(1, static_cast<int>(std::ceil(box.width)));
  const int h = std::max(1, static_cast<int>(std::ceil(box.height)));
  auto pixels = std::make_shared<BitmapData>(w, h, true, 0x00000000);
  // Moves the bounds' corner to pixel 0,0: with `box.x` at -60, content at -60 lands in column 0,
  // and `setPosition` puts the bitmap back over it.
  pixels->draw(frames, Matrix::translation(-box.x, -box.y));
  auto snapshot = std::make_shared<Bitmap>(pixels);
  snapshot->setPosition(box.x, box.y);
  snapshot->setCacheAsBitmap(true);
  frames.addChildAt(snapshot, 1);
}

void removeSnapshot(DisplayObjectContainer& frames, bool freePixels) {
  // Index 0 is the face and stays. Whatever sits at index 1 is taken for the snapshot, so nothing
  // else may be placed there.
  if (frames.numChildren() <= 1) return;
  auto removed = frames.removeChildAt(1);
  if (!freePixels) return;
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(removed); bitmap && bitmap->bitmapData())
    bitmap->bitmapData()->dispose();
}

}  // namespace

void CardHoldLook::apply(DisplayObjectContainer* frames, DisplayObject* holdIcon, bool held, bool freeSnapshot) {
  if (frames) {
    frames->clearFilters();
    // A look applied twice never stacks a second snapshot over the first.
    removeSnapshot(*frames, freeSnapshot);
    if (held) {
      frames->setFilters({std::make_shared<ColorMatrixFilter>(HELD_MATRIX)});
      frames->setCacheAsBitmap(true);
      addSnapshot(*frames);
    }
  }
  if (holdIcon) holdIcon->setVisible(held);
}

}  // namespace games::videopoker::view::cards
