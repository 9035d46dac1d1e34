/*
 * Shows the sign-in window and sends out login choices through a single delayed task. Reaching the
 * stage builds the screen and starts the wait for the cached login; `resetLogin` then opens the
 * window to clicks, and a click starts the wait for the chosen login. Both go through `choose`,
 * which replaces a waiting choice, so at most one is pending. `execute` has to be called before
 * the screen is added to the stage, or the arrival goes unheard.
 */
#include "games/videopokercontainer/view/states/LoginState.hpp"

#include <cmath>

#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"

namespace games::videopokercontainer::view::states {

using platform::display::DisplayObject;
using platform::display::Event;
using platform::display::MouseEvent;
using platform::display::TextField;

LoginState::LoginState(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                       platform::runtime::Scheduler& scheduler)
    : AbstractState(tweener), _library(library), _scheduler(scheduler) {}

// The waiting task holds `this`, so it must not outlive the screen.
LoginState::~LoginState() { cancelChoice(); }

LoginState& LoginState::withCallback(Choice choice) {
  sigLoginChoice.add(std::move(choice));
  return *this;
}

LoginState& LoginState::execute() {
  if (!_armed) {
    _armed = true;
    addEventListener(Event::ADDED_TO_STAGE, this, &LoginState::onAddedToStage);
  }
  return *this;
}

void LoginState::onAddedToStage(Event& event) {
  if (event.target() != this || _built) return;
  _built = true;
  build();
}

void LoginState::build() {
  const double width = stage()->stageWidth(), height = stage()->stageHeight();
  graphics().beginFill(BACKGROUND_COLOR);
  graphics().drawRect(0, 0, width, height + 10);
  graphics().endFill();
  setButtonMode(true);
  setUseHandCursor(true);

  _window = _library.create(WINDOW);
  const platform::assets::ScreenBinding bind(SCREEN, *_window);
  bind.child<TextField>(LABEL)->setText(framework::language::LangParser::me().getString("ID_TXTCONECTANDO"));
  _btnFacebook = bind.child<platform::display::Sprite>(BTN_FACEBOOK);
  _lblContainer = bind.child<DisplayObject>(LBL_CONTAINER);
  _mcLoader = bind.child<platform::display::MovieClip>(MC_LOADER);
  _window->setPosition(std::floor(width / 2), std::floor(height / 2));
  addChild(_window);

  // The version shows only to a player who taps the top left corner.
  _version = std::make_shared<TextField>();
  platform::display::TextFormat format;
  format.font = "Verdana";
  format.size = 18;
  format.align = platform::display::TextFormatAlign::Left;
  _version->setDefaultTextFormat(format);
  _version->setWidth(50);
  _version->setHeight(26);
  _version->setText(framework::config::ConfigData::me().getValue("version").text());
  _version->setAlpha(0);
  // The field is transparent rather than invisible, so that it can still receive the click that
  // reveals it.
  _version->addEventListener(MouseEvent::CLICK, [this](Event&) { _version->setAlpha(1); });
  addChild(_version);

  choose(TYPE_AUTOLOGIN, AUTOLOGIN_MS);
}

void LoginState::resetLogin() {
  // Before the build there is no window and there are no children to reset.
  if (!_window) return;
  cancelChoice();
  _mcLoader->setVisible(false);
  _mcLoader->stop();
  _btnFacebook->setVisible(true);
  _lblContainer->setVisible(true);
  _clickable = true;
  // The listener is added at the first reset and kept; on later resets `_clickable` alone reopens
  // the window.
  if (!_windowClick) _windowClick = _window->addEventListener(MouseEvent::CLICK, this, &LoginState::onWindowClick);
}

void LoginState::onWindowClick(Event& event) {
  if (!_clickable) return;
  _clickable = false;
  bool onSocialButton = false;
  // The target may be a part drawn inside the social button, so its parents are walked up to the
  // top; a click anywhere else means the anonymous login.
  for (auto* at = dynamic_cast<const DisplayObject*>(event.target()); at; at = at->parent())
    if (at == _btnFacebook.get()) onSocialButton = true;
  choose(onSocialButton ? TYPE_FACEBOOK : TYPE_ANONYMOUS, CLICK_CHOICE_MS);
}

void LoginState::choose(const std::string& option, std::int64_t afterMs) {
  cancelChoice();
  _choiceTask = _scheduler.scheduleIn(afterMs, [this, option] {
    // Cleared before the dispatch, so that a listener calling `resetLogin` or `close` does not
    // cancel the task that is just running. 0 means that no choice waits.
    _choiceTask = 0;
    sigLoginChoice.dispatch(option);
  });
}

void LoginState::cancelChoice() {
  if (_choiceTask) _scheduler.cancel(_choiceTask);
  _choiceTask = 0;
}

// Drops a waiting choice without sending it and shuts out clicks until a `resetLogin`.
void LoginState::close() {
  cancelChoice();
  _clickable = false;
}

}  // namespace games::videopokercontainer::view::states
