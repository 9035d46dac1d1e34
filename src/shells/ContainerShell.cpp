/*
 * Builds the application around one event loop and takes it down again in a fixed order. The
 * constructor picks the alert and the browser by headless mode and the page by platform, then
 * makes the phone's services and finally the container, which is attached to the phone shell and
 * put on the stage. Much of this is wired with bare pointers and callbacks into the shell's own
 * members, so the order of building and releasing matters. Input starts last and stops first, so
 * that host commands meet a complete shell.
 */
#include "shells/ContainerShell.hpp"

#include <optional>
#include <string_view>

#include "framework/audio/SoundManager.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/sfs/SmartfoxStatus.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/NorvelVideoPoker.hpp"
#include "games/videopoker/view/screens/MachineScreens.hpp"
#include "platform/ads/VideoScreen.hpp"
#include "platform/base/Text.hpp"
#include "platform/billing/StoreSheet.hpp"
#include "platform/browser/SystemBrowser.hpp"
#include "platform/native/SdlNativeAlert.hpp"
#include "platform/settings/DeviceLocale.hpp"

namespace shells {

namespace {

// A parameter that is present but empty counts as missing and gives the fallback.
std::string parameter(const std::map<std::string, std::string>& parameters, const char* name, std::string fallback) {
  const auto it = parameters.find(name);
  return it == parameters.end() || it->second.empty() ? fallback : it->second;
}

/** "WIDTHxHEIGHT" as two numbers, or nothing. */
std::optional<std::pair<int, int>> sizeOf(std::string_view text) {
  // Splits at the first 'x': "1280x720" gives 1280 and 720. If either side is not a number, the
  // whole size is dropped.
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = platform::base::parseNumber<int>(text.substr(0, x));
  const auto height = platform::base::parseNumber<int>(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

}  // namespace

std::pair<int, int> ContainerShell::windowSize(const std::map<std::string, std::string>& parameters) {
  // The phones' layouts are drawn for 960 x 640; the tablet's, the web page's and the desktop's for 1024 x 768.
  const std::string platform = parameter(parameters, "platform", "android");
  const bool phone = platform == "android" || platform == "ios";
  std::pair<int, int> size = phone ? std::pair{960, 640} : std::pair{1024, 768};
  // A requested size counts only when it lies between 320 x 240 and 4096 x 4096. One bad side
  // rejects both: "200x600" on "android" still gives 960 x 640.
  const auto screen = sizeOf(parameter(parameters, "screen", ""));
  if (screen && screen->first >= 320 && screen->second >= 240 && screen->first <= 4096 && screen->second <= 4096)
    size = *screen;
  return size;
}

// Members are initialised in the order of their declaration, so _options is filled before
// _platform and _runtime read it. They must use _options, as the parameter has been moved from.
ContainerShell::ContainerShell(platform::runtime::EventLoop& loop, Options options)
    : _loop(loop),
      _options(std::move(options)),
      _platform(parameter(_options.parameters, "platform", "android")),
      _runtime(_loop, _options, windowSize(_options.parameters)) {
  if (_options.headless) {
    auto scripted = std::make_unique<platform::native::ScriptedNativeAlert>(_loop);
    // The bare pointer is kept for hostCommand() and scriptedAlerts(), while _alert owns the
    // object. It stays null in a window, which is how hostCommand() tells the two modes apart.
    _scripted = scripted.get();
    _alert = std::move(scripted);
  } else {
    _alert = std::make_unique<platform::native::SdlNativeAlert>(_loop);
  }
  if (_options.headless) {
    auto recording = std::make_unique<platform::browser::RecordingBrowser>();
    _recordedBrowser = recording.get();
    _browser = std::move(recording);
  } else {
    _browser = std::make_unique<platform::browser::SystemBrowser>();
  }
  if (_platform == "web") {
    _page = std::make_unique<platform::page::HostingPage>(_loop, _options.pageDomain);
    if (!_options.webHost.empty()) _page->usePaymentService(_runtime.loader(), _options.webHost + "/payments/web/charge");
    // The console callback is global and holds a bare pointer to the page, so the destructor
    // clears it before _page goes.
    framework::tools::setPageConsole(
        [page = _page.get()](std::string_view line) { page->call("console.log", {std::string(line)}); });
  }
  // The status singleton outlives this shell and borrows the loader and the alert; the destructor
  // takes both back.
  framework::sfs::SmartfoxStatus::me().useServices(&_runtime.loader(), _alert.get());
  _social =
      std::make_unique<SocialNetworkSetup>(_runtime.loader(), *_alert, _options.webHost, _options.graphUrl, _options.socialUrl);

  // The phone shell comes before the container because startContainer() attaches it to each
  // container it builds.
  startMobileShell();
  startContainer();
  _runtime.startInput([this](const std::string& verb, const std::string& rest) { return hostCommand(verb, rest); });
}

// Releases users before what they use. Input and the global hooks go first, then the stage's
// children, then the container and the phone shell, and only then the services the phone shell
// points to. The tracker, the page, the browser, the alert and the runtime follow as ordinary
// members after this body.
ContainerShell::~ContainerShell() {
  _runtime.stopInput();
  framework::sfs::SmartfoxStatus::me().useServices(nullptr, nullptr);
  framework::tools::setPageConsole(nullptr);
  _runtime.stage().removeChildren();
  _storeSheet.reset();
  _videoScreen.reset();
  _container.reset();
  _mobile.reset();
  _video.reset();
  _toast.reset();
  _productStore.reset();
  _storeKit.reset();
  _googlePlay.reset();
  _social.reset();
}

// Serves both the first start and an Android restart. A previous container is taken off the stage
// and let go before the new one is built; on the first call there is none.
void ContainerShell::startContainer() {
  if (_container) _runtime.stage().removeChild(_container.get());
  _container.reset();
  ++_starts;
  // Android gets these two as they are, the other platforms the smaller one first: a 1024 x 768
  // window on "ipad" is reported as 768 x 1024.
  const int width = _runtime.stage().stageWidth(), height = _runtime.stage().stageHeight();
  // The callbacks left empty here stay empty unless set below: createMachine on every platform,
  // resetApp on "android" only.
  VideoPokerContainer::Options options{
      .services = {.loop = _loop,
                   .library = _runtime.library(),
                   .loader = _runtime.loader(),
                   .tweener = _runtime.tweener(),
                   .webHost = _options.webHost,
                   .parameters = _options.parameters,
                   .storePages = _options.storePages,
                   .browser = _browser.get(),
                   .resetApp = {},
                   .pageCall = {},
                   .wallClockMs = {},
                   .createMachine = {},
                   .nativeAlert = _alert.get(),
                   .random = &_random},
      // The window is the screen: Android reports it as it stands, the other devices upright.
      .screen = _platform == "android"
                    ? VideoPokerContainer::ScreenMetrics{width, height}
                    : VideoPokerContainer::ScreenMetrics{std::min(width, height), std::max(width, height)},
      .page = _page.get(),
      .pageDomain = _options.pageDomain,
      .fbAppID = _options.fbAppID,
      .webSite = _options.webSite,
      .swfPath = _options.applicationUrl,
      .graphUrl = _options.graphUrl};
  // The machine of a stage, embedded in the HUD on the container's session.
  options.services.createMachine = [this](platform::display::DisplayObjectPtr background, const std::string& room,
                                          int roomId) {
    // The values are given by position and must keep the order in which Services takes them.
    games::videopoker::MainVideoPoker::Services services{_loop,
                                                         _runtime.library(),
                                                         _runtime.loader(),
                                                         _runtime.tweener(),
                                                         _options.applicationUrl,
                                                         games::videopoker::view::screens::machineScreens(),
                                                         _options.graphUrl};
    auto machine = std::make_shared<games::videopoker::NorvelVideoPoker>(services, std::move(background), room, roomId);
    machine->setName(MACHINE);
    // Both parts of the handle share ownership of the same machine.
    return games::videopokercontainer::controller::IHudController::MachineHandle{machine, machine};
  };
  // The Android root builds a fresh container on a restart.
  if (_platform == "android") options.services.resetApp = [this] { startContainer(); };
  _container = std::make_shared<VideoPokerContainer>(std::move(options));
  _container->setName(CONTAINER);
  // The platform is set before the phone shell is attached and the container joins the stage, so
  // code run by either step can read it.
  framework::config::ConfigData::me().setValue("platform", _platform);
  // The phone shell is made once and serves each new container in turn; on "web" and "desktop"
  // there is none.
  if (_mobile) _mobile->attach(*_container);
  _runtime.stage().addChild(_container);
}

// Makes the phone's services and then the shell that uses them; other platforms return at once and
// leave all of these pointers null.
void ContainerShell::startMobileShell() {
  if (_platform != "android" && _platform != "ios" && _platform != "ipad") return;
  // The three stores get this same callback and so share one slot: a newly shown sheet replaces
  // the one before it, and a call with shown false removes it.
  const auto sheet = [this](const std::string& storeName, const platform::billing::StoreListing& offer, bool shown) {
    showOverlay(_storeSheet,
                shown ? std::make_shared<platform::billing::StoreSheet>(_runtime.library(), storeName, offer) : nullptr);
  };
  const platform::billing::HostedStore::Services store{_loop.scheduler(), _runtime.loader(), _options.webHost, *_alert, sheet};
  _googlePlay = std::make_unique<platform::billing::HostedGooglePlayBilling>(store);
  _storeKit = std::make_unique<platform::billing::HostedStoreKit>(store);
  _productStore = std::make_unique<platform::billing::HostedProductStore>(store);
  _tracker = std::make_unique<platform::analytics::InstallTrackerLog>(_options.trackerLog);
  _toast = std::make_unique<platform::native::DrawnToast>(_runtime.stage(), _runtime.library(), _loop.scheduler());
  // Called with the seconds left while the video runs. The screen is made on the first call and
  // only updated on later ones; shown false takes it away.
  _video = std::make_unique<platform::ads::HostedRewardedVideo>(
      _loop, _runtime.loader(), _options.webHost, [this](bool shown, int left) {
        if (!shown) return showOverlay(_videoScreen, nullptr);
        if (!_videoScreen) showOverlay(_videoScreen, std::make_shared<platform::ads::VideoScreen>(_runtime.library()));
        // The cast holds because this callback is the only place that fills the slot, and it puts
        // in nothing but a VideoScreen.
        static_cast<platform::ads::VideoScreen&>(*_videoScreen).setSecondsLeft(left);
      });
  // The device carries bare pointers to objects this shell owns, so they have to outlive _mobile.
  MobileDevice device{.loop = _loop,
                      .googlePlay = _googlePlay.get(),
                      .storeKit = _storeKit.get(),
                      .productStore = _productStore.get(),
                      .tracker = _tracker.get(),
                      .video = _video.get(),
                      .alert = _alert.get(),
                      .toast = _toast.get(),
                      .storePublicKey = _options.storePublicKey,
                      .appStoreProducts = _options.appStoreProducts,
                      .advertiserId = _options.advertiserId,
                      .conversionKey = _options.conversionKey,
                      .ads = _options.ads,
                      .language = platform::settings::DeviceLocale::languageCode(),
                      .quit = [this] { _loop.quit(); }};
  if (_platform == "android") {
    _mobile = std::make_unique<VideoPokerContainerMobileAndroid>(std::move(device));
  } else {
    // One class serves both "ios" and "ipad", so it is told which of them it runs on.
    _mobile = std::make_unique<VideoPokerContainerMobileIOS>(std::move(device), _platform);
  }
}

// The slot is the caller's own member. Its old screen leaves the stage first, so a slot never has
// two on display, and a null screen just empties it.
void ContainerShell::showOverlay(std::shared_ptr<platform::display::Sprite>& slot,
                                 std::shared_ptr<platform::display::Sprite> screen) {
  if (slot) _runtime.stage().removeChild(slot.get());
  slot = std::move(screen);
  if (!slot) return;
  // The screen's origin is put at the middle of the stage, 512, 384 on a 1024 x 768 one, so the
  // screen has to draw itself around its origin to look centred.
  slot->setX(_runtime.stage().stageWidth() / 2.0);
  slot->setY(_runtime.stage().stageHeight() / 2.0);
  _runtime.stage().addChild(slot);
}

// Handles the input script's commands that need the shell: "answer" works only headless and "page"
// only on "web". Elsewhere, and for an unknown verb, the caller gets an error that names the
// reason.
platform::base::Status ContainerShell::hostCommand(const std::string& verb, const std::string& rest) {
  if (verb == "answer") {
    if (!_scripted) return platform::base::Error{1, "native alerts are real dialogs in a window"};
    return _scripted->answer(rest);
  }
  if (verb == "page") {
    if (!_page) return platform::base::Error{1, "there is no hosting page on platform \"" + _platform + "\""};
    return _page->sendLine(rest);
  }
  return platform::base::Error{1, "unknown host command \"" + verb + "\""};
}

}  // namespace shells
