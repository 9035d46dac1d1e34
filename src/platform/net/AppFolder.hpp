#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::net {

/**
 * The application folder: where the game finds its connection file, string tables and assets "beside
 * the application". By default the build's application folder (VP_APP_DIR); the program points it at
 * its own folder at start-up, and tests may point it at a fixture folder.
 */
class AppFolder {
 public:
  static std::filesystem::path path();
  static void setPath(std::filesystem::path folder);
  /** Back to the default. */
  static void reset();

  /** The folder of the running program, or the default when the system cannot tell. */
  static std::filesystem::path programFolder();
  /** The running program's own address as a file URL (what a caller strips to find its folder). */
  static std::string programUrl();

  /** An absolute path as it stands; a relative one under the application folder. */
  static std::filesystem::path resolve(std::string_view location);
};

}  // namespace platform::net
