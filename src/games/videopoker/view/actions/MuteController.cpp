/*
 * Toggles the sound state shared through `SoundManager`, then brings the bar's button into line
 * with it.
 */
#include "games/videopoker/view/actions/MuteController.hpp"

#include "framework/audio/SoundManager.hpp"
#include "games/videopoker/view/actions/MainViewChildren.hpp"

namespace games::videopoker::view::actions {

using framework::audio::SoundManager;

MuteController::MuteController(std::shared_ptr<platform::display::DisplayObjectContainer> mainView)
    : _mainView(std::move(mainView)) {}

void MuteController::execute() {
  SoundManager::setMute(!SoundManager::mute());
  // The state is read again after the flip: from unmuted, `mute()` is now true and the button
  // stops on "true". Without a button the flip still counts.
  if (auto button =
          MainViewChildren::bind(*_mainView).findChild<platform::display::MovieClip>(MainViewChildren::BTN_SOUND))
    button->gotoAndStop(SoundManager::mute() ? FRAME_MUTED : FRAME_SOUND);
}

}  // namespace games::videopoker::view::actions
