/*
 * Reads commands line by line from a descriptor, turns them into calls on the game server and
 * gives one reply for each. Reading and executing alternate: the next read starts inside the reply
 * callback, so a command that left its reply out would stop the console. Notify, payment and
 * reward go through push, where a stored change replies only once its commit is done; the other
 * commands reply at once.
 */
#include "server/app/ControlConsole.hpp"

#include <asio/read_until.hpp>
#include <istream>
#include <sstream>

#include "server/web/WebHost.hpp"
#include "server/zone/ZonePushes.hpp"

#include "platform/base/Text.hpp"

namespace server::app {

namespace {

// The most bytes the buffer holds. Once it is full without a newline, the read fails with
// not_found instead of growing it.
constexpr std::size_t kMaxLine = 4096;

}  // namespace

ControlConsole::ControlConsole(asio::io_context& io, int fd, GameServer& server, core::Logger& log, ReplyFn reply)
    : _input(io, fd), _buffer(kMaxLine), _server(server), _log(log), _reply(std::move(reply)) {}

void ControlConsole::start() { readLine(); }

void ControlConsole::readLine() {
  asio::async_read_until(_input, _buffer, '\n', [this](std::error_code ec, std::size_t) {
    if (ec == asio::error::not_found) {
      _reply("error line too long");
      _log.warn("control: a line beyond " + std::to_string(kMaxLine) + " bytes; the console stops");
      return;
    }
    // The end of the input lands here too, so a last line without its newline is not executed.
    if (ec) {
      _log.info("control: input ended");
      return;
    }
    // The read may have taken in more than one line. getline removes just the first, and the rest
    // stays in the buffer for the next read.
    std::istream in(&_buffer);
    std::string line;
    std::getline(in, line);
    // The next line is read once this one is replied to, so replies keep the commands' order.
    execute(line, [this](const std::string& reply) {
      _reply(reply);
      readLine();
    });
  });
}

void ControlConsole::execute(const std::string& line, const ReplyFn& reply) {
  const auto space = line.find(' ');
  // Without a space the position is npos, and substr then takes the whole line: a bare word is a
  // command with an empty argument.
  const std::string command = line.substr(0, space);
  const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
  if (command == "notify" || command == "payment" || command == "reward") {
    push(command, argument, reply);
    return;
  }
  reply(execute(line));
}

std::string ControlConsole::execute(const std::string& line) {
  const auto space = line.find(' ');
  const std::string command = line.substr(0, space);
  const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
  if (command == "admin" && !argument.empty()) {
    return "ok admin " + std::to_string(_server.sendAdminMessage(argument));
  }
  if (command == "moderator" && !argument.empty()) {
    return "ok moderator " + std::to_string(_server.sendModeratorMessage(argument));
  }
  if (command == "cut" && !argument.empty() && argument.find(' ') == std::string::npos) {
    _server.cutAfter(argument);
    return "ok cut " + argument;
  }
  if (command == "close" && argument == "all") {
    // No user id selects every open connection.
    return "ok close " + std::to_string(_server.closeConnections(std::nullopt));
  }
  if (command == "close") {
    if (const auto id = platform::base::parseNumber<std::int64_t>(argument)) {
      return "ok close " + std::to_string(_server.closeConnections(*id));
    }
  }
  return "error unknown command (admin TEXT, moderator TEXT, close all, close USER_ID, cut COMMAND, "
         "notify USER_ID TYPE IMAGE, payment USER_ID CREDITS ACTION, reward USER_ID CREDITS)";
}

void ControlConsole::push(const std::string& command, const std::string& argument, const ReplyFn& reply) {
  std::istringstream words(argument);
  std::string user;
  std::string first;
  std::string second;
  // Missing words stay empty, so a missing user id fails the parse below; words after the third
  // are not read.
  words >> user >> first >> second;
  const auto userId = platform::base::parseNumber<std::int64_t>(user);
  if (!userId) return reply("error " + command + " needs a user id");
  if (command == "notify") {
    // A bare picture name is one of the web host's notification pictures.
    const bool named = !second.empty() && second.find("://") == std::string::npos;
    if (named && _webHost.empty()) return reply("error notify: no web host serves the picture " + second);
    // The picture "shop.png" gets the web host's address and picture path in front; a text with
    // "://" in it is passed as it stands.
    const auto answer =
        zone::ZonePushes::notification(first, named ? _webHost + web::WebHost::NOTIFICATIONS + second : second);
    if (!answer) return reply("error " + answer.error().message);
    return reply("ok push " + std::to_string(_server.push(*userId, *answer)));
  }
  const auto credits = platform::base::parseNumber<std::int64_t>(first);
  if (!credits) return reply("error " + command + " needs a number of credits");
  // The change may run after this function has returned, so both callbacks hold copies of the
  // values they need.
  _server.pushStored(
      *userId,
      [this, command, userId = *userId, credits = *credits, second] {
        // Only three commands are sent to push and notify has returned above, so what is not a
        // payment is a reward.
        return command == "payment"
                   ? zone::ZonePushes::payment(_server.accounts(), _server.clock(), userId, credits, second)
                   : zone::ZonePushes::reward(_server.accounts(), _server.clock(), userId, credits);
      },
      [reply](const platform::base::Result<int>& reached) {
        reply(reached ? "ok push " + std::to_string(*reached) : "error " + reached.error().message);
      });
}

}  // namespace server::app
