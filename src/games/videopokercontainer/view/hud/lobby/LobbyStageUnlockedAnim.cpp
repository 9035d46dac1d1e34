/*
 * Draws a short firework show on a target sprite through a chain of tweens. Once the arrow has
 * grown, a timer calls launch for each rocket, the end of a rise calls burst, and each spark
 * spreads, then falls and is removed. Everything drawn is a child of the target. The callbacks
 * that need this object hold a weak reference to its life flag and test it first, since a tween
 * can end after the object is gone.
 */
#include "games/videopokercontainer/view/hud/lobby/LobbyStageUnlockedAnim.hpp"

#include <cmath>

#include "platform/display/MovieClip.hpp"
#include "platform/display/Shape.hpp"

namespace games::videopokercontainer::view::hud::lobby {

using platform::display::Shape;
using platform::tween::DisplayProps;
using platform::tween::TweenOptions;

namespace {

// The circle is drawn around the shape's own origin, so setting its position places its centre.
std::shared_ptr<Shape> dot(double radius, std::uint32_t colour) {
  auto shape = std::make_shared<Shape>();
  shape->graphics().beginFill(colour, 0.8);
  shape->graphics().drawCircle(0, 0, radius);
  shape->graphics().endFill();
  return shape;
}

}  // namespace

LobbyStageUnlockedAnim::LobbyStageUnlockedAnim(std::shared_ptr<platform::display::Sprite> target,
                                               const platform::assets::AssetLibrary& library,
                                               platform::runtime::EventLoop& loop, platform::tween::Tweener& tweener)
    : _target(std::move(target)), _library(library), _loop(loop), _tweener(tweener) {}

// Tweens still running hold only the shapes; their callbacks check that the fireworks live.
LobbyStageUnlockedAnim::~LobbyStageUnlockedAnim() { *_alive = false; }

// Gives 0 to below - 1, so random(80) is 0 to 79; below must be at least 1, or the range is
// invalid.
int LobbyStageUnlockedAnim::random(int below) { return std::uniform_int_distribution<int>(0, below - 1)(_random); }

void LobbyStageUnlockedAnim::execute() {
  _arrow = _library.create(ARROW);
  // The arrow lies over the stage's button and must not take the clicks meant for it.
  _arrow->setMouseEnabled(false);
  _arrow->setMouseChildren(false);
  _arrow->setPosition(75, 280);
  _arrow->setRotation(-45);
  _arrow->setScale(0);
  // Art that is not a movie clip gives null here; the arrow then still grows, but no animation is
  // held or played.
  auto* clip = dynamic_cast<platform::display::MovieClip*>(_arrow.get());
  if (clip) clip->gotoAndStop(1);
  _target->addChild(_arrow);
  TweenOptions grown;
  grown.onComplete = [this, clip, alive = std::weak_ptr(_alive)] {
    if (alive.expired()) return;
    if (clip) clip->play();
    _timer = std::make_unique<platform::runtime::Timer>(_loop.scheduler(), ROCKET_MS, ROCKETS);
    // The timer is owned by this object and goes with it, so this callback needs no life check.
    _timer->sigTimer.add([this] { launch(); });
    _timer->start();
  };
  _tweener.to(_arrow, 0.5, DisplayProps{.scale = 1.0}, std::move(grown));
}

void LobbyStageUnlockedAnim::launch() {
  ++_launched;
  // Measured now: the sparks already added widen the target, as the launch point drifts with them.
  const double width = _target->width(), height = _target->height();
  auto rocket = dot(1, 0xFFFFFF);
  // A target narrower than 4 would give 0, which random cannot take. For a width of 200 the rocket
  // starts at an x from 50 to 99.
  const int quarter = std::max(1, static_cast<int>(width / 4));
  rocket->setPosition(std::trunc(width / 4 + random(quarter)), std::trunc(height - _arrow->height()));
  _target->addChild(rocket);
  // The rise ends at a y from 80 to 159 in the target's coordinates.
  const double top = 80 + random(80);
  TweenOptions rise;
  rise.ease = &platform::tween::ease::linear;
  rise.onComplete = [this, rocket, alive = std::weak_ptr(_alive)] {
    if (alive.expired()) return;
    burst(rocket->x(), rocket->y());
    TweenOptions gone;
    gone.onComplete = [rocket] {
      if (auto* parent = rocket->parent()) parent->removeChild(rocket.get());
    };
    _tweener.to(rocket, 0.1, DisplayProps{.alpha = 0.0}, std::move(gone));
  };
  _tweener.to(rocket, 0.7, DisplayProps{.y = top}, std::move(rise));
}

void LobbyStageUnlockedAnim::burst(double x, double y) {
  // Picked once per burst, so all its sparks share the colour.
  const auto colour = COLOURS[static_cast<std::size_t>(random(static_cast<int>(COLOURS.size())))];
  for (int i = 0; i < SPARKS; ++i) {
    auto spark = dot(2, colour);
    spark->setPosition(x, y);
    _target->addChild(spark);
    // Each axis shifts by 40 minus 0 to 79, so a spark lands from 39 before the burst point to 40
    // past it.
    const double toX = x + SPREAD / 2 - random(SPREAD), toY = y + SPREAD / 2 - random(SPREAD);
    TweenOptions spread;
    spread.onComplete = [this, spark, toY, alive = std::weak_ptr(_alive)] {
      // With the fireworks gone no fall will follow, so the spark is taken off the target here.
      if (alive.expired()) {
        if (auto* parent = spark->parent()) parent->removeChild(spark.get());
        return;
      }
      TweenOptions fall;
      fall.ease = &platform::tween::ease::linear;
      // Holds only the spark, so it can clean up even after the fireworks are gone.
      fall.onComplete = [spark] {
        if (auto* parent = spark->parent()) parent->removeChild(spark.get());
      };
      _tweener.to(spark, 0.8, DisplayProps{.y = toY + 70, .alpha = 0.0}, std::move(fall));
    };
    _tweener.to(spark, 0.4, DisplayProps{.x = toX, .y = toY}, std::move(spread));
  }
}

}  // namespace games::videopokercontainer::view::hud::lobby
