#pragma once

#include <functional>
#include <string>

#include "platform/ads/RewardedVideo.hpp"
#include "platform/native/NativeAlert.hpp"

namespace games::videopoker::mobile {

/**
 * Shows a rewarded video when the player asks for free credits (the controller's `sigAdInterstial`),
 * or tells him that none is available. It configures the SDK for Android or iOS when built; on any
 * other platform, or where the SDK is not supported, it calls nothing of the SDK and a request gets
 * the "no free campaign" message. The credits come from the game server, never from here.
 */
class VideoPokerAdColony {
 public:
  /** The ad network's ids per platform (deployment settings) and the versions handed to the SDK. */
  struct Settings {
    std::string androidAppId;
    std::string androidZone;
    std::string iosAppId;
    std::string iosZone;
    std::string androidVersion = "1.0.2";
    std::string iosVersion = "1.0.1";
  };
  struct Services {
    /** None: no SDK on the device. */
    platform::ads::RewardedVideo* sdk = nullptr;
    platform::native::NativeAlert* alert = nullptr;
    /** The signed-in player's server id as text; empty when nobody is signed in. */
    std::function<std::string()> customId;
    /** A text of the string table. */
    std::function<std::string(const char* key)> text;
  };

  VideoPokerAdColony(Services services, Settings settings, const std::string& platform);
  ~VideoPokerAdColony();

  void onShowVideoAdCampaign();

  /** The zone the SDK was configured with; empty when it was not configured. */
  const std::string& zone() const { return _zone; }

 private:
  void noCampaign();
  /** The SDK's status events: listened to and left alone, the reward is the server's. */
  void noop(const std::string&) {}

  Services _services;
  std::string _zone;
};

}  // namespace games::videopoker::mobile
