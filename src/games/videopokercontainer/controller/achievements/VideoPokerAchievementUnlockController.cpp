/*
 * Reads the current challenge's targets and progress from the data model, paints them once while
 * the controller is built, and turns a click on the view into a purchase. Figures pass from the
 * XML targets and the JSON record through `progressFor` to `initializeBar`; nothing repaints them
 * later. A click ends either in a call to the hosting page or in `sigBuy`, with the chosen item
 * first stored in the shared `ShopData`.
 */
#include "games/videopokercontainer/controller/achievements/VideoPokerAchievementUnlockController.hpp"

#include <algorithm>
#include <cstdlib>

#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/base/Text.hpp"
#include "platform/display/MouseEvent.hpp"

namespace games::videopokercontainer::controller::achievements {

using model::VideoPokerNorvelDataModel;
using ShopData = videopoker::model::serverdata::ShopData;

namespace {

/** The text of every `objetivo` element, in document order, as whole numbers (0 when not one). */
std::vector<int> objectives() {
  auto& model = VideoPokerNorvelDataModel::me();
  // The model's own challenge document wins, and the current stage's is used only when there is
  // none. With neither, the list stays empty and each target reads as 0.
  const pugi::xml_document* config = model.currentAchievementConfig().get();
  if (!config && model.currentStageData()) config = &model.currentStageData()->retoConfig();
  std::vector<int> found;
  if (!config) return found;
  for (const auto& node : config->select_nodes("//objetivo"))
    found.push_back(platform::base::parseNumber<int>(platform::base::trim(node.node().text().get())).value_or(0));
  return found;
}

// An index outside the list, negative ones included, gives 0, which `fraction` treats as having no
// target.
int objective(const std::vector<int>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : 0;
}

int wholeNumber(const nlohmann::json& value) {
  // Clamped before the cast, because converting a double beyond the range of int is undefined: 3e9
  // becomes 2147483647.
  if (value.is_number()) return static_cast<int>(std::clamp(value.get<double>(), -2147483648.0, 2147483647.0));
  if (value.is_string())
    return platform::base::parseNumber<int>(platform::base::trim(value.get<std::string>())).value_or(0);
  return 0;
}

}  // namespace

double VideoPokerAchievementUnlockController::Progress::fraction() const {
  if (target <= 0) return current > 0 ? 1.0 : 0.0;
  // The cast avoids integer division: 3 of 4 gives 0.75, and 5 of 4 is held at 1.
  return std::clamp(static_cast<double>(current) / target, 0.0, 1.0);
}

VideoPokerAchievementUnlockController::Progress VideoPokerAchievementUnlockController::progressFor(int stars) {
  const auto targets = objectives();
  const auto& record = VideoPokerNorvelDataModel::me().currentAchievementData();
  // Without a record the stars alone decide: with targets 10, 20, 30, two stars give 30 of 30 and
  // no stars give 0 of 10.
  if (!record.is_object()) return {stars > 0 ? objective(targets, stars) : 0, objective(targets, stars)};
  const int reached = wholeNumber(record.value("estadoActualReto", nlohmann::json(0)));
  // The record's index is capped at the stars, so index 3 on a one-star stage still picks the
  // target at index 1.
  const int index = std::min(wholeNumber(record.value("retoActual", nlohmann::json(0))), stars);
  return {reached, objective(targets, index)};
}

VideoPokerAchievementUnlockController::VideoPokerAchievementUnlockController(
    std::shared_ptr<platform::display::Sprite> view, std::shared_ptr<model::VideoPokerStage> stage, PageCall page)
    : _view(std::move(view)), _stage(std::move(stage)), _page(std::move(page)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  _txtActual = bind.child<platform::display::TextField>(TXT_ACTUAL);
  _txtObjetivo = bind.child<platform::display::TextField>(TXT_OBJETIVO);
  _progressBar = bind.child<platform::display::Sprite>(PROGRESS_BAR);
  initializeBar();
  _view->setButtonMode(true);
  _click =
      _view->addEventListener(platform::display::MouseEvent::CLICK, [this](platform::display::Event&) { onBuy(); });
  bind.child<platform::display::MovieClip>(TEXT_BANNER)
      ->gotoAndStop(framework::language::LangParser::me().currentLanguage());
}

VideoPokerAchievementUnlockController::~VideoPokerAchievementUnlockController() {
  // The click handler captures `this` and the view is shared, so it must not stay registered once
  // the controller is gone.
  _view->removeEventListener(platform::display::MouseEvent::CLICK, _click);
}

void VideoPokerAchievementUnlockController::initializeBar() {
  const auto progress = progressFor(_stage ? _stage->unlockedAchievements() : 0);
  _txtActual->setText(std::to_string(progress.current));
  _txtObjetivo->setText("/" + std::to_string(progress.target));
  _progressBar->setScaleY(progress.fraction());
}

// The stage shown is the one whose next stage the player buys (not the newest unlocked one); a stage
// without an unlock item buys nothing, and never starts a social login instead.
void VideoPokerAchievementUnlockController::onBuy() {
  // On this road the stage is not consulted, and neither `ShopData` nor `sigBuy` is touched.
  if (framework::config::ConfigData::me().getValue("externalPayments").text() == "1") {
    if (_page) _page("onBuy", {"-2"});
    return;
  }
  const int item = _stage ? _stage->unlockItemID() : -1;
  if (item < 0) {
    framework::tools::output("VideoPokerAchievementUnlockController: this stage has no unlock item");
    return;
  }
  // The selection is stored before the dispatch so that listeners of `sigBuy` can already read it;
  // without a loaded catalogue the stored node is empty.
  ShopData::setItemData(ShopData::result ? ShopData::getItemById(item) : pugi::xml_node());
  ShopData::itemId = item;
  sigBuy.dispatch(item);
}

void VideoPokerAchievementUnlockController::dispose() { sigBuy.removeAll(); }

}  // namespace games::videopokercontainer::controller::achievements
