#pragma once

#include "platform/display/Stage.hpp"
#include "platform/runtime/EventLoop.hpp"

union SDL_Event;

namespace platform::render {

/**
 * A poller of the loop that takes SDL's events: pointer and keyboard input go to the stage (SDL turns
 * touches into pointer events), window focus to the loop's sigActivate / sigDeactivate, closing the
 * window ends the loop (which then sends sigExit).
 */
class SdlInput {
 public:
  SdlInput(display::Stage& stage, runtime::EventLoop& loop);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /** Handles one SDL event. */
  void handle(const SDL_Event& e);
  /** The key code the stage uses for an SDL key, or 0 for keys the game ignores. */
  static int keyCodeOf(int sdlKey);

 private:
  bool poll();

  display::Stage& _stage;
  runtime::EventLoop& _loop;
  runtime::PollerId _poller = 0;
};

}  // namespace platform::render
