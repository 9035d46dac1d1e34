/*
 * Derives the user's language code from the process environment.
 */
#include "platform/settings/DeviceLocale.hpp"

#include <cctype>
#include <cstdlib>

namespace platform::settings {

std::string DeviceLocale::languageCode() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string code;
    for (const char* p = value; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    // The first variable set decides even here: "C.UTF-8" in LC_ALL stops at the dot, becomes "c"
    // and gives "en", whatever LANG holds.
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
  }
  return "en";
}

}  // namespace platform::settings
