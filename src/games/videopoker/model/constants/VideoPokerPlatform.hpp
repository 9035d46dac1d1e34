#pragma once

namespace games::videopoker::model::constants {

/** The names the setting "platform" takes; every platform branch compares the setting with these. */
struct VideoPokerPlatform {
  static constexpr const char* WEB = "web";
  static constexpr const char* EXTERNAL = "web-external";
  static constexpr const char* IPAD = "ipad";
  static constexpr const char* IOS = "ios";
  static constexpr const char* ANDROID = "android";
  static constexpr const char* DESKTOP = "desktop";
};

}  // namespace games::videopoker::model::constants
