/*
 * Binds the drawn pop-up's children when constructed, but fills in the texts, picks the visible
 * button and attaches the click handlers only when the pop-up first reaches the stage. From then
 * on a click on OK or reconnect becomes a `MainPopUpErrorEvent`, while the reload button works
 * through the local store and the hosting page and raises no event. Whoever wants the answers
 * should listen before adding the pop-up to the display, since one error code raises an event
 * during that setup.
 */
#include "framework/error/view/MainPopUpError.hpp"

#include "framework/buttons/LabelFit.hpp"
#include "framework/error/Errors.hpp"
#include "framework/error/view/MainPopUpErrorEvent.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/store/LocalStore.hpp"

namespace framework::error::view {

using platform::assets::ScreenBinding;
using platform::display::Event;
using platform::display::MouseEvent;
using platform::display::Sprite;
using platform::display::TextField;

MainPopUpError::MainPopUpError(const platform::assets::AssetLibrary& library, std::string extensionName, int errorCode,
                               std::string title, std::string message)
    : _extensionName(std::move(extensionName)),
      _errorCode(errorCode),
      _title(std::move(title)),
      _message(std::move(message)),
      _view(library.create(SYMBOL)) {
  const ScreenBinding bind(SCREEN, *_view);
  _lblErrorTitle = bind.child<TextField>(LBL_ERROR_TITLE);
  _lblErrorMessage = bind.child<TextField>(LBL_ERROR_MESSAGE);
  _btnOK = bind.child<Sprite>(BTN_OK);
  _btnReconnect = bind.child<Sprite>(BTN_RECONNECT);
  _btnRecargarFichas = bind.child<Sprite>(BTN_RECARGAR_FICHAS);
  addChild(_view);
  captionButtons();
  addEventListener(Event::ADDED_TO_STAGE, this, &MainPopUpError::onAddedToStage);
}

MainPopUpError::~MainPopUpError() = default;

// The drawn captions stand where the player's string table has no text for a button.
void MainPopUpError::captionButtons() {
  const std::pair<const char*, const char*> captions[] = {
      {BTN_OK_LABEL, OK_KEY}, {BTN_RECONNECT_LABEL, RECONNECT_KEY}, {BTN_RECARGAR_FICHAS_LABEL, RELOAD_KEY}};
  const ScreenBinding bind(SCREEN, *_view);
  for (const auto& [path, key] : captions) {
    // An empty string means the table has no caption for this key, so the drawn one is left alone.
    const std::string text = language::LangParser::me().getString(key);
    if (text.empty()) continue;
    if (auto label = bind.findChild<TextField>(path)) buttons::LabelFit::setText(*label, text);
  }
}

void MainPopUpError::onAddedToStage(Event& event) {
  // Ignores the event when its target is another object, and lets the setup run once: adding the
  // pop-up to the stage again neither registers the handlers twice nor repeats the general error's
  // event.
  if (_placed || event.target() != this) return;
  _placed = true;
  _lblErrorTitle->setText(_title);
  _lblErrorMessage->setText(_message);
  // All three start hidden and the switch shows at most one, so a code without a case, such as 3
  // or the default -1, leaves the pop-up without a button.
  for (const auto& button : {_btnOK, _btnReconnect, _btnRecargarFichas}) button->setVisible(false);
  switch (_errorCode) {
    case Errors::SALDO_INSUFICIENTE: _btnRecargarFichas->setVisible(true); break;
    case Errors::SFS_MESSAGE: _btnOK->setVisible(true); break;
    case Errors::CONNECTION_LOST: _btnReconnect->setVisible(true); break;
    case Errors::GENERAL_ERROR: {
      _btnReconnect->setVisible(true);
      // Raised at once, without a click, while the reconnect button stays on show for the player.
      // Listeners get it before the click handlers below are attached.
      MainPopUpErrorEvent ok(MainPopUpErrorEvent::ON_OK);
      dispatchEvent(ok);
      break;
    }
    default: break;
  }
  _btnOK->addEventListener(MouseEvent::CLICK, this, &MainPopUpError::btnOKClick);
  _btnReconnect->addEventListener(MouseEvent::CLICK, this, &MainPopUpError::btnReconnectClick);
  _btnRecargarFichas->addEventListener(MouseEvent::CLICK, this, &MainPopUpError::btnRecargarFichasClick);
}

// `_placed` stays set, so a pop-up placed on the stage again after this does not get its click
// handlers back.
void MainPopUpError::destroy() {
  _btnOK->removeEventListener(MouseEvent::CLICK, this, &MainPopUpError::btnOKClick);
  _btnReconnect->removeEventListener(MouseEvent::CLICK, this, &MainPopUpError::btnReconnectClick);
  _btnRecargarFichas->removeEventListener(MouseEvent::CLICK, this, &MainPopUpError::btnRecargarFichasClick);
}

void MainPopUpError::btnOKClick(Event&) {
  tools::output("MainPopUpError: btnOKClick");
  MainPopUpErrorEvent ok(MainPopUpErrorEvent::ON_OK);
  dispatchEvent(ok);
}

void MainPopUpError::btnReconnectClick(Event&) {
  tools::output("MainPopUpError: btnReconnectClick");
  MainPopUpErrorEvent reconnect(MainPopUpErrorEvent::ON_RECONNECT);
  dispatchEvent(reconnect);
}

// The flag is left in the store for the next start; a hosting page is reloaded, which is that start.
void MainPopUpError::btnRecargarFichasClick(Event&) {
  tools::output("MainPopUpError: btnRecargarFichasClick");
  auto& store = platform::store::LocalStore::getLocal(STORE);
  // Set and flushed before the reload, because the page's next start is what should find the flag.
  // Without an available page the flag is all this button leaves behind.
  store.set(REFRESH_KEY, true);
  // A failed write is logged by the store, which keeps the flag for its next flush.
  static_cast<void>(store.flush());
  if (_page && _page->available()) _page->call("document.location.reload", {"true"});
}

}  // namespace framework::error::view
