/*
 * Builds the HUD once it is on the stage, swaps lobby and machine in the sub-state holder, and
 * routes what the bars, the sub-states and the server ask for. Sub-states send their requests to
 * `onAction` and their alerts to `onGamePlayAlert`; the notices that come out of either go through
 * `notify` to the alert layer, or into `_early` until that layer exists. Server requests are kept
 * as wait numbers, which `close` uses to cancel them. `_closed` stops later routing, and callbacks
 * that may come late check `_alive` first.
 */
#include "games/videopokercontainer/view/hud/HudState.hpp"

#include <algorithm>
#include <cmath>

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/facebook/FacebookSignals.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/utils.hpp"
#include "games/videopoker/model/constants/VideoPokerAlertTypes.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudActions.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"
#include "games/videopokercontainer/view/hud/machine/HudMachineSubState.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopokercontainer::view::hud {

using framework::config::ConfigData;
using games::videopoker::model::constants::VideoPokerAlertTypes;
using model::VideoPokerNorvelDataModel;
using model::VideoPokerStage;
using StagePtr = std::shared_ptr<VideoPokerStage>;

namespace {

constexpr const char* kSocialLogin = "login-with-facebook";

/** The stage record an action carries; none for any other value. */
StagePtr stageOf(const std::any& value) {
  // The cast matches the exact type only: a raw stage pointer or a pointer to a const stage gives
  // none, just as a null record does.
  const auto* stage = std::any_cast<StagePtr>(&value);
  return stage ? *stage : nullptr;
}

/** The feed post of a newly opened stage: the string table's texts, the stage's own picture. */
framework::facebook::FacebookLinkData newStagePost(const VideoPokerStage& stage) {
  const auto& strings = framework::language::LangParser::me();
  framework::facebook::FacebookLinkData post;
  post.name = strings.getString("SHARE_FB_TITLE");
  post.caption = strings.getString("SHARE_FB_CAPTION");
  post.description = strings.getString("SHARE_FB_DESCRIPTION");
  post.link = strings.getString("SHARE_FB_LINK");
  post.message = strings.getString("SHARE_FB_MSG_NEW_STAGE");
  // The string table holds the start of the picture's address and the stage number completes it:
  // stage 7 adds "7.jpg".
  post.picture = strings.getString("SHARE_FB_IMG_NEW_STAGE") + std::to_string(stage.id()) + ".jpg";
  return post;
}

/** An alert's data as text: a text itself, a number or other JSON in its JSON form. */
std::string textOf(const std::any& value) {
  // A JSON string is unwrapped because `dump` would put quotes around it, while a JSON 12 becomes
  // "12". A plain int or a `const char*` is neither of the two types and gives an empty text.
  if (const auto* s = std::any_cast<std::string>(&value)) return *s;
  if (const auto* j = std::any_cast<nlohmann::json>(&value)) return j->is_string() ? j->get<std::string>() : j->dump();
  return "";
}

}  // namespace

// The base takes the tweener before the parameter is moved from. `_alertServices` reads
// `_services` and not the emptied parameter, so `_services` must be declared before it in the
// class.
HudState::HudState(Services services)
    : AbstractState(services.tweener),
      _services(std::move(services)),
      _alertServices{_services.library,     _services.loop,     _services.tweener,
                     _services.loader,      _services.pageCall, _services.browser,
                     _services.nativeAlert, _services.random,   _services.storePages} {
  // Guarded: the controller and its proxy may outlive a HUD that was never closed.
  auto& controller = _services.controller;
  // Turns a member function into a listener that forwards whatever arguments the signal has, so
  // one helper serves handlers with different signatures.
  const auto guard = [this, alive = std::weak_ptr(_alive)](auto member) {
    return [this, alive, member](auto&&... args) {
      if (!alive.expired()) (this->*member)(std::forward<decltype(args)>(args)...);
    };
  };
  // The order is fixed: `close` removes each listener by its index here, so a new one needs a
  // matching line there.
  _listeners = {controller.sigFBConnected().add(guard(&HudState::onSocialState)),
                controller.sigShop().add(guard(&HudState::onControllerShop)),
                controller.sigBuy().add(guard(&HudState::buy)),
                controller.conn().sigUserDataUpdated.add(guard(&HudState::onUserDataUpdated)),
                controller.conn().sigNotification.add(guard(&HudState::onNotification))};
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &HudState::onAddedToStage);
}

// What the HUD listens to may be gone already: only `close` takes the listeners off.
HudState::~HudState() { *_alive = false; }

void HudState::close() {
  if (_closed) return;
  // Set before the steps below, so that whatever they set off finds the HUD already closed.
  _closed = true;
  auto& controller = _services.controller;
  controller.sigFBConnected().remove(_listeners[0]);
  controller.sigShop().remove(_listeners[1]);
  controller.sigBuy().remove(_listeners[2]);
  controller.conn().sigUserDataUpdated.remove(_listeners[3]);
  controller.conn().sigNotification.remove(_listeners[4]);
  if (_bottomBar) _bottomBar->close();
  if (_alertLayer) _alertLayer->close();  // the notifications not shown yet wait for the next HUD
  // A wait of 0 means that no request is pending, so only real ones are cancelled.
  for (auto* wait : {&_lobbyWait, &_timeBonusWait, &_dailyBonusWait}) {
    if (*wait) controller.conn().cancelResponse(*wait);
    *wait = 0;
  }
  if (_subStateHolder)
    if (auto current = std::dynamic_pointer_cast<framework::view::AbstractState>(_subStateHolder->currentState()))
      current->close();
}

// ---- entry and layout ---------------------------------------------------------------------------

void HudState::onAddedToStage(platform::display::Event& event) {
  // Only the HUD's own first arrival counts: an event aimed at another object, a second arrival
  // and a closed HUD are all ignored.
  if (event.target() != this || _entered || _closed || !stage()) return;
  _entered = true;
  _topBar = std::make_shared<topbar::TopBarController>(_services.library, _services.loop, _services.tweener,
                                                       _services.browser, _services.pageCall);
  _bottomBar = std::make_shared<bottombar::BottomBarController>(
      bottombar::BottomBarController::Services{_services.controller, _services.library, _services.loop,
                                               _services.tweener, &_services.loader, _services.pageCall});
  _subStateHolder = std::make_shared<framework::view::StateManager>(_services.tweener, getOriginalCanvasSize());
  _subStateHolder->sigChange().add(this, &HudState::layout);
  _alertLayer = std::make_shared<HudAlertLayerController>(*this, _alertServices);
  // Connected before the layer joins the display, because joining can show a waiting notification
  // at once.
  _alertLayer->sigBuy.add(this, &HudState::buy);
  // The order of adding is the drawing order: the sub-states lie lowest, then the bottom bar, the
  // top bar and the alert layer.
  addChild(_subStateHolder);
  addChild(_bottomBar);
  addChild(_topBar);
  addChild(_alertLayer);  // shows the notifications that arrived before the HUD
  // The size is taken once, at entry; `layout` and the lobby's placing keep using this value.
  _stageCanvas = {0, 0, static_cast<double>(stage()->stageWidth()), static_cast<double>(stage()->stageHeight())};
  // The bar is stretched to the width of the stage: a view 800 wide on a stage of 1200 gives a
  // scale of 1.5.
  _topBar->setScale(_stageCanvas.width / _topBar->view()->width());
  // Set again after the scaling, since the size leaves out the top bar's height and that height
  // may have changed.
  _subStateHolder->setSize(getOriginalCanvasSize());
  layout("");

  _topBar->sigBuy.add(this, &HudState::buy);
  _topBar->sigAction.add(this, &HudState::onTopBarAction);
  _topBar->sigAlert.add([this](const std::string& type, const std::string& data) { onGamePlayAlert(type, data); });
  _topBar->sigShop.add(this, &HudState::shopLock);
  // An external shop locks the sub-states as the built-in one does, but a transaction id is
  // requested first, on opening and on closing alike.
  _topBar->sigExternalShop.add([this](bool open) {
    _services.controller.conn().sendMessage("getTransactionId");
    shopLock(open);
  });
  _bottomBar->sigAction().add(this, &HudState::onBottomBarAction);
  showTutorial();
  setLobbyState();
  // The exchange empties `_early` before the loop, so the list being walked cannot change. The
  // alerts go straight to the layer because `notify` has already recorded them in `_alerts`.
  for (auto& [type, data] : std::exchange(_early, {})) _alertLayer->notify(type, data);
  requestDailyBonus();
}

void HudState::showTutorial() {
  _tutorial = HudTutorial::create(_services.library);
  _tutorial->setPosition(TUTORIAL_X, TUTORIAL_Y);
  _tutorial->start();
  // Takes the alert layer's index and so pushes that layer up by one: the tutorial lies over the
  // bars but under the layer.
  addChildAt(_tutorial, getChildIndex(_alertLayer.get()));
  // Dropping the pointer tells `onAction` that there is no tutorial left to end when the player
  // enters a machine.
  _tutorial->sigCompleted.addOnce([this](auto&) { _tutorial.reset(); });
}

// Runs at entry and on each change of the sub-state; the text it is given is not used. The top bar
// is placed first because the holder hangs from its lower edge. The bottom bar has its origin at
// the foot of the stage.
void HudState::layout(const std::string&) {
  _topBar->setPosition(_stageCanvas.width / 2, 0);
  _subStateHolder->setY(_topBar->y() + _topBar->boundsHeight());
  _bottomBar->setPosition(0, _stageCanvas.height);
}

// The area left under the top bar: a stage of 1000 by 700 with a bar 60 high gives 1000 by 640.
// Off the stage the size recorded at entry is used, and before the top bar exists nothing is taken
// off.
platform::display::Rectangle HudState::getOriginalCanvasSize() const {
  const double width = stage() ? stage()->stageWidth() : _stageCanvas.width;
  const double height = stage() ? stage()->stageHeight() : _stageCanvas.height;
  return {0, 0, width, height - (_topBar ? _topBar->boundsHeight() : 0)};
}

// Empty when there is no holder, no current state or one of another type, so comparing the result
// with a state id simply fails.
std::string HudState::currentSubState() const {
  if (!_subStateHolder) return "";
  const auto current = std::dynamic_pointer_cast<framework::view::AbstractState>(_subStateHolder->currentState());
  return current ? current->stateId() : "";
}

void HudState::requestDailyBonus() {
  auto& proxy = _services.controller.conn();
  // The wait is armed before the message is sent, so that the answer cannot come before its
  // listener.
  _dailyBonusWait = proxy.awaitResponse(
      "getDailyBonus",
      [this, alive = std::weak_ptr(_alive)](const model::serverconn::ZoneResponse* answer) {
        if (alive.expired()) return;
        _dailyBonusWait = 0;
        // A null answer, an answer of another kind and an empty record all end without an alert.
        // The double dereference below goes through the pointer and then the optional.
        const auto* record = answer ? std::get_if<std::optional<model::VideoPokerBonusDailyData>>(answer) : nullptr;
        if (record && *record) notify(VideoPokerAlertTypes::DAILY_BONUS, std::any(**record));
      },
      this);
  const auto& user = VideoPokerNorvelDataModel::me().userData();
  // The player's time difference goes along as text, and 0 is sent when no user data is loaded.
  proxy.sendMessage("getDailyBonus", {framework::config::ConfigValue(user ? user->timeDifference() : 0.0).text()});
}

// ---- sub-states ---------------------------------------------------------------------------------

/**
 * The machine with its back-to-lobby row under the top bar: scaled down to fit when the area is too small,
 * and then centred; at full size the design area stays centred (the stage background with it) as long as
 * what the player uses is all on screen.
 */
void HudState::fit(framework::view::AbstractState& machine) const {
  using Machine = machine::HudMachineSubState;
  const auto area = getOriginalCanvasSize();
  // The smaller ratio wins so that both sides fit, and the 1.0 keeps the machine from being
  // enlarged. An area 600 wide for a shown width of 800 gives 0.75, unless the height asks for
  // less.
  const double scale = std::min({1.0, area.width / Machine::SHOWN_WIDTH, area.height / Machine::SHOWN_HEIGHT});
  // The part the player sees starts at `SHOWN_X` inside the machine, so that offset is taken off
  // at scale. If it were 100 in the example of 600 and 800, x would be 0 - 75 = -75, which puts
  // the visible edge at 0.
  const double centred = (area.width - Machine::SHOWN_WIDTH * scale) / 2 - Machine::SHOWN_X * scale;
  double x = centred;
  if (scale == 1.0) {
    const double designCentred = (area.width - VideoPokerNorvelDataModel::me().originalSize().width) / 2;
    // At `left` the shown part touches the area's left edge and at `right` its right edge; between
    // the two all of it is visible. The min and max keep the lower limit below the upper one, as
    // `std::clamp` requires.
    const double left = -Machine::SHOWN_X, right = area.width - Machine::SHOWN_X - Machine::SHOWN_WIDTH;
    x = std::clamp(designCentred, std::min(left, right), std::max(left, right));
  }
  machine.setScale(scale);
  // Rounded down to whole pixels, as is y.
  machine.setX(std::floor(x));
  machine.setY(std::floor((area.height - Machine::SHOWN_HEIGHT * scale) / 2 - Machine::SHOWN_Y * scale));
}

/**
 * The lobby's design area stands centred on the screen, as the machine shows on its own; its zones end
 * above the top-gainers strip, which the bottom bar shows over the holder's foot (its explore button
 * rises a few pixels above the strip's origin).
 */
HudState::LobbyLayout HudState::lobbyLayout(double width, double height, double topBarHeight) {
  const auto& design = VideoPokerNorvelDataModel::me().originalSize();
  LobbyLayout layout;
  // The bounds are in the lobby's own coordinates. For a design width of 800 on a screen of 1000
  // they start at -100 while the lobby stands at x 100, so they begin at the screen's left edge.
  layout.bounds = {std::floor((design.width - width) / 2), 0, width, height - topBarHeight};
  // With bounds 600 high, a strip at -80 and a clearance of 10, the zones would end at 510.
  layout.worldFloor = layout.bounds.height + bottombar::BottomBarController::STRIP_SHOWN_Y - STRIP_CLEARANCE;
  layout.x = std::floor((width - design.width) / 2);
  return layout;
}

void HudState::setLobbyState() {
  // The answer awaited by `backToLobby` leads here too, so the HUD may have closed since the lobby
  // was asked for.
  if (_closed || !_subStateHolder) return;
  const auto layout = lobbyLayout(_stageCanvas.width, _stageCanvas.height, _topBar->boundsHeight());
  auto lobby = std::make_shared<lobby::HudLobbyState>(layout.bounds, _services.library, _services.loop,
                                                      _services.tweener, &_alertServices, layout.worldFloor);
  lobby->setX(layout.x);
  // Both signals are connected before the holder gets the lobby, so nothing it raises while being
  // shown is missed.
  lobby->sigInteraction.add(this, &HudState::onAction);
  lobby->sigAlert.add(this, &HudState::onGamePlayAlert);
  _subStateHolder->set(lobby, HudSubStates::LOBBY);
  _bottomBar->setState(HudSubStates::LOBBY);
}

// The stage must not be null, since its id is read for the page name; `onAction` checks this
// before calling.
void HudState::setMachineState(const StagePtr& stage) {
  auto machine = std::make_shared<machine::HudMachineSubState>(
      machine::HudMachineSubState::Services{_services.controller, _services.library, _services.loop, _services.tweener,
                                            _services.loader, _services.pageCall});
  fit(*machine);
  machine->sigInteraction.add(this, &HudState::onAction);
  // Wrapped as the shared pointer itself, the same form that `stageOf` reads.
  machine->initialize(std::any(stage));
  machine->sigAlert.add(this, &HudState::onGamePlayAlert);
  // The machine's exit button sends its code through the bottom bar's handler, so both ways out
  // share the check for a lobby already on its way.
  machine->sigExit().add(this, &HudState::onBottomBarAction);
  _subStateHolder->set(machine, HudSubStates::MACHINE);
  _bottomBar->setState(HudSubStates::MACHINE);
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported()) analytics.trackPage("Stage " + std::to_string(stage->id()));
}

/** The lobby after a machine or a new casino: the unlocked stages are asked for first, once at a time. */
void HudState::backToLobby() {
  if (_lobbyWait) return;
  auto& proxy = _services.controller.conn();
  _lobbyWait = proxy.awaitResponse(
      "getUnlockedStagesByUser",
      [this, alive = std::weak_ptr(_alive)](const model::serverconn::ZoneResponse*) {
        if (alive.expired()) return;
        _lobbyWait = 0;
        setLobbyState();  // also when the answer failed: the player is never left in a dead machine
      },
      this);
  proxy.sendMessage("getUnlockedStagesByUser");
}

// ---- routing ------------------------------------------------------------------------------------

void HudState::onAction(const std::string& action, const std::any& value) {
  if (_closed) return;
  auto& controller = _services.controller;
  auto& facebook = framework::facebook::FacebookSignals::me();
  if (action == VideoPokerSocialActions::SEND_GIFT) {
    facebook.gift.dispatch(textOf(value), nullptr);
  } else if (action == VideoPokerSocialActions::INVITE) {
    facebook.invite.dispatch(nullptr);
  } else if (action == VideoPokerSocialActions::POKE) {
    facebook.poke.dispatch(textOf(value), nullptr);
  } else if (action == VideoPokerSocialActions::FB_STATE || action == VideoPokerSocialActions::CONNECT) {
    const auto& config = ConfigData::me();
    // With a Facebook user name in the configuration the login starts directly. Without one,
    // Android shows a window first, which gets the login as a function to call; the other
    // platforms log in at once.
    if (!config.getValue("fbusername").text().empty()) {
      controller.onLoginOption(kSocialLogin);
    } else if (config.getValue("platform").text() == "android") {
      // The lambda is wrapped in a `std::function` by name because `std::any` gives a value back
      // only as the exact type stored, and a lambda's own type cannot be named by the reader.
      notify(VideoPokerAlertTypes::LINK_WITH_FB, std::any(std::function<void()>([this, alive = _alive] {
               if (*alive) _services.controller.onLoginOption(kSocialLogin);
             })));
    } else {
      controller.onLoginOption(kSocialLogin);
    }
  } else if (action == VideoPokerSocialActions::DISCONNECT) {
    controller.handleFBConn();
  } else if (action == VideoPokerMapActions::XP_REQUIRED) {
    // A stage the server has not opened yet has no record, and so no level to name: it still answers the click.
    if (const auto stage = stageOf(value))
      notify(VideoPokerAlertTypes::GENERIC,
             std::any(framework::tools::utils::replaceAll("%1", std::to_string(stage->skill().nivel()),
                                                          text("IDS_DESBLOQUEA_EXP"))));
    else
      notify(VideoPokerAlertTypes::GENERIC, std::any(text(CASINO_LOCKED_KEY)));
  } else if (action == VideoPokerMapActions::ZONE_IS_LOCKED) {
    notify(VideoPokerAlertTypes::GENERIC, std::any(text("IDS_ZONE_UNLOCK")));
  } else if (action == VideoPokerMapActions::PLAY) {
    const auto stage = stageOf(value);
    if (!stage || currentSubState() == HudSubStates::MACHINE) return;  // a second click while leaving the lobby
    if (_tutorial) _tutorial->end();
    // The shop is closed first so that it does not stay open over the new sub-state.
    _topBar->closeShop();
    setMachineState(stage);
  } else if (action == VideoPokerMachineActions::UPDATE_USER_STATE) {
    _topBar->updateUserState();
  } else if (action == VideoPokerMachineActions::GOTO_NEXT_CASINO) {
    _topBar->closeShop();
    backToLobby();
  } else if (action == VideoPokerMachineActions::SHARE_CASINO) {
    if (const auto stage = stageOf(value)) controller.shareOnFB(newStagePost(*stage));
  } else if (action == VideoPokerAlertTypes::TRAVEL_TO_STAGE) {
    notify(VideoPokerAlertTypes::TRAVEL_TO_STAGE, value);
  } else if (action == VideoPokerAlertTypes::BONUS_GAME) {
    // The data is a pointer to the controller and not a copy, so the controller must live as long
    // as the alert does.
    notify(action, std::any(&controller));
  } else if (action == VideoPokerAlertTypes::DAILY_BONUS) {
    // Carries no record, unlike the alert that the answer in `requestDailyBonus` raises.
    notify(action, std::any());
  } else if (action == "shop") {
    _topBar->onShowShop();
    shopLock(true);
  } else if (action == "rank") {
    notify(VideoPokerAlertTypes::RANKING_WINDOW, std::any(&controller));
  }
}

void HudState::onTopBarAction(const std::string& action) {
  if (action == VideoPokerContainerActions::BONUS_AVAILABLE) {
    notify(VideoPokerAlertTypes::BONUS_GAME, std::any(&_services.controller));
  } else if (action == VideoPokerContainerActions::BONUS_COLLECT) {
    // A further click while the answer is awaited is ignored, so one request runs at a time.
    if (_timeBonusWait) return;
    auto& proxy = _services.controller.conn();
    _timeBonusWait = proxy.awaitResponse(
        "getTimeBonus",
        [this, alive = std::weak_ptr(_alive)](const model::serverconn::ZoneResponse*) {
          if (alive.expired()) return;
          // Cleared for a failed answer too, so the player can collect again; the bar is refreshed
          // either way, since the answer itself is not read.
          _timeBonusWait = 0;
          _topBar->refresh();
        },
        this);
    proxy.sendMessage("getTimeBonus");
  } else if (action == VideoPokerContainerActions::FACEBOOK_LOGIN) {
    _services.controller.onLoginOption(kSocialLogin);
  }
}

void HudState::onBottomBarAction(const std::string& code) {
  if (_closed) return;
  auto& controller = _services.controller;
  if (code == VideoPokerContainerActions::EXIT) {
    if (_lobbyWait) return;  // the lobby is on its way
    // Exit goes one level up: from a machine to the lobby, and from the lobby out of the container
    // through `sigClose`. In any other sub-state it does nothing.
    const auto current = currentSubState();
    if (current == HudSubStates::MACHINE)
      backToLobby();
    else if (current == HudSubStates::LOBBY)
      controller.sigClose().dispatch();
  } else if (code == VideoPokerContainerActions::SOUND) {
    controller.setSound(!controller.sound());
  } else if (code == VideoPokerContainerActions::FACEBOOK_LOGIN ||
             code == VideoPokerContainerActions::FACEBOOK_LOGOUT) {
    // Login and logout share one call, so the controller decides which of them applies.
    controller.handleFBConn();
  } else if (code == VideoPokerContainerActions::HELP) {
    help();
  } else if (code == VideoPokerAlertTypes::RANKING_WINDOW) {
    notify(VideoPokerAlertTypes::RANKING_WINDOW, std::any(&controller));
  }
}

void HudState::help() {
  const auto& machine = _services.controller.currentMachine().machine;
  // The guide belongs to the machine, so the request is dropped in the lobby or when no machine is
  // set.
  if (currentSubState() == HudSubStates::MACHINE && machine) machine->onAction("view-guide");
}

// Rewrites the game's alerts that need more than their raw data and passes the others on
// unchanged.
void HudState::onGamePlayAlert(const std::string& type, const std::any& data) {
  if (_closed) return;
  if (type == VideoPokerAlertTypes::SHOW_ACHIEVEMENT_PROGRESS) {
    // Data of "5" gives the translated text followed by "5 !".
    notify(VideoPokerAlertTypes::GENERIC, std::any(text("IDS_CURRENT_ACHIEVEMENT") + textOf(data) + " !"));
  } else if (type == VideoPokerAlertTypes::SHOW_ACHIEVEMENT) {
    // The cast gives null when the current sub-state is not a machine, and the alert then goes out
    // with empty data.
    auto machine = std::dynamic_pointer_cast<machine::HudMachineSubState>(_subStateHolder->currentState());
    notify(type, machine ? std::any(machine->getAchievementAlertData()) : std::any());
  } else if (type == VideoPokerAlertTypes::SHOW_HELP) {
    help();
  } else {
    notify(type, data);
  }
}

void HudState::buy(int item) {
  if (_closed) return;
  // Item numbers start at 0; a negative one stands for the Facebook login instead of a purchase.
  if (item > -1)
    _services.controller.buyItem(item);
  else
    _services.controller.onLoginOption(kSocialLogin);
}

void HudState::onControllerShop() {
  // The controller can signal from construction on, but the top bar exists only after entry; an
  // earlier request is dropped.
  if (_topBar) _topBar->onShowShop();
}

void HudState::onUserDataUpdated(const model::serverconn::UserDataUpdate&) {
  if (_topBar) _topBar->updateUserState();
}

// The push is in the data model's pending list too: the layer takes it from there, so no later HUD
// shows it again. Before entry the layer's first drain will.
void HudState::onNotification(const nlohmann::json& notification) {
  if (_closed || !_alertLayer) return;
  // Recorded here because this path bypasses `notify`; going through it as well would queue the
  // same notification twice.
  _alerts.emplace_back(VideoPokerAlertTypes::SERVER_NOTIFICATION, std::any(notification));
  _alertLayer->checkPendingNotifications();
}

void HudState::shopLock(bool open) {
  if (!_subStateHolder) return;
  // While the shop is open the sub-states lie under a cover, and a click on that cover closes the
  // shop.
  if (open)
    _subStateHolder->lock(true, this, &HudState::onCoverClick);
  else
    _subStateHolder->lock(false);
}

void HudState::onCoverClick(platform::display::Event& event) {
  // The listener was added for this one opening, so it is taken off before the next lock adds it
  // again.
  if (auto* cover = event.currentTarget())
    cover->removeEventListener(platform::display::MouseEvent::CLICK, this, &HudState::onCoverClick);
  _topBar->closeShop();
  // Unlocked here directly, without relying on the top bar to signal that its shop has closed.
  _subStateHolder->lock(false);
}

void HudState::onSocialState(bool linked) {
  if (_bottomBar) _bottomBar->onFBConnected(linked);
  // Before entry there is no holder, and the cast of a null pointer gives null, so nothing
  // happens. A machine in the holder is passed over as well, since only the lobby takes the new
  // state.
  if (auto lobby =
          std::dynamic_pointer_cast<lobby::HudLobbyState>(_subStateHolder ? _subStateHolder->currentState() : nullptr))
    lobby->setFBConnected(linked);
}

// ---- alerts -------------------------------------------------------------------------------------

void HudState::notify(const std::string& type, const std::any& data) {
  if (_closed) return;
  // `_alerts` records each alert raised here, whether or not it can be shown yet. Those raised
  // before the layer exists also wait in `_early`, which `onAddedToStage` hands over in the order
  // they came.
  _alerts.emplace_back(type, data);
  if (_alertLayer)
    _alertLayer->notify(type, data);
  else
    _early.emplace_back(type, data);
}

std::string HudState::text(const char* key) const { return framework::language::LangParser::me().getString(key); }

}  // namespace games::videopokercontainer::view::hud
