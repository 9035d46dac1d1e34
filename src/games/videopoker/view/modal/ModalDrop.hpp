#pragma once

#include <functional>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::modal {

/**
 * How the machine's modal windows arrive: from just above the screen, over 0.6 s, to rest 30 px above
 * the middle of the screen. Positions are worked out in the window's parent space from the stage's
 * middle, so the window is centred on the screen however the machine's view is placed and scaled.
 */
struct ModalDrop {
  static constexpr double SECONDS = 0.6;
  static constexpr double REST_ABOVE_MIDDLE = 30;

  /**
   * Places the window (`width` x `height`, origin at its top left) above the screen, centred
   * horizontally, and tweens it down; `landed` runs when it rests.
   */
  static void run(platform::tween::Tweener& tweener, const platform::display::DisplayObjectPtr& window, double width,
                  double height, std::function<void()> landed = {});

  /**
   * Calls `closed` once, at the first `closeEvent` the window dispatches; the window's later close
   * events find no listener. `closed` is kept (with what it holds) until then.
   */
  static void onFirstClose(const std::shared_ptr<platform::display::DisplayObject>& window, const char* closeEvent,
                           std::function<void()> closed);

  /** The middle of the screen in the space of `parent` (the data model's original size without a stage). */
  static platform::display::Point screenMiddle(const platform::display::DisplayObject& parent);
  /** The drawn size of a symbol instance (its measured bounds for anything else). */
  static platform::display::Rectangle drawnSize(const platform::display::DisplayObject& asset);
  /** The top of the screen in the space of `parent`. */
  static double screenTop(const platform::display::DisplayObject& parent);
};

}  // namespace games::videopoker::view::modal
