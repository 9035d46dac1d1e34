/*
 * Appends JSON objects to a file, one per line, and reads the last one back. Each append opens and
 * closes the file itself, so a failure does not stop later attempts, but the trace is told only
 * once per object.
 */
#include "platform/analytics/JsonLinesFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/Text.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"

namespace platform::analytics {

long long JsonLinesFile::nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void JsonLinesFile::append(const nlohmann::json& line) {
  std::error_code ec;
  // Compact output keeps the object on one line, and invalid UTF-8 is replaced instead of raising
  // an exception.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  bool ok = store::DataFolder::ensure(_file.parent_path(), ec);
  int error = ok ? 0 : ec.value();
  if (ok) {
    // One write per line in append mode keeps lines whole even with another process writing too.
    const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The error number is read before close, which could overwrite it.
    error = ok ? 0 : errno;
    if (fd >= 0) ::close(fd);
  }
  if (!ok && !_failureSaid) {
    _failureSaid = true;
    runtime::Trace::write("cannot write " + _file.string() + ": " + std::strerror(error) + "; lines are dropped");
  }
}

base::Result<std::string> JsonLinesFile::lastLine() const {
  std::error_code ec;
  if (!std::filesystem::exists(_file, ec)) return std::string();
  std::ifstream in(_file, std::ios::binary);
  if (!in) return base::Error{1, "cannot read " + _file.string()};
  std::string last;
  for (std::string line; std::getline(in, line);)
    if (!base::trim(line).empty()) last = line;
  if (in.bad()) return base::Error{1, "cannot read " + _file.string()};
  return last;
}

}  // namespace platform::analytics
