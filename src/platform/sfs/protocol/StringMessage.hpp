#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"

namespace platform::sfs::protocol {

/** The raw string format shared by requests and answers: fields between separators, no escaping. */
class StringMessage {
 public:
  /** The fields of `%a%b%…%`: without the first and last separator, split on the others. */
  static base::Result<std::vector<std::string>> split(std::string_view message, char separator);
  /** `%a%b%…%`; a field holding the separator or a NUL is refused. */
  static base::Result<std::string> join(const std::vector<std::string_view>& fields, char separator);
  /** A room id field: a decimal int, nothing else. */
  static base::Result<int> roomId(std::string_view field);
};

}  // namespace platform::sfs::protocol
