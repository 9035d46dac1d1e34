#pragma once

#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace platform::cipher {

/** Bytes as base64 text and back, in the standard alphabet with padding or the URL-safe one without. */
class Base64 {
 public:
  static std::string encode(std::string_view bytes);
  /** Strict: a character outside the alphabet, a wrong length or misplaced padding is an error. */
  static base::Result<std::string> decode(std::string_view text);
  /** The URL-safe alphabet ("-" and "_"), no padding. */
  static std::string encodeUrl(std::string_view bytes);
  static base::Result<std::string> decodeUrl(std::string_view text);
};

}  // namespace platform::cipher
