/*
 * Sets up the video SDK once, at construction, then answers each request with either a video or an
 * alert. A non-empty `_zone` marks that the SDK was configured, and the request path relies on it.
 */
#include "games/videopoker/mobile/VideoPokerAdColony.hpp"

namespace games::videopoker::mobile {

VideoPokerAdColony::VideoPokerAdColony(Services services, Settings settings, const std::string& platform)
    : _services(std::move(services)) {
  auto* sdk = _services.sdk;
  if (!sdk || !sdk->isSupported()) return;
  if (platform == "ios") {
    _zone = settings.iosZone;
    sdk->sigStatus.add(this, &VideoPokerAdColony::noop);
    sdk->configure(settings.iosVersion, settings.iosAppId, {_zone});
  } else if (platform == "android") {
    _zone = settings.androidZone;
    sdk->sigStatus.add(this, &VideoPokerAdColony::noop);
    sdk->configure(settings.androidVersion, settings.androidAppId, {_zone});
  }
}

VideoPokerAdColony::~VideoPokerAdColony() {
  // The SDK is not owned here and its signal holds a pointer to this object, which must go first.
  if (_services.sdk) _services.sdk->sigStatus.removeAllOf(this);
}

void VideoPokerAdColony::onShowVideoAdCampaign() {
  const std::string customId = _services.customId ? _services.customId() : std::string();
  // An SDK it did not configure is never called.
  if (_zone.empty() || customId.empty()) return noCampaign();
  // No null check is needed: `_zone` is filled only after `sdk` was found present.
  _services.sdk->setCustomID(customId);
  if (!_services.sdk->isVideoAvailable(_zone)) return noCampaign();
  _services.sdk->showVideoAd(_zone, false);
}

void VideoPokerAdColony::noCampaign() {
  if (!_services.alert) return;
  // Without a text source the alert still appears, with empty strings.
  const auto text = [this](const char* key) { return _services.text ? _services.text(key) : std::string(); };
  _services.alert->show(text("IDS_NO_FREE_CAMPAIGN_title"), text("IDS_NO_FREE_CAMPAIGN"), {"OK"}, [](int) {});
}

}  // namespace games::videopoker::mobile
