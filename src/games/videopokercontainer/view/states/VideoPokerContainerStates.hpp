#pragma once

namespace games::videopokercontainer::view::states {

/** The container's states, compared as texts. */
struct VideoPokerContainerStates {
  static constexpr const char* MAIN_LOAD = "main-load";
  static constexpr const char* GAME_VIEW = "map-view";
  static constexpr const char* LOGIN = "login";
};

}  // namespace games::videopokercontainer::view::states
