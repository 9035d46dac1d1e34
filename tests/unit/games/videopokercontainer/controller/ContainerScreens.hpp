#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/videopokercontainer/view/VideoPokerContainerMainView.hpp"
#include "games/videopokercontainer/view/states/LoginState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/Stage.hpp"

/** What the controller's tests read off the main view's stack, and the player's click. */
namespace containerscreens {

using games::videopokercontainer::view::VideoPokerContainerMainView;
using games::videopokercontainer::view::states::LoginState;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;

/** The alert windows on the stack, oldest first. */
inline std::vector<std::shared_ptr<VideoPokerAlertWindow>> alertWindows(const VideoPokerContainerMainView& view) {
  std::vector<std::shared_ptr<VideoPokerAlertWindow>> found;
  for (const auto& state : view.states())
    if (auto window = std::dynamic_pointer_cast<VideoPokerAlertWindow>(state)) found.push_back(window);
  return found;
}

/** A text field of the newest alert window; empty when none is shown. */
inline std::string alertText(const VideoPokerContainerMainView& view, const char* field) {
  const auto windows = alertWindows(view);
  if (windows.empty()) return "";
  return platform::assets::child<platform::display::TextField>(
             std::dynamic_pointer_cast<platform::display::Sprite>(windows.back()->view()), field)
      ->text();
}

/** The login screen on the stack (windows may stand over it). */
inline std::shared_ptr<LoginState> loginScreen(const VideoPokerContainerMainView* view) {
  if (!view) return nullptr;
  for (const auto& state : view->states())
    if (auto login = std::dynamic_pointer_cast<LoginState>(state)) return login;
  return nullptr;
}

/** A click in the middle of target. */
inline void clickOn(platform::display::Stage& stage, const platform::display::DisplayObject& target) {
  const auto b = target.getBounds(nullptr);
  stage.pointerMove(b.x + b.width / 2, b.y + b.height / 2);
  stage.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
  stage.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
}

/** A click on a button of the newest alert window. */
inline void press(platform::display::Stage& stage, const VideoPokerContainerMainView& view, const char* button) {
  const auto window = alertWindows(view).back();
  clickOn(stage, *platform::assets::child<platform::display::Sprite>(
                     std::dynamic_pointer_cast<platform::display::Sprite>(window->view()), button));
}

}  // namespace containerscreens
