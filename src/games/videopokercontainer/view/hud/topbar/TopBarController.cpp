/*
 * Builds the bar from its library symbol, gives each of its three clips to a controller of its own
 * and passes their signals on to the owner. The figures come from the shared data model:
 * initialize sets them outright, updateUserState moves them on from what is shown. Filling in and
 * connecting wait until the bar first reaches the stage. The shop window exists only while it is
 * open, and whether _shop is set is what onShowShop goes by to open or close it.
 */
#include "games/videopokercontainer/view/hud/topbar/TopBarController.hpp"

#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/topbar/TopBarAnalytics.hpp"
#include "platform/assets/ScreenBinding.hpp"

namespace games::videopokercontainer::view::hud::topbar {

using model::VideoPokerNorvelDataModel;
using platform::display::Sprite;

TopBarController::TopBarController(const platform::assets::AssetLibrary& library, platform::runtime::EventLoop& loop,
                                   platform::tween::Tweener& tweener, platform::browser::Browser* browser,
                                   PageCall pageCall)
    : _library(library), _loop(loop), _browser(browser), _pageCall(std::move(pageCall)), _view(library.create(SYMBOL)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  addChild(_view);
  _bonus = std::make_unique<TopBarBonusController>(bind.child<Sprite>(MC_BONUS), loop, tweener);
  _credits = std::make_unique<TopBarCreditsController>(bind.child<Sprite>(MC_CREDITS), loop, tweener);
  _exp = std::make_unique<TopBarExpController>(bind.child<Sprite>(MC_EXP), loop, tweener, _pageCall);
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &TopBarController::onAddedToStage);
  shop::ShopController::sigOpen.add(this, &TopBarController::onShowShop);
}

TopBarController::~TopBarController() {
  // The shop's signals are class-wide: this bar no longer answers them.
  shop::ShopController::sigOpen.removeAllOf(this);
  shop::ShopController::sigBuy.removeAllOf(this);
}

void TopBarController::onAddedToStage(platform::display::Event& event) {
  // Only the bar's own first arrival counts: connecting the lambdas below again would send each
  // signal twice.
  if (event.target() != this || _placed) return;
  _placed = true;
  initialize();
  _bonus->sigBonusGame.add([this] { sigAction.dispatch("bonus-available"); });
  _exp->sigNextXPLevel.add([this](int level) { sigAlert.dispatch("xp-level", std::to_string(level)); });
  _credits->sigShop.add([this] { onShowShop(); });
}

// With no signed-in user the displays keep what they show; a state without a level passes a
// default one.
void TopBarController::initialize() {
  const auto& user = VideoPokerNorvelDataModel::me().userData();
  if (!user) return;
  const auto& state = user->userState();
  _exp->initialize(state.nivelExperiencia().value_or(TopBarExpController::Level{}), state.puntosExperiencia());
  _bonus->initialize(state.bonusTime(), state.secondsToNextBonus());
  _credits->initialize(state.fichas());
}

void TopBarController::updateUserState() {
  const auto& user = VideoPokerNorvelDataModel::me().userData();
  if (!user) return;
  const auto& state = user->userState();
  _exp->update(state.nivelExperiencia().value_or(TopBarExpController::Level{}), state.puntosExperiencia());
  _credits->setCredits(state.fichas());
  // Only the seconds left are handed over here; the length of the whole wait is not read again
  // until the next initialize.
  _bonus->setNextBonusSeconds(state.secondsToNextBonus());
}

// Reached from the credits clip, the class-wide sigOpen and the window's own close signal. The
// cases are tried in order: external payments hand over to the owner without a window, missing
// shop data raises an alert, an open window is closed, and otherwise a new one is opened.
void TopBarController::onShowShop() {
  const auto external = framework::config::ConfigData::me().getValue("externalPayments");
  if (external.text() == "1") {
    sigExternalShop.dispatch(true);
    return;
  }
  if (!games::videopoker::model::serverdata::ShopData::result) {
    sigAlert.dispatch("error", framework::language::LangParser::me().getString(SHOP_NOT_LOADED));
    return;
  }
  if (_shop) {
    removeShop();
    trackEvent(_pageCall, "Compra", "Usuario cierra ventana");
    sigShop.dispatch(false);
    return;
  }
  _shop = std::make_shared<shop::ShopController>(_library, nullptr, _browser);
  if (const auto& settings = videopoker::settings::VideoPokerSettings::me().shopSettings()) {
    _shop->withCoords(settings->itemsPosition).itemsPerRow(settings->itemsPerRow);
  }
  // Added once however often the shop opens, so one click is one purchase.
  shop::ShopController::sigBuy.add(this, &TopBarController::onShopBuy);
  // The window's close goes through the same toggle, which finds _shop set and takes the closing
  // branch.
  _shop->sigClose().addOnce([this] { onShowShop(); });
  addChild(_shop);
  // Centred under the bar, whichever window the platform draws.
  const auto bounds = _shop->getBounds(this);
  // boundsHeight() includes the bar's scale, which is divided out because the window is placed in
  // the bar's own space. For a bar 60 high and window bounds of x -200, y -10, width 500, the
  // position is x -50, y 30 + 24 + 10 = 64, which puts the panel's top at 54, 24 below the bar's
  // edge.
  _shop->setPosition(-(bounds.x + bounds.width / 2), boundsHeight() / scaleY() / 2 + SHOP_GAP - bounds.y);
  trackEvent(_pageCall, "Compra", "Usuario abre ventana");
  sigShop.dispatch(true);
}

void TopBarController::removeShop() {
  // Has to come before the move below, which empties _shop and so marks the shop as closed.
  removeChild(_shop.get());
  // The window may be closing from its own button: it goes once that click is over.
  _loop.post([window = std::move(_shop)] {});
}

// With no window open, nothing is removed or reported. The label differs from the toggle's, which
// keeps the two ways of closing apart in the reports.
void TopBarController::closeShop() {
  if (!_shop) return;
  removeShop();
  trackEvent(_pageCall, "Compra", "Usuario cierra ventana -- compra");
}

double TopBarController::boundsHeight() const {
  // The box is measured inside the bar, so the bar's own scale is applied: 60 at scale 0.5 gives
  // 30.
  return platform::assets::child<platform::display::DisplayObject>(_view, MC_BOUNDS)->height() * scaleY();
}

}  // namespace games::videopokercontainer::view::hud::topbar
