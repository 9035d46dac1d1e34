#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::hud::topbar {

/**
 * The free-bonus countdown of the top bar: the time left in hours, minutes and seconds, three segments
 * filling as the wait passes, and once the bonus is due a scrolling text; its bonus button asks for the
 * bonus game.
 *
 * The time left follows the loop's monotonic clock: each one-second tick reads how long is left until
 * the moment the bonus falls due, so late ticks (a busy frame, the background) never make it drift.
 * The server's 0 is taken as due, also while a count still runs.
 */
class TopBarBonusController {
 public:
  static constexpr int SEGMENTS = 3;
  static constexpr double TEXT_X = 196;
  static constexpr double SCROLL_RESTART_X = 340;
  static constexpr double SCROLL_SECONDS = 5;
  static constexpr std::int64_t TICK_MS = 1000;
  static constexpr const char* TXT_VALUE = "txt_value";
  static constexpr const char* BONUS = "bonus";
  static constexpr const char* MASK = "mcMask";
  static constexpr const char* DUE_TEXT_KEY = "IDS_FREE_SPIN_BONUS";

  TopBarBonusController(std::shared_ptr<platform::display::Sprite> clip, platform::runtime::EventLoop& loop,
                        platform::tween::Tweener& tweener);
  ~TopBarBonusController();
  TopBarBonusController(const TopBarBonusController&) = delete;
  TopBarBonusController& operator=(const TopBarBonusController&) = delete;

  /** Sets the wait (T seconds in all) and the seconds left, whatever was shown before. */
  void initialize(double bonusTime, double secondsToNextBonus);
  /** Seconds left now (0 or less: due); -1 before the first count. */
  double nextBonusSeconds() const;
  /** A new count from a user-state update; 0 makes it due, a due bonus stays as it is. */
  void setNextBonusSeconds(double seconds);

  bool due() const { return _started && nextBonusSeconds() <= 0; }
  bool counting() const { return _timer && _timer->running(); }
  int shownSegments() const { return _shownSegments; }
  const std::shared_ptr<platform::display::TextField>& text() const { return _text; }

  platform::signals::Signal<> sigBonusGame;

 private:
  void startCount();
  void tick();
  void updateSegments();
  void drawSegments();
  void idleSegments();
  void startScrolling();
  void stopScrolling();
  std::shared_ptr<platform::display::MovieClip> segment(const char* kind, int k) const;

  std::shared_ptr<platform::display::Sprite> _clip;
  platform::runtime::EventLoop& _loop;
  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::TextField> _text;
  std::shared_ptr<platform::display::Sprite> _bonus;
  std::shared_ptr<platform::display::DisplayObject> _mask;
  double _bonusTime = -1;
  /** The clock time (ms) at which the bonus falls due. */
  double _dueAtMs = 0;
  bool _started = false;
  std::unique_ptr<platform::runtime::Timer> _timer;
  int _shownSegments = 0;
  std::minstd_rand _random{std::random_device{}()};
};

}  // namespace games::videopokercontainer::view::hud::topbar
