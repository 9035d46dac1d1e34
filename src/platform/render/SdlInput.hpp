#pragma once

#include <functional>

#include "platform/display/Point.hpp"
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
  /** A pointer position as SDL reports it, in stage coordinates. */
  using ToStage = std::function<display::Point(double x, double y)>;

  /** `toStage` maps SDL's pointer positions onto the stage; empty: they are stage coordinates already. */
  SdlInput(display::Stage& stage, runtime::EventLoop& loop, ToStage toStage = {});
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /** Handles one SDL event. */
  void handle(const SDL_Event& e);
  /** The key code the stage uses for an SDL key, or 0 for keys the game ignores. */
  static int keyCodeOf(int sdlKey);

 private:
  bool poll();
  display::Point onStage(double x, double y) const;

  display::Stage& _stage;
  runtime::EventLoop& _loop;
  ToStage _toStage;
  runtime::PollerId _poller = 0;
};

}  // namespace platform::render
