#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/videopoker/controller/VideoPokerMachine.hpp"
#include "games/videopoker/model/entities/RankingUserList.hpp"
#include "games/videopoker/model/interfaces/IVideoPokerMachine.hpp"
#include "games/videopoker/view/IVideoPokerTableSmall.hpp"
#include "games/videopoker/view/VideoPokerViewContext.hpp"
#include "games/videopoker/view/anims/IVideoPokerAnim.hpp"
#include "games/videopoker/view/bar/VideoPokerBottomBar.hpp"
#include "games/videopoker/view/cards/VideoPokerCard.hpp"
#include "games/videopoker/view/cards/VideoPokerCardShapes.hpp"
#include "games/videopoker/view/info/VideoPokerGameInfo.hpp"
#include "games/videopoker/view/tutorial/VideoPokerTutorial.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view {

/**
 * The machine's screen, built over the drawn layout `VideoPokerMainViewUI`: the info panel, the
 * in-machine pay table, the bottom bar, the cards of the hand and the bonus-slot button, over the
 * stage background. The machine's controller drives it:
 *
 *  - `handle(command)` runs one command of `VideoPokerMainActions` (covers, busy indicator, bet and
 *    deal switches, tutorial, guide, pay-table window, win pop-up, mini-game, ranking, mute, star
 *    burst); each builds a fresh view action. Unknown commands are ignored.
 *  - `handleData(type, value)` takes one value by `VideoPokerMainDataTypes` (value types below).
 *  - the card operations of a hand, in the order `startGame`, holds, `discard`, `endGame`, `newGame`.
 *
 * It reports back on `sigReady`: "cards-ready" when a deal, draw or clear animation has ended (at once
 * from a discard or a draw that moves no card), "showPrize" on each tick of the prize marking,
 * "hideMiniGame" when the mini-game has ended. Bar clicks become the controller's `onAction`
 * ("bet", "betall", "deal"), card holds `onAction("hold", held)`, the bonus-slot button the
 * controller's `sigSlot`. Alerts of the bar and the star burst go out on `sigAlert`.
 *
 * Layout: the drawing covers 1024 x 768 (`WIDTH` x `HEIGHT`); all the player uses lies in its middle
 * 960 x 640, so a host with a 960 x 640 stage places the view at (-32, -64) and a 1024 x 768 host at
 * (0, 0). The background picture goes below everything at (0, 0).
 *
 * Screens that come with other parts of the machine (pay tables, guide, win pop-up, mini-game, stage
 * ranking) are made through `VideoPokerScreens` in the context.
 *
 * Always made with `std::make_shared`. After `dispose()` the view handles nothing.
 */
class VideoPokerMainView : public platform::display::Sprite {
 public:
  using CardPtr = std::shared_ptr<cards::VideoPokerCard>;
  using Prize = controller::VideoPokerMachine::PrizeObject;
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;

  static constexpr const char* LAYOUT = "VideoPokerMainViewUI";
  /** The layout's name in the view ("machine/gameview/layout/bottomBarUI/btnDeal" from a standalone stage). */
  static constexpr const char* LAYOUT_NAME = "layout";
  static constexpr const char* HOLD_ICON = "HoldIco";
  static constexpr double WIDTH = 1024;
  static constexpr double HEIGHT = 768;

  static constexpr const char* INFO_UI = "infoUI";
  static constexpr const char* PRIZE_TABLE_UI = "prizeTableUI";
  static constexpr const char* BOTTOM_BAR_UI = "bottomBarUI";
  static constexpr const char* CARDS_CONTAINER = "cardsContainer";
  static constexpr const char* BTN_SLOT = "btnSlot";
  static constexpr const char* HELP_BUTTON = "helpButton";
  static constexpr const char* TABLE_BACKGROUND = "tableBackground";
  static constexpr const char* CRUPIER_TUTORIAL = "crupierTutorial";
  /** The children of the layout the view binds; the panel and the bar bind their own by their tables. */
  static constexpr ChildSpec CHILDREN[] = {
      {INFO_UI, ChildKind::Container, false, &info::VideoPokerGameInfo::SCREEN},
      {PRIZE_TABLE_UI, ChildKind::Sprite},
      {BOTTOM_BAR_UI, ChildKind::Sprite, false, &bar::VideoPokerBottomBar::SCREEN},
      {CARDS_CONTAINER, ChildKind::Container},
      {BTN_SLOT, ChildKind::Clip},
      {HELP_BUTTON, ChildKind::Any, true},
      {TABLE_BACKGROUND, ChildKind::Any, true},
      {CRUPIER_TUTORIAL, ChildKind::Any, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerMainView", LAYOUT, CHILDREN};

  /** Milliseconds between two cards lit by the prize marking. */
  static constexpr int HIGHLIGHT_MS = 800;
  /** Milliseconds from the deal button's switching on to the next-game arrow. */
  static constexpr int ARROW_MS = 5000;
  /** Milliseconds before a card image that failed to load is asked for again. */
  static constexpr int CARD_RETRY_MS = 2000;
  /** Where "showTutorialAssets" puts the dealer figure. */
  static constexpr platform::display::Point CRUPIER_POSITION{-186, -78};

  /**
   * Builds the screen over a new `VideoPokerMainViewUI` and starts loading the card images; their
   * progress shows in the info panel, their end on `sigCardsLoaded`. AssetError when the layout lacks
   * a required child.
   */
  VideoPokerMainView(VideoPokerViewContext context, model::interfaces::IVideoPokerMachine& controller,
                     platform::display::DisplayObjectPtr background = nullptr);
  ~VideoPokerMainView() override;

  /** Runs one command of `VideoPokerMainActions`. */
  void handle(std::string_view command);
  /**
   * Takes one value of a `VideoPokerMainDataTypes` type. Values: a text (`std::string` or `const char*`)
   * for "current-step" and "user-info"; `Prize` for "prize-info"; `MiniJuegoData` for "minigame-info";
   * `std::shared_ptr<const pugi::xml_document>` for "achievements-config"; `int` for
   * "achievements-completed" and "minijuego-progress"; `nlohmann::json` (the challenge object) for
   * "achievements-progress"; `std::shared_ptr<RankingUserList>` for "machine-ranking". A value of
   * another type is ignored (with a log line).
   */
  void handleData(std::string_view type, const std::any& value);
  /** The running machine tutorial moves on as far as the player's action takes it (the machine's
   *  "nextTutorialStep" with the action it routes). */
  void tutorialAction(std::string_view action, bool flag);

  /**
   * Deals the five first-hand codes (slot order). Before the card images are in, the deal waits for
   * them. Ends with "cards-ready", then the deal button is switched on.
   */
  void startGame(const std::vector<int>& codes);
  /** Discards the cards not held (locking the held ones); "cards-ready" at once when none goes. */
  void discard();
  /** Deals the second-hand codes (slot order) into the emptied slots; ends with "cards-ready". */
  void endGame(const std::vector<int>& codes);
  /**
   * Clears the table: the cards go, the pay table's win mark and the won credits are reset; then
   * "cards-ready", deal and bet on, and one deal reaches the controller when a deal press started the
   * clear or came while it ran (such presses are kept, not passed on). A clear while one runs adds none.
   */
  void newGame();
  /** The codes of the cards not held, in slot order. */
  std::vector<int> discardArray() const;
  /** Selects the pay table's bet column (1 to 5); the amount is not shown. */
  void setCurrentBet(int amount, int column);
  /** Keeps the cards layer as one cached picture (while the mini-game is shown) / stops doing so. */
  void rasterize();
  void showAllUI();
  /** Nothing: the winning cards are marked by the prize marking. */
  void markCards() {}
  /** Stops the timers, lets go of every widget and window, disposes the cards and the card images. */
  void dispose();
  bool disposed() const { return _disposed; }

  /** The mini-game's won-round signal leads here: a "double-game-win" alert. */
  void onMiniGameWin();

  // --- Widgets and layout, for the controller and the screens' actions. ---
  const VideoPokerViewContext& context() const { return _context; }
  /** The layout instance, whose named children the view actions reach. */
  const std::shared_ptr<platform::display::Sprite>& layout() const { return _layout; }
  const std::shared_ptr<platform::display::DisplayObjectContainer>& cardsContainer() const { return _cardsContainer; }
  /** Null after `dispose()`. */
  info::VideoPokerGameInfo* info() const { return _info.get(); }
  bar::VideoPokerBottomBar* bottomBar() const { return _bar.get(); }
  cards::VideoPokerCardShapes* cardShapes() const { return _cardShapes.get(); }
  /** The in-machine pay table; null when no screen provides it. */
  const std::shared_ptr<IVideoPokerTableSmall>& table() const { return _table; }
  /** The last "prize-info" value. */
  const std::optional<Prize>& prizeInfo() const { return _prizeInfo; }
  /** The last "minigame-info" value. */
  const std::optional<model::serverdata::MiniJuegoData>& miniGameInfo() const { return _miniGameInfo; }
  /** "bet", "betall" or "deal": the bar's last click; empty at the start. */
  const std::string& lastUserAction() const { return _lastUserAction; }
  bool clearing() const { return _clearing; }
  bool showPrizeFlag() const { return _showPrize; }
  bool highlightRunning() const { return _highlightTimer.running(); }
  bool arrowPending() const { return _arrowTimer.running(); }

  // --- State the screens' actions set, read and clear. ---
  /** The hand's slots 0 to 4 (null where a card was discarded); empty between hands. */
  std::vector<CardPtr> cards;
  /** The prize the guide opens on. */
  int currentGuideItem = -1;
  platform::display::DisplayObjectPtr tableBig;
  platform::display::DisplayObjectPtr guide;
  platform::display::DisplayObjectPtr prize;
  platform::display::DisplayObjectPtr ranking;
  std::shared_ptr<model::entities::RankingUserList> rankingList;
  platform::display::DisplayObjectPtr minijuego;
  std::shared_ptr<tutorial::VideoPokerTutorial> tutorial;
  std::shared_ptr<tutorial::VideoPokerTutorial> tutorialBonusMJ;

  /** "cards-ready", "showPrize" or "hideMiniGame". */
  platform::signals::Signal<const std::string&> sigReady;
  /** An alert for the container: its type and data. */
  platform::signals::Signal<const std::string&, const nlohmann::json&> sigAlert;
  /** Once, when the 52 card images are in. */
  platform::signals::Signal<> sigCardsLoaded;

 private:
  using Command = void (VideoPokerMainView::*)();

  // Commands.
  void showCover();
  void hideCover();
  void showBusy();
  void hideBusy();
  void initTable();
  void disableBet();
  void enableBet();
  void disableDeal();
  void enableDeal();
  void showTutorial();
  void nextTutorialStep();
  void hideTutorial();
  void showGuide();
  void hideGuide();
  void showExtendedTable();
  void showPrize();
  void showMiniGame();
  void hideMiniGame();
  void showRanking();
  void mute();
  void achievementCompleted();
  void showTutorialAssets();
  static const std::map<std::string, Command, std::less<>>& commands();

  /** Runs the screen action of that key, or, when none is provided, calls `ended` at once. */
  void runScreenAction(const char* key, std::function<void(actions::IVideoPokerAction*)> ended);
  void closeGuide();
  void closeTable();

  void onAddedToStage(platform::display::Event& event);
  void onUserAction(const std::string& name);
  void onGuideRequest(int prizeId);
  void onTableRequest(int prizeId);
  void onCardHold(cards::VideoPokerCard& card);
  void onCardsLoaded();
  void onCardsFailed();
  void onPrizeShown();
  void onHighlightTick();
  void onArrowTimer();

  CardPtr makeCard(int code, const char* type);
  /** Keeps an animation until its end; it is dropped on the next turn of the loop. */
  void keep(std::shared_ptr<anims::IVideoPokerAnim> anim);
  void drop(const anims::IVideoPokerAnim* anim);
  void stopHighlight();
  void disposeCards();
  std::shared_ptr<VideoPokerMainView> self();
  static bool validHand(const std::vector<int>& codes);

  VideoPokerViewContext _context;
  model::interfaces::IVideoPokerMachine& _controller;
  std::shared_ptr<platform::display::Sprite> _layout;
  std::shared_ptr<platform::display::DisplayObjectContainer> _cardsContainer;
  std::shared_ptr<platform::display::MovieClip> _btnSlot;
  platform::display::DisplayObjectPtr _helpButton;
  platform::display::DisplayObjectPtr _crupierTutorial;

  std::unique_ptr<info::VideoPokerGameInfo> _info;
  std::unique_ptr<bar::VideoPokerBottomBar> _bar;
  std::shared_ptr<IVideoPokerTableSmall> _table;
  std::unique_ptr<cards::VideoPokerCardShapes> _cardShapes;
  std::optional<std::vector<int>> _pendingDeal;
  platform::runtime::TaskId _cardRetry = 0;

  std::optional<Prize> _prizeInfo;
  std::optional<model::serverdata::MiniJuegoData> _miniGameInfo;
  std::string _lastUserAction;
  /** The table's clear animation runs. */
  bool _clearing = false;
  /** A deal press started the clear or came during it: one deal follows the clear. */
  bool _dealAfterClear = false;
  bool _showPrize = false;
  platform::runtime::Timer _arrowTimer;
  platform::runtime::Timer _highlightTimer;
  std::vector<std::shared_ptr<anims::IVideoPokerAnim>> _anims;
  platform::signals::ListenerId _guideListener = 0;
  platform::signals::ListenerId _tableListener = 0;
  bool _connected = false;
  bool _disposed = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopoker::view
