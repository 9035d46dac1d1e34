#pragma once

#include <memory>

#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::windows {

/** A short text message: only ever shown as a passing copy, so it has no buttons and never closes. */
class HudMachineAlertMessage final : public AbstractWindow, public IAbstractWindow {
 public:
  static constexpr const char* SYMBOL = "GenericTextAlert";
  static constexpr const char* TXT_CAPTION = "txtCaption";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {{TXT_CAPTION, platform::assets::ChildKind::Text}};
  static constexpr platform::assets::ScreenSpec SCREEN{"HudMachineAlertMessage", SYMBOL, CHILDREN};

  explicit HudMachineAlertMessage(const platform::assets::AssetLibrary& library);

  /** The caption the alert command writes. */
  platform::display::TextField& txtCaption() { return *_txtCaption; }

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  /** Never sent. */
  platform::signals::Signal<AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }

 private:
  std::shared_ptr<platform::display::TextField> _txtCaption;
};

}  // namespace games::videopokercontainer::view::windows
