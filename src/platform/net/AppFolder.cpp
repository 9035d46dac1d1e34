/*
 * Decides which folder relative locations start from and finds the running program through the
 * /proc/self/exe link. An override, when set, takes precedence over the built-in folder in path
 * and resolve, while programFolder and programUrl ignore it.
 */
#include "platform/net/AppFolder.hpp"

#include <optional>
#include <system_error>

#ifndef VP_APP_DIR
#define VP_APP_DIR "."
#endif

namespace platform::net {

namespace {

// Built on first use, so it is ready even if called during static initialisation elsewhere.
std::optional<std::filesystem::path>& overridePath() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

std::filesystem::path programFile() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty path means the link could not be read; callers then fall back to VP_APP_DIR.
  return ec ? std::filesystem::path{} : exe;
}

// Works byte by byte and keeps slashes as separators; a space (0x20) becomes %20.
std::string encodePath(const std::string& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::filesystem::path AppFolder::path() { return overridePath().value_or(std::filesystem::path(VP_APP_DIR)); }

void AppFolder::setPath(std::filesystem::path folder) { overridePath() = std::move(folder); }

void AppFolder::reset() { overridePath().reset(); }

std::filesystem::path AppFolder::programFolder() {
  const auto exe = programFile();
  return exe.empty() ? std::filesystem::path(VP_APP_DIR) : exe.parent_path();
}

std::string AppFolder::programUrl() {
  auto exe = programFile();
  if (exe.empty()) exe = std::filesystem::path(VP_APP_DIR) / "videopoker";
  return "file://" + encodePath(exe.string());
}

std::filesystem::path AppFolder::resolve(std::string_view location) {
  std::filesystem::path p{std::string(location)};
  return p.is_absolute() ? p : path() / p;
}

}  // namespace platform::net
