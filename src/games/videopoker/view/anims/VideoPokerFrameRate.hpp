#pragma once

#include <optional>
#include <string_view>

#include "platform/display/DisplayObject.hpp"

namespace games::videopoker::view::anims {

/** The display's frame rate by platform, set at the start of every draw. */
class VideoPokerFrameRate {
 public:
  VideoPokerFrameRate() = delete;

  /**
   * Sets the frame rate of the stage showing the node by the setting "platform": "android" 27,
   * "ios" 24, "web" and "web-external" 60; other platforms, and a node on no stage, keep the rate.
   */
  static void recover(const platform::display::DisplayObject& node);
  /** The rate a platform asks for; none to leave the rate unchanged. */
  static std::optional<double> rateFor(std::string_view platform);
};

}  // namespace games::videopoker::view::anims
