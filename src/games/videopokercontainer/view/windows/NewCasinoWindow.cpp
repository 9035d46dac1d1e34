/*
 * Presents a stage or, when there is none, the closing text, and reports presses on share and go.
 * The constructor binds the clips and chooses between the two forms, while the applause and the
 * chip's bounce wait until the window is added to the display stage. Share and go both run through
 * interact(), which sends sigInteraction, closes the window and then reports the event. The close
 * button goes straight to close(), so it sends no interaction.
 */
#include "games/videopokercontainer/view/windows/NewCasinoWindow.hpp"

#include "framework/audio/SoundManager.hpp"
#include "framework/buttons/Buttonize.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/tween/DisplayProps.hpp"

namespace games::videopokercontainer::view::windows {

using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;

NewCasinoWindow::NewCasinoWindow(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                                 PageCall page, StagePtr stage, int flagOffset, bool applause)
    : AbstractWindow(library.create(SYMBOL)),
      _tweener(tweener),
      _page(std::move(page)),
      _stage(std::move(stage)),
      _applause(applause) {
  const platform::assets::ScreenBinding bind(SCREEN, *std::dynamic_pointer_cast<Sprite>(view()));
  _txtCaption = bind.child<TextField>(TXT_CAPTION);
  _txtCaption2 = bind.child<TextField>(TXT_CAPTION2);
  _txtCaption3 = bind.child<TextField>(TXT_CAPTION3);
  _flags = bind.child<MovieClip>(FLAGS);
  _btnClose = bind.child<Sprite>(BTN_CLOSE);
  _btnFacebook = bind.child<Sprite>(BTN_FACEBOOK);
  _btnNextCasino = bind.child<Sprite>(BTN_NEXT_CASINO);
  // The chip and the flares may be absent from the artwork, so both are looked up with findChild
  // and tested for null before use.
  _chip = bind.findChild<platform::display::DisplayObject>(CHIP);
  auto& strings = framework::language::LangParser::me();
  bind.child<TextField>(LABEL_TEXT)->setText(strings.getString("FB_SHARE"));
  if (auto flares = bind.findChild<platform::display::DisplayObject>(FLARES)) flares->setVisible(false);
  auto& buttons = framework::buttons::Buttonize::me();
  buttons.create(_btnClose, [this](auto&) { close(); });
  buttons.create(_btnFacebook, [this](auto&) { onShare(); });
  buttons.create(_btnNextCasino, [this](auto&) { onGo(); });
  if (_stage) {
    _flags->setButtonMode(true);
    _flags->addEventListener(platform::display::MouseEvent::CLICK, [this](platform::display::Event&) { onGo(); });
    // Stage id 4 shows frame 4 with an offset of 0 and frame 5 with an offset of 1.
    _flags->gotoAndStop(_stage->id() + flagOffset);
  } else {
    _btnNextCasino->setVisible(false);
    _txtCaption3->setText(strings.getString("ALERT_ENDGAME_3"));
    _txtCaption3->setVisible(true);
    _flags->setVisible(false);
  }
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &NewCasinoWindow::onAdded);
}

NewCasinoWindow::~NewCasinoWindow() = default;

void NewCasinoWindow::onAdded(platform::display::Event& event) {
  // Only the window's own arrival counts, and only the first one, so adding it again repeats
  // neither sound nor bounce.
  if (event.target() != this || _shown) return;
  _shown = true;
  if (_applause) framework::audio::SoundManager::playFX(APPLAUSE);
  bounceChip();
}

void NewCasinoWindow::bounceChip() {
  if (!_chip) return;
  platform::tween::TweenOptions grow;
  grow.ease = platform::tween::ease::bounceOut;
  // The way back starts only when the growth has ended: up to scale 2 in 1.2 seconds, then down to
  // 1 in 0.5.
  grow.onComplete = [this] {
    platform::tween::TweenOptions back;
    back.ease = platform::tween::ease::bounceOut;
    _tweener.to(_chip, 0.5, platform::tween::DisplayProps{.scale = 1}, std::move(back));
  };
  _tweener.to(_chip, 1.2, platform::tween::DisplayProps{.scale = 2}, std::move(grow));
}

void NewCasinoWindow::onShare() { interact(SHARE, "Compartir"); }

void NewCasinoWindow::onGo() {
  // Without a stage there is nowhere to go, so the press is ignored and the window stays open.
  if (_stage) interact(GO, "Acceso directo");
}

void NewCasinoWindow::interact(const char* action, const char* label) {
  if (_closed) return;
  // Listeners of either signal may release the window, yet _page is still read after both
  // dispatches.
  auto self = shared_from_this();
  const StagePtr stage = _stage;
  sigInteraction.dispatch(action, stage);
  close();
  // Stage id 7 is reported as "7"; a share at the end of the game carries no value.
  const auto value = stage ? std::optional<std::string>(std::to_string(stage->id())) : std::nullopt;
  reportWindowEvent(_page, "Stage", label, value, stage != nullptr, false);
}

void NewCasinoWindow::close() {
  if (_closed) return;
  // Set before the dispatch, so a second press or a nested call cannot send sigClose again.
  _closed = true;
  AbstractWindow::sigClose().dispatch(*this);
}

}  // namespace games::videopokercontainer::view::windows
