#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/base/Result.hpp"

namespace server::core {

/**
 * The server's log file with a bound on its size: once a line would take it past `maxBytes`, the file
 * becomes `<name>.1` (replacing the one before) and a new file starts, so the two never hold more than
 * twice the bound. Owner-only, as everything in the data folder. Lines may come from several threads.
 */
class LogFile {
 public:
  static platform::base::Result<std::unique_ptr<LogFile>> open(std::filesystem::path path, std::size_t maxBytes);

  /** Appends one whole line (its newline included) and flushes it. */
  void write(std::string_view line);

 private:
  LogFile(std::filesystem::path path, std::size_t maxBytes, std::ofstream out, std::size_t size);
  void rotate();

  std::mutex _mutex;
  std::filesystem::path _path;
  std::size_t _maxBytes;
  std::ofstream _out;
  std::size_t _size;
};

}  // namespace server::core
