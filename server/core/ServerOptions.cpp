/*
 * Turns the command line into a checked set of options, or an error whose message names what is
 * wrong. The parser walks the arguments as pairs of option and value; it handles the main options
 * itself and hands other names to a helper for the limits, which fills the same options object. A
 * single value is checked as it is read, while the loopback rule and the required paths are
 * checked once at the end, on the final values. The first error ends the parse, and no partly
 * filled options are returned.
 */
#include "server/core/ServerOptions.hpp"

#include <asio/ip/address.hpp>

#include "platform/base/Text.hpp"

namespace server::core {

using platform::base::Error;
using platform::base::Result;

namespace {

// The range rests on the type: the text is read as a 16-bit unsigned number, and nothing else here
// tests it.
Result<std::uint16_t> parsePort(std::string_view option, std::string_view text) {
  const auto value = platform::base::parseNumber<std::uint16_t>(text);
  if (!value) return Error{1, std::string(option) + " needs a port number from 0 to 65535"};
  return *value;
}

/** A whole number from 1 up (0 is allowed where `zeroAllowed`). */
template <typename T>
Result<T> parseCount(std::string_view option, std::string_view text, bool zeroAllowed = false) {
  const auto value = platform::base::parseNumber<T>(text);
  // The one comparison refuses negatives of a signed T too; 0 passes for `--guests-per-minute` but
  // not for `--max-connections`.
  if (!value || *value < (zeroAllowed ? T{0} : T{1})) {
    return Error{1,
                 std::string(option) + (zeroAllowed ? " needs a whole number from 0" : " needs a whole number from 1")};
  }
  return *value;
}

/** Reads one of the limits' options; false when `option` is none of them. */
Result<bool> parseLimit(std::string_view option, std::string_view value, ServerLimits& limits) {
  // The type of `field` picks the type the text is read as, so each limit is parsed at its own
  // width; `decltype(field)` is a reference, which must be stripped first.
  const auto take = [&](auto& field, bool zeroAllowed) -> Result<bool> {
    auto read = parseCount<std::remove_reference_t<decltype(field)>>(option, value, zeroAllowed);
    if (!read) return read.error();
    field = *read;
    return true;
  };
  if (option == "--max-connections") return take(limits.maxConnections, false);
  if (option == "--max-outgoing-bytes") return take(limits.maxOutgoingBytes, false);
  if (option == "--room-users") return take(limits.roomUsers, false);
  if (option == "--guests-per-connection") return take(limits.guestsPerConnection, true);
  if (option == "--guests-per-minute") return take(limits.guestsPerMinute, true);
  if (option == "--held-messages") return take(limits.heldMessages, false);
  if (option == "--log-bytes") {
    // The value is stored before its bound is tested; on the error `parse` drops the whole options
    // object with it.
    auto read = take(limits.logBytes, false);
    if (read && limits.logBytes < 4096) return Error{1, "--log-bytes is at least 4096"};
    return read;
  }
  if (option == "--storage-wait-ms") {
    auto read = take(limits.storageWaitMs, true);
    if (read && limits.storageWaitMs > 60'000) return Error{1, "--storage-wait-ms is at most 60000"};
    return read;
  }
  if (option == "--idle-timeout") {
    // Read into a local because the option is in seconds and the limit in milliseconds: 1800
    // becomes 1,800,000.
    std::int64_t seconds = 0;
    auto read = take(seconds, false);
    if (!read) return read;
    // Tested before the multiplication, so that cannot overflow: the most let through is
    // 31,622,400 seconds.
    if (seconds > 366LL * 24 * 3600) return Error{1, "--idle-timeout is at most a year of seconds"};
    limits.idleTimeoutMs = seconds * 1000;
    return true;
  }
  return false;
}

bool isLoopback(const std::string& host) {
  if (host == "localhost") {
    return true;
  }
  std::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  return !ec && address.is_loopback();
}

}  // namespace

Result<ServerOptions> ServerOptions::parse(std::span<const std::string_view> args) {
  ServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    // Returns before the checks at the end, so help needs no paths; a bad option ahead of it still
    // fails first.
    if (option == "--help" || option == "-h") {
      options.help = true;
      return options;
    }
    // Reached with the last argument only: `--port` gives "--port needs a value", `foo` gives
    // "foo: unknown argument".
    if (i + 1 >= args.size()) {
      return Error{1, std::string(option) + (option.starts_with("--") ? " needs a value" : ": unknown argument")};
    }
    const std::string_view value = args[++i];
    if (option == "--host") {
      options.host = value;
    } else if (option == "--port") {
      auto port = parsePort(option, value);
      if (!port) return port.error();
      options.port = *port;
    } else if (option == "--http-port") {
      auto port = parsePort(option, value);
      if (!port) return port.error();
      options.httpPort = *port;
    } else if (option == "--data") {
      options.dataDir = std::filesystem::path(value);
    } else if (option == "--key-file") {
      options.keyFile = std::filesystem::path(value);
    } else if (option == "--answer-format") {
      if (value == "xml") {
        options.answerFormat = AnswerFormat::Xml;
      } else if (value == "json") {
        options.answerFormat = AnswerFormat::Json;
      } else {
        return Error{1, "--answer-format is xml or json"};
      }
    } else if (auto limit = parseLimit(option, value, options.limits); !limit) {
      // `limit` stays in scope for the next branch, which tells an unknown name (false) from a
      // refused value (error).
      return limit.error();
    } else if (!*limit) {
      return Error{1, "unknown option " + std::string(option)};
    }
  }
  // Tested after the loop, so with a repeated `--host` the last one counts.
  if (!isLoopback(options.host)) {
    return Error{1, "--host must be a loopback address (the server serves this machine only)"};
  }
  if (options.dataDir.empty()) {
    return Error{1, "--data DIR is required"};
  }
  if (options.keyFile.empty()) {
    return Error{1, "--key-file FILE is required"};
  }
  return options;
}

std::string ServerOptions::usage() {
  return "usage: videopoker-server --data DIR --key-file FILE [--host 127.0.0.1] [--port 9339]\n"
         "                         [--http-port PORT] [--answer-format xml|json]\n"
         "                         [--max-connections N] [--idle-timeout SECONDS] [--max-outgoing-bytes N]\n"
         "                         [--room-users N] [--guests-per-connection N] [--guests-per-minute N]\n"
         "                         [--held-messages N] [--storage-wait-ms MS] [--log-bytes N]\n";
}

// The defaults in this text are typed by hand and must follow ServerOptions and ServerLimits:
// 10485760 is 10 * 1024 * 1024.
std::string ServerOptions::helpText() {
  return usage() +
         "\n"
         "  --data DIR             where the players, hands and rankings are kept (server.sqlite3)\n"
         "  --key-file FILE        the deployment settings file holding cipherKey=<32 hex digits>, the key\n"
         "                         the client shares\n"
         "  --host ADDRESS         loopback address to listen on (127.0.0.1)\n"
         "  --port PORT            game-server port (9339; 0 picks a free one)\n"
         "  --http-port PORT       port of the web host (status, version and payment files)\n"
         "  --answer-format F      xml or json: how extension answers are written (xml)\n"
         "  --max-connections .. --guests-per-minute\n"
         "                         limits on connections, idle time, unread answers, room users and new guests\n"
         "  --held-messages N      messages a connection may send while its request waits for storage (64)\n"
         "  --storage-wait-ms MS   how long a write waits for a lock another program holds on the database (2000)\n"
         "  --log-bytes N          size of server.log in the data folder before it moves to server.log.1 (10485760)\n"
         "  --help                 this text\n";
}

}  // namespace server::core
