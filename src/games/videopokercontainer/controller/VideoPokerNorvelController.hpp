#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/QuentaEvent.hpp"
#include "framework/facebook/IFacebook.hpp"
#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/controller/MachineWiring.hpp"
#include "games/videopokercontainer/model/serverconn/VideoPokerContainerProxy.hpp"
#include "games/videopokercontainer/view/VideoPokerContainerMainView.hpp"
#include "games/videopokercontainer/view/states/LoginState.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/browser/Browser.hpp"
#include "platform/native/NativeAlert.hpp"
#include "platform/net/Loader.hpp"
#include "platform/random/RandomSource.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::windows {
class VideoPokerAlertWindow;
}

namespace games::videopokercontainer::controller {

struct PaymentReport;

/**
 * The container's one controller: it puts the container's screens on the main view by state and runs
 * the start-up checks of "main-load": sound slots, the string table of the player's language, the
 * server status and the client version required on the platform, both read from the maker's web
 * host; then the login screen, whose login choice starts the login road (LoginRoad.cpp): a guest or
 * cached login through the zone-extension proxy, the login answer kept in the data model, the lobby
 * step (shop catalogue, then "map-view"), the forced re-logins and the reconnects.
 *
 * Failures end in the server-error handler (`onSmartFoxError`, ServerErrors.cpp): the window of the
 * code over the dimming cover, whose answer chooses the recovery (shop, reconnect, restart, store
 * page). A status or version file that cannot be fetched asks the player through the native alert and
 * restarts once it is answered; a string table that cannot be read stops the start-up behind a
 * critical alert. A refused login's window makes the login screen clickable again.
 */
class VideoPokerNorvelController final : public IHudController {
 public:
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
    /** The system browser (store pages, links); none: nothing opens. */
    platform::browser::Browser* browser = nullptr;
    /** The Android root's `resetApp`: a fresh container; none elsewhere (the restart then signs in again). */
    std::function<void()> resetApp;
    /** Calls a function of the hosting page; none where no page can be called. */
    std::function<void(const std::string& function, const std::vector<std::string>& arguments)> pageCall;
    /** The device's wall clock in ms since the epoch (none: the system's). */
    std::function<std::int64_t()> wallClockMs;
    /** Builds a stage's embedded machine over its background: (background, room, room id). */
    std::function<MachineHandle(platform::display::DisplayObjectPtr, const std::string&, int)> createMachine;
    /** The device's message box and a source of chance, for the HUD's rating poll; none: it asks nothing. */
    platform::native::NativeAlert* nativeAlert = nullptr;
    platform::random::RandomSource* random = nullptr;
  };
  using Proxy = model::serverconn::VideoPokerContainerProxy;

  static constexpr std::int64_t LOAD_POLL_MS = 100;
  static constexpr int SOUND_SLOTS = 32;
  static constexpr const char* LANG_ERROR_TITLE = "Error fichero idioma";
  static constexpr const char* LANG_ERROR_TEXT =
      "Hubo un error cargando el fichero de literales. VideoPokerNorvel no puede continuar";
  static constexpr const char* CONFIG_ERROR_TITLE = "Error cargando configuracion";
  static constexpr const char* CONFIG_ERROR_TEXT = "Hubo un error cargando el fichero de configuración";
  static constexpr const char* SOCIAL_SESSION_STORE = "com.facebook.graph.FacebookMobile";
  /** Sent for a social profile without an e-mail address. */
  static constexpr const char* PLACEHOLDER_EMAIL = "noemail@videopoker.invalid";

  VideoPokerNorvelController(Services services, Proxy& proxy, std::shared_ptr<view::VideoPokerContainerMainView> view);
  ~VideoPokerNorvelController() override;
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

  /** A login choice: "login-with-facebook", "login-as-anonymous" or "login-as-cached". */
  void onLoginOption(const std::string& option) override;
  /** Login choices received so far, oldest first. */
  const std::vector<std::string>& loginOptions() const { return _loginOptions; }
  /** Links the social network when not linked, unlinks it otherwise. */
  void handleFBConn() override;
  /** A feed post through the handler; a post while logged out is reported on the handler's `sigError`. */
  void shareOnFB(const framework::facebook::FacebookLinkData& link) override;
  /** The social logout, then a forced re-login as the stored guest. */
  void logoutFromFB();
  /** The social-network handler of the platform; none where the social network is not set up. */
  const std::shared_ptr<framework::facebook::IFacebook>& facebook() const { return _facebook; }

  /**
   * A purchase the page or a store completed (Purchases.cpp): "purchaseCompleted" with the record
   * (type 1 waits for the server's credit to show the success alert; type 2 refreshes the lobby on the
   * answer after it), or "purchaseError" when no item is selected; then the payment report.
   */
  void buyCompleted(const std::vector<std::string>& record);
  /** A purchase that failed: its error text in an alert (none for a cancelled one), then "purchaseError". */
  void buyError(const std::vector<std::string>& record);

  /** The server-error handler: the window of the code over the dimming cover. */
  void onSmartFoxError(int code, const std::string& title = "Error", const std::string& text = "Error general");
  /** The server-error handler for another owner of a failure (the bonus game). */
  void handleError(int code, const std::string& title, const std::string& text) override {
    onSmartFoxError(code, title, text);
  }
  /** Starts again: a fresh container on Android, the login screen elsewhere. */
  void onRestartApp();

  /** The version file of a platform. */
  static std::string versionFileFor(const std::string& platform);
  /** The store the update text names on a platform ("" when none). */
  static std::string storeNameFor(const std::string& platform);
  /** The login name cached on this device: "fb_" + social id, else "an_" + guest id, else "an_". */
  static std::string cachedLoginName();
  /** A guest's login name: "an_" + the stored guest id; "an_" alone for a first guest. */
  static std::string guestLoginName(const std::string& guestId);

  const std::shared_ptr<view::VideoPokerContainerMainView>& mainView() const { return _view; }
  platform::signals::Signal<>& sigClose() override { return _sigClose; }
  platform::signals::Signal<>& sigBusy() { return _sigBusy; }
  platform::signals::Signal<>& sigReady() { return _sigReady; }
  platform::signals::Signal<bool>& sigFBConnected() override { return _sigFBConnected; }
  platform::signals::Signal<>& sigShop() override { return _sigLaunchShop; }
  platform::signals::Signal<int>& sigBuy() override { return _sigBuy; }

  // ---- What the HUD uses. ----
  /** The zone-extension proxy. */
  Proxy& conn() override { return _proxy; }
  /** Buys the shop item on the road of `ShopData::platform`: the page on "web", the store engine on the phones. */
  void buyItem(int item) override;
  MachineHandle createMachine(platform::display::DisplayObjectPtr background, const std::string& room,
                              int roomId) override;
  const MachineHandle& currentMachine() const override { return _machine.current(); }
  void setCurrentMachine(MachineHandle machine) override { _machine.set(std::move(machine)); }
  void removeCurrentMachine() override { _machine.remove(); }
  bool sound() const override;
  void setSound(bool muted) override;
  /** The rewarded-video request; every controller replaces it by a new signal. */
  static std::shared_ptr<platform::signals::Signal<>> sigAdInterstial;

 private:
  /** A value of the local store as text (a number in decimal); empty when unset or null. */
  static std::string storedId(std::string_view key);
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

  // login road (LoginRoad.cpp)
  void armLogin();
  void onReconnect(bool value = true);
  void onLoginAnswer(const model::serverconn::LoginAnswer& answer);
  void applyTravelCosts(const std::string& costs);
  void onLobbyReady();
  void sendSocialData();
  void onReferrerNotice(const model::serverconn::ReferrerNotice& notice);
  void loginWithSocialNetwork();
  void onSocialLoginError(const std::string& type, const std::string& message);
  void wireSocialHandler();
  void onInviteAsked(framework::facebook::FacebookCallback callback);
  void onPokeAsked(std::string friendId, framework::facebook::FacebookCallback callback);
  void onGiftAsked(std::string friendId, framework::facebook::FacebookCallback callback);
  void onSocialLogin(const framework::facebook::FacebookSession& session);
  void onSocialError(const framework::facebook::FacebookError& error);
  void onSocialClose();
  void disarmSocialLogin();
  void onLogout();
  void onPaymentCompleted(const std::string& text);
  std::int64_t wallClockMs() const;

  // purchases (Purchases.cpp)
  std::string buyErrorText(const std::vector<std::string>& record) const;
  void awaitCreditForSuccessAlert();
  void onPurchaseCredited();
  void armLobbyRefresh();
  /** Sends a zone request straight through the live session, whether or not the proxy counts itself connected. */
  void sendDirect(const std::string& command, const std::vector<std::string>& texts);
  void postPaymentReport(const PaymentReport& report);

  // errors (ServerErrors.cpp)
  /** The small out-of-chips shop over the dimming cover, for error 14. */
  void showSmallShop();
  void trackOutOfChips(const std::string& label);
  void onAlertAnswer(view::windows::VideoPokerAlertWindow& window, const std::string& result, bool loginRefused);
  /** Ends the current session, if any, without a connection-lost window. */
  void closeSessionQuietly();

  Services _services;
  Proxy& _proxy;
  std::shared_ptr<view::VideoPokerContainerMainView> _view;
  /** The last login attempt ended without a login: the window of its error lets the player retry. */
  bool _loginFailed = false;
  int _loadProgress = 0;
  int _loadTotal = 1;
  std::unique_ptr<platform::runtime::Timer> _loadTimer;
  std::string _currentState;
  std::vector<std::string> _loginOptions;
  std::shared_ptr<view::states::LoginState> _loginState;
  std::shared_ptr<platform::display::DisplayObject> _fpsCounter;
  platform::signals::Signal<> _sigClose, _sigBusy, _sigReady, _sigLaunchShop;
  platform::signals::Signal<int> _sigBuy;
  MachineWiring _machine;
  std::shared_ptr<framework::facebook::IFacebook> _facebook;
  platform::signals::ListenerId _socialReady = 0, _socialLogin = 0, _socialError = 0, _socialLogout = 0;
  platform::signals::Signal<bool> _sigFBConnected;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::controller
