/*
 * Picks the data folder by precedence: the one given to setPath(), then XDG_DATA_HOME, then HOME,
 * then the system's temporary folder. The choice is made anew on each call, so path() follows
 * later changes, and it creates nothing; that is left to ensure().
 */
#include "platform/store/DataFolder.hpp"

#include <cstdlib>
#include <optional>

namespace platform::store {

namespace {

std::optional<std::filesystem::path>& chosen() {
  // Local to the function, so it is built on first use, even during static initialization
  // elsewhere.
  static std::optional<std::filesystem::path> folder;
  return folder;
}

}  // namespace

std::filesystem::path DataFolder::path() {
  if (chosen()) return *chosen();
  // A relative value is passed over, as the XDG convention asks.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "videopoker";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/videopoker";
  return std::filesystem::temp_directory_path() / "videopoker";
}

void DataFolder::setPath(std::filesystem::path folder) { chosen() = std::move(folder); }

void DataFolder::reset() { chosen().reset(); }

bool DataFolder::ensure(const std::filesystem::path& folder, std::error_code& ec) {
  ec.clear();
  if (std::filesystem::is_directory(folder, ec)) return true;
  // False can also mean that the folder appeared in the meantime, hence the second look.
  if (!std::filesystem::create_directories(folder, ec)) return std::filesystem::is_directory(folder, ec);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  ec.clear();
  return true;
}

}  // namespace platform::store
