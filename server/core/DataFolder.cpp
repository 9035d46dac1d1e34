/*
 * Creates the data folder with its missing parents unless a directory is already there.
 */
#include "server/core/DataFolder.hpp"

namespace server::core {

platform::base::Status prepareDataFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) {
    return platform::base::okStatus();
  }
  std::filesystem::create_directories(folder, ec);
  // Both steps report through `ec`, so a failure to create or to restrict the folder ends in the
  // one error below.
  if (!ec) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  if (ec) {
    return platform::base::Error{2, "cannot make the data folder " + folder.string() + ": " + ec.message()};
  }
  return platform::base::okStatus();
}

}  // namespace server::core
