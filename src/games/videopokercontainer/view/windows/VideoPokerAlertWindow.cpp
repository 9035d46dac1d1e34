/*
 * Shows an alert that answers with the button pressed. show() fills in the texts, sets up buttons
 * and icon by type and grows the window from nothing; hide() shrinks it again. The answer waits in
 * _result until the shrinking ends, then goes out through _sigResult, followed by sigClose. A
 * listener must therefore be added through withCallback() before that tween completes.
 */
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/tween/DisplayProps.hpp"

namespace games::videopokercontainer::view::windows {

using framework::buttons::Buttonize;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;

VideoPokerAlertWindow::VideoPokerAlertWindow(const platform::assets::AssetLibrary& library,
                                             platform::tween::Tweener& tweener)
    : AbstractWindow(library.create(SYMBOL)), _tweener(tweener) {
  const platform::assets::ScreenBinding bind(SCREEN, *std::dynamic_pointer_cast<Sprite>(AbstractWindow::view()));
  _txtTitle = bind.child<TextField>(TXT_TITLE);
  _txtContent = bind.child<TextField>(TXT_CONTENT);
  _btnYes = bind.child<Sprite>(BTN_YES);
  _btnNo = bind.child<Sprite>(BTN_NO);
  _btnClose = bind.child<Sprite>(BTN_CLOSE);
  _lblYes = bind.child<TextField>(BTN_YES_LABEL);
  _lblNo = bind.child<TextField>(BTN_NO_LABEL);
  _icon = bind.child<MovieClip>(MC_ICO);
  auto& buttons = Buttonize::me();
  buttons.createSimple(_btnYes, [this](auto&) { hide(RESULT_YES); });
  buttons.createSimple(_btnNo, [this](auto&) { hide(RESULT_NO); });
  buttons.createSimple(_btnClose, [this](auto&) { hide(RESULT_CLOSE); });
  addEventListener(platform::display::Event::ADDED, this, &VideoPokerAlertWindow::onAdded);
}

// The completion callbacks of the tweens hold a bare this, so no tween may outlast the window.
VideoPokerAlertWindow::~VideoPokerAlertWindow() { _tweener.killTweensOf(this); }

VideoPokerAlertWindow& VideoPokerAlertWindow::withCallback(
    std::function<void(VideoPokerAlertWindow&, const std::string&)> listener) {
  // The listener is dropped after its first result. Returning the window allows chained calls.
  _sigResult.addOnce(std::move(listener));
  return *this;
}

// The first parent places it at the middle of the design size; later ones leave it where it is.
void VideoPokerAlertWindow::onAdded(platform::display::Event& event) {
  // The event can also concern a child being added, which must not move the window.
  if (_placed || event.target() != this) return;
  _placed = true;
  const auto& size = model::VideoPokerNorvelDataModel::me().originalSize();
  setPosition(size.width / 2, size.height / 2);
}

void VideoPokerAlertWindow::show(const model::VideoPokerAlertData& data) {
  _type = data.type();
  _txtTitle->setText(data.title());
  _txtContent->setText(data.content());
  // "critical" hides both answers and leaves the close button as it is. A type not named in this
  // chain changes neither the buttons nor the icon.
  if (_type == "critical") {
    _btnYes->setVisible(false);
    _btnNo->setVisible(false);
  } else if (_type == "yes-no") {
    // Shown explicitly, because an earlier show() with another type may have hidden them.
    _btnYes->setVisible(true);
    _btnNo->setVisible(true);
    _lblYes->setText(framework::language::LangParser::me().getString("IDS_ACEPTAR"));
    _lblNo->setText(framework::language::LangParser::me().getString("IDS_CANCELAR"));
  } else if (_type == "success" || _type == "locked" || _type == "error") {
    // These types keep the yes button as the single answer. "error" leaves the icon on its current
    // frame.
    _btnNo->setVisible(false);
    if (_type == "success") _icon->gotoAndStop(ICON_SUCCESS);
    if (_type == "locked") _icon->gotoAndStop(ICON_LOCKED);
  }
  // The tween starts from the current scale, so it has to be 0 before the growth to 1 begins.
  setScale(0);
  platform::tween::TweenOptions grow;
  grow.ease = platform::tween::ease::bounceOut;
  // The bitmap cache is switched on only once the size is settled; hide() switches it off before
  // scaling again.
  grow.onComplete = [this] { setCacheAsBitmap(true); };
  _tweener.to(shared_from_this(), SHOW_SECONDS, platform::tween::DisplayProps{.scale = 1}, std::move(grow));
}

// One answer per window: a press while it shrinks changes nothing.
void VideoPokerAlertWindow::hide(const std::string& result) {
  if (_hiding) return;
  _hiding = true;
  // Copied because the callback below runs after this call has returned, when the caller's string
  // may be gone.
  _result = result;
  setCacheAsBitmap(false);
  platform::tween::TweenOptions shrink;
  shrink.ease = platform::tween::ease::elasticIn;
  shrink.onComplete = [this] {
    // The result goes first, so its listener hears the answer before the owner is told that the
    // window has closed.
    _sigResult.dispatch(*this, _result);
    AbstractWindow::sigClose().dispatch(*this);
  };
  _tweener.to(shared_from_this(), HIDE_SECONDS, platform::tween::DisplayProps{.scale = 0}, std::move(shrink));
}

}  // namespace games::videopokercontainer::view::windows
