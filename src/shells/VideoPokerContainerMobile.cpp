/*
 * Wraps the phone's services around a container: it hooks the container's COMPLETE event and then
 * connects quitting, tracking, the store and the ads. The store engine is not made at completion
 * but when ShopData next signals its store information. The signals used here can outlive a shell
 * or a container, so listener ids are kept and old listeners are removed before new ones are added
 * and again on destruction. A shell must outlive the containers it is attached to until they have
 * completed.
 */
#include "shells/VideoPokerContainerMobile.hpp"

#include <algorithm>

#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSmartPhoneSettings.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Trace.hpp"

namespace shells {

using framework::config::ConfigData;
using games::videopoker::model::serverdata::ShopData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using platform::display::Event;
using platform::display::Rectangle;

// Only the exact code "es" gives Spanish; "es-MX" or an empty code gets the English text.
std::string VideoPokerContainerMobile::toastText(const std::string& language) {
  return language == "es" ? "¡Prepárate para jugar!" : "Get ready to play!";
}

VideoPokerContainerMobile::VideoPokerContainerMobile(MobileDevice device, std::string platform, std::string startAction)
    : _device(std::move(device)), _platform(std::move(platform)), _startAction(std::move(startAction)) {
  // Runs before the launcher and any store engine are made, so that a tracker that failed to start
  // is already cleared from _device.
  initializeApp();
  // The user id and the texts are looked up when asked for, not now, as no user may be signed in
  // yet; the id is then an empty string.
  games::videopoker::mobile::VideoPokerAdColony::Services ads{
      _device.video, _device.alert,
      [] {
        const auto& user = VideoPokerNorvelDataModel::me().userData();
        return user ? std::to_string(user->id()) : std::string();
      },
      [](const char* key) { return framework::language::LangParser::me().getString(key); }};
  _launcher = std::make_unique<games::videopoker::mobile::VideoPokerAdColony>(ads, _device.ads, _platform);
}

// Both listeners capture this, and the signals may go on after the shell, so they must be removed
// here.
VideoPokerContainerMobile::~VideoPokerContainerMobile() {
  if (_adSignal) _adSignal->remove(_adListener);
  ShopData::getStoreInfo.remove(_storeInfoListener);
}

void VideoPokerContainerMobile::initializeApp() {
  ConfigData::me().setValue("platform", _platform);
  // The tracker is started once a process; a failure leaves the application without it.
  if (_device.tracker && !_device.tracker->started())
    if (auto started = _device.tracker->start(_device.advertiserId, _device.conversionKey); !started) {
      // Clearing the pointer is what turns tracking off: later steps test it, and the store engine
      // is handed null.
      platform::runtime::Trace::write("install tracker: " + started.error().message);
      _device.tracker = nullptr;
    }
}

void VideoPokerContainerMobile::trace(const std::string& text) const {
  VideoPokerContainer::TRACE_SIG().dispatch(text);
}

// Call this after the container is made and before it goes on the stage: its constructor would
// overwrite the platform, and its start reads it to choose the canvas and the branch.
void VideoPokerContainerMobile::attach(VideoPokerContainer& container) {
  // The container writes "android" among its defaults: this shell's platform goes over it.
  ConfigData::me().setValue("platform", _platform);
  container.addEventListener(Event::COMPLETE, [this, &container](Event& event) {
    if (event.target() == &container) onCompleted(container);
  });
}

void VideoPokerContainerMobile::onCompleted(VideoPokerContainer& container) {
  ++_completions;
  games::videopokercontainer::settings::VideoPokerNorvelSmartPhoneSettings::run();
  // Each container has its own controller, so this adds one listener to each. The quit function is
  // copied, so the listener does not depend on this shell.
  if (auto* controller = container.gamecontroller())
    controller->sigClose().add([quit = _device.quit] {
      if (quit) quit();
    });
  if (auto* stage = container.stage()) {
    // The longer side always becomes the width: a 640x960 stage gives a 960x640 canvas, in place
    // of the one set at the container's start.
    const int w = stage->stageWidth(), h = stage->stageHeight();
    VideoPokerNorvelDataModel::me().setCanvasSize(Rectangle{0, 0, double(std::max(w, h)), double(std::min(w, h))});
  }
  // The first completion reports the install, each one the start action. Both results are
  // discarded, so a failed report does not hold up the start.
  if (_device.tracker) {
    // The install once a process, however often the container is rebuilt.
    if (!_installReported) (void)_device.tracker->trackInstall();
    _installReported = true;
    (void)_device.tracker->trackAction(_startAction);
  }
  // A completion that comes before the previous one's catalogue would otherwise leave two
  // listeners, and createStore would run twice.
  ShopData::getStoreInfo.remove(_storeInfoListener);
  _storeInfoListener = ShopData::getStoreInfo.addOnce([this] { createStore(); });
  // The listener is removed from the signal it was added to before the pointer moves on, since the
  // controller's static may hold another signal by now. The shared pointer keeps the old one alive
  // until then.
  if (_adSignal) _adSignal->remove(_adListener);
  _adSignal = games::videopokercontainer::controller::VideoPokerNorvelController::sigAdInterstial;
  if (_adSignal) _adListener = _adSignal->add([this] { _launcher->onShowVideoAdCampaign(); });
}

void VideoPokerContainerMobile::createStore() {
  // addOnce has already dropped the listener, so its id is forgotten.
  _storeInfoListener = 0;
  // The earlier engine lets go of the shop hub first: one engine answers a purchase.
  _store.reset();
  games::videopoker::mobile::VideoPokerMobileStore::Stores stores;
  // Taken from the settings at this moment and not from _platform, so a value written since attach
  // counts.
  stores.platform = ConfigData::me().getValue("platform").text();
  stores.googlePlay = _device.googlePlay;
  stores.storeKit = _device.storeKit;
  stores.productStore = _device.productStore;
  stores.publicKey = _device.storePublicKey;
  stores.appStoreProducts = _device.appStoreProducts;
  stores.tracker = _device.tracker;
  stores.trace = [this](const std::string& text) { trace(text); };
  _store = std::make_unique<games::videopoker::mobile::VideoPokerMobileStore>(stores);
}

VideoPokerContainerMobileAndroid::VideoPokerContainerMobileAndroid(MobileDevice device)
    : VideoPokerContainerMobile(std::move(device), "android", "start") {
  if (_device.toast && _device.toast->supported()) _device.toast->show(toastText(_device.language), TOAST_SECONDS);
  auto& loop = _device.loop;
  // Registered under this, which lets the destructor remove them with removeAllOf without keeping
  // ids.
  loop.sigDeactivate.add(this, &VideoPokerContainerMobileAndroid::onBackground);
  loop.sigActivate.add(this, &VideoPokerContainerMobileAndroid::onForeground);
}

VideoPokerContainerMobileAndroid::~VideoPokerContainerMobileAndroid() {
  _device.loop.sigDeactivate.removeAllOf(this);
  _device.loop.sigActivate.removeAllOf(this);
  // The listener captures this and ShopData::refresh is static, so a pending one must not stay
  // behind.
  ShopData::refresh.remove(_refreshListener);
}

void VideoPokerContainerMobileAndroid::onBackground() { VideoPokerNorvelDataModel::me().setAppOnBackground(true); }
void VideoPokerContainerMobileAndroid::onForeground() { VideoPokerNorvelDataModel::me().setAppOnBackground(false); }

void VideoPokerContainerMobileAndroid::onCompleted(VideoPokerContainer& container) {
  // Replaces a listener still waiting from an earlier completion, so one refresh leads to one
  // check.
  ShopData::refresh.remove(_refreshListener);
  _refreshListener = ShopData::refresh.addOnce([this] {
    _refreshListener = 0;
    trace("onCheckConsumables()");
    // The engine exists only after the first store information; a refresh that comes earlier uses
    // up the listener without a check.
    if (store()) store()->checkConsumables();
  });
  VideoPokerContainerMobile::onCompleted(container);
}

// Differs from the base only in its start action, "open", and in letting the caller choose the
// platform name.
VideoPokerContainerMobileIOS::VideoPokerContainerMobileIOS(MobileDevice device, std::string platform)
    : VideoPokerContainerMobile(std::move(device), std::move(platform), "open") {}

}  // namespace shells
