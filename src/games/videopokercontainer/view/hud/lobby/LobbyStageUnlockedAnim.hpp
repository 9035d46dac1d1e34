#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::hud::lobby {

/**
 * The fireworks over a stage just unlocked: a pointing arrow grows on the stage's button, then 15
 * rockets rise one every 400 ms and each bursts into 18 sparks of one colour that fall and fade.
 * Only the arrow stays, playing its animation, for as long as the button is shown.
 *
 * Must outlive neither the loop nor the tweener; what it draws goes with the target.
 */
class LobbyStageUnlockedAnim {
 public:
  static constexpr const char* ARROW = "LobbyArrow";
  static constexpr int ROCKETS = 15;
  static constexpr int SPARKS = 18;
  static constexpr int SPREAD = 80;
  static constexpr std::int64_t ROCKET_MS = 400;
  static constexpr std::array<std::uint32_t, 4> COLOURS{0xFF0000, 0xFFFFFF, 0x00FF00, 0x0000FF};

  LobbyStageUnlockedAnim(std::shared_ptr<platform::display::Sprite> target,
                         const platform::assets::AssetLibrary& library, platform::runtime::EventLoop& loop,
                         platform::tween::Tweener& tweener);
  ~LobbyStageUnlockedAnim();

  void execute();
  /** Nothing: the fireworks end by themselves. */
  void end() {}

  const std::shared_ptr<platform::display::Sprite>& arrow() const { return _arrow; }
  int launched() const { return _launched; }

 private:
  void launch();
  void burst(double x, double y);
  int random(int below);

  std::shared_ptr<platform::display::Sprite> _target;
  const platform::assets::AssetLibrary& _library;
  platform::runtime::EventLoop& _loop;
  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::Sprite> _arrow;
  std::unique_ptr<platform::runtime::Timer> _timer;
  int _launched = 0;
  std::minstd_rand _random{std::random_device{}()};
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::view::hud::lobby
