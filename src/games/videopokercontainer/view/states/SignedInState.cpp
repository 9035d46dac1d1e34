/*
 * Builds the signed-in screen once, on first reaching the stage, whose size places the background
 * and the panel. The player's data is read at that moment and written into the texts; later
 * changes in the data model do not reach the screen.
 */
#include "games/videopokercontainer/view/states/SignedInState.hpp"

#include <cmath>

#include "framework/language/LangParser.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/states/LoadState.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopokercontainer::view::states {

using platform::display::Event;
using platform::display::TextField;

namespace {

// Replaces the first occurrence only; a text without `what` comes back unchanged.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
  if (const auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

SignedInState::SignedInState(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener)
    : AbstractState(tweener), _library(library) {
  addEventListener(Event::ADDED_TO_STAGE, this, &SignedInState::onAddedToStage);
}

SignedInState::~SignedInState() = default;

void SignedInState::onAddedToStage(Event& event) {
  // The flag is set before the build and never cleared, so a second arrival on the stage adds no
  // second background or panel.
  if (event.target() != this || _built) return;
  _built = true;
  build();
}

void SignedInState::build() {
  const double width = stage()->stageWidth(), height = stage()->stageHeight();
  auto background = _library.create(LoadState::BACKGROUND);
  // Centred and rounded down to whole pixels: a background 800 wide on a stage of 1001 stands at
  // 100, not 100.5.
  background->setPosition(std::floor((width - background->width()) / 2),
                          std::floor((height - background->height()) / 2));
  addChild(background);

  auto panel = _library.create(PANEL);
  const platform::assets::ScreenBinding bind(SCREEN, *panel);
  bind.child<platform::display::MovieClip>(MC_ICO)->gotoAndStop(ICON_SUCCESS);
  _title = bind.child<TextField>(TXT_TITLE);
  _detail = bind.child<TextField>(TXT_DETAIL);
  const auto& strings = framework::language::LangParser::me();
  _title->setText(strings.getString("IDS_SIGNED_IN"));
  // Without user data the detail field is left as the panel was drawn.
  if (const auto& user = model::VideoPokerNorvelDataModel::me().userData()) {
    std::string name = user->userPerfil().nombre();
    // A player without a name is shown by his id, so id 42 reads "#42".
    if (name.empty()) name = "#" + std::to_string(user->id());
    // The language text decides where the two values stand: "%1" takes the name and "%2" the
    // credits, in whatever order it has them.
    _detail->setText(replaced(replaced(strings.getString("IDS_SIGNED_IN_DETAIL"), "%1", name), "%2",
                              std::to_string(user->userState().fichas())));
  }
  // Below the background's fan of cards, on the table.
  panel->setPosition(std::floor(width / 2), std::floor(height * 0.68));
  // Added after the background, so the panel draws over it. On a stage 600 high its origin is at y
  // 408.
  addChild(panel);
}

}  // namespace games::videopokercontainer::view::states
