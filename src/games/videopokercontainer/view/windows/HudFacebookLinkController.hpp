/*
 * Declares a single-use window that reports to its owner through two signals: `sigBuy` when the
 * player agrees to connect, and `sigClose` when the window is done, whichever button was used. On
 * the connect path `sigBuy` comes first, so its listeners run before the window counts as closed.
 */
#pragma once

#include <memory>

#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::windows {

/** The invitation to link the account with the social network: connect (`sigBuy`, then close) or close. */
class HudFacebookLinkController final : public AbstractWindow, public IAbstractWindow {
 public:
  static constexpr const char* SYMBOL = "UnlockFBUI";
  static constexpr const char* BTN_CLOSE = "btnClose";
  static constexpr const char* BTN_CONTINUAR = "btnContinuar";
  // The slash leads into a child: this label sits inside the connect button.
  static constexpr const char* LABEL_CONNECT = "btnContinuar/labelConnect";
  static constexpr const char* TXT_CAPTION = "txtCaption";
  static constexpr const char* TXT_CAPTION2 = "txtCaption2";
  // The constructor looks up each of these by name and kind, so a change here must match the drawn
  // symbol.
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {BTN_CLOSE, platform::assets::ChildKind::Sprite},   {BTN_CONTINUAR, platform::assets::ChildKind::Sprite},
      {LABEL_CONNECT, platform::assets::ChildKind::Text}, {TXT_CAPTION, platform::assets::ChildKind::Text},
      {TXT_CAPTION2, platform::assets::ChildKind::Text},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"HudFacebookLinkController", SYMBOL, CHILDREN};

  // Create it with `std::make_shared`: the connect button's handler calls `shared_from_this`,
  // which throws when no shared pointer owns the window.
  explicit HudFacebookLinkController(const platform::assets::AssetLibrary& library);

  // Both bases have a `view` and a `sigClose`; these overrides answer the interface with the
  // members of `AbstractWindow`.
  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  platform::signals::Signal<AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }
  /** The connect button. */
  platform::signals::Signal<> sigBuy;

  platform::display::Sprite& btnContinuar() const { return *_btnContinuar; }
  platform::display::Sprite& btnClose() const { return *_btnClose; }

 private:
  void close();

  std::shared_ptr<platform::display::Sprite> _btnClose;
  std::shared_ptr<platform::display::Sprite> _btnContinuar;
  // Goes from false to true once and is not reset, so a closed window cannot be used again.
  bool _closed = false;
};

}  // namespace games::videopokercontainer::view::windows
