#pragma once

#include <string>
#include <vector>

#include "platform/signals/Signal.hpp"

namespace platform::ads {

/**
 * The rewarded-video ads SDK as the game uses it: configured once with the application's version, the
 * ad network's application id and zones; told which player watches (the custom id); asked whether a
 * video is available in a zone, and to show it. The reward never comes from here: the ad network's
 * server credits it with the game server, keyed by the custom id.
 */
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;

  virtual bool isSupported() const = 0;
  virtual void configure(const std::string& appVersion, const std::string& appId,
                         const std::vector<std::string>& zones) = 0;
  virtual void setCustomID(const std::string& customId) = 0;
  virtual bool isVideoAvailable(const std::string& zone) const = 0;
  virtual void showVideoAd(const std::string& zone, bool showPrePopup) = 0;

  /** The SDK's status events ("started", "finished", "failed"). */
  platform::signals::Signal<const std::string&> sigStatus;
};

}  // namespace platform::ads
