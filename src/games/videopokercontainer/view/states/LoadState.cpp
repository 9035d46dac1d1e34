/*
 * Puts up the start-up screen in one go, on first reaching the stage, because the layout needs the
 * stage's size. The background goes in first and outside the guarded part, so a failure in the
 * text or the indicator is logged and leaves the background standing.
 */
#include "games/videopokercontainer/view/states/LoadState.hpp"

#include <exception>

#include "framework/config/ConfigData.hpp"
#include "framework/tools/output.hpp"
#include "platform/display/DropShadowFilter.hpp"
#include "platform/display/Stage.hpp"
#include "platform/settings/DeviceLocale.hpp"

namespace games::videopokercontainer::view::states {

using platform::display::Event;

LoadState::LoadState(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener)
    : AbstractState(tweener), _library(library) {
  addEventListener(Event::ADDED_TO_STAGE, this, &LoadState::onAddedToStage);
}

LoadState::~LoadState() = default;

void LoadState::onAddedToStage(Event& event) {
  // Just the screen's own arrival counts, and only the first: taking it off the stage and putting
  // it back does not build it twice.
  if (event.target() != this || _built) return;
  _built = true;
  build();
}

void LoadState::build() {
  _background = _library.create(BACKGROUND);
  addChild(_background);
  // A missing text or indicator leaves the screen with what it has.
  try {
    const auto shadow = std::make_shared<platform::display::DropShadowFilter>(8, 75, 0x000000, 0.7, 10, 10);
    const double stageWidth = stage()->stageWidth(), stageHeight = stage()->stageHeight();
    _text = _library.create<platform::display::MovieClip>(PRELOADER_TEXT);
    // The frame is chosen before the text is measured, as the positions below depend on its width
    // and height.
    _text->gotoAndStop(platform::settings::DeviceLocale::languageCode() == "es" ? 2 : 1);
    _text->setFilters({shadow});
    // On a stage of 1000 by 600, a text of 400 by 100 lands at x 300 + 120 = 420 and y 600 - 500 /
    // 4 = 475.
    _text->setPosition((stageWidth - _text->width()) / 2 + 120, stageHeight - (stageHeight - _text->height()) / 4);
    _preloader = _library.create(PRELOADER);
    _preloader->setFilters({shadow});
    // The indicator takes its place from the text, which is why the text is made and positioned
    // even on platforms that do not show it.
    _preloader->setPosition(stageWidth - _text->width(), _text->y() + 10);
    addChild(_preloader);
    const auto platform = framework::config::ConfigData::me().getValue("platform").text();
    if (platform == "web" || platform == "ipad") addChild(_text);
  } catch (const std::exception& e) {
    framework::tools::output(std::string("LoadState: ") + e.what());
  }
}

}  // namespace games::videopokercontainer::view::states
