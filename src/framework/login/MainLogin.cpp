/*
 * Shows the login form and reports the wish to log in as an `ON_VALIDATE` event; checking the
 * credentials is left to whoever listens. The constructor binds the drawn fields and button, and
 * the button is wired once the form reaches the stage. A button click and the Enter key both end
 * in `confirm`.
 */
#include "framework/login/MainLogin.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/login/MainLoginEvent.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/KeyboardEvent.hpp"
#include "platform/display/Stage.hpp"

namespace framework::login {

using platform::assets::ScreenBinding;
using platform::display::Event;
using platform::display::KeyboardEvent;
using platform::display::MovieClip;
using platform::display::TextField;

MainLogin::MainLogin(const platform::assets::AssetLibrary& library) : _view(library.create(SYMBOL)) {
  const ScreenBinding bind(SCREEN, *_view);
  _txtUsuario = bind.child<TextField>(TXT_USUARIO);
  _txtPassword = bind.child<TextField>(TXT_PASSWORD);
  _btnOK = bind.child<MovieClip>(BTN_OK);
  _view->setName(FORM);
  addChild(_view);
  // The password never shows, whatever the drawing says.
  _txtPassword->setDisplayAsPassword(true);
  addEventListener(KeyboardEvent::KEY_UP, this, &MainLogin::onKeyUp);
  addEventListener(Event::ADDED_TO_STAGE, this, &MainLogin::onAddedToStage);
}

MainLogin::~MainLogin() = default;

void MainLogin::onAddedToStage(Event& event) {
  // Reacts only to the form's own arrival, not to an event aimed at one of its children.
  if (event.target() != this) return;
  // The form can be added to the stage repeatedly; `_live` keeps the button from being wired
  // twice, while the focus is set on each arrival.
  if (!_live) {
    _live = true;
    buttons::Buttonize::me().create(_btnOK, [this](platform::display::MouseEvent&) { confirm(); });
  }
  if (auto* on = stage()) on->setFocus(_txtUsuario.get());
}

void MainLogin::onKeyUp(Event& event) {
  const auto* key = dynamic_cast<const KeyboardEvent*>(&event);
  if (key && key->keyCode == KeyboardEvent::ENTER) confirm();
}

void MainLogin::confirm() {
  MainLoginEvent validate(MainLoginEvent::ON_VALIDATE);
  dispatchEvent(validate);
}

}  // namespace framework::login
