#include "server/core/LogFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace server::core {

using platform::base::Error;
using platform::base::Result;

namespace {

/** Opens the file for appending, creating it owner-only; false when it cannot be written. */
bool openOwnerOnly(const std::filesystem::path& path, std::ofstream& out) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  ::close(fd);
  out.open(path, std::ios::app | std::ios::binary);
  return out.good();
}

}  // namespace

Result<std::unique_ptr<LogFile>> LogFile::open(std::filesystem::path path, std::size_t maxBytes) {
  std::ofstream out;
  if (!openOwnerOnly(path, out)) return Error{1, "cannot write the log " + path.string()};
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return std::unique_ptr<LogFile>(new LogFile(std::move(path), maxBytes, std::move(out), ec ? 0 : size));
}

LogFile::LogFile(std::filesystem::path path, std::size_t maxBytes, std::ofstream out, std::size_t size)
    : _path(std::move(path)), _maxBytes(maxBytes), _out(std::move(out)), _size(size) {}

void LogFile::write(std::string_view line) {
  const std::lock_guard lock(_mutex);
  if (_size > 0 && _size + line.size() > _maxBytes) rotate();
  _out.write(line.data(), static_cast<std::streamsize>(line.size()));
  _out.flush();
  _size += line.size();
}

void LogFile::rotate() {
  _out.close();
  std::error_code ec;
  std::filesystem::path older = _path;
  older += ".1";
  std::filesystem::rename(_path, older, ec);
  // When the file cannot be renamed it is started anew rather than grown past the bound.
  _out = std::ofstream();
  if (ec) std::filesystem::remove(_path, ec);
  openOwnerOnly(_path, _out);
  _size = 0;
}

}  // namespace server::core
