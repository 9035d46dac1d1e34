#pragma once

#include <memory>
#include <optional>

#include "framework/components/IncrementalDisplay.hpp"
#include "games/videopoker/model/entities/ExperienceLevel.hpp"
#include "games/videopokercontainer/view/hud/topbar/TopBarAnalytics.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::hud::topbar {

/**
 * The experience display of the top bar: the level, the counting points and a bar filled to the
 * player's progress through the level; it reports a new level.
 *
 * A level whose range is empty (from equal to to) never divides: the previous range stays in force,
 * and with none the bar shows full once the points reach the level.
 */
class TopBarExpController {
 public:
  using Level = games::videopoker::model::entities::ExperienceLevel;
  static constexpr const char* TXT_VALUE = "txt_value";
  static constexpr const char* TXT_LEVEL = "txt_level";
  static constexpr const char* PROGRESS = "mc_level/progress";
  static constexpr double BAR_SECONDS = 0.5;

  /** `pageCall`: the hosting page that hears of a new level too, where there is one. */
  TopBarExpController(std::shared_ptr<platform::display::Sprite> clip, platform::runtime::EventLoop& loop,
                      platform::tween::Tweener& tweener, PageCall pageCall = {});
  ~TopBarExpController();
  TopBarExpController(const TopBarExpController&) = delete;
  TopBarExpController& operator=(const TopBarExpController&) = delete;

  /** Shows level and points at once; never reports a level change. */
  void initialize(const Level& level, int points);
  /** Counts the points, sets level and bar and reports a level change. */
  void update(const Level& level, int points);

  /** The fraction of the level the points stand for, 0 to 1. */
  double fraction(int points) const;
  int level() const { return _level; }
  const std::shared_ptr<platform::display::DisplayObject>& progress() const { return _progress; }
  const framework::components::IncrementalDisplay& points() const { return *_points; }

  platform::signals::Signal<int> sigNextXPLevel;

 private:
  void setRange(const Level& level);
  void updateBar(int points);

  std::shared_ptr<platform::display::Sprite> _clip;
  platform::tween::Tweener& _tweener;
  PageCall _pageCall;
  std::shared_ptr<platform::display::TextField> _txtLevel;
  std::shared_ptr<platform::display::DisplayObject> _progress;
  std::unique_ptr<framework::components::IncrementalDisplay> _points;
  int _level = -1;
  std::optional<std::pair<int, int>> _range;
  bool _levelChanged = false;
};

}  // namespace games::videopokercontainer::view::hud::topbar
