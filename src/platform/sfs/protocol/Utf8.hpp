#pragma once

#include <string_view>

namespace platform::sfs::protocol {

/** UTF-8 checks for text that came from a socket. */
class Utf8 {
 public:
  /** Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates, nothing above U+10FFFF. */
  static bool isValid(std::string_view bytes);
};

}  // namespace platform::sfs::protocol
