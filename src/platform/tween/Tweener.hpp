#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/EventLoop.hpp"
#include "platform/tween/Property.hpp"
#include "platform/tween/TweenOptions.hpp"

namespace platform::tween {

/** Identifies one tween; 0 is never used. */
using TweenId = std::uint64_t;

/**
 * Moves numeric properties of targets over time, on the loop's clock only.
 *
 * A tween steps on every frame of the loop. Its start (after the delay) and its end are timed on the
 * clock itself, so a tween of 0.2 s that starts at 1000 ms ends at exactly 1200 ms whatever the frame
 * rate, and a chain of tweens started from completion callbacks does not drift.
 *
 * Targets are identified by address only; the tweener never dereferences one. Whoever destroys a
 * target must call `killTweensOf` first (display objects do), so no setter or callback reaches it.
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

  /** Stops a tween where it is, without completion. False when it had ended or was unknown. */
  bool kill(TweenId id);
  /** Stops every tween of the target (running or waiting for its delay), without completion. */
  void killTweensOf(const void* target);

  bool isTweening(const void* target) const;
  std::size_t numTweens() const { return _tweens.size(); }

 private:
  struct Track {
    Property property;
    double from = 0.0;
  };
  struct Tween {
    TweenId id = 0;
    const void* target = nullptr;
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

  void onFrame();
  void start(const TweenPtr& tween);
  void finish(const TweenPtr& tween);
  void render(const TweenPtr& tween, float progress);
  void takeOver(const Tween& newcomer);
  void drop(Tween& tween);

  runtime::EventLoop& _loop;
  std::vector<TweenPtr> _tweens;
  TweenId _nextId = 1;
};

}  // namespace platform::tween
