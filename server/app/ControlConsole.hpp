#pragma once

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/streambuf.hpp>
#include <functional>
#include <string>

#include "server/app/GameServer.hpp"
#include "server/core/Logger.hpp"

namespace server::app {

/**
 * The administrator's console: one command per line on the server's standard input, one reply line on
 * its standard output. Only whoever started the server can reach it; nothing listens on the network.
 *
 *     admin <text>        administrator message to every signed-in connection   -> "ok admin <n>"
 *     moderator <text>    moderator message to every signed-in connection       -> "ok moderator <n>"
 *     close all           closes every connection                                -> "ok close <n>"
 *     close <user id>     closes the connections signed in as that user          -> "ok close <n>"
 *     notify <user id> <type> <image>           a notification: an image address ("$1" in it: the
 *                                               language), or the name of one of the web host's
 *                                               notification pictures ("shop_$1.png")
 *     payment <user id> <credits> <action>      a store payment: charge, chargeback_reversal, chargeback, refund
 *     reward <user id> <credits>                a reward credited to the player
 *                         each pushed to the user's connections                  -> "ok push <n>"
 *
 * Anything else gets "error <why>". At the end of the input the console stops; the server goes on.
 */
class ControlConsole {
 public:
  using ReplyFn = std::function<void(const std::string&)>;

  /** Reads commands from `fd` (which it takes over) and replies through `reply`. */
  ControlConsole(asio::io_context& io, int fd, GameServer& server, core::Logger& log, ReplyFn reply);

  void start();
  /** The web host's address ("http://host:port"), for notifications that name one of its pictures. */
  void setWebHost(std::string address) { _webHost = std::move(address); }
  /** Runs one command line and gives its reply to `reply`, later for a command that changes storage. */
  void execute(const std::string& line, const ReplyFn& reply);

 private:
  void readLine();
  std::string execute(const std::string& line);
  /** Pushes to the user; a payment or a reward is credited first and replied to once durable. */
  void push(const std::string& command, const std::string& argument, const ReplyFn& reply);

  asio::posix::stream_descriptor _input;
  asio::streambuf _buffer;
  GameServer& _server;
  core::Logger& _log;
  ReplyFn _reply;
  std::string _webHost;
};

}  // namespace server::app
