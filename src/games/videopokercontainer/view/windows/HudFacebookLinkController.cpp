/*
 * Fills the drawn invitation with texts in the player's language and wires its two buttons. Both
 * end in `close`, which reports the closing once; taking the window off the screen is left to the
 * listeners of `sigClose`.
 */
#include "games/videopokercontainer/view/windows/HudFacebookLinkController.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/ScreenBinding.hpp"

namespace games::videopokercontainer::view::windows {

using platform::display::Sprite;
using platform::display::TextField;

HudFacebookLinkController::HudFacebookLinkController(const platform::assets::AssetLibrary& library)
    : AbstractWindow(library.create(SYMBOL)) {
  const platform::assets::ScreenBinding bind(SCREEN, *std::dynamic_pointer_cast<Sprite>(view()));
  auto& strings = framework::language::LangParser::me();
  bind.child<TextField>(TXT_CAPTION)->setText(strings.getString("IDS_FB_LINK_STR_1"));
  bind.child<TextField>(TXT_CAPTION2)->setText(strings.getString("IDS_FB_LINK_STR_2"));
  bind.child<TextField>(LABEL_CONNECT)->setText(strings.getString("FB_CONECTAR"));
  _btnClose = bind.child<Sprite>(BTN_CLOSE);
  _btnContinuar = bind.child<Sprite>(BTN_CONTINUAR);
  auto& buttons = framework::buttons::Buttonize::me();
  buttons.createSimple(_btnContinuar, [this](auto&) {
    // A closed window may still receive clicks; they must not ask for the link again.
    if (_closed) return;
    // A listener of `sigBuy` may let go of the last reference to the window; this one keeps it
    // alive until `close` has finished.
    auto self = shared_from_this();
    sigBuy.dispatch();
    close();
  });
  buttons.createSimple(_btnClose, [this](auto&) { close(); });
}

void HudFacebookLinkController::close() {
  if (_closed) return;
  // Set before the dispatch, so a listener that leads back here finds the window already closed.
  _closed = true;
  AbstractWindow::sigClose().dispatch(*this);
}

}  // namespace games::videopokercontainer::view::windows
