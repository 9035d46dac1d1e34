/*
 * Turns pointer, key and frame input into events on the objects of a display tree. Pointer input
 * first finds the object under the point by walking the tree from the last child to the first,
 * then updates the hover and press state that later calls compare against. Keys and text go to the
 * focused object, which counts only while it is alive and on this stage. Handlers may change the
 * tree at any dispatch, so state is mostly stored before events go out, and objects are held
 * weakly between calls and locked again before use.
 */
#include "platform/display/Stage.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/KeyboardEvent.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/PanGestureEvent.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace platform::display {

namespace {

struct Hit {
  bool hit = false;
  DisplayObject* target = nullptr;  ///< null: a shape or bitmap was hit; its container decides
};

bool localPoint(const Transform3D& t, const Projection& proj, Point s, Point& local) {
  return proj.unproject(t, s, local);
}

// Tests a whole subtree as one shape, skipping hidden branches; `t` is the object's transform
// already combined with its ancestors', so each level adds only the child's own.
bool anyContent(const DisplayObject& o, const Transform3D& t, const Projection& proj, Point s) {
  if (!o.visible()) return false;
  Point local;
  if (localPoint(t, proj, s, local) && o.hitTestContent(local)) return true;
  if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
    for (const auto& child : c->children())
      if (anyContent(*child, child->localTransform().within(t), proj, s)) return true;
  return false;
}

// Each object's full transform is taken afresh, because the area may sit in another branch than
// the sprite that uses it.
bool hitAreaContains(const DisplayObject& area, const Projection& proj, Point s) {
  // A hit area counts wherever it is drawn, shown or not.
  Point local;
  if (localPoint(area.concatenatedTransform(), proj, s, local) && area.hitTestContent(local)) return true;
  if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&area))
    for (const auto& child : c->children())
      if (hitAreaContains(*child, proj, s)) return true;
  return false;
}

Hit hitIn(const DisplayObjectContainer& c, const Transform3D& t, const Projection& proj, Point s) {
  const auto& kids = c.children();
  // Children are tried from last to first, so where two overlap the later one wins.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    DisplayObject& child = **it;
    if (!child.visible()) continue;
    const Transform3D ct = child.localTransform().within(t);
    // With a hit area, only the area decides: the sprite's own drawing and children are not
    // tested, even when the area is missed.
    if (auto* sprite = dynamic_cast<Sprite*>(&child); sprite && sprite->hitArea()) {
      if (sprite->mouseEnabled() && hitAreaContains(*sprite->hitArea(), proj, s)) return {true, sprite};
      continue;
    }
    if (auto* cc = dynamic_cast<DisplayObjectContainer*>(&child)) {
      // With mouseChildren off the subtree acts as one target: a hit on any visible descendant is
      // reported as the container itself.
      if (!cc->mouseChildren()) {
        if (cc->mouseEnabled() && anyContent(*cc, ct, proj, s)) return {true, cc};
        continue;
      }
      const Hit inner = hitIn(*cc, ct, proj, s);
      if (inner.hit && inner.target) return inner;
      Point local;
      // A shape hit inside comes back without a target and counts as a hit on this container, just
      // like a hit on its own drawing.
      const bool own = inner.hit || (localPoint(ct, proj, s, local) && cc->hitTestContent(local));
      if (own && cc->mouseEnabled()) return {true, cc};
      continue;  // a container that takes no pointer lets hits on its own drawing through
    }
    Point local;
    if (!localPoint(ct, proj, s, local) || !child.hitTestContent(local)) continue;
    // A plain shape ends the walk here, so it hides the siblings behind it. An interactive child
    // with its mouse disabled does not: the loop goes on to what lies behind.
    if (!child.isInteractive()) return {true, nullptr};
    if (child.mouseEnabled()) return {true, &child};
  }
  return {};
}

// Null once the object is destroyed or has left this stage, so stale references read as no object.
DisplayObjectPtr lockOnStage(const std::weak_ptr<DisplayObject>& w, const Stage* stage) {
  auto o = w.lock();
  return o && o->stage() == stage ? o : nullptr;
}

}  // namespace

// Sizes below 1 are raised to 1, and the projection is built from the raised values, so _width and
// _height must be declared before _projection.
Stage::Stage(runtime::EventLoop& loop, int width, int height)
    : _loop(loop),
      _width(std::max(1, width)),
      _height(std::max(1, height)),
      _projection(Projection::forArea(_width, _height)) {
  _frameListener = _loop.sigEnterFrame.add([this] { stepFrame(); });
}

// The listener captures `this`, so it must not outlive the stage.
Stage::~Stage() { _loop.sigEnterFrame.remove(_frameListener); }

void Stage::setStageProjection(const Projection& p) {
  _projection = p;
  invalidate();
}

// Never null: the stage itself stands in when nothing is hit, or when a hit finds no container to
// take it.
DisplayObject* Stage::hitTarget(double x, double y) const {
  const Hit h = hitIn(*this, localTransform(), _projection, {x, y});
  return h.target ? h.target : const_cast<Stage*>(this);
}

namespace {

// Clips and enter-frame listeners are gathered first, so what they do to the tree cannot upset the walk.
void collectFrameWork(const DisplayObject& o, std::vector<std::weak_ptr<MovieClip>>& clips,
                      std::vector<std::weak_ptr<DisplayObject>>& listeners) {
  const auto* container = o.asContainer();
  if (!container) return;
  for (const auto& child : container->children()) {
    if (child->hasEventListener(Event::ENTER_FRAME)) listeners.push_back(child);
    if (!child->asContainer()) continue;
    if (dynamic_cast<MovieClip*>(child.get())) clips.push_back(std::static_pointer_cast<MovieClip>(child));
    collectFrameWork(*child, clips, listeners);
  }
}

}  // namespace

// Runs one frame: clips step first, then the stage's own ENTER_FRAME goes out, then the gathered
// listeners', parents before their children. An object removed by an earlier step is skipped.
void Stage::stepFrame() {
  _frameClips.clear();
  _frameListeners.clear();
  collectFrameWork(*this, _frameClips, _frameListeners);
  for (const auto& w : _frameClips)
    if (auto clip = w.lock(); clip && clip->stage() == this) clip->stepFrame();
  if (hasEventListener(Event::ENTER_FRAME)) dispatchEvent(Event::ENTER_FRAME);
  for (const auto& w : _frameListeners)
    if (auto o = lockOnStage(w, this)) o->dispatchEvent(Event::ENTER_FRAME);
  // Another frame is requested only while something needs it, so a still tree stops asking.
  // Listeners gathered this time count even if they have just been removed; the next pass then
  // finds none.
  if (!_frameListeners.empty() || hasEventListener(Event::ENTER_FRAME) ||
      std::any_of(_frameClips.begin(), _frameClips.end(), [this](const std::weak_ptr<MovieClip>& w) {
        auto clip = w.lock();
        return clip && clip->stage() == this && clip->wantsFrames();
      }))
    _loop.requestFrame();
}

DisplayObject* Stage::focus() const { return lockOnStage(_focus, this).get(); }

void Stage::setFocus(DisplayObject* object) {
  DisplayObjectPtr old = lockOnStage(_focus, this);
  if (old.get() == object) return;
  // Stored before the events, so a FOCUS_OUT or FOCUS_IN handler that asks for the focus already
  // sees the new one.
  _focus = object ? object->weak_from_this() : Weak{};
  auto isInput = [](DisplayObject* o) {
    auto* tf = dynamic_cast<TextField*>(o);
    return tf && tf->type() == TextFieldType::Input;
  };
  if (old) {
    old->dispatchEvent(Event::FOCUS_OUT, true);
    old->invalidate();
  }
  if (object) {
    object->dispatchEvent(Event::FOCUS_IN, true);
    object->invalidate();
  }
  // Signals true whenever an input field gains focus, even from another input field, and false
  // when focus leaves one for anything else. Changes between other objects send nothing.
  if (isInput(old.get()) != isInput(object) || isInput(object)) sigTextInput.dispatch(isInput(object));
  updateCursor();
}

void Stage::setCursorVisible(bool on) {
  if (_cursorVisible == on) return;
  _cursorVisible = on;
  sigCursorChanged.dispatch();
}

// Lists the target first, then its ancestors outwards. The stage is left out, so it gets no roll
// events, and its own chain is empty.
std::vector<Stage::Weak> Stage::chainOf(DisplayObject* target) const {
  std::vector<Weak> chain;
  for (DisplayObject* o = target; o && o != this; o = o->parent()) chain.push_back(o->weak_from_this());
  return chain;
}

void Stage::dispatchMouse(DisplayObject* target, const char* type, bool bubbles, double x, double y) {
  if (!target) return;
  MouseEvent e(type, bubbles, x, y);
  const Point local = target->globalToLocal({x, y});
  e.localX = local.x;
  e.localY = local.y;
  // Follows the press state at the time of dispatch: pointerDown sets it before MOUSE_DOWN, and
  // pointerUp clears it before MOUSE_UP.
  e.buttonDown = _pressed != nullptr;
  target->dispatchEvent(e);
}

// Sends roll events only to objects whose chain membership changed. Moving from B to C, both
// inside A, gives MOUSE_OUT and ROLL_OUT to B, then ROLL_OVER and MOUSE_OVER to C; A gets no roll
// event.
void Stage::updateHover(double x, double y) {
  DisplayObject* target = hitTarget(x, y);
  DisplayObjectPtr old = _hover.lock();
  if (old.get() == target) return;
  DisplayObjectPtr keep = target->weak_from_this().lock();
  std::vector<Weak> newChain = chainOf(target);
  const auto inChain = [](const std::vector<Weak>& chain, const DisplayObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const Weak& w) { return w.lock().get() == o; });
  };
  const std::vector<Weak> oldChain = _hoverChain;
  _hover = keep ? Weak(keep) : Weak{};
  _hoverChain = newChain;
  if (old) dispatchMouse(old.get(), MouseEvent::MOUSE_OUT, true, x, y);
  for (const auto& w : oldChain)
    if (auto o = w.lock(); o && !inChain(newChain, o.get())) dispatchMouse(o.get(), MouseEvent::ROLL_OUT, false, x, y);
  // Walked backwards so that the outermost newly entered object hears ROLL_OVER first, the reverse
  // of ROLL_OUT.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (auto o = it->lock(); o && !inChain(oldChain, o.get()))
      dispatchMouse(o.get(), MouseEvent::ROLL_OVER, false, x, y);
  // Looked up again, since the handlers above may have removed the object or changed the hover.
  if (auto t = lockOnStage(_hover, this)) dispatchMouse(t.get(), MouseEvent::MOUSE_OVER, true, x, y);
  updateCursor();
}

// An input field under the pointer gives the I-beam; otherwise the nearest sprite upwards with
// both button flags gives the hand, so a button's children show it too.
void Stage::updateCursor() {
  Cursor c = Cursor::Arrow;
  DisplayObjectPtr t = _hover.lock();
  if (auto* tf = dynamic_cast<TextField*>(t.get()); tf && tf->type() == TextFieldType::Input) c = Cursor::IBeam;
  for (DisplayObject* o = t.get(); o && c == Cursor::Arrow; o = o->parent())
    if (auto* s = dynamic_cast<Sprite*>(o); s && s->buttonMode() && s->useHandCursor()) c = Cursor::Hand;
  if (c == _cursor) return;
  _cursor = c;
  sigCursorChanged.dispatch();
}

void Stage::pointerMove(double x, double y) {
  _pointer = {x, y};
  updateHover(x, y);
  if (auto t = _hover.lock())
    dispatchMouse(t.get(), MouseEvent::MOUSE_MOVE, true, x, y);
  else
    dispatchMouse(this, MouseEvent::MOUSE_MOVE, true, x, y);
  // Pan events go to the object that was pressed, wherever the pointer is now, and stop if it has
  // been destroyed.
  DisplayObjectPtr pressed = _pressedWeak.lock();
  if (!_pressed || !pressed) return;
  if (!_panning && std::hypot(x - _pressPoint.x, y - _pressPoint.y) > PAN_THRESHOLD) {
    _panning = true;
    // Begin carries the whole offset from the press, each Update only the step since the last
    // event. If a press at x 10 becomes a pan at x 30, Begin carries 20, and a move to 35 then
    // carries 5.
    PanGestureEvent e(PanGestureEvent::Phase::Begin, x - _pressPoint.x, y - _pressPoint.y, x, y);
    _panLast = {x, y};
    pressed->dispatchEvent(e);
  } else if (_panning) {
    PanGestureEvent e(PanGestureEvent::Phase::Update, x - _panLast.x, y - _panLast.y, x, y);
    _panLast = {x, y};
    pressed->dispatchEvent(e);
  }
}

void Stage::pointerDown(double x, double y) {
  _pointer = {x, y};
  updateHover(x, y);
  // Hit again after the hover update, whose handlers may have changed the tree.
  DisplayObject* target = hitTarget(x, y);
  _pressed = target;
  _pressedWeak = target->weak_from_this();
  _pressPoint = _panLast = {x, y};
  _panning = false;
  auto* field = dynamic_cast<TextField*>(target);
  // Pressing anything but an input field clears the focus, and this happens before MOUSE_DOWN is
  // sent.
  setFocus(field && field->type() == TextFieldType::Input ? field : nullptr);
  dispatchMouse(target, MouseEvent::MOUSE_DOWN, true, x, y);
}

void Stage::pointerUp(double x, double y) {
  _pointer = {x, y};
  DisplayObject* target = hitTarget(x, y);
  // Keeps the target alive through the MOUSE_UP handlers, as it is still needed for the click
  // test.
  DisplayObjectPtr keep = target->weak_from_this().lock();
  DisplayObjectPtr pressed = _pressedWeak.lock();
  const bool wasPressed = _pressed != nullptr;
  const bool panned = _panning;
  _pressed = nullptr;
  _pressedWeak.reset();
  _panning = false;
  dispatchMouse(target, MouseEvent::MOUSE_UP, true, x, y);
  if (panned && pressed) {
    PanGestureEvent e(PanGestureEvent::Phase::End, 0, 0, x, y);
    pressed->dispatchEvent(e);
  }
  // A press and a release on the same object make a click, unless the press became a pan.
  if (wasPressed && !panned && pressed && pressed.get() == target && target->stage() == this)
    dispatchMouse(target, MouseEvent::CLICK, true, x, y);
}

// No position comes with a leave, so the last known one is used. The press is kept, so a pan goes
// on if the pointer returns.
void Stage::pointerLeave() {
  DisplayObjectPtr old = _hover.lock();
  const std::vector<Weak> oldChain = _hoverChain;
  _hover.reset();
  _hoverChain.clear();
  if (old) dispatchMouse(old.get(), MouseEvent::MOUSE_OUT, true, _pointer.x, _pointer.y);
  for (const auto& w : oldChain)
    if (auto o = w.lock()) dispatchMouse(o.get(), MouseEvent::ROLL_OUT, false, _pointer.x, _pointer.y);
  dispatchMouse(this, MouseEvent::MOUSE_LEAVE, false, _pointer.x, _pointer.y);
  updateCursor();
}

void Stage::wheel(double x, double y, int delta) {
  DisplayObject* target = hitTarget(x, y);
  MouseEvent e(MouseEvent::MOUSE_WHEEL, true, x, y);
  e.delta = delta;
  target->dispatchEvent(e);
}

void Stage::keyDown(int keyCode, std::uint32_t charCode) {
  DisplayObjectPtr f = lockOnStage(_focus, this);
  DisplayObject* target = f ? f.get() : this;
  KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, charCode);
  target->dispatchEvent(e);
  // The field acts on the key only after the listeners have run, so they can stop it by preventing
  // the default.
  if (auto* field = dynamic_cast<TextField*>(f.get()); field && !e.isDefaultPrevented()) field->typeKey(keyCode);
}

void Stage::keyUp(int keyCode, std::uint32_t charCode) {
  DisplayObjectPtr f = lockOnStage(_focus, this);
  KeyboardEvent e(KeyboardEvent::KEY_UP, keyCode, charCode);
  (f ? f.get() : this)->dispatchEvent(e);
}

// Text is dropped unless a text field on this stage has the focus.
void Stage::textInput(std::string_view utf8) {
  if (auto* field = dynamic_cast<TextField*>(focus())) field->typeText(utf8);
}

}  // namespace platform::display
