/*
 * Gives clips the behaviour of buttons by hanging pointer listeners on them and changing frame,
 * filter and label as the pointer moves. `create` and `createSimple` first drop the listeners of
 * an earlier call, then add new ones through `listen`, which notes them in `_registered` so that
 * `unlisten` can take them off again. `disable` leaves the listeners in place, and the roll
 * handlers return while the mouse is off. On Android, `disable` and `enable` also lay a picture of
 * the current look over the clip.
 */
#include "framework/buttons/Buttonize.hpp"

#include <cmath>

#include "framework/buttons/ButtonizeFilterCatalog.hpp"
#include "framework/buttons/LabelFit.hpp"
#include "framework/config/ConfigData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"

namespace framework::buttons {

using platform::display::DisplayObject;
using platform::display::MouseEvent;
using platform::display::MovieClip;
using platform::display::Sprite;
using platform::display::TextField;

Buttonize& Buttonize::me() {
  static Buttonize instance;
  return instance;
}

void Buttonize::create(const std::shared_ptr<DisplayObject>& clip, ClickHandler onClick,
                       std::optional<std::string> label) {
  if (!clip) return;
  unlisten(*clip);
  if (auto* mc = dynamic_cast<MovieClip*>(clip.get())) {
    mc->setButtonMode(true);
    mc->setUseHandCursor(true);
    // Pointer events then go to the clip itself and not to its label or artwork.
    mc->setMouseChildren(false);
    mc->gotoAndStop(1);
    if (label)
      if (auto field = labelOf(*mc)) {
        LabelFit::setText(*field, *label);
        centreLabel(*mc, *field);
      }
    // The handlers hold a plain pointer because the clip owns its listeners; a shared pointer in
    // them would make the clip keep itself alive.
    listen(*mc, MouseEvent::ROLL_OVER, [this, mc](MouseEvent&) { onOver(*mc); });
    listen(*mc, MouseEvent::ROLL_OUT, [this, mc](MouseEvent&) { onOut(*mc); });
    listen(*mc, MouseEvent::MOUSE_DOWN, [this, mc](MouseEvent&) { onDown(*mc); });
    listen(*mc, MouseEvent::MOUSE_UP, [this, mc](MouseEvent&) { onUp(*mc); });
    if (onClick) listen(*mc, MouseEvent::CLICK, std::move(onClick));
  }
  clip->setMouseEnabled(true);
  // Clearing comes first so that a grey filter left by `disable` goes even when no filters are
  // set.
  clip->clearFilters();
  if (_filters) applyFilter(*clip, _filters->rollOut);
}

void Buttonize::createSimple(const std::shared_ptr<DisplayObject>& element, ClickHandler clickListener,
                             const std::string& label) {
  if (!element) return;
  unlisten(*element);
  if (auto* sprite = dynamic_cast<Sprite*>(element.get())) {
    sprite->setButtonMode(true);
    sprite->setUseHandCursor(true);
    sprite->setMouseChildren(false);
  }
  element->setMouseEnabled(true);
  if (!label.empty())
    if (auto field = labelOf(*element)) {
      LabelFit::setText(*field, label);
      centreLabel(*element, *field);
    }
  // Checked once, when the button is made. Both scales are absolute: 1.2 under the pointer and 1
  // after it, whatever the element had before.
  if (isPlatform("web")) {
    DisplayObject* target = element.get();
    listen(*element, MouseEvent::ROLL_OVER, [target](MouseEvent&) { target->setScale(SIMPLE_HOVER_SCALE); });
    listen(*element, MouseEvent::ROLL_OUT, [target](MouseEvent&) { target->setScale(1); });
  }
  if (clickListener) listen(*element, MouseEvent::CLICK, std::move(clickListener));
}

void Buttonize::removeSimple(const std::shared_ptr<DisplayObject>& element) {
  if (element) unlisten(*element);
}

// Without `disable` the object keeps its current filter, frame and mouse setting; only the hand
// cursor, the button mode and the handlers go.
void Buttonize::remove(const std::shared_ptr<DisplayObject>& clip, bool disable) {
  if (!clip) return;
  if (auto* sprite = dynamic_cast<Sprite*>(clip.get())) {
    sprite->setButtonMode(false);
    sprite->setUseHandCursor(false);
    sprite->setMouseChildren(true);
  }
  if (disable) this->disable(clip);
  unlisten(*clip);
}

void Buttonize::disable(const std::shared_ptr<DisplayObject>& clip) {
  if (!clip) return;
  clip->setMouseEnabled(false);
  clip->setFilters({ButtonizeFilterCatalog::FILTER_DISABLE()});
  if (auto* mc = dynamic_cast<MovieClip*>(clip.get())) {
    // The frame is read before the jump to 1, as a frame above 1 tells that the label may still
    // sit at its hover offset. Centring takes the offset back.
    if (_colors && _colors->rollOver && mc->currentFrame() > 1)
      if (auto field = labelOf(*mc)) centreLabel(*mc, *field);
    mc->gotoAndStop(1);
  }
  // Last, because the picture is drawn from the clip and has to show the new frame and filter.
  replaceSnapshot(*clip);
}

void Buttonize::enable(const std::shared_ptr<DisplayObject>& clip) {
  if (!clip) return;
  clip->setMouseEnabled(true);
  clip->clearFilters();
  if (_filters) applyFilter(*clip, _filters->rollOut);
  replaceSnapshot(*clip);
}

void Buttonize::onOver(MovieClip& clip) {
  if (!clip.mouseEnabled()) return;
  clip.gotoAndStop(2);
  if (_filters && _filters->rollOver) applyFilter(clip, _filters->rollOver);
  if (_colors && _colors->rollOver)
    if (auto field = labelOf(clip)) {
      field->setTextColor(*_colors->rollOver);
      // Centring before adding the offset keeps repeated roll-overs from adding up: a label
      // centred at 11 goes to 14 each time.
      centreLabel(clip, *field);
      field->setY(field->y() + HOVER_LABEL_OFFSET);
    }
}

void Buttonize::onOut(MovieClip& clip) {
  if (!clip.mouseEnabled()) return;
  clip.gotoAndStop(1);
  if (_filters) applyFilter(clip, _filters->rollOut);
  // A hover colour alone is enough to centre the label again, since `onOver` moves it whenever
  // that colour is set.
  if (_colors && (_colors->rollOut || _colors->rollOver))
    if (auto field = labelOf(clip)) {
      if (_colors->rollOut) field->setTextColor(*_colors->rollOut);
      centreLabel(clip, *field);
    }
}

void Buttonize::onDown(MovieClip& clip) {
  if (_filters) applyFilter(clip, _filters->mouseDown);
}

void Buttonize::onUp(MovieClip& clip) {
  // The pointer is still over the clip on release, so the hover filter returns. With no hover
  // filter this clears the filters, whereas `onOver` would leave the idle one on.
  if (_filters) applyFilter(clip, _filters->rollOver);
}

void Buttonize::listen(DisplayObject& object, const char* type, std::function<void(MouseEvent&)> fn) {
  auto& registration = _registered[&object];
  // A record just made by the lookup has an empty weak pointer and counts as expired, so one test
  // covers new objects and reused addresses. The object must be owned by a shared pointer, or the
  // record would start over with each listener.
  if (registration.object.expired()) registration = {object.weak_from_this(), {}};
  const auto id = object.addEventListener(type, [fn = std::move(fn)](platform::display::Event& e) {
    if (auto* mouse = dynamic_cast<MouseEvent*>(&e)) fn(*mouse);
  });
  registration.listeners.emplace_back(type, id);
}

void Buttonize::unlisten(DisplayObject& object) {
  // Forget objects that died as buttons, so a new object at the same address starts clean.
  std::erase_if(_registered, [](const auto& entry) { return entry.second.object.expired(); });
  auto it = _registered.find(&object);
  if (it == _registered.end()) return;
  for (const auto& [type, id] : it->second.listeners) object.removeEventListener(type, id);
  _registered.erase(it);
}

void Buttonize::applyFilter(DisplayObject& object, const platform::display::BitmapFilterPtr& filter) {
  if (filter)
    object.setFilters({filter});
  else
    object.clearFilters();
}

// Gives none for an object without children or without a child of that name; callers then skip the
// label work.
std::shared_ptr<TextField> Buttonize::labelOf(const DisplayObject& object) {
  const auto* container = dynamic_cast<const platform::display::DisplayObjectContainer*>(&object);
  return container ? container->getChildByName<TextField>("label") : nullptr;
}

void Buttonize::centreLabel(const DisplayObject& button, TextField& label) {
  const double rotation = label.rotation();
  // Measured and placed unrotated, then turned back. A button 40 high with text 17 high gives
  // 11.5, cut to 11; text taller than the button gets a negative position.
  label.setRotation(0);
  label.setY(std::trunc((button.height() - label.textHeight()) / 2));
  label.setRotation(rotation);
}

// Only the picture Buttonize laid over the clip goes; bitmaps drawn into the asset stay.
void Buttonize::replaceSnapshot(DisplayObject& clip) {
  auto* container = dynamic_cast<platform::display::DisplayObjectContainer*>(&clip);
  if (!container) return;
  // Old pictures go before the new one is drawn, or they would be drawn into it. This runs on all
  // platforms, ahead of the Android test.
  while (auto old = container->getChildByName<platform::display::Bitmap>(SNAPSHOT_NAME))
    container->removeChild(old.get());
  if (!isPlatform("android")) return;
  const int width = static_cast<int>(std::ceil(clip.width()));
  // Rounded up so that no partial pixel is lost, then 5 more: a clip 30.2 high gives 36.
  const int height = static_cast<int>(std::ceil(clip.height())) + 5;
  if (width <= 0 || height <= 0) return;
  auto picture = std::make_shared<platform::display::BitmapData>(width, height, true, 0x00000000);
  // Drawn before the snapshot becomes a child, so the picture does not contain itself.
  picture->draw(clip);
  auto snapshot = std::make_shared<platform::display::Bitmap>(picture);
  snapshot->setName(SNAPSHOT_NAME);
  snapshot->setCacheAsBitmap(true);
  container->addChild(snapshot);
}

bool Buttonize::isPlatform(const char* name) { return config::ConfigData::me().getValue("platform").text() == name; }

}  // namespace framework::buttons
