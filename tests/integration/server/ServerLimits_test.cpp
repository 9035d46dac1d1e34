// The server's limits, each against a server run in this process on a clock the test sets.

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <filesystem>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <variant>

#include "platform/cipher/Aes128Ecb.hpp"
#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"
#include "server/app/GameServer.hpp"
#include "server/core/FixedWallClock.hpp"
#include "server/storage/Database.hpp"
#include "support/RawClient.hpp"

namespace {

using platform::sfs::protocol::ExtensionAnswer;
using platform::sfs::protocol::SystemMessage;
using testsupport::RawClient;

// Checks that a GameServer keeps to the limits it is built with, through real loopback connections
// and the server's own log. Each test sets the limits it is about, starts a LimitedServer with
// them, and talks to it from the test thread through RawClient while the event loop runs on a
// second thread. The clock, the log and the connection count belong to that second thread, so the
// tests reach them through onLoop. Time for the server is what advanceMs makes it, so a minute
// passes without waiting.
constexpr const char* kKey = "00112233445566778899aabbccddeeff";

/** A game server on its own thread with the limits given; calls into it run on that thread. */
class LimitedServer {
 public:
  // Port 0 lets the system pick a free port, and listen gives back the one chosen. The loop starts
  // last, because run() returns as soon as an io_context has no work.
  explicit LimitedServer(server::core::ServerLimits limits)
      : _database(server::storage::Database::openInMemory().value()),
        _server(_io, _database, _logger, _clock, platform::cipher::Aes128Ecb::fromHexKey(kKey).value(),
                server::core::AnswerFormat::Xml, limits) {
    EXPECT_TRUE(_server.prepare().ok());
    _port = _server.listen("127.0.0.1", 0).value();
    _thread = std::thread([this] { _io.run(); });
  }

  std::unique_ptr<RawClient> connect() { return std::make_unique<RawClient>(_port, kKey); }

  // Posts the call to the loop and blocks on its future, so a result or an exception comes back to
  // the caller. Called from the loop's own thread, it would wait forever for a task queued behind
  // itself.
  template <typename Fn>
  auto onLoop(Fn fn) {
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    auto result = task.get_future();
    asio::post(_io, [&task] { task(); });
    return result.get();
  }
  void advanceMs(std::int64_t ms) {
    onLoop([&] { _clock.advanceMs(ms); });
  }
  std::string log() {
    return onLoop([this] { return _log.str(); });
  }
  server::app::GameServer& server() { return _server; }

  // The task that stops the loop is already running, so its future is still fulfilled. The join
  // has to come before the members go, since the thread works on them and a std::thread destroyed
  // while joinable ends the program.
  ~LimitedServer() {
    onLoop([this] {
      _server.stop();
      _io.stop();
    });
    _thread.join();
  }

 private:
  // Members go in reverse order, so the server is destroyed while its database, clock, logger and
  // io_context still stand.
  asio::io_context _io;
  std::ostringstream _log;
  server::core::Logger _logger{_log};
  server::core::FixedWallClock _clock{1'700'000'000'000};
  server::storage::Database _database;
  server::app::GameServer _server;
  std::uint16_t _port = 0;
  std::thread _thread;
};

// Starts from the default limits, so a test changes just the ones it names. A lambda without
// captures converts to the plain function pointer.
server::core::ServerLimits limits(void (*set)(server::core::ServerLimits&)) {
  server::core::ServerLimits l;
  set(l);
  return l;
}

// A full round trip, so true also proves that the server has taken the connection in, which a
// finished TCP connect alone does not.
bool served(RawClient& client) {
  const auto answer = client.versionCheck();
  return answer && std::holds_alternative<SystemMessage>(*answer) && std::get<SystemMessage>(*answer).action == "apiOK";
}

/** Signs in a new guest; gives the login answer's error code (0 when signed in). */
int newGuest(RawClient& client) {
  const auto answer = client.login("an_");
  if (!answer || !std::holds_alternative<ExtensionAnswer>(*answer)) return -1;
  const auto user = nlohmann::json::parse(std::get<ExtensionAnswer>(*answer).data.getText("user"), nullptr, false);
  return user.value("id", -1) > 0 ? 0 : std::get<ExtensionAnswer>(*answer).data.getNumber("_err").value_or(-1);
}

TEST(ServerLimits, AtTheConnectionCapANewConnectionIsRefusedUntilOneCloses) {
  LimitedServer server(limits([](auto& l) { l.maxConnections = 2; }));
  auto first = server.connect();
  auto second = server.connect();
  ASSERT_TRUE(served(*first));
  ASSERT_TRUE(served(*second));
  auto third = server.connect();
  EXPECT_TRUE(third->closedByServer());
  // A second refusal, so that the log has a total of 2 to report.
  auto fourth = server.connect();
  EXPECT_TRUE(fourth->closedByServer());
  first.reset();
  // The server hears of the close on its own time: wait for the count to fall, then a new client is served.
  while (server.onLoop([&] { return server.server().connectionCount(); }) > 1) std::this_thread::yield();
  auto fifth = server.connect();
  EXPECT_TRUE(served(*fifth));
  const std::string log = server.log();
  EXPECT_NE(log.find("at the cap of 2 connections"), std::string::npos) << log;
  EXPECT_NE(log.find("2 connection(s) were refused"), std::string::npos) << log;
}

TEST(ServerLimits, AConnectionSilentForTheIdleTimeOutIsClosed) {
  LimitedServer server(limits([](auto& l) { l.idleTimeoutMs = 60'000; }));
  auto quiet = server.connect();
  auto talking = server.connect();
  ASSERT_TRUE(served(*quiet));
  ASSERT_TRUE(served(*talking));
  // At 59 999 ms nobody is due. The talker then speaks, so one more millisecond makes the quiet
  // client idle for exactly 60 000 ms, which is enough to be closed, and the talker for 1 ms.
  server.advanceMs(59'999);
  EXPECT_EQ(server.onLoop([&] { return server.server().closeIdle(); }), 0);
  ASSERT_TRUE(served(*talking));
  server.advanceMs(1);
  EXPECT_EQ(server.onLoop([&] { return server.server().closeIdle(); }), 1);
  EXPECT_TRUE(quiet->closedByServer());
  EXPECT_TRUE(served(*talking));
  EXPECT_NE(server.log().find("idle for 60 s"), std::string::npos);
}

TEST(ServerLimits, AClientThatNeverReadsIsClosedAtTheOutgoingBound) {
  LimitedServer server(limits([](auto& l) { l.maxOutgoingBytes = 256 * 1024; }));
  auto reader = server.connect();
  auto deaf = server.connect();
  ASSERT_TRUE(served(*deaf));
  ASSERT_EQ(newGuest(*deaf), 0);
  // Each room list answer is far larger than its request: 40 000 of them are well past any socket buffer.
  std::string requests;
  for (int i = 0; i < 40'000; ++i) requests += SystemMessage::getRmList(-1) + '\0';
  deaf->sendRaw(requests);
  EXPECT_TRUE(deaf->closedByServer(std::chrono::seconds(20)));
  EXPECT_NE(server.log().find("bytes left unread"), std::string::npos);
  EXPECT_TRUE(served(*reader));
}

TEST(ServerLimits, GuestCreationIsCappedPerConnectionAndPerMinute) {
  LimitedServer server(limits([](auto& l) {
    l.guestsPerConnection = 1;
    l.guestsPerMinute = 2;
  }));
  auto one = server.connect();
  ASSERT_TRUE(served(*one));
  ASSERT_EQ(newGuest(*one), 0);
  one->send(SystemMessage::logout());
  ASSERT_TRUE(one->receive().has_value());
  // This refusal must not count towards the minute: if it did, the next client's guest would be
  // the third and be refused too.
  EXPECT_NE(newGuest(*one), 0) << "a second guest from the same connection";

  auto two = server.connect();
  auto three = server.connect();
  ASSERT_TRUE(served(*two));
  ASSERT_TRUE(served(*three));
  EXPECT_EQ(newGuest(*two), 0);
  EXPECT_NE(newGuest(*three), 0) << "a third guest in the same minute";
  // Both guests were made before the clock moved, so a full minute clears them from the count. The
  // third client's refused try has not used up its own allowance of one.
  server.advanceMs(60'000);
  EXPECT_EQ(newGuest(*three), 0);
  const std::string log = server.log();
  EXPECT_NE(log.find("1 already created on this connection"), std::string::npos) << log;
  EXPECT_NE(log.find("2 already created in the last minute"), std::string::npos) << log;
}

TEST(ServerLimits, AFullRoomTakesNoOneMoreUntilSomeoneLeaves) {
  LimitedServer server(limits([](auto& l) { l.roomUsers = 1; }));
  auto first = server.connect();
  auto second = server.connect();
  for (auto* client : {first.get(), second.get()}) {
    ASSERT_TRUE(served(*client));
    ASSERT_EQ(newGuest(*client), 0);
  }
  const auto join = [](RawClient& client) {
    client.send(SystemMessage::autoJoin(-1));
    const auto answer = client.receive();
    return answer && std::holds_alternative<SystemMessage>(*answer) ? std::get<SystemMessage>(*answer).action : "";
  };
  EXPECT_EQ(join(*first), "joinOK");
  EXPECT_EQ(join(*second), "joinKO");
  EXPECT_NE(server.log().find("is full"), std::string::npos);
  first->send(SystemMessage::logout());
  ASSERT_TRUE(first->receive().has_value());
  EXPECT_EQ(join(*second), "joinOK");
}

}  // namespace
