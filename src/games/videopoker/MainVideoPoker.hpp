#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "framework/events/EventDispatcher.hpp"
#include "framework/login/MainLogin.hpp"
#include "games/videopoker/controller/VideoPokerMachine.hpp"
#include "games/videopoker/model/interfaces/IVideoPokerMachine.hpp"
#include "games/videopoker/serverconn/VideoPokerProxy.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/VideoPokerScreens.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace framework::events {
struct QuentaEvent;
}

namespace games::videopoker {

/**
 * The video-poker machine of one stage: it builds the room-extension proxy, the hand state machine and
 * the main view, runs the start-up once it is put on the display, and routes every game action and
 * every answer through the hand: bet ladder, deal, holds, draw, result, double-or-nothing settlement,
 * with the status texts, the sounds and the analytics events that go with them.
 *
 * It runs embedded in the container, which drives it through `IVideoPokerMachine` (see
 * `NorvelVideoPoker`), or on its own (standalone) with a session it opens and signs in by itself.
 *
 * The machine never leaves the player waiting: a string table or a card image that does not load, a
 * failed connection and a hand request that fails end in `sigError` (the container's, or the
 * program's, error pop-up), and after a failed hand request play is switched on again where the hand
 * stands. `reconnect()` retries whatever failed.
 *
 * Always made with `std::make_shared`.
 */
class MainVideoPoker : public platform::display::Sprite, public model::interfaces::IVideoPokerMachine {
 public:
  using Parameters = std::map<std::string, std::string>;
  using UserState = model::entities::UserState;

  /** What the machine runs on; everything referenced must outlive the machine. */
  struct Services {
    platform::runtime::EventLoop& loop;
    const platform::assets::AssetLibrary& library;
    platform::net::Loader& loader;
    platform::tween::Tweener& tweener;
    /** The application file's address; a standalone machine finds its connection file beside it. */
    std::string applicationUrl;
    /** The screens of the other parts of the machine (pay tables, guide, win pop-up, mini-game, ranking). */
    view::VideoPokerScreens screens = {};
    /** Base address of the social network's Graph API for ranking pictures (a deployment setting); empty: none looked up. */
    std::string graphUrl = {};
  };

  /** Period of the string-table poll, in ms. */
  static constexpr int LOAD_POLL_MS = 100;
  /** Sound-effect slots the machine prepares. */
  static constexpr int SOUND_SLOTS = 32;
  /** The name of the main view among the machine's children, for paths of input scripts. */
  static constexpr const char* GAMEVIEW = "gameview";
  /** Ground of the development counter's black and red figures. */
  static constexpr std::uint32_t DEV_COUNTER_BACKGROUND = 0xFFFFFF;
  /** The local store of a machine running on its own. */
  static constexpr const char* STANDALONE_STORE = "vpStandalone";

  /**
   * A machine in the given mode over an optional stage background. With the application's start-up
   * parameters (only when the machine is the application's root), a parameter "standalone" decides
   * the mode: standalone exactly when it reads "true". The tutorial setting and the look settings are
   * filled here; the rest of the start-up waits until the machine is on the display.
   */
  MainVideoPoker(Services services, bool standAlone = true, platform::display::DisplayObjectPtr background = nullptr,
                 const Parameters* startupParameters = nullptr);
  ~MainVideoPoker() override;

  // --- The container contract. ---
  void handle(const std::string& command) override;
  void handleUserData(const model::entities::UserData& user) override;
  void handleMachineData(int earnedSteps, std::shared_ptr<const pugi::xml_document> challengeConfig) override;
  void onAction(const std::string& action, bool flag = true) override;
  void getTablaPremios() override;
  void dispose() override;
  void setExternalSfox(std::shared_ptr<framework::sfs::SmartfoxConnection> session) override;
  void setGameFinished(bool finished) override;

  platform::signals::Signal<>& sigReady() override { return _sigReady; }
  platform::signals::Signal<const UserState&>& sigPrize() override { return _sigPrize; }
  platform::signals::Signal<int>& sigBet() override { return _sigBet; }
  platform::signals::Signal<const UserState&>& sigUserState() override { return _sigUserState; }
  platform::signals::Signal<const std::string&, const nlohmann::json&>& sigAlert() override { return _sigAlert; }
  platform::signals::Signal<int, const std::string&, const std::string&>& sigError() override { return _sigError; }
  platform::signals::Signal<>& sigSlot() override { return _sigSlot; }

  // --- Further operations. ---
  /** Stops every sound effect and sets the global mute. */
  void onMute(bool mute);
  /** The machine has no music. */
  void onMusic(bool) {}
  /**
   * Connects again; first retries what has failed to load (the string table, the connection file, a
   * card image), so the reconnect button of an error pop-up always goes on.
   */
  void reconnect();
  /** Sets the hand to "bet", clears the table and then deals. */
  void newGame();

  bool standAlone() const { return _standAlone; }
  /** The machine's framework events: "message" with the credits won by a hand shown at once. */
  framework::events::EventDispatcher& events() { return _events; }

  /** The main view, once the string table is loaded. */
  std::shared_ptr<view::VideoPokerMainView> gameview;
  /** The room-extension proxy, once the machine is on the display. */
  std::unique_ptr<serverconn::VideoPokerProxy> gameconn;
  /** The hand state machine, once the string table is loaded. */
  std::unique_ptr<controller::VideoPokerMachine> gamemachine;
  /** The development login box while it is shown. */
  std::shared_ptr<framework::login::MainLogin> loginBox;

 private:
  // Start-up.
  void onAddedToStage(platform::display::Event& event);
  void loadStringTable();
  void onLangCompleted(const framework::events::QuentaEvent&);
  void onLangError(const framework::events::QuentaEvent&);
  void onLoadTick();
  void buildScreen();
  void showLoginBox();
  void onLoginValidate(platform::display::Event&);
  void readyStep();
  void onCardsFailed();
  void onCardsLoaded();
  void onBusy();
  void showConnecting();
  void onRanking(const model::entities::RankingUserList& ranking);
  /** Where the ranking's pictures are looked up: the machine's loader at the configured Graph address. */
  model::entities::RankingUser::PictureSource pictureSource() const { return {&_services.loader, _services.graphUrl}; }
  void onViewAlert(const std::string& type, const nlohmann::json& data);
  void onProxyError(int code, const std::string& title, const std::string& text);
  void onStandaloneLogin(const std::shared_ptr<model::entities::UserData>& user);

  // The hand chain.
  void deal();
  void firstPayTable();
  void firstHandStep();
  void holdStep();
  void drawStep();
  void resultStep();
  void miniGameEndStep();
  void settlementStep();
  /** The settlement's answer, sent again after its first was lost: the mini-game has gone already. */
  void settledAgainStep();
  /** Shows a settlement: the balance, the challenge and the prize; `hideGame` takes the mini-game away first. */
  void showSettlement(bool hideGame);
  void onHandFailed();
  void onStageInfo();
  void settleAgain();
  void showResultNow();
  void unlockedStageRule(const nlohmann::json& newUnlockedStage);
  void takeChallenge(const model::serverdata::FirstHandResult& result);
  /** Arms the one step that waits for the view's ready signal with this value; replaces any other. */
  void armReady(const char* value, void (MainVideoPoker::*step)());
  void disarmReady();
  void disarmHand();
  void onViewReady(const std::string& value);

  // Helpers.
  void command(const char* name);
  void data(const char* type, std::any value);
  void statusText(const std::string& status);
  void playFX(const char* shortName);
  void track(const std::string& action, const std::string& label);
  bool isWebOrIpad() const;
  int stepsPlayed() const;
  void reportLoadFailure(const std::string& what);

  Services _services;
  bool _standAlone;
  platform::display::DisplayObjectPtr _gameBackground;
  std::optional<Parameters> _startupParameters;
  platform::runtime::Timer loadTimer;
  int loadTotal = 1;
  int loadProgress = 0;
  bool doOnce = true;

  bool _started = false;
  bool _disposed = false;
  bool _langFailed = false;
  bool _cardsFailed = false;
  bool _busyFollows = false;
  /** A standalone session is on its way in (connecting, signing in). */
  bool _connecting = false;
  std::string _readyValue;
  void (MainVideoPoker::*_readyStep)() = nullptr;

  platform::signals::Signal<> _sigReady;
  platform::signals::Signal<const UserState&> _sigPrize;
  platform::signals::Signal<int> _sigBet;
  platform::signals::Signal<const UserState&> _sigUserState;
  platform::signals::Signal<const std::string&, const nlohmann::json&> _sigAlert;
  platform::signals::Signal<int, const std::string&, const std::string&> _sigError;
  platform::signals::Signal<> _sigSlot;
  framework::events::EventDispatcher _events;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopoker
