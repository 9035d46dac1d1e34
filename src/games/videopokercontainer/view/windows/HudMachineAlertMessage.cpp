/*
 * Builds the message window from its library symbol and looks up the caption field once, so that
 * txtCaption() can hand it out for writing later.
 */
#include "games/videopokercontainer/view/windows/HudMachineAlertMessage.hpp"

#include "platform/assets/ScreenBinding.hpp"

namespace games::videopokercontainer::view::windows {

HudMachineAlertMessage::HudMachineAlertMessage(const platform::assets::AssetLibrary& library)
    : AbstractWindow(library.create(SYMBOL)) {
  const platform::assets::ScreenBinding bind(SCREEN, *std::dynamic_pointer_cast<platform::display::Sprite>(view()));
  _txtCaption = bind.child<platform::display::TextField>(TXT_CAPTION);
}

}  // namespace games::videopokercontainer::view::windows
