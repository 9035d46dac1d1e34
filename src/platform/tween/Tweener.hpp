#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/DisplayProps.hpp"
#include "platform/tween/Property.hpp"
#include "platform/tween/TweenOptions.hpp"

namespace platform::tween {

/** Identifies one tween; 0 is never used. */
using TweenId = std::uint64_t;

/**
 * Moves numeric properties of targets over time, on the loop's clock only.
 *
 * A tween steps on every frame of the loop (it asks for frames while it runs). Its start (after the delay) and its end are timed on the
 * clock itself, so a tween of 0.2 s that starts at 1000 ms ends at exactly 1200 ms whatever the frame
 * rate, and a chain of tweens started from completion callbacks does not drift.
 *
 * Targets are identified by address. A target given as a shared object (a display object, or any
 * `shared_ptr`) is watched: once it is destroyed its tweens end silently, before any setter or callback
 * could reach it. A target given as a bare address must be untweened (`killTweensOf`) before it dies.
 *
 * Callbacks may start and kill tweens, including their own.
 */
class Tweener {
 public:
  explicit Tweener(runtime::EventLoop& loop);
  ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  /**
   * Moves each property of `target` from its value at the start to its `to` in `seconds`. When the
   * tween starts, every property it moves is taken away from the other running tweens of the same
   * target; a tween left with no property is dropped without its completion.
   * A tween of 0 s sets its final values on the next turn of the loop.
   */
  TweenId to(const void* target, double seconds, std::vector<Property> properties, TweenOptions options = {});
  /** The same for a shared target, watched for its destruction. */
  TweenId to(const std::shared_ptr<const void>& target, double seconds, std::vector<Property> properties,
             TweenOptions options = {});
  /** Moves a display object's position, depth, opacity, scales and rotations. */
  TweenId to(const display::DisplayObjectPtr& target, double seconds, const DisplayProps& props,
             TweenOptions options = {});
  /** Any numeric properties of a display object, through its getters and setters. */
  TweenId to(const display::DisplayObjectPtr& target, double seconds, std::vector<Property> properties,
             TweenOptions options = {});

  /** Stops a tween where it is, without completion. False when it had ended or was unknown. */
  bool kill(TweenId id);
  /** Stops every tween of the target (running or waiting for its delay), without completion. */
  void killTweensOf(const void* target);
  void killTweensOf(const display::DisplayObject* target) { killTweensOf(static_cast<const void*>(target)); }

  bool isTweening(const void* target) const;
  bool isTweening(const display::DisplayObject* target) const { return isTweening(static_cast<const void*>(target)); }
  std::size_t numTweens() const { return _tweens.size(); }

 private:
  struct Track {
    Property property;
    double from = 0.0;
  };
  struct Tween {
    TweenId id = 0;
    const void* target = nullptr;
    std::weak_ptr<const void> life;
    bool watched = false;
    std::vector<Track> tracks;
    std::int64_t startAt = 0;
    std::int64_t endAt = 0;
    TweenOptions options;
    runtime::TaskId startTask = 0;
    runtime::TaskId endTask = 0;
    bool started = false;
    bool dead = false;
  };
  using TweenPtr = std::shared_ptr<Tween>;

  TweenId add(const void* target, std::weak_ptr<const void> life, bool watched, double seconds,
              std::vector<Property> properties, TweenOptions options);
  /** False once a watched target is gone; the tween is then dropped. */
  bool alive(Tween& tween);
  void onFrame();
  void start(const TweenPtr& tween);
  void finish(const TweenPtr& tween);
  void render(const TweenPtr& tween, float progress);
  void takeOver(const Tween& newcomer);
  void drop(Tween& tween);
  void forget(const TweenPtr& tween);

  runtime::EventLoop& _loop;
  std::vector<TweenPtr> _tweens;
  TweenId _nextId = 1;
};

}  // namespace platform::tween
