/*
 * Moves properties from their current values to their targets on the loop's clock. Each to() leads
 * to add(), which calls start() at once or schedules it for after the delay. start() takes
 * properties over from running tweens, reads the start values and schedules finish(). In between,
 * onFrame() renders the steps; finish() renders the last one and reports completion. `_tweens`
 * lists the tweens in hand, and `dead` stops one that a timer or a frame's snapshot still holds.
 */
#include "platform/tween/Tweener.hpp"

#include <algorithm>
#include <cmath>

namespace platform::tween {

namespace {

// Whole milliseconds: 0.25 gives 250; zero, negative and NaN give 0.
std::int64_t toMs(double seconds) { return seconds > 0.0 ? std::llround(seconds * 1000.0) : 0; }

}  // namespace

Tweener::Tweener(runtime::EventLoop& loop) : _loop(loop) { _loop.sigEnterFrame.add(this, &Tweener::onFrame); }

// The timers capture `this`, so pending ones are cancelled before the object goes.
Tweener::~Tweener() {
  _loop.sigEnterFrame.remove(this, &Tweener::onFrame);
  for (auto& tween : _tweens) drop(*tween);
}

// A raw pointer cannot tell when its target is gone: kill its tweens before destroying what the
// properties touch.
TweenId Tweener::to(const void* target, double seconds, std::vector<Property> properties, TweenOptions options) {
  return add(target, {}, false, seconds, std::move(properties), std::move(options));
}

TweenId Tweener::to(const std::shared_ptr<const void>& target, double seconds, std::vector<Property> properties,
                    TweenOptions options) {
  return add(target.get(), target, true, seconds, std::move(properties), std::move(options));
}

TweenId Tweener::to(const display::DisplayObjectPtr& target, double seconds, std::vector<Property> properties,
                    TweenOptions options) {
  const display::DisplayObject* object = target.get();
  return add(object, target, true, seconds, std::move(properties), std::move(options));
}

TweenId Tweener::to(const display::DisplayObjectPtr& target, double seconds, const DisplayProps& props,
                    TweenOptions options) {
  display::DisplayObject* o = target.get();
  std::vector<Property> properties;
  auto push = [&](const char* name, const std::optional<double>& to, double (display::DisplayObject::*get)() const,
                  void (display::DisplayObject::*set)(double)) {
    // The accessors hold a plain pointer, so a tween does not keep its object alive; alive() is
    // asked before they are used.
    if (to) properties.push_back({name, [o, get] { return (o->*get)(); }, [o, set](double v) { (o->*set)(v); }, *to});
  };
  using D = display::DisplayObject;
  push("x", props.x, &D::x, &D::setX);
  push("y", props.y, &D::y, &D::setY);
  push("z", props.z, &D::z, &D::setZ);
  push("alpha", props.alpha, &D::alpha, &D::setAlpha);
  // A single-axis value wins over `scale`: with scale 2 and scaleX 1, x goes to 1 and y to 2.
  push("scaleX", props.scaleX ? props.scaleX : props.scale, &D::scaleX, &D::setScaleX);
  push("scaleY", props.scaleY ? props.scaleY : props.scale, &D::scaleY, &D::setScaleY);
  push("rotation", props.rotation, &D::rotation, &D::setRotation);
  push("rotationY", props.rotationY, &D::rotationY, &D::setRotationY);
  return to(target, seconds, std::move(properties), std::move(options));
}

TweenId Tweener::add(const void* target, std::weak_ptr<const void> life, bool watched, double seconds,
                     std::vector<Property> properties, TweenOptions options) {
  auto tween = std::make_shared<Tween>();
  tween->id = _nextId++;
  tween->target = target;
  tween->life = std::move(life);
  // Needed beside `life`, because an empty weak pointer counts as expired and would end an
  // unwatched tween at once.
  tween->watched = watched;
  for (auto& property : properties) tween->tracks.push_back({std::move(property), 0.0});
  if (!options.ease) options.ease = ease::kDefault;
  tween->options = std::move(options);
  tween->startAt = _loop.now() + toMs(tween->options.delay);
  // Counted from the planned start, so a late timer does not shift the end: at 1000 ms, a delay of
  // 0.5 s and a length of 2 s give 1500 and 3500.
  tween->endAt = tween->startAt + toMs(seconds);
  _tweens.push_back(tween);

  if (tween->startAt > _loop.now()) {
    tween->startTask = _loop.scheduler().schedule(tween->startAt, [this, tween] { start(tween); });
  } else {
    start(tween);
  }
  return tween->id;
}

// Not a mere query: a tween whose watched target has expired is dropped here. It stays in
// `_tweens`, and removing it is left to the caller.
bool Tweener::alive(Tween& tween) {
  if (tween.dead) return false;
  if (!tween.watched || !tween.life.expired()) return true;
  drop(tween);
  return false;
}

void Tweener::start(const TweenPtr& tween) {
  tween->startTask = 0;
  if (!alive(*tween)) return forget(tween);
  tween->started = true;
  // Happens after the delay, so an older tween keeps moving the property until then.
  takeOver(*tween);
  for (auto& track : tween->tracks) track.from = track.property.get ? track.property.get() : 0.0;
  tween->endTask = _loop.scheduler().schedule(tween->endAt, [this, tween] { finish(tween); });
  // onFrame() asks for further frames only while a tween is under way, so the first one has to be
  // asked for here.
  _loop.requestFrame();
}

void Tweener::takeOver(const Tween& newcomer) {
  for (auto& other : _tweens) {
    // Tweens still waiting for their delay are spared; they take over in their turn when they
    // start.
    if (other.get() == &newcomer || other->dead || !other->started || other->target != newcomer.target) continue;
    // Only shared names are lost: if a tween moves x and alpha and a new one moves x, the old one
    // goes on with alpha.
    std::erase_if(other->tracks, [&](const Track& mine) {
      return std::any_of(newcomer.tracks.begin(), newcomer.tracks.end(),
                         [&](const Track& theirs) { return theirs.property.name == mine.property.name; });
    });
    // With no tracks left the tween ends here, without its onComplete.
    if (other->tracks.empty()) drop(*other);
  }
  std::erase_if(_tweens, [](const TweenPtr& t) { return t->dead; });
}

void Tweener::onFrame() {
  const auto now = _loop.now();
  // Callbacks may add or kill tweens; step over a snapshot and skip whatever died on the way.
  const auto snapshot = _tweens;
  for (const auto& tween : snapshot) {
    // From `endAt` on the tween belongs to finish(). This also keeps `span` above zero, as a tween
    // of no length has already reached its end.
    if (!tween->started || now >= tween->endAt) continue;
    if (!alive(*tween)) {
      forget(tween);
      continue;
    }
    const double span = static_cast<double>(tween->endAt - tween->startAt);
    render(tween, static_cast<float>(static_cast<double>(now - tween->startAt) / span));
  }
  std::erase_if(_tweens, [](const TweenPtr& t) { return t->dead; });
  // Frames step the tweens between their start and end, which their own timers mark.
  if (std::any_of(_tweens.begin(), _tweens.end(), [now](const TweenPtr& t) { return t->started && now < t->endAt; }))
    _loop.requestFrame();
}

void Tweener::render(const TweenPtr& tween, float progress) {
  const double eased = tween->options.ease(std::clamp(progress, 0.0f, 1.0f));
  // Life is checked before each track, since a setter may kill the tween or release its target.
  for (std::size_t i = 0; i < tween->tracks.size() && alive(*tween); ++i) {
    const auto& track = tween->tracks[i];
    // The end uses the target itself, free of rounding and of what the curve returns. Before it,
    // going from 100 to 200 with eased 0.75 gives 175.
    const double value = progress >= 1.0f ? track.property.to : track.from + (track.property.to - track.from) * eased;
    if (track.property.set) track.property.set(value);
  }
  if (alive(*tween) && tween->options.onUpdate) tween->options.onUpdate();
}

void Tweener::finish(const TweenPtr& tween) {
  tween->endTask = 0;
  if (alive(*tween)) render(tween, 1.0f);
  // Asked again because the setters and onUpdate in render() may have ended the tween.
  if (!alive(*tween)) return forget(tween);
  // Dropped and removed before the callback, which therefore no longer finds this tween through
  // isTweening() and can start a new one on the target.
  drop(*tween);
  forget(tween);
  if (tween->options.onComplete) {
    auto onComplete = std::move(tween->options.onComplete);
    onComplete();
  }
}

// Marks the tween and cancels its timers but leaves `_tweens` alone, so loops over that list can
// call it. A task id of 0 means none is pending.
void Tweener::drop(Tween& tween) {
  tween.dead = true;
  if (tween.startTask) _loop.scheduler().cancel(tween.startTask);
  if (tween.endTask) _loop.scheduler().cancel(tween.endTask);
  tween.startTask = tween.endTask = 0;
}

void Tweener::forget(const TweenPtr& tween) {
  std::erase_if(_tweens, [&](const TweenPtr& t) { return t == tween; });
}

// False once the tween has finished, been killed or lost all its tracks to others, as it is then
// out of the list.
bool Tweener::kill(TweenId id) {
  auto it = std::find_if(_tweens.begin(), _tweens.end(), [id](const TweenPtr& t) { return t->id == id; });
  if (it == _tweens.end()) return false;
  drop(**it);
  _tweens.erase(it);
  return true;
}

void Tweener::killTweensOf(const void* target) {
  for (auto& tween : _tweens)
    if (tween->target == target) drop(*tween);
  std::erase_if(_tweens, [](const TweenPtr& t) { return t->dead; });
}

// Tweens still waiting for their delay count as well.
bool Tweener::isTweening(const void* target) const {
  return std::any_of(_tweens.begin(), _tweens.end(), [target](const TweenPtr& t) { return t->target == target; });
}

}  // namespace platform::tween
