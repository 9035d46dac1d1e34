/*
 * Runs the client from its loading screen to the login screen, and supplies the windows, covers,
 * texts and stored names that the controller's other steps use. setState(MAIN_LOAD) calls
 * startUp(), which loads the string table while a timer polls for its completion. The poll then
 * asks for the status file, whose answer leads to the version file, and a matching version leads
 * to setState(LOGIN). Both requests share one SmartfoxStatus object, so each step arms its signals
 * again. Login names come from ids in local storage, and the constructor puts one in the
 * configuration before a login option reads it.
 */
#include "games/videopokercontainer/controller/VideoPokerNorvelController.hpp"

#include <cmath>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/audio/SoundManager.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/events/QuentaEventType.hpp"
#include "framework/facebook/FacebookHandlers.hpp"
#include "framework/facebook/FacebookSignals.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxStatus.hpp"
#include "framework/tools/display/FPSCounter.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopoker/view/actions/HideCover.hpp"
#include "games/videopoker/view/actions/ShowCover.hpp"
#include "games/videopokercontainer/model/VideoPokerAlertData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/states/LoadState.hpp"
#include "games/videopokercontainer/view/states/VideoPokerContainerStates.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/display/Stage.hpp"
#include "platform/social/SocialSdk.hpp"
#include "platform/store/LocalStore.hpp"

namespace games::videopokercontainer::controller {

using framework::config::ConfigData;
using framework::events::QuentaEventType;
using framework::language::LangParser;
using framework::sfs::SmartfoxStatus;
using framework::tools::output;
using model::VideoPokerAlertData;
using model::VideoPokerNorvelDataModel;
using view::states::LoadState;
using view::states::LoginState;
using view::states::VideoPokerContainerStates;
using view::windows::VideoPokerAlertWindow;

std::shared_ptr<platform::signals::Signal<>> VideoPokerNorvelController::sigAdInterstial;

namespace {

ConfigData& config() { return ConfigData::me(); }

std::string platformName() { return config().getValue("platform").text(); }

/** A stored id as text: a text itself, a number in decimal. */
std::string idText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Integers go first because an integer also passes is_number(), and the road through double
  // would lose digits above 2^53.
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number()) return framework::config::ConfigValue(value.get<double>()).text();
  return value.is_null() ? "" : value.dump();
}

}  // namespace

VideoPokerNorvelController::VideoPokerNorvelController(Services services, Proxy& proxy,
                                                       std::shared_ptr<view::VideoPokerContainerMainView> view)
    : _services(std::move(services)),
      _proxy(proxy),
      _view(std::move(view)),
      _machine(
          [this] { return _proxy.sfoxConn(); },
          [this](int code, const std::string& title, const std::string& text) { onSmartFoxError(code, title, text); }) {
  videopoker::model::serverdata::ShopData::completed.add(this, &VideoPokerNorvelController::buyCompleted);
  _proxy.sigPaymentCompleted.add(this, &VideoPokerNorvelController::onPaymentCompleted);
  // Each new controller puts a fresh signal here; listeners added to an earlier one are not
  // carried over.
  sigAdInterstial = std::make_shared<platform::signals::Signal<>>();
  // The run starts unlinked: a successful social login sets this again, and handleFBConn() reads
  // it to choose between login and logout.
  config().setValue("idFacebook", "");
  // The "an_" or "fb_" prefix of this name decides which road an automatic login takes.
  config().setValue("username", cachedLoginName());
  wireSocialHandler();
}

void VideoPokerNorvelController::wireSocialHandler() {
  // Without the social network's addresses (a test, a run without a web host) there is no handler.
  if (!platform::social::SocialSdk::installed()) return;
  _facebook =
      framework::facebook::makeFacebookHandler(platformName(), *_view, VideoPokerNorvelDataModel::me().canvasSize());
  _facebook->sigBusy().add([this] { _view->lock(true); });
  _facebook->sigReady().add([this] { _view->lock(false); });
  auto& hub = framework::facebook::FacebookSignals::me();
  hub.invite.add(this, &VideoPokerNorvelController::onInviteAsked);
  hub.poke.add(this, &VideoPokerNorvelController::onPokeAsked);
  hub.gift.add(this, &VideoPokerNorvelController::onGiftAsked);
}

void VideoPokerNorvelController::onInviteAsked(framework::facebook::FacebookCallback callback) {
  if (_facebook) _facebook->invite(std::move(callback));
}

void VideoPokerNorvelController::onPokeAsked(std::string friendId, framework::facebook::FacebookCallback callback) {
  if (_facebook) _facebook->poke(friendId, std::move(callback));
}

// Not wired to the hub, so it can be called when no handler was made; the post is then only
// logged.
void VideoPokerNorvelController::shareOnFB(const framework::facebook::FacebookLinkData& link) {
  if (!_facebook)
    return framework::tools::output("VideoPokerNorvelController: no social network, the post is not made");
  _facebook->shareLink(link);
}

void VideoPokerNorvelController::onGiftAsked(std::string friendId, framework::facebook::FacebookCallback callback) {
  if (_facebook) _facebook->gift(friendId, std::move(callback));
}

// The flag goes down first, so callbacks that hold a copy of _alive return before touching this
// object. The hub, ShopData, LangParser and SmartfoxStatus are shared and the proxy is held by
// reference: they can outlive the controller and would keep calling it if its listeners stayed.
VideoPokerNorvelController::~VideoPokerNorvelController() {
  *_alive = false;
  auto& hub = framework::facebook::FacebookSignals::me();
  hub.invite.removeAllOf(this);
  hub.poke.removeAllOf(this);
  hub.gift.removeAllOf(this);
  videopoker::model::serverdata::ShopData::completed.removeAllOf(this);
  LangParser::me().removeAllOf(this);
  SmartfoxStatus::me().sigReady.removeAllOf(this);
  SmartfoxStatus::me().sigAction.removeAllOf(this);
  _proxy.sigError.removeAllOf(this);
  _proxy.sigReady.removeAllOf(this);
  _proxy.sigReconnect.removeAllOf(this);
  _proxy.sigPaymentCompleted.removeAllOf(this);
}

// A key with nothing stored and a stored null both give an empty text, which callers treat as no
// id.
std::string VideoPokerNorvelController::storedId(std::string_view key) {
  const auto value = VideoPokerNorvelDataModel::me().getFromSO(key);
  return value ? idText(*value) : "";
}

// The social id wins: "fb_uid" 77 gives "fb_77". An empty id, as logoutFromFB() leaves it, or "-1"
// counts as none; then "tmp_uid" 45 gives "an_45", and with no guest id either the name is the
// bare "an_". Taking the guest's road also wipes the stored social session.
std::string VideoPokerNorvelController::cachedLoginName() {
  const std::string guest = storedId("tmp_uid");
  const std::string socialId = storedId("fb_uid");
  if (!socialId.empty() && socialId != "-1") return "fb_" + socialId;
  // No social id on this device: no stale social session either.
  auto& session = platform::store::LocalStore::getLocal(SOCIAL_SESSION_STORE);
  for (const char* key : {"manageSession", "accessToken", "expireDate"}) session.set(key, nullptr);
  (void)session.flush();  // a failed write is logged by the store
  return guestLoginName(guest);
}

// Can be applied twice without harm: "45" gives "an_45", "an_45" stays as it is, and an empty id
// gives "an_".
std::string VideoPokerNorvelController::guestLoginName(const std::string& guestId) {
  if (guestId.empty() || guestId.rfind("an_", 0) == 0) return guestId.empty() ? "an_" : guestId;
  return "an_" + guestId;
}

// ---- states -------------------------------------------------------------------------------------

void VideoPokerNorvelController::setState(const std::string& value) {
  if (value == VideoPokerContainerStates::MAIN_LOAD) {
    auto load = std::make_shared<LoadState>(_services.library, _services.tweener);
    // Armed before the view takes the state, so the arrival is not missed. The raw pointer avoids
    // a state that owns itself through its own listener.
    load->addEventListener(platform::display::Event::ADDED_TO_STAGE, [load = load.get()](platform::display::Event& e) {
      if (e.target() != load) return;
      const auto* stage = load->stage();
      // Centred: a state 200 wide on a stage 800 wide is put at x = (800 - 200) / 2 = 300.
      load->setPosition((stage->stageWidth() - load->width()) / 2, (stage->stageHeight() - load->height()) / 2);
    });
    _view->add(load, value);
    startUp();
  } else if (value == VideoPokerContainerStates::LOGIN) {
    _loginState = std::make_shared<LoginState>(_services.library, _services.tweener, _services.loop.scheduler());
    _loginState->withCallback([this](const std::string& option) { onLoginOption(option); }).execute();
    _view->set(_loginState, value);
  } else if (value == VideoPokerContainerStates::GAME_VIEW) {
    // The failure steps call resetLogin() only while this pointer is set, so a later error no
    // longer reaches the login screen.
    _loginState.reset();
    _view->set(std::make_shared<view::hud::HudState>(view::hud::HudState::Services{.controller = *this,
                                                                                   .library = _services.library,
                                                                                   .loop = _services.loop,
                                                                                   .tweener = _services.tweener,
                                                                                   .loader = _services.loader,
                                                                                   .pageCall = _services.pageCall,
                                                                                   .browser = _services.browser,
                                                                                   .nativeAlert = _services.nativeAlert,
                                                                                   .random = _services.random,
                                                                                   .storePages = _services.storePages}),
               value);
  }
  // Set after the view has changed; a value outside the three above changes no view but is still
  // recorded and tracked.
  _currentState = value;
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported()) analytics.trackPage(value);
}

void VideoPokerNorvelController::fillConfig(const std::map<std::string, std::string>& params) {
  config().parse(params);
}

void VideoPokerNorvelController::getShopData(const std::string& currency) {
  _proxy.sendMessage("getInAppPurchasePacks", {currency, platformName()});
}

VideoPokerNorvelController::MachineHandle VideoPokerNorvelController::createMachine(
    platform::display::DisplayObjectPtr background, const std::string& room, int roomId) {
  if (!_services.createMachine) return {};
  return _services.createMachine(std::move(background), room, roomId);
}

// This is the mute flag, as in setSound(): true means silence.
bool VideoPokerNorvelController::sound() const { return framework::audio::SoundManager::mute(); }

void VideoPokerNorvelController::setSound(bool muted) { framework::audio::SoundManager::setMute(muted); }

// ---- start-up -----------------------------------------------------------------------------------

void VideoPokerNorvelController::startUp() {
  if (_loadTimer) return;  // once per controller
  if (config().dev()) {
    _fpsCounter = std::make_shared<framework::tools::display::FPSCounter>(_services.loop, 0, 0);
    _view->addChild(_fpsCounter);
  }
  framework::audio::SoundManager::init(SOUND_SLOTS);
  // The poll runs before loading begins, so a table that completes at once is still noticed on the
  // next tick.
  _loadTimer = std::make_unique<platform::runtime::Timer>(_services.loop.scheduler(), LOAD_POLL_MS);
  _loadTimer->sigTimer.add(this, &VideoPokerNorvelController::onLoadTick);
  _loadTimer->start();
  // The parameters must be in the configuration first, since loadStringTable() reads "lang" from
  // it.
  config().parse(_services.parameters);
  loadStringTable();
}

void VideoPokerNorvelController::loadStringTable() {
  auto& lang = LangParser::me();
  // Listening starts before init(), so an answer given during that call is not lost.
  lang.addEventListener(QuentaEventType::ERROR, this, &VideoPokerNorvelController::onLangError);
  lang.addEventListener(QuentaEventType::COMPLETED, this, &VideoPokerNorvelController::onLangCompleted);
  lang.initialize({"es", "en", "pt", "fr", "de"});
  lang.withDict({});
  lang.withLang(config().getValue("lang").text()).init(LangParser::FILE_URL, _services.loader);
}

void VideoPokerNorvelController::onLangCompleted(const framework::events::QuentaEvent&) { ++_loadProgress; }

// Nothing can be shown without the texts: the start-up stops here, the poll with it.
void VideoPokerNorvelController::onLangError(const framework::events::QuentaEvent&) {
  _loadTimer->stop();
  LangParser::me().removeAllOf(this);
  // The texts are constants because the table that would supply them has failed.
  pushAlert("critical", LANG_ERROR_TITLE, LANG_ERROR_TEXT);
}

void VideoPokerNorvelController::onLoadTick() {
  if (_loadProgress != _loadTotal) return;
  // Stopped before the next request, so the status is asked for once and not at every tick.
  _loadTimer->stop();
  LangParser::me().removeAllOf(this);
  auto& status = SmartfoxStatus::me();
  // sigAction carries the failure and sigReady the fetched number; when one fires the other's
  // listener stays armed, which is why the answers clear sigAction.
  status.sigAction.addOnce(this, &VideoPokerNorvelController::onFetchFailed);
  status.sigReady.addOnce(this, &VideoPokerNorvelController::onStatus);
  status.verify(webFile(SmartfoxStatus::STATUS_FILE));
}

void VideoPokerNorvelController::onStatus(double value) {
  auto& status = SmartfoxStatus::me();
  status.sigAction.removeAll();
  // Only exactly 1 lets the start-up go on; any other number ends it here with the maintenance
  // texts, before the version is asked for.
  if (value != 1) return onSmartFoxError(1, text("IDS_MAINTENANCE_TITLE"), text("IDS_MAINTENANCE"));
  // A version file that cannot be fetched starts again too, as the status file does.
  status.sigAction.addOnce(this, &VideoPokerNorvelController::onFetchFailed);
  status.sigReady.addOnce(this, &VideoPokerNorvelController::onVersion);
  status.verify(webFile(versionFileFor(platformName())));
}

void VideoPokerNorvelController::onVersion(double value) {
  SmartfoxStatus::me().sigAction.removeAll();
  const auto version = config().getValue("version").toInt();
  // The match is exact: with "version" 12, both 11 and 13 in the file are refused, and so is a
  // setting that gives no integer.
  if (version && value == *version) return setState(VideoPokerContainerStates::LOGIN);
  std::string message = text("IDS_NEED_UPDATE");
  const std::string store = storeNameFor(platformName());
  // The search resumes behind the inserted name, so that text is not scanned again: in "Open $1"
  // the mark is at 5, and after "App Store" (9 characters) the search goes on at 14. Without a
  // store name the mark is simply removed.
  for (auto at = message.find("$1"); at != std::string::npos; at = message.find("$1", at + store.size()))
    message.replace(at, 2, store);
  onSmartFoxError(99, text("IDS_NEED_UPDATE_TITLE"), message);
}

void VideoPokerNorvelController::onFetchFailed() { onRestartApp(); }

std::string VideoPokerNorvelController::versionFileFor(const std::string& platform) {
  if (platform == "android") return "version_android.txt";
  if (platform == "ipad") return "version_ipad.txt";
  if (platform == "ios") return "version_ios.txt";
  if (platform == "web") return "version_web.txt";
  // An unlisted platform, or an empty setting, checks the general file.
  return "version.txt";
}

std::string VideoPokerNorvelController::storeNameFor(const std::string& platform) {
  if (platform == "android") return "Google Play";
  if (platform == "ipad" || platform == "ios") return "App Store";
  return "";
}

std::string VideoPokerNorvelController::webFile(const std::string& name) const {
  // Without a host the result is empty, not a path that lacks its host.
  if (_services.webHost.empty()) return "";
  // Trailing slashes are cut, so "host" and "host//" give the same address.
  std::string host = _services.webHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + SmartfoxStatus::FOLDER + name;
}

std::string VideoPokerNorvelController::text(const char* key) const { return LangParser::me().getString(key); }

// The window is filled and on the view when it is returned; callers attach their answer handler
// afterwards, and those that want the cover call showCover() themselves.
std::shared_ptr<VideoPokerAlertWindow> VideoPokerNorvelController::pushAlert(const std::string& type,
                                                                             const std::string& title,
                                                                             const std::string& message) {
  auto window = std::make_shared<VideoPokerAlertWindow>(_services.library, _services.tweener);
  window->show(VideoPokerAlertData(type, title, message));
  _view->add(window, "alert");
  return window;
}

void VideoPokerNorvelController::showCover() {
  videopoker::view::actions::ShowCover(_services.tweener, _view).execute();
}

void VideoPokerNorvelController::hideCover() { videopoker::view::actions::HideCover(_view).execute(); }

}  // namespace games::videopokercontainer::controller
