#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/QuentaEvent.hpp"
#include "games/videopokercontainer/view/VideoPokerContainerMainView.hpp"
#include "games/videopokercontainer/view/states/LoginState.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/native/NativeAlert.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::windows {
class VideoPokerAlertWindow;
}

namespace games::videopokercontainer::controller {

/**
 * The container's one controller: it puts the container's screens on the main view by state and runs
 * the start-up checks of "main-load": sound slots, the string table of the player's language, the
 * server status and the client version required on the platform, both read from the maker's web
 * host; then the login screen, whose login choice ends in `onLoginOption`.
 *
 * Failures end in the server-error handler (`onSmartFoxError`): an alert window over the dimming
 * cover. A status or version file that cannot be fetched asks the player through the native alert and
 * restarts once it is answered; a string table that cannot be read stops the start-up behind a
 * critical alert.
 */
class VideoPokerNorvelController {
 public:
  /** A zone-extension request: command and parameters. */
  using ZoneSender = std::function<void(const std::string& command, const std::vector<std::string>& params)>;

  struct Services {
    platform::runtime::EventLoop& loop;
    const platform::assets::AssetLibrary& library;
    platform::net::Loader& loader;
    platform::tween::Tweener& tweener;
    /** The address of the maker's web host ("http://host:port"), a deployment setting. */
    std::string webHost;
    /** The application root's start-up parameters. */
    std::map<std::string, std::string> parameters;
    /** Store pages of the update alert, by platform; a platform without one opens nothing. */
    std::map<std::string, std::string> storePages;
    /** Opens an address in the system browser or store. */
    std::function<void(const std::string& url)> openUrl;
    /** The Android root's `resetApp`: a fresh container; none elsewhere (the restart then signs in again). */
    std::function<void()> resetApp;
    /** The zone-extension proxy's send; none while no proxy exists (requests are dropped, as unconnected). */
    ZoneSender sendZone;
  };

  static constexpr std::int64_t LOAD_POLL_MS = 100;
  static constexpr int SOUND_SLOTS = 32;
  static constexpr const char* LANG_ERROR_TITLE = "Error fichero idioma";
  static constexpr const char* LANG_ERROR_TEXT =
      "Hubo un error cargando el fichero de literales. VideoPokerNorvel no puede continuar";
  static constexpr const char* CONFIG_ERROR_TITLE = "Error cargando configuracion";
  static constexpr const char* CONFIG_ERROR_TEXT = "Hubo un error cargando el fichero de configuración";
  static constexpr const char* SOCIAL_SESSION_STORE = "com.facebook.graph.FacebookMobile";

  VideoPokerNorvelController(Services services, std::shared_ptr<view::VideoPokerContainerMainView> view);
  ~VideoPokerNorvelController();
  VideoPokerNorvelController(const VideoPokerNorvelController&) = delete;
  VideoPokerNorvelController& operator=(const VideoPokerNorvelController&) = delete;

  /** "main-load", "login" or "map-view"; any other value shows nothing. */
  void setState(const std::string& value);
  const std::string& state() const { return _currentState; }
  /** Whether the load poll is ticking: the start-up waits for its files. */
  bool loading() const { return _loadTimer && _loadTimer->running(); }
  /** Takes the start-up parameters into the settings. */
  void fillConfig(const std::map<std::string, std::string>& params);
  /** Asks the zone extension for the shop catalogue in the currency. */
  void getShopData(const std::string& currency = "");

  /** The login screen's choice. The sign-in that follows it is not here yet: the choice is kept. */
  void onLoginOption(const std::string& option);
  /** Login choices received so far, oldest first. */
  const std::vector<std::string>& loginOptions() const { return _loginOptions; }

  /** A purchase the page or a store completed: (store, signed request or receipt). */
  void buyCompleted(const std::vector<std::string>& record);
  /** A purchase that failed: (error code, item, message). */
  void buyError(const std::vector<std::string>& record);

  /** The server-error handler: the window of the code over the dimming cover. */
  void onSmartFoxError(int code, const std::string& title = "Error", const std::string& text = "Error general");
  /** Starts again: a fresh container on Android, the login screen elsewhere. */
  void onRestartApp();

  /** The version file of a platform. */
  static std::string versionFileFor(const std::string& platform);
  /** The store the update text names on a platform ("" when none). */
  static std::string storeNameFor(const std::string& platform);
  /** The login name cached on this device: "fb_" + social id, else "an_" + guest id, else "an_". */
  static std::string cachedLoginName();

  const std::shared_ptr<view::VideoPokerContainerMainView>& mainView() const { return _view; }
  platform::signals::Signal<>& sigClose() { return _sigClose; }
  platform::signals::Signal<>& sigBusy() { return _sigBusy; }
  platform::signals::Signal<>& sigReady() { return _sigReady; }
  platform::signals::Signal<bool>& sigFBConnected() { return _sigFBConnected; }
  platform::signals::Signal<>& sigShop() { return _sigLaunchShop; }
  platform::signals::Signal<>& sigBuy() { return _sigBuy; }
  /** The rewarded-video request; every controller replaces it by a new signal. */
  static std::shared_ptr<platform::signals::Signal<>> sigAdInterstial;

 private:
  void startUp();
  void loadStringTable();
  void onLangCompleted(const framework::events::QuentaEvent&);
  void onLangError(const framework::events::QuentaEvent&);
  void onLoadTick();
  void onStatus(double status);
  void onVersion(double version);
  void onFetchFailed();
  std::string webFile(const std::string& name) const;
  std::string text(const char* key) const;
  std::shared_ptr<view::windows::VideoPokerAlertWindow> pushAlert(const std::string& type, const std::string& title,
                                                                    const std::string& text);
  void showCover();
  void hideCover();

  Services _services;
  std::shared_ptr<view::VideoPokerContainerMainView> _view;
  int _loadProgress = 0;
  int _loadTotal = 1;
  std::unique_ptr<platform::runtime::Timer> _loadTimer;
  std::string _currentState;
  std::vector<std::string> _loginOptions;
  std::shared_ptr<view::states::LoginState> _loginState;
  std::shared_ptr<platform::display::DisplayObject> _fpsCounter;
  platform::signals::Signal<> _sigClose, _sigBusy, _sigReady, _sigLaunchShop, _sigBuy;
  platform::signals::Signal<bool> _sigFBConnected;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::controller
