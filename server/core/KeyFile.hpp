#pragma once

#include <filesystem>
#include <string>

#include "platform/base/Result.hpp"

namespace server::core {

/**
 * Reads the shared cipher key from a deployment settings file: lines `key=value`, `#` comments, the key
 * under `cipherKey` as 32 hexadecimal digits. Errors name the file and the problem, never the key.
 */
class KeyFile {
 public:
  /** The key as 32 lowercase hexadecimal digits. */
  static platform::base::Result<std::string> read(const std::filesystem::path& file);
  static platform::base::Result<std::string> parse(const std::string& content);
};

}  // namespace server::core
