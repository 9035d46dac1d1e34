/*
 * Plays one video at a time as a chain of asynchronous steps: showVideoAd posts the view request,
 * its answer starts tick, tick re-arms a timer until the end time, and finish posts the
 * completion. The `_playing` flag stays set from the request to the completion's answer, and
 * through isVideoAvailable it turns away a second show meanwhile.
 */
#include "platform/ads/HostedRewardedVideo.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform::ads {

HostedRewardedVideo::HostedRewardedVideo(runtime::EventLoop& loop, net::Loader& loader, std::string webHost,
                                         Screen screen)
    : _loop(loop), _loader(loader), _webHost(std::move(webHost)), _screen(std::move(screen)) {}

HostedRewardedVideo::~HostedRewardedVideo() {
  *_alive = false;
  _loop.clearTimeout(_timer);
}

void HostedRewardedVideo::configure(const std::string&, const std::string& appId,
                                    const std::vector<std::string>& zones) {
  _appId = appId;
  _zones = zones;
}

bool HostedRewardedVideo::isVideoAvailable(const std::string& zone) const {
  return !_playing && !_webHost.empty() && std::find(_zones.begin(), _zones.end(), zone) != _zones.end();
}

void HostedRewardedVideo::showVideoAd(const std::string& zone, bool) {
  if (!isVideoAvailable(zone)) return sigStatus.dispatch("failed");
  _playing = true;
  // Should the answer come after this object is destroyed, the shared flag, cleared by the
  // destructor, stops the callback before it touches a member.
  auto alive = _alive;
  _loader.post(_webHost + "/adnetwork/view", {{"appId", _appId}, {"zone", zone}, {"customId", _customId}},
               [this, alive](base::Result<std::string> answer) {
                 if (!*alive) return;
                 const auto view = answer ? nlohmann::json::parse(*answer, nullptr, false) : nlohmann::json();
                 const auto id = view.is_object() ? view.value("viewId", std::string()) : std::string();
                 if (id.empty()) {
                   _playing = false;
                   return sigStatus.dispatch("failed");
                 }
                 // A missing length counts as 5000 ms, and a length of 200 is raised to 1000.
                 const std::int64_t length = std::clamp<std::int64_t>(view.value("durationMs", 5000), 1000, 60000);
                 sigStatus.dispatch("started");
                 tick(id, _loop.now() + length);
               });
}

void HostedRewardedVideo::tick(const std::string& viewId, std::int64_t endsAt) {
  const std::int64_t left = endsAt - _loop.now();
  if (left <= 0) return finish(viewId);
  // Rounds up, so 4001 ms shows as 5 and the count stays above 0 while time remains.
  if (_screen) _screen(true, static_cast<int>((left + 999) / 1000));
  // The end is a fixed moment, so late timers do not lengthen the video.
  _timer = _loop.setTimeout([this, viewId, endsAt] { tick(viewId, endsAt); }, std::min<std::int64_t>(left, 1000));
}

void HostedRewardedVideo::finish(const std::string& viewId) {
  if (_screen) _screen(false, 0);
  auto alive = _alive;
  _loader.post(_webHost + "/adnetwork/complete", {{"viewId", viewId}}, [this, alive](base::Result<std::string> answer) {
    if (!*alive) return;
    _playing = false;
    sigStatus.dispatch(answer ? "finished" : "failed");
  });
}

}  // namespace platform::ads
