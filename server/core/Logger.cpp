/*
 * Turns each message into one line of UTC time, level and text, built and emitted under a mutex,
 * and sends it to the log file or the stream, whichever the constructor set.
 */
#include "server/core/Logger.hpp"

#include <chrono>
#include <ctime>
#include <ostream>
#include <string>

#include "server/core/LogFile.hpp"

namespace server::core {

Logger::Logger(std::ostream& out) : _out(&out) {}
Logger::Logger(LogFile& file) : _file(&file) {}

void Logger::info(std::string_view text) { write("INFO", text); }
void Logger::warn(std::string_view text) { write("WARN", text); }
void Logger::error(std::string_view text) { write("ERROR", text); }

void Logger::write(std::string_view level, std::string_view text) {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  // Fills the local `utc` rather than a shared buffer, so it can run before the lock.
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  const std::lock_guard lock(_mutex);
  // Control characters from client data would forge or break log lines.
  std::string line;
  line.reserve(32 + text.size());
  line.append(stamp).append(" ").append(level).append(" ");
  constexpr std::size_t kMaxLine = 1000;
  if (text.size() > kMaxLine) {
    text = text.substr(0, kMaxLine);
  }
  for (const char c : text) {
    // The cast keeps bytes from 0x80 up, negative where char is signed, out of the control range,
    // so UTF-8 text passes.
    line.push_back((static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c);
  }
  line.push_back('\n');
  if (_file) {
    _file->write(line);
  } else {
    *_out << line << std::flush;
  }
}

}  // namespace server::core
