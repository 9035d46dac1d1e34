#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"

namespace server::ext {

/** An extension request as the server received it, command and parameters already deciphered. */
struct Request {
  /** The extension it is addressed to (plain on the wire). */
  std::string extension;
  std::string command;
  /** The room id the client sent with it. */
  int roomId = -1;
  std::vector<std::string> params;

  /**
   * Parameter `index` read as a whole number within [min, max]; anything else (missing, not decimal
   * digits, out of range) is a GENERAL_ERROR that names the parameter.
   */
  platform::base::Result<std::int64_t> integer(std::size_t index, std::int64_t min, std::int64_t max) const;
};

}  // namespace server::ext
