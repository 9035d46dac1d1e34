/*
 * Loads text and bytes from files and over HTTP, and posts forms, on one event loop. A call only
 * starts the work; its callback later stores a result, and the test turns the loop until that
 * result is there. The HTTP tests talk to a small server that runs on its own thread on the
 * loopback address. Timeouts follow the virtual clock, so they pass only when a test advances it.
 */
#include "platform/net/UrlLoader.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <asio/ip/tcp.hpp>
#include <optional>
#include <thread>

#include "platform/net/AppFolder.hpp"
#include "support/ProcessState.hpp"

using platform::net::AppFolder;
using platform::net::Bytes;
using platform::net::UrlLoader;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

namespace {

// VP_SOURCE_DIR has to be defined by the build as a string, so that the fixtures are found
// whatever the working directory is.
const std::string kFixtures = std::string(VP_SOURCE_DIR) + "/tests/fixtures/net";

struct UrlLoaderTest : ::testing::Test {
  // Relative locations such as "hello.txt" are looked up in this folder. The path is set through a
  // static call, so it belongs to the process and not to one test.
  void SetUp() override { AppFolder::setPath(kFixtures); }

  // Starts a text load and turns the loop until it completes (or real time runs out).
  std::optional<platform::base::Result<std::string>> text(const std::string& location) {
    // The optional tells whether the callback has run, the Result inside it whether the load
    // succeeded. Callers therefore check both and read the text with two stars.
    std::optional<platform::base::Result<std::string>> result;
    loader.loadText(location, [&](platform::base::Result<std::string> r) { result = std::move(r); });
    // Checked before the loop turns: a value here would mean that the callback ran inside
    // loadText.
    EXPECT_FALSE(result) << "completion inside the call for " << location;
    loop.runUntil([&] { return result.has_value(); });
    return result;
  }

  VirtualClock clock;
  EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  // Declared after the loop it works on, so it is destroyed before it.
  UrlLoader loader{loop, UrlLoader::Options{.timeoutMs = 5000}};
};

// A web host on a free loopback port, answering on its own thread while the test runs.
struct LocalHttpServer {
  // The routes are registered before the listening thread starts, so the first request already
  // finds them.
  LocalHttpServer() {
    server.Get("/status.txt",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("1", "text/plain"); });
    server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      // The explicit length of 3 is needed because the data starts with a zero byte; read as a C
      // string it would be empty.
      res.set_content(std::string("\x00\x01\xff", 3), "application/octet-stream");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/status.txt"); });
    server.Post("/echo",
                [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
    server.set_keep_alive_max_count(1);  // one request per connection, so stop() need not wait for idle ones
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // bind_to_any_port already listens: connections queue until the thread accepts them.
  }
  ~LocalHttpServer() {
    // The thread sits in listen_after_bind until stop() is called, so joining first would wait
    // forever.
    server.stop();
    thread.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  httplib::Server server;
  int port = 0;
  std::thread thread;
};

}  // namespace

TEST_F(UrlLoaderTest, LoadsFilesByRelativePathAbsolutePathAndFileUrl) {
  for (const std::string& location :
       {std::string("hello.txt"), kFixtures + "/hello.txt", "file://" + kFixtures + "/hello.txt"}) {
    auto r = text(location);
    ASSERT_TRUE(r && r->ok()) << location << ": " << (r && !r->ok() ? r->error().message : "");
    EXPECT_EQ(**r, "hello, loader\n");
  }
  // The %20 in a file URL has to be decoded to a space before the file is opened.
  auto spaced = text("file://" + kFixtures + "/with%20space.txt");
  ASSERT_TRUE(spaced && spaced->ok());
  EXPECT_EQ(**spaced, "spaced name\n");
}

TEST_F(UrlLoaderTest, FailuresAlwaysArriveLaterAndNeverInsideTheCall) {
  // A missing file, a folder, two schemes the loader does not load, and a file in a missing
  // folder. Each must still complete through the callback, with an error.
  for (const std::string& location :
       std::vector<std::string>{"missing.txt", ".", "ftp://127.0.0.1/x", "gopher://x", kFixtures + "/nope/hello.txt"}) {
    auto r = text(location);
    ASSERT_TRUE(r) << location;
    EXPECT_FALSE(r->ok()) << location;
  }
  std::optional<platform::base::Result<std::string>> posted;
  loader.post("hello.txt", {{"a", "1"}}, [&](auto r) { posted = std::move(r); });
  EXPECT_FALSE(posted);
  loop.runUntil([&] { return posted.has_value(); });
  ASSERT_TRUE(posted);
  EXPECT_FALSE(posted->ok()) << "a POST needs http";
}

TEST_F(UrlLoaderTest, BinaryLoadKeepsEveryByte) {
  LocalHttpServer http;
  std::optional<platform::base::Result<Bytes>> result;
  loader.loadBinary(http.url("/bytes"), [&](auto r) { result = std::move(r); });
  ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(result->ok()) << result->error().message;
  // The leading zero and the 0xff would be lost or changed if the body were handled as a C string
  // or decoded as text.
  EXPECT_EQ(**result, (Bytes{0x00, 0x01, 0xff}));
}

TEST_F(UrlLoaderTest, LoadsTextOverHttpAndFollowsARedirect) {
  LocalHttpServer http;
  // The second path answers with a redirect to the first, so both must end with the same body.
  for (const char* path : {"/status.txt", "/moved"}) {
    auto r = text(http.url(path));
    ASSERT_TRUE(r && r->ok()) << path << ": " << (r && !r->ok() ? r->error().message : "");
    EXPECT_EQ(**r, "1");
  }
}

TEST_F(UrlLoaderTest, PostsFormFieldsUrlEncodedInOrder) {
  LocalHttpServer http;
  std::optional<platform::base::Result<std::string>> result;
  loader.post(http.url("/echo"), {{"user", "an_42"}, {"error", "true"}, {"0", "a b&c=d"}},
              [&](auto r) { result = std::move(r); });
  ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(result->ok()) << result->error().message;
  // Fields keep the order they were given in. Inside a value the space becomes %20 and not a plus
  // sign, and & and = are escaped so that they cannot be taken for separators: "a b&c=d" goes out
  // as "a%20b%26c%3Dd".
  EXPECT_EQ(**result, "user=an_42&error=true&0=a%20b%26c%3Dd");
}

TEST_F(UrlLoaderTest, HttpErrorsRefusedConnectionsAndOversizedAnswersFail) {
  LocalHttpServer http;
  // A second loader on the same loop with a limit of 1024 bytes; the body of /big has 4096. Its
  // load is started first and may progress while text() turns the loop for the other request.
  UrlLoader small{loop, UrlLoader::Options{.timeoutMs = 5000, .maxBytes = 1024}};
  std::optional<platform::base::Result<std::string>> big;
  small.loadText(http.url("/big"), [&](auto r) { big = std::move(r); });

  auto notFound = text(http.url("/absent"));
  ASSERT_TRUE(notFound);
  ASSERT_FALSE(notFound->ok());
  // For an HTTP failure the error code is the status of the answer.
  EXPECT_EQ(notFound->error().code, 404);

  ASSERT_TRUE(loop.runUntil([&] { return big.has_value(); }));
  EXPECT_FALSE(big->ok());

  // A port nobody listens on: bind one, note it, close it again.
  int closedPort = 0;
  {
    // Port 0 lets the system choose a free port. The acceptor closes at the end of this block,
    // which is what makes the later connection refused.
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    closedPort = acceptor.local_endpoint().port();
  }
  auto refused = text("http://127.0.0.1:" + std::to_string(closedPort) + "/status.txt");
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->ok());
}

TEST_F(UrlLoaderTest, AServerThatNeverAnswersTimesOutOnTheLoopsClock) {
  // Connections to this socket are queued by the system but never answered.
  asio::ip::tcp::acceptor silent(loop.io(), {asio::ip::make_address("127.0.0.1"), 0});
  const std::string url = "http://127.0.0.1:" + std::to_string(silent.local_endpoint().port()) + "/status.txt";
  std::optional<platform::base::Result<std::string>> result;
  loader.loadText(url, [&](auto r) { result = std::move(r); });
  // Lets the connection open and the request go out while virtual time stands still.
  for (int i = 0; i < 5; ++i) loop.runOnce();
  // One millisecond below the limit of 5000, so the load must still be waiting.
  clock.advance(4999);
  loop.runOnce();
  EXPECT_FALSE(result);
  // Reaches the limit. The callback runs inside advance(), so no further turn of the loop is
  // needed before the check.
  clock.advance(1);
  ASSERT_TRUE(result);
  ASSERT_FALSE(result->ok());
  EXPECT_NE(result->error().message.find("within 5000 ms"), std::string::npos) << result->error().message;
  EXPECT_EQ(loader.active(), 0u);
}

TEST_F(UrlLoaderTest, ACancelledLoadNeverCompletesAndADestroyedLoaderCallsNothing) {
  int calls = 0;
  const auto id = loader.loadText("hello.txt", [&](auto) { ++calls; });
  loader.cancel(id);
  {
    // Leaving the block destroys this loader with its load still pending, which must drop the
    // callback.
    UrlLoader shortLived{loop};
    shortLived.loadText("hello.txt", [&](auto) { ++calls; });
  }
  // Gives a leftover completion its chance to run. The 100000 ms that follow are twenty times the
  // fixture loader's timeout, so a leftover timer would fire as well.
  for (int i = 0; i < 3; ++i) loop.runOnce();
  clock.advance(100000);
  EXPECT_EQ(calls, 0);
}
