/*
 * Runs a pop-up menu whose open state lives in `_shown` and changes in `toggle` alone. The menu
 * button, the close button, the auto-close timer and an item click all go through `toggle`, which
 * keeps panel, timer and tracking in step. An item click first updates its own button, then closes
 * the panel, then sends its code on `_sigSelect`. The social-network button loses its click
 * handler when clicked and can get it back through `setFBConnected`.
 */
#include "games/videopokercontainer/view/hud/bottombar/BottomBarMenuController.hpp"

#include "framework/analytics/QuentaAnalytics.hpp"
#include "framework/audio/SoundManager.hpp"
#include "framework/buttons/Buttonize.hpp"
#include "framework/config/ConfigData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/settings/VideoPokerNorvelSettings.hpp"
#include "platform/assets/ScreenBinding.hpp"

namespace games::videopokercontainer::view::hud::bottombar {

using framework::buttons::Buttonize;
using model::VideoPokerNorvelDataModel;
using platform::display::MovieClip;
using settings::VideoPokerNorvelSettings;

BottomBarMenuController::BottomBarMenuController(const platform::assets::AssetLibrary& library,
                                                 platform::runtime::Scheduler& scheduler, PageCall pageCall)
    : _view(library.create(SYMBOL)), _pageCall(std::move(pageCall)), _autoClose(scheduler, AUTO_CLOSE_MS, 1) {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  addChild(_view);
  _mcButton = bind.child<MovieClip>(MC_BUTTON);
  _holder = bind.child<MovieClip>(HOLDER);
  _btnClose = bind.child<MovieClip>(BTN_CLOSE);
  // The order fixes what `helpButton()`, `audioButton()` and `facebookButton()` return, since they
  // read indexes 0, 1 and 2.
  _buttons = {bind.child<MovieClip>(BTN_HELP), bind.child<MovieClip>(BTN_AUDIO), bind.child<MovieClip>(BTN_FACEBOOK)};

  const int facebookFrame = VideoPokerNorvelSettings::me()._menuFacebookButtonFrame;
  if (facebookFrame > 0) facebookButton()->gotoAndStop(facebookFrame);
  audioButton()->gotoAndStop(storedSoundOn() ? AUDIO_ON_FRAME : AUDIO_OFF_FRAME);

  auto& buttons = Buttonize::me();
  _btnClose->setButtonMode(true);
  _btnClose->addEventListener(platform::display::MouseEvent::CLICK, [this](platform::display::Event&) { toggle(); });
  // Hidden directly, to match `_shown` being false at the start; `toggle` would also report a menu
  // event.
  _holder->setVisible(false);
  buttons.create(_mcButton, [this](platform::display::MouseEvent&) { toggle(); });
  // The timer flips the panel rather than closing it, so it must not run while the panel is
  // closed; `toggle` sees to that by resetting it on each close.
  _autoClose.sigTimer.add([this] { toggle(); });
  for (const auto& button : _buttons)
    buttons.createSimple(button, [this, clip = button.get()](platform::display::MouseEvent&) { onItemClick(*clip); });
  // The social-network button takes clicks only once the link state is known.
  buttons.removeSimple(facebookButton());
}

BottomBarMenuController::~BottomBarMenuController() = default;

bool BottomBarMenuController::storedSoundOn() {
  const auto stored = VideoPokerNorvelDataModel::me().getFromSO(AUDIO_KEY);
  return !(stored && stored->is_boolean() && !stored->get<bool>());
}

void BottomBarMenuController::applyStoredSound() { framework::audio::SoundManager::setMute(!storedSoundOn()); }

void BottomBarMenuController::toggle() {
  _shown = !_shown;
  if (_shown) {
    _holder->setVisible(true);
    _holder->gotoAndPlay(1);
    _autoClose.start();
  } else {
    _holder->setVisible(false);
    _holder->gotoAndStop(1);
    _autoClose.reset();
  }
  // Sent after `_shown` has changed, so it carries the new state, and also when the timer or an
  // item click closes the panel.
  report();
}

void BottomBarMenuController::report() const {
  const auto username = framework::config::ConfigData::me().getValue("username");
  const framework::config::ConfigValue shown(_shown);
  if (_pageCall) _pageCall("gaTrackEvent", {username.text(), "menuClick", shown.text()});
  auto& analytics = framework::analytics::QuentaAnalytics::me();
  if (analytics.isSupported()) analytics.trackEvent({username, framework::config::ConfigValue("menuClick"), shown});
}

void BottomBarMenuController::onItemClick(const MovieClip& clicked) {
  std::string code;
  if (&clicked == audioButton().get()) {
    // One turn of the icon: it shows, and "audio" stores, the state the sound is in after the click.
    const bool soundOn = audioButton()->currentFrame() != AUDIO_ON_FRAME;
    // With the icon on frame 1 a click gives false, shows frame 2 and stores false; the next click
    // reverses all three.
    audioButton()->gotoAndStop(soundOn ? AUDIO_ON_FRAME : AUDIO_OFF_FRAME);
    (void)VideoPokerNorvelDataModel::me().saveToSO(AUDIO_KEY, soundOn);  // a failed write is logged by the store
    code = SOUND;
  } else if (&clicked == facebookButton().get()) {
    facebookButton()->gotoAndStop(FACEBOOK_WAITING_FRAME);
    Buttonize::me().removeSimple(facebookButton());
    code = FACEBOOK;
  } else {
    code = HELP;
  }
  // Closed before the code goes out, so listeners of `_sigSelect` find `shown()` false; the check
  // keeps a click on a closed panel from opening it.
  if (_shown) toggle();
  _sigSelect.dispatch(code);
}

void BottomBarMenuController::setFBConnected(bool linked) {
  const auto& flags = VideoPokerNorvelSettings::me();
  // The configured frame is set first and stays if login is disabled; with login enabled the
  // linked or unlinked frame replaces it at once.
  if (flags._menuFacebookButtonFrame > 0) facebookButton()->gotoAndStop(flags._menuFacebookButtonFrame);
  if (!flags._menuFacebookLoginEnabled) return;
  facebookButton()->gotoAndStop(linked ? FACEBOOK_LINKED_FRAME : FACEBOOK_UNLINKED_FRAME);
  enableFacebook();
}

void BottomBarMenuController::enableFacebook() {
  auto& buttons = Buttonize::me();
  buttons.removeSimple(facebookButton());  // enabled once, however often the state comes
  buttons.createSimple(facebookButton(), [this](platform::display::MouseEvent&) { onItemClick(*facebookButton()); });
}

}  // namespace games::videopokercontainer::view::hud::bottombar
