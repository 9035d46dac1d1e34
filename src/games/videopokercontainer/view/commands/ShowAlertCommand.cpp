/*
 * Takes one alert from building its view to reporting its end. `execute` gets the view from the
 * type's maker and sends it down one of two paths: a window that slides in over the modal backdrop
 * and stays until `closeWindow`, or a picture of the view that rises, waits and fades through
 * chained tweens. Both paths, and a type without a view, meet in `end`, where `_ended` lets the
 * end signal fire only once. `_shown` is the object on the screen, which the tweens and the
 * removal work on.
 */
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"

#include <algorithm>
#include <cmath>

#include "framework/config/ConfigData.hpp"
#include "games/videopokercontainer/view/commands/AlertViews.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/tween/DisplayProps.hpp"

namespace games::videopokercontainer::view::commands {

using platform::display::DisplayObjectPtr;
using platform::tween::DisplayProps;
using platform::tween::TweenOptions;

ShowAlertCommand::ShowAlertCommand(IAlertHost& hud, const AlertServices& services, std::string type, std::any data)
    : _hud(hud), _services(services), _type(std::move(type)), _data(std::move(data)) {}

// The tween callbacks hold a bare `this` or a bare window pointer, so a tween still running must
// not outlive the command. After `end` `_shown` is null and nothing is left to kill.
ShowAlertCommand::~ShowAlertCommand() {
  if (_shown) _services.tweener.killTweensOf(_shown.get());
}

ShowAlertCommand& ShowAlertCommand::doCallback(std::function<void()> listener) {
  _sigEnd.addOnce(std::move(listener));
  return *this;
}

ShowAlertCommand& ShowAlertCommand::onAbortNext(std::function<void()> listener) {
  _sigAbort.addOnce(std::move(listener));
  return *this;
}

ShowAlertCommand& ShowAlertCommand::onSigBuy(std::function<void(int)> listener) {
  _sigBuy.add(std::move(listener));
  return *this;
}

// The message of the day is a window with its own close button: it waits as a blocker (its picture
// loads late, so a passing copy would show nothing).
bool ShowAlertCommand::isBlocker(std::string_view type) {
  return type == "motd" || std::find(BLOCKER_ALERTS.begin(), BLOCKER_ALERTS.end(), type) != BLOCKER_ALERTS.end();
}

double ShowAlertCommand::toastEndScale(std::string_view platform) {
  if (platform == "web") return 3;
  if (platform == "ipad" || platform == "ios") return 0;
  return 2;  // android, and the platforms that have no scale of their own
}

void ShowAlertCommand::execute() {
  if (_executed) return;
  // Set before the maker runs, so a call to `execute` from inside the maker returns at once.
  _executed = true;
  const auto* maker = AlertViews::find(_type);
  _view = maker ? (*maker)(*this) : nullptr;
  // Without a view the end listener runs inside this call, so a caller must be ready for the end
  // before `execute` returns.
  if (!_view) return end();
  if (isBlocker(_type))
    showBlockerAlert(_view);
  else
    showToast(_view);
}

// ---- blockers -----------------------------------------------------------------------------------

void ShowAlertCommand::showBlockerAlert(const DisplayObjectPtr& window) {
  if (_ended) return;  // a window that closed while it was being built
  auto& parent = _hud.alertParent();
  const auto area = _hud.alertArea();
  window->setCacheAsBitmap(true);
  parent.showModalBG();
  // Remembered so that `closeWindow` hides the backdrop only when this command has put it up.
  _modal = true;
  parent.addChild(window);
  _shown = window;
  // The slide starts at the area's top edge and ends at its middle: in an area at y 0 and 600
  // high, y goes from 0 to 300.
  window->setPosition(area.x + area.width / 2, area.y);
  window->setAlpha(0);
  TweenOptions slide;
  slide.ease = platform::tween::ease::quadOut;
  slide.onComplete = [w = window.get()] { w->setCacheAsBitmap(false); };
  _services.tweener.to(window, BLOCKER_SLIDE_SECONDS, DisplayProps{.y = area.y + area.height / 2, .alpha = 1},
                       std::move(slide));
}

void ShowAlertCommand::closeWindow() {
  if (_ended) return;
  auto self = shared_from_this();  // the end may drop the queue's hold on this command
  if (_modal) _hud.alertParent().hideModalBG();
  _modal = false;
  if (_shown) {
    // Done while `_shown` still holds the window, because `end` moves that pointer away.
    _services.tweener.killTweensOf(_shown.get());
    if (auto* parent = _shown->parent()) parent->removeChild(_shown.get());
  }
  end();
}

// ---- toasts -------------------------------------------------------------------------------------

DisplayObjectPtr ShowAlertCommand::copyAsBitmap(const platform::display::DisplayObject& view) const {
  // Placed by its bounds, so the copy's origin is the view's even where the drawing is not centred.
  const auto bounds = view.localBounds();
  // Rounded up so that no edge is cut off, 120.2 becoming 121, and at least 1 so that an empty
  // view still gives a picture with a size.
  const int width = std::max(1, static_cast<int>(std::ceil(bounds.width)));
  const int height = std::max(1, static_cast<int>(std::ceil(bounds.height)));
  auto pixels = std::make_shared<platform::display::BitmapData>(width, height, true, 0x00000000);
  // With bounds starting at x -50 the drawing is shifted by 50 to begin at pixel 0, and placing
  // the picture at -50 below undoes the shift.
  pixels->draw(view, platform::display::Matrix::translation(-bounds.x, -bounds.y), true);
  auto picture = std::make_shared<platform::display::Bitmap>(pixels, true);
  picture->setPosition(bounds.x, bounds.y);
  auto copy = std::make_shared<platform::display::Sprite>();
  copy->addChild(picture);
  return copy;
}

void ShowAlertCommand::showToast(const DisplayObjectPtr& view) {
  auto copy = copyAsBitmap(*view);
  copy->setMouseEnabled(false);
  if (auto* sprite = dynamic_cast<platform::display::Sprite*>(copy.get())) sprite->setMouseChildren(false);
  _hud.alertParent().addChild(copy);
  _shown = copy;
  const auto area = _hud.alertArea();
  copy->setAlpha(0);
  copy->setPosition(area.x + area.width / 2, area.y + area.height / 2);
  const double endScale = toastEndScale(framework::config::ConfigData::me().getValue("platform").text());
  TweenOptions rise;
  rise.ease = platform::tween::ease::quadOut;
  // The fade can only be set up here, as it follows the rise. One toast lasts 1.0 + 1.0 + 0.5 =
  // 2.5 seconds from rise to end.
  rise.onComplete = [this, copy = copy.get(), endScale] {
    copy->setCacheAsBitmap(true);
    TweenOptions fade;
    fade.delay = TOAST_WAIT_SECONDS;
    fade.onComplete = [this] { onHideCompleted(); };
    _services.tweener.to(_shown, TOAST_FADE_SECONDS, DisplayProps{.alpha = 0, .scale = endScale}, std::move(fade));
  };
  // Rises from the middle to a quarter of the height: in an area 600 high at y 0, from 300 to 150.
  _services.tweener.to(copy, TOAST_RISE_SECONDS, DisplayProps{.y = area.y + area.height / 4, .alpha = 1},
                       std::move(rise));
}

void ShowAlertCommand::onHideCompleted() {
  auto self = shared_from_this();
  if (_shown)
    if (auto* parent = _shown->parent()) parent->removeChild(_shown.get());
  end();
}

void ShowAlertCommand::end() {
  if (_ended) return;
  _ended = true;
  // Kept until the command goes: the end may come from inside one of the view's own handlers.
  _retired = {std::move(_shown), std::move(_view)};
  _shown.reset();
  _view.reset();
  // Dispatched last, since the listener may start the next alert and must find this command
  // already ended and showing nothing.
  _sigEnd.dispatch();
}

}  // namespace games::videopokercontainer::view::commands
