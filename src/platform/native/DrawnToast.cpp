/*
 * Shows a short message over the stage and takes it away after a time. Showing builds a view from
 * a library clip and schedules its removal; hiding drops both the view and the pending task, and
 * does nothing if there is neither. Showing hides first, so one toast at most is up.
 */
#include "platform/native/DrawnToast.hpp"

#include <cmath>

#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/Trace.hpp"

namespace platform::native {

DrawnToast::DrawnToast(display::Stage& stage, const assets::AssetLibrary& library, runtime::Scheduler& scheduler)
    : _stage(stage), _library(library), _scheduler(scheduler) {}

DrawnToast::~DrawnToast() { hide(); }

void DrawnToast::show(const std::string& text, double seconds) {
  hide();
  runtime::Trace::write("toast: " + text);
  auto clip = _library.create(SYMBOL);
  const assets::ScreenBinding bind(SCREEN, *clip);
  bind.child<display::TextField>(TXT_MESSAGE)->setText(text);
  _view = std::make_shared<display::Sprite>();
  _view->addChild(clip);
  // Keeps the toast and its children from taking mouse input meant for what lies beneath.
  _view->setMouseEnabled(false);
  _view->setMouseChildren(false);
  _view->setPosition(_stage.stageWidth() / 2.0, std::round(_stage.stageHeight() * HEIGHT_SHARE));
  // The device draws its toasts over the application: whatever is added later stays beneath.
  _view->addEventListener(display::Event::ENTER_FRAME, [this](display::Event&) {
    if (_view && _stage.numChildren() > 0) _stage.setChildIndex(_view.get(), _stage.numChildren() - 1);
  });
  _stage.addChild(_view);
  _hideTask = _scheduler.scheduleIn(static_cast<std::int64_t>(std::lround(seconds * 1000)), [this] {
    // This task is already running, so its id is cleared to keep hide from cancelling it.
    _hideTask = 0;
    hide();
  });
}

void DrawnToast::hide() {
  if (_hideTask) _scheduler.cancel(_hideTask);
  _hideTask = 0;
  if (!_view) return;
  _stage.removeChild(_view.get());
  _view.reset();
}

}  // namespace platform::native
