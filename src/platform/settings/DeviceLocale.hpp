#pragma once

#include <string>

namespace platform::settings {

/** What the device says about its user's language. */
class DeviceLocale {
 public:
  /**
   * The language code of the user's locale (LC_ALL, LC_MESSAGES or LANG, the first one set), lower
   * case and without region or encoding: "es_ES.UTF-8" gives "es". "en" when none is set or the
   * locale is "C"/"POSIX".
   */
  static std::string languageCode();
};

}  // namespace platform::settings
