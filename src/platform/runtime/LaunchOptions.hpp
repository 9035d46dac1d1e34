#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"

namespace platform::runtime {

/**
 * The program's command line: options starting with "--" (each also accepted as "--name=value") and
 * start-up parameters written as name=value, which the game reads as its launcher's parameters.
 * Anything else is an error naming the argument.
 */
struct LaunchOptions {
  bool help = false;                              ///< --help or -h: print the help and stop
  bool headless = false;                          ///< --headless: no window, no sound device
  std::optional<std::string> screenshot;          ///< --screenshot FILE: save a frame as PNG
  std::optional<std::int64_t> screenshotAfter;    ///< --screenshot-after MS
  std::optional<std::int64_t> quitAfter;          ///< --quit-after MS
  std::optional<std::string> script;              ///< --script FILE: scripted input
  std::optional<std::string> dataDir;             ///< --data-dir DIR: where local stores and logs live
  std::map<std::string, std::string> parameters;  ///< start-up parameters; a repeated name keeps the last

  static base::Result<LaunchOptions> parse(const std::vector<std::string>& args);
  static base::Result<LaunchOptions> parse(int argc, const char* const* argv);
  /** A few lines listing the options, for error messages. */
  static std::string usage(const std::string& program);
};

}  // namespace platform::runtime
