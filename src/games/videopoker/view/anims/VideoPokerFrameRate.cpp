/*
 * Turns the configured platform name into a frame rate and applies it to the stage a node is on.
 * The setting is looked up on every `recover()` call, so nothing is cached between draws.
 */
#include "games/videopoker/view/anims/VideoPokerFrameRate.hpp"

#include "framework/config/ConfigData.hpp"
#include "games/videopoker/model/constants/VideoPokerPlatform.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopoker::view::anims {

using model::constants::VideoPokerPlatform;

// Names are compared whole and with case, so "Android" does not match "android" and gets no rate.
std::optional<double> VideoPokerFrameRate::rateFor(std::string_view platform) {
  if (platform == VideoPokerPlatform::ANDROID) return 27;
  if (platform == VideoPokerPlatform::IOS) return 24;
  if (platform == VideoPokerPlatform::WEB || platform == VideoPokerPlatform::EXTERNAL) return 60;
  return std::nullopt;
}

void VideoPokerFrameRate::recover(const platform::display::DisplayObject& node) {
  const auto rate = rateFor(framework::config::ConfigData::me().getValue("platform").text());
  auto* stage = node.stage();
  if (rate && stage) stage->setFrameRate(*rate);
}

}  // namespace games::videopoker::view::anims
