#pragma once

#include <iosfwd>
#include <mutex>
#include <string_view>

namespace server::core {

/**
 * The server's log: one line per event, with its level, on a stream (standard error in the program).
 * Warnings are for clients that send wrong or unexpected data; errors are the server's own faults.
 * Never give it a key, a password or a session token. Lines from several threads (the web host's)
 * never mix.
 */
class LogFile;

class Logger {
 public:
  explicit Logger(std::ostream& out);
  /** Writes to the log file (which must outlive the logger). */
  explicit Logger(LogFile& file);

  void info(std::string_view text);
  void warn(std::string_view text);
  void error(std::string_view text);

 private:
  void write(std::string_view level, std::string_view text);

  std::mutex _mutex;
  std::ostream* _out = nullptr;
  LogFile* _file = nullptr;
};

}  // namespace server::core
