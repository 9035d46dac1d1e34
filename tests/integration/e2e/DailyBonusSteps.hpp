#pragma once

#include <functional>
#include <memory>

#include "games/videopokercontainer/dailybonus/VideoPokerNorvelDailyBonus.hpp"
#include "games/videopokercontainer/view/commands/ShowAlertCommand.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "platform/display/Stage.hpp"

// What a player does with the daily bonus a new guest is offered at the first login, for the tests that
// drive the whole application.

namespace e2etest {

using DailyBonusWindow = games::videopokercontainer::dailybonus::VideoPokerNorvelDailyBonus;
using HudPtr = std::shared_ptr<games::videopokercontainer::view::hud::HudState>;
/** Runs the program until the condition holds; false when it never did. */
using PumpUntil = std::function<bool(const std::function<bool()>&)>;

/** The daily bonus window the HUD's alert queue shows; none when another alert or nothing is shown. */
inline std::shared_ptr<DailyBonusWindow> dailyBonusWindow(const HudPtr& hud) {
  if (!hud || !hud->alertLayer() || hud->alertLayer()->queue().empty()) return nullptr;
  return std::dynamic_pointer_cast<DailyBonusWindow>(hud->alertLayer()->queue().front()->alertView());
}

/** Whether a click at the middle of the object reaches it (nothing lies over it). */
inline bool reachable(const platform::display::Stage& stage, const platform::display::DisplayObject& target) {
  const auto b = target.getBounds(nullptr);
  for (auto* hit = stage.hitTarget(b.x + b.width / 2, b.y + b.height / 2); hit; hit = hit->parent())
    if (hit == &target) return true;
  return false;
}

inline void clickAt(platform::display::Stage& stage, const platform::display::DisplayObject& target) {
  const auto b = target.getBounds(nullptr);
  stage.pointerMove(b.x + b.width / 2, b.y + b.height / 2);
  stage.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
  stage.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
}

/** Collects the day's bonus on its tile once its window stands, then closes the window with a second click. */
inline bool collectDailyBonus(platform::display::Stage& stage, const std::function<HudPtr()>& hud,
                              const PumpUntil& pumpUntil) {
  std::shared_ptr<DailyBonusWindow> window;
  if (!pumpUntil([&] {
        window = dailyBonusWindow(hud());
        return window && reachable(stage, window->day(window->today()));
      }))
    return false;
  clickAt(stage, window->day(window->today()));
  if (!pumpUntil([&] {
        return window->step() == DailyBonusWindow::Step::Collected || window->step() == DailyBonusWindow::Step::Failed;
      }))
    return false;
  clickAt(stage, window->day(window->today()));
  return pumpUntil([&] { return !dailyBonusWindow(hud()); });
}

}  // namespace e2etest
