#pragma once

#include "platform/display/ColorMatrixFilter.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace games::videopoker::view::cards {

/**
 * The held look of a card, the one the cards show unless the card settings install a `holdFunction`
 * of their own. A held card's face container gets a warm colour-matrix tint, a cached snapshot of
 * itself as its second child, and shows the hold icon; a released card loses all three.
 */
class CardHoldLook {
 public:
  /** The tint of a held face (rows: red, green, blue, alpha; columns: r, g, b, a, offset). */
  static constexpr platform::display::ColorMatrixFilter::Matrix HELD_MATRIX{1,   0.47, 0.35, 1, 0,  //
                                                                            0.3, 1,    0,    0, 0,  //
                                                                            0,   0,    0,    0, 0,  //
                                                                            1,   0,    0,    1, 0};

  CardHoldLook() = delete;

  /**
   * Applies the look to a card's face container and hold icon (either may be null); with
   * `freeSnapshot` a release also frees the snapshot's pixels.
   */
  static void apply(platform::display::DisplayObjectContainer* frames, platform::display::DisplayObject* holdIcon,
                    bool held, bool freeSnapshot);
};

}  // namespace games::videopoker::view::cards
