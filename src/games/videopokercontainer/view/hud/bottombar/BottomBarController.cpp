/*
 * Runs the HUD's bottom bar as a two-state switch, lobby or machine, around a menu and a ranking
 * strip built at different times. Joining the stage builds the menu and enters the lobby state,
 * which sends the first ranking request. The strip does not exist until a usable list arrives
 * while the lobby is showing; later lists refresh that same strip. Choices in the menu and the
 * strip leave through one shared signal.
 */
#include "games/videopokercontainer/view/hud/bottombar/BottomBarController.hpp"

#include "framework/config/ConfigData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopokercontainer::view::hud::bottombar {

using ranking::GeneralRankingController;

BottomBarController::BottomBarController(Services services)
    : _services(services), _view(services.library.create(SYMBOL)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  _bg = bind.child<platform::display::DisplayObject>(BG);
  addChild(_view);
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &BottomBarController::onAddedToStage);
}

// The controller may be gone already: a wait still out finds the bar gone and does nothing.
BottomBarController::~BottomBarController() { *_alive = false; }

void BottomBarController::close() {
  if (_rankingWait) _services.controller.conn().cancelResponse(_rankingWait);
  _rankingWait = 0;
  _waitingForRanking = false;
}

bool BottomBarController::onPhone() const {
  const std::string platform = framework::config::ConfigData::me().getValue("platform").text();
  return platform == "android" || platform == "ios";
}

void BottomBarController::onAddedToStage(platform::display::Event& event) {
  // The menu doubles as the "already built" mark, so joining the stage again adds no second one.
  // The target test ignores events that concern a child.
  if (event.target() != this || _menu) return;
  _menu = std::make_shared<BottomBarMenuController>(_services.library, _services.loop.scheduler(), _services.pageCall);
  _menu->sigSelect().add([this](const std::string& code) { _sigAction.dispatch(code); });
  _menu->setPosition(onPhone() ? MENU_PHONE_X : MENU_X, MENU_Y);
  // Reads the link state from the data model, because `onFBConnected` drops changes that come
  // before the menu exists.
  _menu->setFBConnected(model::VideoPokerNorvelDataModel::me().userFBData().has_value());
  addChild(_menu);
  setState(LOBBY);
}

void BottomBarController::onFBConnected(bool linked) {
  if (_menu) _menu->setFBConnected(linked);
}

void BottomBarController::setState(const std::string& state) {
  if (state == _currentState) return;
  _currentState = state;
  if (state == LOBBY) {
    requestRanking();
    _bg->setVisible(true);
    // On a return to the lobby the existing strip slides in at once, without waiting for the new
    // list.
    if (_ranking) {
      slideStrip(STRIP_SHOWN_Y);
      _ranking->fadeOutItems();
    }
  } else if (state == MACHINE) {
    _bg->setVisible(false);
    if (_ranking) slideStrip(STRIP_HIDDEN_Y);
  }
}

void BottomBarController::requestRanking() {
  // Going lobby, machine, lobby during one wait sends a single request, and its answer serves the
  // second visit.
  if (_waitingForRanking) return;
  _waitingForRanking = true;
  auto& proxy = _services.controller.conn();
  // The wait is registered and its id stored before the message goes out, so an answer or failure
  // raised during the send is still handled and `onRanking` can reset the id.
  _rankingWait = proxy.awaitResponse(
      "getGlobalRanking",
      [this, alive = std::weak_ptr(_alive)](const model::serverconn::ZoneResponse* response) {
        if (!alive.expired()) onRanking(response);
      },
      this);
  proxy.sendMessage("getGlobalRanking", {std::to_string(RANKING_ENTRIES)});
}

void BottomBarController::onRanking(const model::serverconn::ZoneResponse* response) {
  // Answered, refused or never sent: the request is over either way, and the next lobby asks again.
  _rankingWait = 0;
  _waitingForRanking = false;
  const auto* list = response ? std::get_if<GeneralRankingController::List>(response) : nullptr;
  // An answer of another type, or one that arrives during a machine, leaves the strip as it was.
  if (!list || _currentState != LOBBY) return;
  if (!_ranking) {
    _ranking =
        std::make_shared<GeneralRankingController>(_services.library, _services.tweener, _services.loader, *list);
    _ranking->sigShowWindow.add([this](const std::string& type) { _sigAction.dispatch(type); });
    // A new strip starts at the hidden position, so its first slide runs from y 30 up to -173.
    _ranking->setY(STRIP_HIDDEN_Y);
    // Under the menu, so an open menu is never covered by the strip.
    addChildAt(_ranking, getChildIndex(_menu.get()));
  } else {
    _ranking->updateLeaderboard(*list);
  }
  slideStrip(STRIP_SHOWN_Y);
  const double stageWidth = stage() ? stage()->stageWidth() : 0;
  // Off the phone, x follows the stage width: 1280 gives 1280 - 880 = 400.
  _ranking->setX(onPhone() ? STRIP_PHONE_X : stageWidth - STRIP_RIGHT_MARGIN);
}

// Needs an existing strip; callers check or create `_ranking` first.
void BottomBarController::slideStrip(double y) {
  _services.tweener.to(_ranking, SLIDE_SECONDS, platform::tween::DisplayProps{.y = y});
}

}  // namespace games::videopokercontainer::view::hud::bottombar
