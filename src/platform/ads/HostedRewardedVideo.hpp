#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/RewardedVideo.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace platform::ads {

/**
 * The rewarded-video stand-in: the ad network is the maker's web host. Showing a video opens a view
 * there ("POST /adnetwork/view": custom id and zone; the answer gives the view id and the video's
 * length), plays the video screen for that long on the loop's clock, then reports the view watched
 * ("POST /adnetwork/complete"). The network's server then credits the reward with the game server.
 */
class HostedRewardedVideo final : public RewardedVideo {
 public:
  /** The video screen: shown with the seconds left (counted down each second), then taken away. */
  using Screen = std::function<void(bool shown, int secondsLeft)>;

  HostedRewardedVideo(runtime::EventLoop& loop, net::Loader& loader, std::string webHost, Screen screen = {});
  ~HostedRewardedVideo() override;

  bool isSupported() const override { return true; }
  void configure(const std::string& appVersion, const std::string& appId,
                 const std::vector<std::string>& zones) override;
  void setCustomID(const std::string& customId) override { _customId = customId; }
  bool isVideoAvailable(const std::string& zone) const override;
  void showVideoAd(const std::string& zone, bool showPrePopup) override;

  bool playing() const { return _playing; }

 private:
  void tick(const std::string& viewId, std::int64_t endsAt);
  void finish(const std::string& viewId);

  runtime::EventLoop& _loop;
  net::Loader& _loader;
  std::string _webHost;
  Screen _screen;
  std::string _appId;
  std::vector<std::string> _zones;
  std::string _customId;
  bool _playing = false;
  runtime::TaskId _timer = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::ads
