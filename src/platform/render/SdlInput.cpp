/*
 * Drains SDL's event queue from a poller on the loop and passes the events on to the stage or the
 * loop. poll hands them to handle one by one; pointer positions go through onStage first, and keys
 * through keyCodeOf, where 0 means the key is dropped. The poller's callbacks use this object, so
 * the destructor has to remove it.
 */
#include "platform/render/SdlInput.hpp"

#include <SDL.h>

#include <utility>

#include "platform/display/KeyboardEvent.hpp"

namespace platform::render {

using display::KeyboardEvent;

SdlInput::SdlInput(display::Stage& stage, runtime::EventLoop& loop, ToStage toStage)
    : _stage(stage), _loop(loop), _toStage(std::move(toStage)) {
  // A window without input is looked at once a frame: input cannot show sooner than the next frame.
  _poller =
      _loop.addPoller([this] { return poll(); }, [this] { return std::optional<std::int64_t>(_loop.frameInterval()); });
}

SdlInput::~SdlInput() { _loop.removePoller(_poller); }

display::Point SdlInput::onStage(double x, double y) const { return _toStage ? _toStage(x, y) : display::Point{x, y}; }

// Returns true when at least one event was taken from the queue, even one that handle ignores.
bool SdlInput::poll() {
  SDL_Event e;
  bool any = false;
  while (SDL_PollEvent(&e)) {
    handle(e);
    any = true;
  }
  return any;
}

int SdlInput::keyCodeOf(int key) {
  // SDL names letter keys by their lower-case codes, while the stage gets capitals: SDLK_c is 'a'
  // + 2 and becomes 'A' + 2, which is 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return key;
  if (key >= SDLK_F1 && key <= SDLK_F12) return KeyboardEvent::F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyboardEvent::ENTER;
    case SDLK_ESCAPE: return KeyboardEvent::ESCAPE;
    case SDLK_BACKSPACE: return KeyboardEvent::BACKSPACE;
    case SDLK_TAB: return KeyboardEvent::TAB;
    case SDLK_SPACE: return KeyboardEvent::SPACE;
    case SDLK_LEFT: return KeyboardEvent::LEFT;
    case SDLK_RIGHT: return KeyboardEvent::RIGHT;
    case SDLK_UP: return KeyboardEvent::UP;
    case SDLK_DOWN: return KeyboardEvent::DOWN;
    case SDLK_DELETE: return KeyboardEvent::DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyboardEvent::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyboardEvent::CONTROL;
    case SDLK_AC_BACK: return KeyboardEvent::BACK;
    default: return 0;
  }
}

void SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: _loop.quit(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: _loop.sigActivate.dispatch(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _loop.sigDeactivate.dispatch(); break;
        case SDL_WINDOWEVENT_LEAVE: _stage.pointerLeave(); break;
        // The window's pixels can be stale here although nothing in the tree changed, so a redraw
        // has to be asked for.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: _stage.requestRedraw(); break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION: {
      const display::Point p = onStage(e.motion.x, e.motion.y);
      _stage.pointerMove(p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) break;
      const display::Point p = onStage(e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        _stage.pointerDown(p.x, p.y);
      else
        _stage.pointerUp(p.x, p.y);
      break;
    }
    // The event's y is the amount scrolled, not a position, so the stage's last pointer position
    // is used.
    case SDL_MOUSEWHEEL: _stage.wheel(_stage.pointer().x, _stage.pointer().y, e.wheel.y); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int code = keyCodeOf(e.key.keysym.sym);
      if (code == 0) break;
      // Only printable ASCII keys carry a character, and it ignores Shift: the A key gives code 65
      // with character 97 either way. Text as typed arrives separately with SDL_TEXTINPUT.
      const auto ch = (e.key.keysym.sym >= 32 && e.key.keysym.sym < 127) ? std::uint32_t(e.key.keysym.sym) : 0u;
      if (e.type == SDL_KEYDOWN)
        _stage.keyDown(code, ch);
      else
        _stage.keyUp(code, ch);
      break;
    }
    case SDL_TEXTINPUT: _stage.textInput(e.text.text); break;
    default: break;
  }
}

}  // namespace platform::render
