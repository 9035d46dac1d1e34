#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"

namespace platform::sfs::protocol {

/**
 * An extension request in the string format, `%xt%EXT%CMD%ROOM%p1%p2%`. The format has no escaping,
 * so a field holding the separator (or a NUL) cannot be written and `build` refuses it.
 */
struct ExtensionRequest {
  static constexpr char kSeparator = '%';

  std::string extension;
  std::string command;
  int roomId = -1;
  std::vector<std::string> params;

  base::Result<std::string> build(char separator = kSeparator) const;
  /** Splits a whole message; it must read `xt`, extension, command, a room id, then any parameters. */
  static base::Result<ExtensionRequest> parse(std::string_view message, char separator = kSeparator);

  bool operator==(const ExtensionRequest&) const = default;
};

}  // namespace platform::sfs::protocol
