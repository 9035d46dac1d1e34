/*
 * Hands the address to SDL; a failure is only traced, so open() still returns true.
 */
#include "platform/browser/SystemBrowser.hpp"

#include <SDL.h>

#include "platform/runtime/Trace.hpp"

namespace platform::browser {

void SystemBrowser::show(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0)
    runtime::Trace::write(std::string("browser: the desktop cannot open it: ") + SDL_GetError());
}

}  // namespace platform::browser
