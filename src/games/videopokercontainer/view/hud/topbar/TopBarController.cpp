#include "games/videopokercontainer/view/hud/topbar/TopBarController.hpp"

#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/ScreenBinding.hpp"

namespace games::videopokercontainer::view::hud::topbar {

using model::VideoPokerNorvelDataModel;
using platform::display::Sprite;

TopBarController::TopBarController(const platform::assets::AssetLibrary& library, platform::runtime::EventLoop& loop,
                                   platform::tween::Tweener& tweener)
    : _view(library.create(SYMBOL)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  addChild(_view);
  _bonus = std::make_unique<TopBarBonusController>(bind.child<Sprite>(MC_BONUS), loop, tweener);
  _credits = std::make_unique<TopBarCreditsController>(bind.child<Sprite>(MC_CREDITS), loop, tweener);
  _exp = std::make_unique<TopBarExpController>(bind.child<Sprite>(MC_EXP), loop, tweener);
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &TopBarController::onAddedToStage);
}

TopBarController::~TopBarController() = default;

void TopBarController::onAddedToStage(platform::display::Event& event) {
  if (event.target() != this || _placed) return;
  _placed = true;
  initialize();
  _bonus->sigBonusGame.add([this] { sigAction.dispatch("bonus-available"); });
  _exp->sigNextXPLevel.add([this](int level) { sigAlert.dispatch("xp-level", std::to_string(level)); });
  _credits->sigShop.add([this] { onShowShop(); });
}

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
  _bonus->setNextBonusSeconds(state.secondsToNextBonus());
}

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
  framework::tools::output("TopBarController: the chip shop window is not part of the program yet");
}

void TopBarController::closeShop() {}

double TopBarController::boundsHeight() const {
  return platform::assets::child<platform::display::DisplayObject>(_view, MC_BOUNDS)->height() * scaleY();
}

}  // namespace games::videopokercontainer::view::hud::topbar
