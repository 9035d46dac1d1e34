#pragma once

#include <filesystem>

namespace platform::store {

/**
 * The user's data folder, where the local stores and the logs of the stand-ins live:
 * $XDG_DATA_HOME/videopoker, else ~/.local/share/videopoker. The program's --data-dir replaces it,
 * and so do tests.
 */
class DataFolder {
 public:
  static std::filesystem::path path();
  static void setPath(std::filesystem::path folder);
  /** Back to the user's folder. */
  static void reset();
  /** Creates the folder (owner-only) when missing. */
  static bool ensure(const std::filesystem::path& folder, std::error_code& ec);
};

}  // namespace platform::store
