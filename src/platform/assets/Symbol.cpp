/*
 * Turns a checked symbol definition into display objects. The constructor indexes the named
 * children and, for a clip, builds one timeline that its instances share; a plain sprite instead
 * gets its children made afresh in each instantiation. Both routes use the same makers and the
 * same placement step, which moves box coordinates to the symbol's origin. The definition's
 * children, the makers and the nested symbols are parallel lists, matched by index.
 */
#include "platform/assets/Symbol.hpp"

#include "platform/assets/SymbolClip.hpp"
#include "platform/assets/SymbolSprite.hpp"
#include "platform/base/Text.hpp"
#include "platform/display/MovieClip.hpp"

namespace platform::assets {

namespace {

using Action = SymbolDef::Script::Action;

display::Timeline::FrameScript scriptFor(const SymbolDef::Script& script) {
  const auto& t = script.target;
  // A target that parses as an integer is taken as a frame number, so a label spelled "12" cannot
  // be reached by a goto. The lambdas capture copies and so do not depend on the definition's
  // lifetime.
  const auto number = base::parseNumber<int>(t);
  const bool numeric = number.has_value();
  const int frame = number.value_or(0);
  switch (script.action) {
    case Action::Stop: return [](display::MovieClip& clip) { clip.stop(); };
    case Action::Play: return [](display::MovieClip& clip) { clip.play(); };
    case Action::Dispatch:
      return [type = script.event, bubbles = script.bubbles](display::MovieClip& clip) {
        clip.dispatchEvent(type, bubbles);
      };
    case Action::GotoAndPlay:
      if (numeric) return [frame](display::MovieClip& clip) { clip.gotoAndPlay(frame); };
      return [t](display::MovieClip& clip) { clip.gotoAndPlay(t); };
    case Action::GotoAndStop:
      if (numeric) return [frame](display::MovieClip& clip) { clip.gotoAndStop(frame); };
      return [t](display::MovieClip& clip) { clip.gotoAndStop(t); };
  }
  return {};
}

}  // namespace

Symbol::Symbol(SymbolDef def, std::vector<Maker> makers, std::vector<std::shared_ptr<const Symbol>> nested)
    : _def(std::move(def)), _makers(std::move(makers)) {
  for (std::size_t i = 0; i < _def.children.size(); ++i) {
    const auto& c = _def.children[i];
    // Recorded before the name test, so unnamed decoration still counts as a use of its symbol.
    if (nested[i]) _uses.push_back(nested[i]);
    if (c.name.empty()) continue;
    Child child{c.name, ChildKind::Any, nested[i], c.frames};
    switch (c.kind) {
      case SymbolDef::Child::Kind::Shape: child.kind = ChildKind::Shape; break;
      case SymbolDef::Child::Kind::Text: child.kind = ChildKind::Text; break;
      case SymbolDef::Child::Kind::Bitmap: child.kind = ChildKind::Bitmap; break;
      case SymbolDef::Child::Kind::Sprite:
      case SymbolDef::Child::Kind::Instance:
        child.kind = nested[i] && nested[i]->isClip() ? ChildKind::Clip : ChildKind::Sprite;
        break;
    }
    _children.push_back(std::move(child));
  }
  if (isClip()) buildTimeline();
}

const Symbol::Child* Symbol::child(std::string_view name) const {
  for (const auto& c : _children)
    if (c.name == name) return &c;
  return nullptr;
}

// Positions in a key are absolute within the box, while `before` already has the origin
// subtracted, so a carried-over value must not be shifted again. With originX 50, a key with x 120
// gives 70; a key without x keeps the earlier result.
display::ChildState Symbol::resolve(const SymbolDef::Key& key, const display::ChildState& before) const {
  display::ChildState s = before;
  if (key.x) s.x = *key.x - _def.originX;
  if (key.y) s.y = *key.y - _def.originY;
  if (key.scaleX) s.scaleX = *key.scaleX;
  if (key.scaleY) s.scaleY = *key.scaleY;
  if (key.rotation) s.rotation = *key.rotation;
  if (key.alpha) s.alpha = *key.alpha;
  if (key.visible) s.visible = *key.visible;
  return s;
}

void Symbol::buildTimeline() {
  auto timeline = std::make_shared<display::Timeline>(_def.frames);
  for (const auto& label : _def.labels) timeline->addLabel(label.name, label.frame);
  // A button shows its idle picture until the pointer says otherwise; it never runs through its looks.
  if (_def.button) timeline->addScript(1, [](display::MovieClip& clip) { clip.stop(); });
  for (const auto& script : _def.scripts) timeline->addScript(script.frame, scriptFor(script));

  for (std::size_t i = 0; i < _def.children.size(); ++i) {
    const auto& c = _def.children[i];
    auto ranges = c.frames.empty() ? std::vector<SymbolDef::FrameRange>{{1, _def.frames}} : c.frames;
    // One timeline entry per range; each starts from the placement the keys before it left.
    for (auto range : ranges) {
      // A range of 10 to 0 in a 30-frame clip becomes 10 to 30. `range` is a copy, so the
      // definition keeps its 0.
      if (range.last == 0) range.last = _def.frames;
      display::TimelineChild track;
      track.name = c.name;
      track.firstFrame = range.first;
      track.lastFrame = range.last;
      track.create = _makers[i];
      // Starting from the negated origin makes an unset x or y mean 0 in the box.
      display::ChildState state = resolve(c.base, {-_def.originX, -_def.originY});
      bool tween = c.base.tween;
      // Replays the keys that precede the range, in listed order without sorting. For a range
      // starting at 10, a key at frame 5 with x 100 makes the child enter at 100 less the origin,
      // not at its base x.
      for (const auto& key : c.keys)
        if (key.frame < range.first) state = resolve(key, state), tween = key.tween;
      track.keyframes.push_back({range.first, state, tween});
      for (const auto& key : c.keys) {
        if (key.frame < range.first || key.frame > range.last) continue;
        state = resolve(key, state);
        // A key on the range's first frame replaces the entry just pushed, so that frame does not
        // get two keyframes.
        if (key.frame == range.first)
          track.keyframes.back() = {key.frame, state, key.tween};
        else
          track.keyframes.push_back({key.frame, state, key.tween});
      }
      timeline->addChild(std::move(track));
    }
  }
  _timeline = std::move(timeline);
}

std::shared_ptr<display::Sprite> Symbol::instantiate() const {
  // Needs the symbol to be owned by a shared_ptr already; otherwise this throws std::bad_weak_ptr.
  auto self = shared_from_this();
  if (isClip()) return std::make_shared<SymbolClip>(self, _timeline);
  auto sprite = std::make_shared<SymbolSprite>(self);
  // A sprite has no timeline, so only the base placement applies; later keys and frame ranges are
  // not read here.
  for (std::size_t i = 0; i < _def.children.size(); ++i) {
    auto object = _makers[i]();
    if (!object) continue;
    const auto& c = _def.children[i];
    const auto s = resolve(c.base, {-_def.originX, -_def.originY});
    object->setName(c.name);
    object->setPosition(s.x, s.y);
    object->setScaleX(s.scaleX);
    object->setScaleY(s.scaleY);
    object->setRotation(s.rotation);
    object->setAlpha(s.alpha);
    object->setVisible(s.visible);
    sprite->addChild(std::move(object));
  }
  return sprite;
}

}  // namespace platform::assets
