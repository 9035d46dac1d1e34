#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Result.hpp"

namespace platform::analytics {

/**
 * A log of one JSON object per line, appended to a file (owner-only). A file that cannot be written is
 * said once in the trace; lines are then dropped.
 */
class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path file) : _file(std::move(file)) {}

  void append(const nlohmann::json& line);
  /** The last line's text ("" when the file is missing or empty); an error when it cannot be read. */
  base::Result<std::string> lastLine() const;
  const std::filesystem::path& file() const { return _file; }

  /** Milliseconds since the epoch, for the lines' "time". */
  static long long nowMs();

 private:
  std::filesystem::path _file;
  bool _failureSaid = false;
};

}  // namespace platform::analytics
