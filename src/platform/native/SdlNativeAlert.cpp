/*
 * Opens an SDL message box from a posted task and posts the pressed button's index as a second
 * task, so the caller's show returns before either runs.
 */
#include "platform/native/SdlNativeAlert.hpp"

#include <SDL.h>

#include "platform/runtime/Trace.hpp"

namespace platform::native {

void SdlNativeAlert::show(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                          Answer answer) {
  // The strings are captured by value because the task runs after show has returned, and SDL is
  // given pointers into these copies.
  _loop.post([this, title, text, buttons, answer = std::move(answer)] {
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      // Return presses the first button and Escape the last; a single button gets both flags.
      Uint32 flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
      if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR,
                                 SDL_GetKeyboardFocus(),
                                 title.c_str(),
                                 text.c_str(),
                                 static_cast<int>(data.size()),
                                 data.data(),
                                 nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
      runtime::Trace::write(std::string("native alert: ") + SDL_GetError());
      pressed = 0;  // a box that cannot open counts as answered, so the program goes on
    }
    // SDL reports -1 when no button was chosen, which becomes the last button, as for Escape: with
    // three buttons, 2.
    if (pressed < 0) pressed = static_cast<int>(buttons.size()) - 1;  // closed by the window's cross
    _loop.post([answer, pressed] {
      if (answer) answer(pressed);
    });
  });
}

}  // namespace platform::native
