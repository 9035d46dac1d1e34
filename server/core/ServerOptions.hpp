#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "server/core/ServerLimits.hpp"

namespace server::core {

/** How extension answers are written on the wire. */
enum class AnswerFormat { Xml, Json };

/** The command line of `videopoker-server`. */
struct ServerOptions {
  std::string host = "127.0.0.1";
  /** 0 asks the system for a free port; the bound port is printed as "listening on <port>". */
  std::uint16_t port = 9339;
  /** Port of the web host (status and version files); none: no web host. 0: any free port. */
  std::optional<std::uint16_t> httpPort;
  std::filesystem::path dataDir;
  std::filesystem::path keyFile;
  AnswerFormat answerFormat = AnswerFormat::Xml;
  ServerLimits limits;
  /** --help or -h: print the help and stop (nothing else is required then). */
  bool help = false;

  /**
   * Reads the arguments after the program name. Every value is checked: the host must be a loopback
   * address, ports are whole numbers up to 65535, `--data` and `--key-file` are required.
   */
  static platform::base::Result<ServerOptions> parse(std::span<const std::string_view> args);
  static std::string usage();
  /** The usage with what each option does. */
  static std::string helpText();
};

}  // namespace server::core
