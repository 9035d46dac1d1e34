/*
 * Runs a TCP transport against a real peer on the loopback address. Both ends use the io_context
 * of one loop, so turning the loop moves client and peer on the same thread. The transport's
 * handlers append to the events list and the received text, and the tests turn the loop until
 * those show what they wait for. The clock is a real one because the sockets are real.
 */
#include "platform/sfs/AsioTransport.hpp"

#include <gtest/gtest.h>

#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <memory>
#include <string>

#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"

using asio::ip::tcp;
using platform::sfs::AsioTransport;

namespace {

// A loopback peer on the loop's own io_context: accepts one connection, echoes what it reads.
class LoopbackTest : public ::testing::Test {
 protected:
  // Port 0 lets the system choose a free port, which port() reads back. The loop has to be
  // declared before the acceptor and the peer, since both are built on its io_context.
  LoopbackTest() : acceptor(loop.io(), tcp::endpoint(asio::ip::address_v4::loopback(), 0)), peer(loop.io()) {
    transport = std::make_unique<AsioTransport>(loop.io());
    AsioTransport::Handlers h;
    h.onConnect = [this](bool ok, const std::string& e) { events.push_back(ok ? "open" : "fail:" + e); };
    h.onData = [this](std::string_view bytes) { received += bytes; };
    h.onClosed = [this](const std::string& reason) { events.push_back("closed:" + reason); };
    transport->setHandlers(std::move(h));
  }

  int port() const { return acceptor.local_endpoint().port(); }

  // Only arms the accept; it completes while the loop turns. Without it a client could still
  // connect, but nothing would be echoed.
  void acceptOne() {
    acceptor.async_accept(peer, [this](std::error_code ec) {
      if (!ec) echo();
    });
  }
  // Handles one read and then arms the next, so the chain goes on until a read fails, for example
  // when the socket closes.
  void echo() {
    peer.async_read_some(asio::buffer(buf), [this](std::error_code ec, std::size_t n) {
      if (ec) return;
      fromClient.append(buf.data(), n);
      asio::write(peer, asio::buffer(buf.data(), n), ec);
      echo();
    });
  }

  platform::runtime::RealClock clock;
  platform::runtime::EventLoop loop{clock};
  tcp::acceptor acceptor;
  tcp::socket peer;
  std::array<char, 4096> buf{};
  std::unique_ptr<AsioTransport> transport;
  std::vector<std::string> events;
  std::string received;
  std::string fromClient;
};

}  // namespace

TEST_F(LoopbackTest, ConnectsSendsReceivesAndSeesThePeerClose) {
  acceptOne();
  transport->connect("127.0.0.1", port());
  EXPECT_TRUE(transport->isActive());
  ASSERT_TRUE(loop.runUntil([&] { return !events.empty(); }));
  ASSERT_EQ(events[0], "open");
  // The peer reads at most 4096 bytes at a time, so 200000 bytes take it at least 49 reads.
  const std::string big(200000, 'x');  // more than one write and one read
  transport->send("hello");
  transport->send(big);
  ASSERT_TRUE(loop.runUntil([&] { return received.size() == 5 + big.size(); }));
  EXPECT_EQ(received, "hello" + big);
  std::error_code ec;
  peer.shutdown(tcp::socket::shutdown_both, ec);
  peer.close(ec);
  ASSERT_TRUE(loop.runUntil([&] { return events.size() == 2; }));
  // An orderly close by the peer carries no reason, so the text after the colon is empty.
  EXPECT_EQ(events[1], "closed:");
  EXPECT_FALSE(transport->isActive());
}

TEST_F(LoopbackTest, RefusedConnectionAndClosedAttemptsReportNothingStale) {
  // Read first, because a closed acceptor no longer has a local endpoint. Closing it leaves a port
  // that refuses connections.
  const int freePort = port();
  acceptor.close();
  transport->connect("127.0.0.1", freePort);
  ASSERT_TRUE(loop.runUntil([&] { return !events.empty(); }));
  // Searching backwards from position 0 tests for a prefix; the rest of the message comes from the
  // system and is left open.
  EXPECT_EQ(events[0].rfind("fail:", 0), 0u);
  transport->connect("127.0.0.1", 0);
  ASSERT_TRUE(loop.runUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events[1], "fail:invalid port");
  // An attempt closed before it completes reports nothing.
  transport->connect("127.0.0.1", freePort);
  transport->close();
  // Enough turns for an abandoned attempt to show up if it still reported; the list must stay at
  // two.
  for (int i = 0; i < 50; ++i) loop.runOnce();
  EXPECT_EQ(events.size(), 2u);
}
