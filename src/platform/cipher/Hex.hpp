#pragma once

#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace platform::cipher {

/** Bytes as hexadecimal text and back. */
class Hex {
 public:
  /** Two lowercase digits per byte, in byte order, no separators. */
  static std::string encode(std::string_view bytes);
  /** Accepts either case; an odd length or a non-digit is an error. */
  static base::Result<std::string> decode(std::string_view hex);
};

}  // namespace platform::cipher
