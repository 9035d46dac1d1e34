/*
 * Drives what the machine shows: commands come in by `handle`, data by `handleData`, and button
 * presses go out to the controller. A hand runs through `startGame`, `discard`, `endGame` and
 * `newGame`, and `sigReady` tells the listener when the cards have settled. The guide, prize,
 * ranking and similar screens come from optional factories in the context, so their paths also
 * work without one. Callbacks that may arrive late check `_alive` or `_disposed`, because
 * `dispose` frees the parts they would use.
 */
#include "games/videopoker/view/VideoPokerMainView.hpp"

#include <algorithm>
#include <utility>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/buttons/Buttonize.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/constants/VideoPokerActions.hpp"
#include "games/videopoker/model/constants/VideoPokerAlertTypes.hpp"
#include "games/videopoker/model/constants/VideoPokerMainDataTypes.hpp"
#include "games/videopoker/model/constants/VideoPokerUserActions.hpp"
#include "games/videopoker/view/HideTutorial.hpp"
#include "games/videopoker/view/ShowTutorial.hpp"
#include "games/videopoker/view/VideoPokerMainActions.hpp"
#include "games/videopoker/view/actions/DisableBet.hpp"
#include "games/videopoker/view/actions/DisableDeal.hpp"
#include "games/videopoker/view/actions/EnableBet.hpp"
#include "games/videopoker/view/actions/EnableDeal.hpp"
#include "games/videopoker/view/actions/HideBusy.hpp"
#include "games/videopoker/view/actions/HideCover.hpp"
#include "games/videopoker/view/actions/MuteController.hpp"
#include "games/videopoker/view/actions/ShowBusy.hpp"
#include "games/videopoker/view/actions/ShowCover.hpp"
#include "games/videopoker/view/anims/ClearAnim.hpp"
#include "games/videopoker/view/anims/DiscardAnim.hpp"
#include "games/videopoker/view/anims/FirstHandAnim.hpp"
#include "games/videopoker/view/anims/SecondHandAnim.hpp"
#include "games/videopoker/view/bar/AchievementCompleted.hpp"
#include "games/videopoker/view/tutorial/MachineTutorialSteps.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/ScreenBinding.hpp"

namespace games::videopoker::view {

using model::constants::VideoPokerActions;
using model::constants::VideoPokerAlertTypes;
using model::constants::VideoPokerMainDataTypes;
using model::constants::VideoPokerUserActions;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Event;
using platform::display::MovieClip;
using platform::display::Sprite;
using M = VideoPokerMainActions;

namespace {

// Texts given to `sigReady`. Two of them equal command names of `handle`, but they travel the
// other way, from the view to its listener.
constexpr const char* CARDS_READY = "cards-ready";
constexpr const char* SHOW_PRIZE_TICK = "showPrize";
constexpr const char* HIDE_MINIGAME_READY = "hideMiniGame";
constexpr const char* LOADING_KEY = "ID_TXTCARGANDO";

// `any_cast` matches the exact stored type and converts nothing, so the three text types are tried
// in turn. A null `const char*` reads as empty text; another type gives no value, which
// `handleData` logs.
std::optional<std::string> textOf(const std::any& value) {
  if (const auto* s = std::any_cast<std::string>(&value)) return *s;
  if (const auto* c = std::any_cast<const char*>(&value)) return *c ? std::string(*c) : std::string();
  if (const auto* v = std::any_cast<std::string_view>(&value)) return std::string(*v);
  return std::nullopt;
}

// Returns a pointer into `value`, valid only as long as the caller's `any`. The type must match
// exactly: where an `int` is expected, a `long` is logged and gives null, and the caller then
// leaves its state alone.
template <typename T>
const T* valueOf(std::string_view type, const std::any& value) {
  const T* typed = std::any_cast<T>(&value);
  if (!typed) framework::tools::output("VideoPokerMainView: data \"" + std::string(type) + "\" of an unexpected kind");
  return typed;
}

// Reads the setting at each call, so a change made while the machine is running counts from the
// next arrow.
bool tutorialOn() { return framework::config::ConfigData::me().getValue("tutorial").toBool(); }

}  // namespace

// Builds the view in order of need: the layout, then the parts that take its named children, then
// the listeners. The timers read `_context`, so it has to be initialised before them.
VideoPokerMainView::VideoPokerMainView(VideoPokerViewContext context, model::interfaces::IVideoPokerMachine& controller,
                                       platform::display::DisplayObjectPtr background)
    : _context(std::move(context)),
      _controller(controller),
      _arrowTimer(_context.loop.scheduler(), ARROW_MS, 1),
      _highlightTimer(_context.loop.scheduler(), HIGHLIGHT_MS, 0) {
  // Added before the layout, so it is drawn beneath it.
  if (background) addChild(background);
  _layout = _context.library.create<Sprite>(LAYOUT);
  _layout->setName(LAYOUT_NAME);  // so input scripts reach the bar by path
  addChild(_layout);

  const platform::assets::ScreenBinding bind(SCREEN, *_layout);
  auto infoUI = bind.child<DisplayObjectContainer>(INFO_UI);
  auto prizeTableUI = bind.child<Sprite>(PRIZE_TABLE_UI);
  auto bottomBarUI = bind.child<Sprite>(BOTTOM_BAR_UI);
  _cardsContainer = bind.child<DisplayObjectContainer>(CARDS_CONTAINER);
  _btnSlot = bind.child<MovieClip>(BTN_SLOT);
  // These two may be missing from a layout and are checked for null at each use; the children
  // taken with `child` are used without such a check.
  _helpButton = bind.findChild<DisplayObject>(HELP_BUTTON);
  _crupierTutorial = bind.findChild<DisplayObject>(CRUPIER_TUTORIAL);

  _info = std::make_unique<info::VideoPokerGameInfo>(_context.loop, infoUI);
  // Without a factory `_table` stays null, and each use of it checks for that.
  if (_context.screens.smallTable) _table = _context.screens.smallTable(*this, prizeTableUI);
  _bar = std::make_unique<bar::VideoPokerBottomBar>(_context.tweener, bottomBarUI, _context.pictures);

  _cardShapes = std::make_unique<cards::VideoPokerCardShapes>(_context.loader);
  // Loading progress goes to the info line: a `percent` of "40" shows the translated loading text
  // followed by " 40%".
  _cardShapes->sigPartialLoad.add([this](std::string percent) {
    _info->updateText(framework::language::LangParser::me().getString(LOADING_KEY) + " " + percent + "%");
  });
  _cardShapes->sigCompleted.add(this, &VideoPokerMainView::onCardsLoaded);
  _cardShapes->sigError.add(this, &VideoPokerMainView::onCardsFailed);

  // The request signals are only reached through the context, not owned here, so the ids are kept
  // for `dispose` to take the listeners off.
  if (auto* requests = _context.screens.guideRequests)
    _guideListener = requests->add([this](int id) { onGuideRequest(id); });
  if (auto* requests = _context.screens.tableRequests)
    _tableListener = requests->add([this](int id) { onTableRequest(id); });

  auto& buttons = framework::buttons::Buttonize::me();
  // The help button takes the same path as a guide request from elsewhere, with item 0.
  if (_helpButton) buttons.createSimple(_helpButton, [this](platform::display::MouseEvent&) { onGuideRequest(0); });
  buttons.createSimple(_btnSlot, [this](platform::display::MouseEvent&) {
    if (!_disposed) _controller.sigSlot().dispatch();
  });
  const std::string language = framework::language::LangParser::me().currentLanguage();
  // A language without a labelled frame of its own falls back to the first frame.
  if (_btnSlot->hasLabel(language))
    _btnSlot->gotoAndStop(language);
  else
    _btnSlot->gotoAndStop(1);

  _arrowTimer.sigTimer.add(this, &VideoPokerMainView::onArrowTimer);
  // Made with a repeat count of 0, this timer ticks until it is stopped, while the arrow timer
  // fires once per start.
  _highlightTimer.sigTimer.add(this, &VideoPokerMainView::onHighlightTick);
  addEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerMainView::onAddedToStage);
}

// The owner may have called `dispose` already; the second call then returns at once.
VideoPokerMainView::~VideoPokerMainView() {
  *_alive = false;
  dispose();
}

// Needs a view owned by a `shared_ptr`, since `shared_from_this` throws otherwise, and so cannot
// be used from the constructor. The cast restores the type that the base class does not know.
std::shared_ptr<VideoPokerMainView> VideoPokerMainView::self() {
  return std::static_pointer_cast<VideoPokerMainView>(shared_from_this());
}

// Connects the bar on the first arrival on the stage only. The listener takes itself off and
// `_connected` guards as well, as a second connection would report each click twice. After
// `dispose` there is no bar left to connect.
void VideoPokerMainView::onAddedToStage(Event&) {
  removeEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerMainView::onAddedToStage);
  if (_connected || !_bar) return;
  _connected = true;
  _bar->sigButtonClick.add(this, &VideoPokerMainView::onUserAction);
  _bar->sigShowAlert.add(
      [this](const std::string& type, const nlohmann::json& data) { sigAlert.dispatch(type, data); });
}

// --- Commands. -------------------------------------------------------------------------------------

const std::map<std::string, VideoPokerMainView::Command, std::less<>>& VideoPokerMainView::commands() {
  // Built once, on the first call. `std::less<>` lets `handle` look up a `string_view` without
  // making a `std::string` first.
  static const std::map<std::string, Command, std::less<>> table = {
      {M::SHOW_COVER, &VideoPokerMainView::showCover},
      {M::HIDE_COVER, &VideoPokerMainView::hideCover},
      {M::SHOW_BUSY, &VideoPokerMainView::showBusy},
      {M::HIDE_BUSY, &VideoPokerMainView::hideBusy},
      {M::INIT_TABLE, &VideoPokerMainView::initTable},
      {M::DISABLE_BET, &VideoPokerMainView::disableBet},
      {M::ENABLE_BET, &VideoPokerMainView::enableBet},
      {M::DISABLE_DEAL, &VideoPokerMainView::disableDeal},
      {M::ENABLE_DEAL, &VideoPokerMainView::enableDeal},
      {M::SHOW_TUTORIAL, &VideoPokerMainView::showTutorial},
      {M::NEXT_TUTORIAL_STEP, &VideoPokerMainView::nextTutorialStep},
      {M::HIDE_TUTORIAL, &VideoPokerMainView::hideTutorial},
      {M::SHOW_GUIDE, &VideoPokerMainView::showGuide},
      {M::HIDE_GUIDE, &VideoPokerMainView::hideGuide},
      {M::SHOW_TABLE, &VideoPokerMainView::showExtendedTable},
      {M::SHOW_PRIZE, &VideoPokerMainView::showPrize},
      {M::SHOW_MINIGAME, &VideoPokerMainView::showMiniGame},
      {M::HIDE_MINIGAME, &VideoPokerMainView::hideMiniGame},
      {M::SHOW_RANKING, &VideoPokerMainView::showRanking},
      {M::MUTE, &VideoPokerMainView::mute},
      {M::ACHIEVEMENT_COMPLETED, &VideoPokerMainView::achievementCompleted},
      {M::SHOW_TUTORIAL_ASSETS, &VideoPokerMainView::showTutorialAssets},
  };
  return table;
}

void VideoPokerMainView::handle(std::string_view command) {
  if (_disposed) return;
  const auto& table = commands();
  if (auto it = table.find(command); it != table.end()) (this->*(it->second))();
}

// Runs the screen action made for `key` and calls `ended` when it reports its end. With no
// factory, or one that returns null, `ended` is called at once with null, and the callers take
// that null as the sign to do the closing work themselves. `ended` can therefore run before this
// method returns.
void VideoPokerMainView::runScreenAction(const char* key, std::function<void(actions::IVideoPokerAction*)> ended) {
  const auto& makers = _context.screens.actions;
  auto it = makers.find(key);
  actions::VideoPokerActionPtr action = it != makers.end() && it->second ? it->second(*this) : nullptr;
  if (!action) {
    if (ended) ended(nullptr);
    return;
  }
  // The end may be reported after the view is gone, so it is passed on only while `_alive` still
  // has an owner. The listener is set before `execute`, so that an end reported during it is not
  // missed.
  std::weak_ptr<bool> alive = _alive;
  action->endListener([alive, ended = std::move(ended)](actions::IVideoPokerAction& a) {
    if (!alive.expired() && ended) ended(&a);
  });
  action->execute();
}

void VideoPokerMainView::showCover() {
  std::make_shared<actions::ShowCover>(_context.tweener, self())->withFadeIn().execute();
}

void VideoPokerMainView::hideCover() { std::make_shared<actions::HideCover>(self())->execute(); }

void VideoPokerMainView::showBusy() { std::make_shared<actions::ShowBusy>(_layout)->execute(); }

void VideoPokerMainView::hideBusy() { std::make_shared<actions::HideBusy>(_layout)->execute(); }

void VideoPokerMainView::initTable() {
  runScreenAction(VideoPokerScreens::FILL_PRIZE_TABLE, [this](actions::IVideoPokerAction* action) {
    // The rows are read from the finished action itself, so without an action the table is left as
    // it is.
    if (action && _table && !_disposed) _table->rows(*action);
  });
}

void VideoPokerMainView::disableBet() { std::make_shared<actions::DisableBet>(_layout)->execute(); }

void VideoPokerMainView::enableBet() { std::make_shared<actions::EnableBet>(_layout)->execute(); }

void VideoPokerMainView::disableDeal() {
  std::make_shared<actions::DisableDeal>(_layout)->execute();
  // Cancels an arrow still waiting to appear, which would otherwise point the player to a disabled
  // button.
  _arrowTimer.reset();
  _bar->handleArrow(false);
}

void VideoPokerMainView::enableDeal() {
  std::make_shared<actions::EnableDeal>(_layout)->execute();
  // Starts the wait over, so several enables in a row give one arrow, `ARROW_MS` after the last of
  // them.
  _arrowTimer.reset();
  _arrowTimer.start();
}

void VideoPokerMainView::showTutorial() { std::make_shared<ShowTutorial>(*this)->execute(); }

void VideoPokerMainView::nextTutorialStep() {
  if (tutorial) tutorial->next();
}

void VideoPokerMainView::tutorialAction(std::string_view action, bool flag) {
  if (tutorial) tutorial::MachineTutorialSteps::onAction(*tutorial, action, flag);
}

void VideoPokerMainView::hideTutorial() { std::make_shared<HideTutorial>(*this)->execute(); }

// A call while a guide is open does nothing. Otherwise `closeGuide` runs when the guide screen
// ends, or at once when there is no such screen.
void VideoPokerMainView::showGuide() {
  if (guide) return;
  runScreenAction(VideoPokerScreens::SHOW_GUIDE, [this](actions::IVideoPokerAction*) { closeGuide(); });
}

void VideoPokerMainView::hideGuide() { closeGuide(); }

// Reached from the guide's own end and from the `HIDE_GUIDE` command. When a closing action
// exists, removing the window is left to it; the cover is lifted in both cases.
void VideoPokerMainView::closeGuide() {
  if (_disposed) return;
  runScreenAction(VideoPokerScreens::HIDE_GUIDE, [this](actions::IVideoPokerAction* action) {
    if (!action && guide) {
      // No closing screen was provided: the window simply goes.
      if (auto* holder = guide->parent()) holder->removeChild(guide.get());
      guide.reset();
    }
    handle(M::HIDE_COVER);
  });
}

void VideoPokerMainView::showExtendedTable() {
  if (guide) return;
  runScreenAction(VideoPokerScreens::SHOW_TABLE, [this](actions::IVideoPokerAction*) { closeTable(); });
}

// Follows the pattern of `closeGuide` for `tableBig`: the window is removed here only when no
// closing action was made.
void VideoPokerMainView::closeTable() {
  if (_disposed) return;
  runScreenAction(VideoPokerScreens::HIDE_TABLE, [this](actions::IVideoPokerAction* action) {
    if (!action && tableBig) {
      if (auto* holder = tableBig->parent()) holder->removeChild(tableBig.get());
      tableBig.reset();
    }
    handle(M::HIDE_COVER);
  });
}

void VideoPokerMainView::showPrize() {
  // Set before the screen runs, because its end may come at once. A bet or deal press in the
  // meantime clears it, and `onPrizeShown` then skips the marking and the win text.
  _showPrize = true;
  runScreenAction(VideoPokerScreens::SHOW_PRIZE, [this](actions::IVideoPokerAction*) { onPrizeShown(); });
}

void VideoPokerMainView::showMiniGame() {
  // The won row is marked before the game opens. `highlight` takes the prize id as `x`, so a
  // `currentWin` of 3 marks prize 3; without prize data no row is marked.
  if (_table && _prizeInfo) _table->highlight({static_cast<double>(_prizeInfo->currentWin), 0});
  runScreenAction(VideoPokerScreens::SHOW_MINIGAME, [this](actions::IVideoPokerAction*) {
    if (!_disposed) sigReady.dispatch(HIDE_MINIGAME_READY);
  });
}

void VideoPokerMainView::hideMiniGame() {
  runScreenAction(VideoPokerScreens::HIDE_MINIGAME, [this](actions::IVideoPokerAction* action) {
    // A closing action, when there is one, deals with the window itself; the lines below serve the
    // case without one.
    if (action || !minijuego) return;
    if (auto* holder = minijuego->parent()) holder->removeChild(minijuego.get());
    minijuego.reset();
  });
}

void VideoPokerMainView::showRanking() {
  runScreenAction(VideoPokerScreens::SHOW_RANKING, [this](actions::IVideoPokerAction* action) {
    if (_disposed) return;
    // The window has let go of what it armed; its action has taken its own cover away already.
    if (ranking)
      if (auto* holder = ranking->parent()) holder->removeChild(ranking.get());
    ranking.reset();
    if (!action) handle(M::HIDE_COVER);
  });
}

void VideoPokerMainView::mute() { std::make_shared<actions::MuteController>(_layout)->execute(); }

void VideoPokerMainView::achievementCompleted() {
  // A count of zero or less gives neither animation nor alert. The alert reads the count again
  // when the animation ends, so it carries the value of that moment.
  if (_bar->achievements() <= 0) return;
  auto action = std::make_shared<bar::AchievementCompleted>(_context.tweener, *_bar);
  std::weak_ptr<bool> alive = _alive;
  action->endListener([this, alive](actions::IVideoPokerAction&) {
    // `dispose` frees the bar, so this check has to come before it is read.
    if (alive.expired() || _disposed) return;
    sigAlert.dispatch(VideoPokerAlertTypes::SHOW_ACHIEVEMENT, _bar->achievements());
  });
  action->execute();
}

void VideoPokerMainView::showTutorialAssets() {
  if (_crupierTutorial) _crupierTutorial->setPosition(CRUPIER_POSITION.x, CRUPIER_POSITION.y);
}

// --- Data. -----------------------------------------------------------------------------------------

void VideoPokerMainView::handleData(std::string_view type, const std::any& value) {
  if (_disposed) return;
  using T = VideoPokerMainDataTypes;
  // Each type expects one kind of value; a value of another kind is logged and changes nothing. A
  // type not listed here is ignored without a log entry.
  if (type == T::CURRENT_STEP_STR || type == T::USER_INFO) {
    const auto text = textOf(value);
    if (!text) {
      framework::tools::output("VideoPokerMainView: data \"" + std::string(type) + "\" is not a text");
    } else if (type == T::CURRENT_STEP_STR) {
      _info->updateText(*text);
    } else {
      _info->setUserinfo(*text);
    }
  } else if (type == T::PRIZE_INFO) {
    if (const auto* p = valueOf<Prize>(type, value)) {
      _prizeInfo = *p;
      // The pop-up is built as soon as the data arrives but kept hidden. Without a factory the
      // field becomes null, which also lets go of the pop-up of an earlier prize.
      prize = _context.screens.resultPop ? _context.screens.resultPop(*this, *p) : nullptr;
      if (prize) prize->setVisible(false);
    }
  } else if (type == T::MINIGAME_INFO) {
    if (const auto* data = valueOf<model::serverdata::MiniJuegoData>(type, value)) {
      _miniGameInfo = *data;
      // New data replaces the window of the round before, or clears the field when there is no
      // factory.
      minijuego = _context.screens.miniGame ? _context.screens.miniGame(*this, *data) : nullptr;
      if (minijuego) minijuego->setVisible(false);
    }
  } else if (type == T::ACHIEVEMENTS_CONFIG) {
    if (const auto* config = valueOf<std::shared_ptr<const pugi::xml_document>>(type, value)) {
      _bar->setAchievementsConfig(*config);
      // The bar and the container's data model are given the same shared document.
      videopokercontainer::model::VideoPokerNorvelDataModel::me().setCurrentAchievementConfig(*config);
    }
  } else if (type == T::ACHIEVEMENTS_COMPLETED) {
    if (const auto* n = valueOf<int>(type, value)) _bar->setAchievements(*n);
  } else if (type == T::ACHIEVEMENTS_PROGRESS) {
    if (const auto* reto = valueOf<nlohmann::json>(type, value)) _bar->setAchievementProgress(*reto);
  } else if (type == T::MINIJUEGO_PROGRESS) {
    if (const auto* percent = valueOf<int>(type, value)) _bar->setMinijuegoProgress(*percent);
  } else if (type == T::MACHINE_RANKING) {
    if (const auto* list = valueOf<std::shared_ptr<model::entities::RankingUserList>>(type, value)) {
      rankingList = *list;
      // A null list clears `rankingList` but leaves the bar's rank as it was.
      if (rankingList) _bar->setMyRank(rankingList->getMyRank().get());
    }
  }
}

// --- Bar clicks and show requests. -----------------------------------------------------------------

void VideoPokerMainView::onUserAction(const std::string& name) {
  if (_disposed) return;
  if (name == VideoPokerUserActions::BET || name == VideoPokerUserActions::BET_MAX) {
    _showPrize = false;
    stopHighlight();
    // Kept because `newGame` reads it to decide whether clearing the table leads on to a deal:
    // after a bet it does not, after a deal press it does.
    _lastUserAction = name == VideoPokerUserActions::BET ? VideoPokerActions::BET : VideoPokerActions::BETALL;
    _controller.onAction(_lastUserAction);
  } else if (name == VideoPokerUserActions::DEAL) {
    _showPrize = false;
    // Disabled before the press is passed on, to keep a second press from sending another deal. It
    // is enabled again when a first hand has been dealt or the table has been cleared.
    handle(M::DISABLE_DEAL);
    stopHighlight();
    _lastUserAction = VideoPokerActions::DEAL;
    // While the table clears, the press is kept and taken once the table is clear.
    if (_clearing) {
      _dealAfterClear = true;
      return;
    }
    _controller.onAction(VideoPokerActions::DEAL);
  } else if (name == VideoPokerUserActions::RANKING) {
    stopHighlight();
    const std::string username = framework::config::ConfigData::me().getValue("username").text();
    framework::analytics::QuentaAnalytics::me().trackEvent({username, "Ranking", "Machine"});
    handle(M::SHOW_RANKING);
  } else if (name == VideoPokerUserActions::HELP) {
    handle(M::SHOW_COVER);
    handle(M::SHOW_GUIDE);
  } else if (name == VideoPokerUserActions::SOUND) {
    handle(M::MUTE);
  }
}

void VideoPokerMainView::onGuideRequest(int prizeId) {
  if (_disposed) return;
  // Stored first, so that the guide screen, which is made during `SHOW_GUIDE`, can read which item
  // was asked for.
  currentGuideItem = prizeId;
  // The cover has to go up first: without a guide screen, `SHOW_GUIDE` ends at once and lifts the
  // cover, and the reverse order would leave it standing.
  handle(M::SHOW_COVER);
  handle(M::SHOW_GUIDE);
}

void VideoPokerMainView::onTableRequest(int) {
  if (_disposed) return;
  handle(M::SHOW_COVER);
  handle(M::SHOW_TABLE);
}

// --- Cards of a hand. ------------------------------------------------------------------------------

bool VideoPokerMainView::validHand(const std::vector<int>& codes) {
  // Exactly five codes, each from 0 to 51: {0, 13, 26, 39, 51} passes, while four codes, or a 52
  // among five, do not. Duplicates are not looked for.
  return codes.size() == 5 && std::all_of(codes.begin(), codes.end(), [](int c) { return c >= 0 && c <= 51; });
}

// The card joins the container hidden, so it is not seen at its default place before its animation
// starts.
VideoPokerMainView::CardPtr VideoPokerMainView::makeCard(int code, const char* type) {
  auto card = std::make_shared<cards::VideoPokerCard>(_context.library, _context.tweener, code, *_cardShapes, type);
  card->setVisible(false);
  _cardsContainer->addChild(card);
  return card;
}

// `_anims` holds a running animation, because the pointer in the method that started it goes when
// that method returns.
void VideoPokerMainView::keep(std::shared_ptr<anims::IVideoPokerAnim> anim) { _anims.push_back(std::move(anim)); }

void VideoPokerMainView::drop(const anims::IVideoPokerAnim* anim) {
  // An animation ends from inside its own tween or signal: it goes on the next turn, not under its feet.
  std::weak_ptr<bool> alive = _alive;
  // `anim` is only compared as an address and never read, so it does no harm if the animation has
  // been released by then.
  _context.loop.post([this, alive, anim] {
    if (alive.expired()) return;
    std::erase_if(_anims, [anim](const auto& a) { return a.get() == anim; });
  });
}

void VideoPokerMainView::startGame(const std::vector<int>& codes) {
  if (_disposed) return;
  if (!validHand(codes)) {
    framework::tools::output("VideoPokerMainView: a first hand needs five card codes from 0 to 51");
    return;
  }
  if (!_cardShapes->complete()) {
    _pendingDeal = codes;  // dealt as soon as the card images are in
    return;
  }
  // Cards left from a hand that was never cleared go first, so that `cards` holds five entries
  // again after the loop.
  if (!cards.empty()) disposeCards();
  for (int code : codes) {
    auto card = makeCard(code, cards::VideoPokerCard::TYPE_FIRST_HAND);
    card->injectHoldIco(_context.library.create(HOLD_ICON));
    card->sigHold.add(this, &VideoPokerMainView::onCardHold);
    cards.push_back(card);
  }
  auto anim = std::make_shared<anims::FirstHandAnim>(_context.tweener, _cardsContainer, cards);
  anim->sigEnd.addOnce([this](anims::FirstHandAnim& a) {
    drop(&a);
    // The listener hears of the dealt cards before the button is enabled, so it is up to date when
    // the next press comes.
    sigReady.dispatch(CARDS_READY);
    handle(M::ENABLE_DEAL);
  });
  keep(anim);
  anim->execute();
}

void VideoPokerMainView::onCardHold(cards::VideoPokerCard& card) {
  // Only reports the card's state; the cards themselves keep it, and `discardArray` and `discard`
  // read it from them.
  if (!_disposed) _controller.onAction(VideoPokerActions::HOLD, card.hold());
}

// Collects the codes to replace, from left to right: with cards 4, 17, 30, 43, 8 and the first two
// held, the result is {30, 43, 8}. Call it before `discard`, which empties the slots of those
// cards.
std::vector<int> VideoPokerMainView::discardArray() const {
  std::vector<int> codes;
  for (const auto& card : cards)
    if (card && !card->hold()) codes.push_back(card->cardId());
  return codes;
}

// Sends away the cards that are not held and leaves their slots null, which is how `endGame` finds
// the places to deal to.
void VideoPokerMainView::discard() {
  if (_disposed) return;
  bool discarded = false;
  for (auto& card : cards) {
    if (!card) continue;
    if (card->hold()) {
      card->keep();
      continue;
    }
    auto anim = std::make_shared<anims::DiscardAnim>(_context.tweener, _cardsContainer, card);
    anim->sigEnd.addOnce([this](anims::DiscardAnim& a) { drop(&a); });
    keep(anim);
    anim->execute();
    // The slot is emptied at once and not at the animation's end, so `endGame` can fill it while
    // the old card is still leaving.
    card.reset();
    discarded = true;
  }
  // With every card held no card moves, so the notice is sent right away. When cards do leave,
  // `discard` sends none, and `endGame` gives it once its animation is over.
  if (!discarded) sigReady.dispatch(CARDS_READY);
}

void VideoPokerMainView::endGame(const std::vector<int>& codes) {
  if (_disposed) return;
  if (!validHand(codes)) {
    framework::tools::output("VideoPokerMainView: a second hand needs five card codes from 0 to 51");
    return;
  }
  // Gives five slots, the missing ones null, even when no first hand was dealt in this view; all
  // five are then dealt below.
  cards.resize(5);
  std::vector<CardPtr> dealt(5);
  // A card still in its slot stays and its code is ignored. `dealt` keeps the slot positions: with
  // slots 1 and 3 empty it becomes {null, card, null, card, null}, so an index still tells where a
  // card belongs.
  for (std::size_t slot = 0; slot < 5; ++slot)
    if (!cards[slot]) cards[slot] = dealt[slot] = makeCard(codes[slot], cards::VideoPokerCard::TYPE_SECOND_HAND);
  auto anim = std::make_shared<anims::SecondHandAnim>(_context.tweener, _cardsContainer, dealt);
  anim->sigEnd.addOnce([this](anims::SecondHandAnim& a) {
    drop(&a);
    sigReady.dispatch(CARDS_READY);
  });
  keep(anim);
  anim->execute();
}

void VideoPokerMainView::newGame() {
  if (_disposed) return;
  stopHighlight();
  if (_table) _table->stopAnimation();
  _info->updateInstant(0);
  if (_clearing) return;  // the table is clearing already
  _clearing = true;
  // Only a deal press starts a hand at the end of the clear: the one that started it, or one during it.
  _dealAfterClear = _lastUserAction == VideoPokerActions::DEAL;
  auto anim = std::make_shared<anims::ClearAnim>(_context.tweener, _cardsContainer, cards);
  anim->sigEnd.addOnce([this](anims::ClearAnim& a) {
    drop(&a);
    // Cleared before the notices below, so that a deal press made during them goes straight to the
    // controller and is not stored for a clear that is already over.
    _clearing = false;
    _cardsContainer->removeChildren();
    disposeCards();
    std::weak_ptr<bool> alive = _alive;
    sigReady.dispatch(CARDS_READY);
    // A listener of `sigReady` may dispose or destroy the view, so no member is used before this
    // check. `_alive` is tested first because `_disposed` is itself a member.
    if (alive.expired() || _disposed) return;
    handle(M::ENABLE_DEAL);
    handle(M::ENABLE_BET);
    // `std::exchange` clears the flag before the call, so a press is used once even if the
    // controller calls back into the view.
    if (std::exchange(_dealAfterClear, false)) _controller.onAction(VideoPokerActions::DEAL);
  });
  keep(anim);
  anim->execute();
}

// Empty slots are skipped. The hold listener goes before `dispose`, so a card being taken down
// cannot report a hold to the controller.
void VideoPokerMainView::disposeCards() {
  for (auto it = cards.rbegin(); it != cards.rend(); ++it)
    if (*it) {
      (*it)->sigHold.removeAllOf(this);
      (*it)->dispose();
      if (auto* holder = (*it)->parent()) holder->removeChild(it->get());
    }
  cards.clear();
}

// --- Prize marking and the next-game arrow. --------------------------------------------------------

void VideoPokerMainView::onPrizeShown() {
  if (_disposed || !_showPrize) return;
  _showPrize = false;
  // Without prize data a default `Prize` stands in, and the first highlight tick then finds no
  // winning cards and stops.
  const Prize won = _prizeInfo.value_or(Prize{});
  if (_table) _table->highlight({static_cast<double>(won.currentWin), 0});
  _info->updateInstant(won.wonCredits);
  // The count has to start over, because `onHighlightTick` uses it to pick the winning card.
  _highlightTimer.reset();
  _highlightTimer.start();
}

// The count is 1 on the first tick, so tick k marks the card in slot `combo[k - 1]`. With a combo
// of {1, 3}, two ticks mark slots 1 and 3 and the third stops the timer. The notice goes out on
// each tick, the last included, so an empty combo still gives one.
void VideoPokerMainView::onHighlightTick() {
  const int k = _highlightTimer.currentCount();
  const std::vector<int> combo = _prizeInfo ? _prizeInfo->combo : std::vector<int>{};
  if (k <= static_cast<int>(combo.size())) {
    const int slot = combo[k - 1];
    const bool present = slot >= 0 && slot < static_cast<int>(cards.size()) && cards[slot];
    if (present)
      cards[slot]->highlight();
    else
      _highlightTimer.stop();  // the marking ends at the first winning slot that holds no card
  } else {
    _highlightTimer.stop();
  }
  sigReady.dispatch(SHOW_PRIZE_TICK);
}

void VideoPokerMainView::stopHighlight() { _highlightTimer.stop(); }

void VideoPokerMainView::onArrowTimer() {
  // The arrow stays away while the tutorial setting is on. `_disposed` comes first because
  // `dispose` frees the bar.
  if (!_disposed && !tutorialOn()) _bar->handleArrow(true);
}

// --- Card images. ----------------------------------------------------------------------------------

void VideoPokerMainView::onCardsLoaded() {
  sigCardsLoaded.dispatch();
  if (_pendingDeal && !_disposed) {
    // The codes are taken out and the field is cleared before `startGame`, which may store a
    // waiting hand in the same field.
    const auto codes = std::move(*_pendingDeal);
    _pendingDeal.reset();
    startGame(codes);
  }
}

void VideoPokerMainView::onCardsFailed() {
  // The machine stays covered until every face is in: ask again rather than leave the player waiting.
  const auto& error = _cardShapes->error();
  framework::tools::output("VideoPokerMainView: a card image failed to load (" + (error ? error->message : "") +
                           "); trying again");
  std::weak_ptr<bool> alive = _alive;
  _cardRetry = _context.loop.setTimeout(
      [this, alive] {
        if (alive.expired() || _disposed) return;
        // The timeout has fired, so `dispose` must not clear its id any more; 0 stands for no
        // retry waiting.
        _cardRetry = 0;
        _cardShapes->retry();
      },
      CARD_RETRY_MS);
}

// --- Cached cards layer, mini-game alert, disposal. ------------------------------------------------

void VideoPokerMainView::setCurrentBet(int, int column) {
  // The first argument is not used: the table needs only the column, counted from 1 to 5.
  if (_table && !_disposed) _table->selectColumn(column);
}

// Draws the whole cards layer from one cached bitmap until `showAllUI` turns the cache off again.
void VideoPokerMainView::rasterize() { _cardsContainer->setCacheAsBitmap(true); }

void VideoPokerMainView::showAllUI() { _cardsContainer->setCacheAsBitmap(false); }

void VideoPokerMainView::onMiniGameWin() {
  if (!_disposed) sigAlert.dispatch(VideoPokerAlertTypes::DOUBLE_GAME_WIN, -1);
}

void VideoPokerMainView::dispose() {
  if (_disposed) return;
  // Set before the parts are freed, so that a callback set off by the steps below returns early
  // and does not reach for a part that is gone.
  _disposed = true;
  _showPrize = false;
  _arrowTimer.stop();
  _highlightTimer.stop();
  if (_cardRetry) _context.loop.clearTimeout(_cardRetry);
  _cardRetry = 0;
  if (auto* requests = _context.screens.guideRequests) requests->remove(_guideListener);
  if (auto* requests = _context.screens.tableRequests) requests->remove(_tableListener);
  _pendingDeal.reset();
  _anims.clear();
  _info.reset();
  _table.reset();
  tableBig.reset();
  _bar.reset();
  tutorial.reset();
  tutorialBonusMJ.reset();
  guide.reset();
  prize.reset();
  ranking.reset();
  minijuego.reset();
  for (auto& card : cards)
    if (card) {
      card->sigHold.removeAllOf(this);
      card->dispose();
    }
  cards.clear();
  if (_cardShapes) _cardShapes->dispose();
  // `Buttonize` is shared by the whole process and the callbacks given to it capture `this`, so
  // they have to go with the view.
  framework::buttons::Buttonize::me().removeSimple(_btnSlot);
  if (_helpButton) framework::buttons::Buttonize::me().removeSimple(_helpButton);
}

}  // namespace games::videopoker::view
