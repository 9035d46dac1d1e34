/*
 * Drives a SmartFox client through connecting, login, rooms and messages, with a fake transport in
 * place of the network. The test plays the server: it queues input on the fake and calls run() to
 * let it reach the client. Listeners turn each signal into a short line in one log, so comparing
 * the log checks order as well as content. What the client sends is read from the fake's sent
 * list. Tests that need an open connection begin with connectAndAccept(), which also empties the
 * log.
 */
#include "platform/sfs/SmartFoxClient.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/platform/runtime/TraceCapture.hpp"
#include "fakes/sfs/FakeTransport.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"

using fakes::sfs::FakeTransport;
using platform::sfs::Room;
using platform::sfs::SmartFoxClient;
using platform::sfs::protocol::ExtensionAnswer;
using platform::sfs::protocol::SfsObject;
using platform::sfs::protocol::SystemMessage;

namespace {

class ClientTest : public ::testing::Test {
 protected:
  ClientTest() {
    auto transport = std::make_unique<FakeTransport>(scheduler);
    // The client takes over the transport below, so this plain pointer is kept for steering the
    // fake. It does not own it.
    fake = transport.get();
    // The second argument limits the size of an incoming message to 4096 bytes.
    client = std::make_unique<SmartFoxClient>(std::move(transport), 4096);
    client->sigConnection.add(
        [this](bool ok, const std::string& text) { log.push_back((ok ? "connected:" : "failed:") + text); });
    client->sigConnectionLost.add([this](const std::string& text) { log.push_back("lost:" + text); });
    client->sigLogin.add(
        [this](bool ok, const std::string& text) { log.push_back((ok ? "login:" : "loginKO:") + text); });
    client->sigLogout.add([this] { log.push_back("logout"); });
    client->sigRoomListUpdate.add([this] { log.push_back("rooms:" + std::to_string(client->rooms().size())); });
    client->sigJoinRoom.add([this](const Room& r) { log.push_back("join:" + std::to_string(r.id) + ":" + r.name); });
    client->sigJoinRoomError.add([this](const std::string& text) { log.push_back("joinKO:" + text); });
    // The log shows only the format and the command, so the whole object is kept as well for tests
    // that compare its content.
    client->sigExtensionResponse.add([this](const SfsObject& o, const std::string& type) {
      log.push_back("xt:" + type + ":" + o.command());
      answers.push_back(o);
    });
    client->sigAdminMessage.add([this](const std::string& text) { log.push_back("admin:" + text); });
    client->sigModeratorMessage.add(
        [this](const std::string& text, int from) { log.push_back("mod:" + text + ":" + std::to_string(from)); });
  }

  // Advancing by 0 runs the work that is due now without letting time pass.
  void run() { clock.advance(0); }

  // Goes through the whole handshake: the transport opens, the client sends its version check, and
  // the server accepts it. An ASSERT that fails in here ends only this helper, not the calling
  // test. Clearing the log lets the tests compare it from an empty start.
  void connectAndAccept() {
    client->connect("127.0.0.1", 9339);
    fake->accept();
    run();
    ASSERT_EQ(fake->sent.back(), SystemMessage::verChk("158"));
    fake->deliver(SystemMessage::apiOK());
    run();
    ASSERT_TRUE(client->isConnected());
    log.clear();
  }

  // The scheduler is built on the clock, and the transport on the scheduler, so this order must
  // stay.
  platform::runtime::VirtualClock clock;
  platform::runtime::Scheduler scheduler{clock};
  FakeTransport* fake = nullptr;
  std::unique_ptr<SmartFoxClient> client;
  std::vector<std::string> log;
  std::vector<SfsObject> answers;
};

const std::vector<Room> kRooms{{1, "lobby"}, {7, "VIDEO_POKER_1"}};

}  // namespace

TEST_F(ClientTest, ConnectedOnlyOnceTheServerAcceptsTheVersion) {
  client->connect("127.0.0.1", 9339);
  fake->accept();
  run();
  EXPECT_FALSE(client->isConnected());  // TCP is open, the version not yet accepted
  EXPECT_TRUE(log.empty());
  fake->deliver(SystemMessage::apiOK());
  run();
  EXPECT_TRUE(client->isConnected());
  EXPECT_EQ(log, std::vector<std::string>{"connected:"});
  EXPECT_EQ(client->serverAddress(), "127.0.0.1:9339");

  client->connect("127.0.0.1", 9339);  // ignored while connected
  // Still one attempt: the second call did not reach the transport.
  EXPECT_EQ(fake->attempts.size(), 1u);
}

TEST_F(ClientTest, FailedAttemptsReportWhy) {
  // Three attempts on the same client, each failing at a different stage: while connecting, at the
  // version check, and by a close in the middle of that check. After a failure the client must be
  // ready to connect again.
  client->connect("127.0.0.1", 9339);
  fake->refuse("Connection refused");
  run();
  client->connect("127.0.0.1", 9339);
  fake->accept();
  fake->deliver(SystemMessage::apiKO());
  run();
  client->connect("127.0.0.1", 9339);
  fake->accept();
  fake->hangUp();  // closed during the version check: a failed attempt, not a lost connection
  run();
  EXPECT_EQ(log,
            (std::vector<std::string>{"failed:I/O Error: Connection refused", "failed:API are obsolete, please upgrade",
                                      "failed:I/O Error: connection closed"}));
  EXPECT_FALSE(client->isConnected());
}

TEST_F(ClientTest, ANewConnectDuringAnAttemptStartsOver) {
  client->connect("127.0.0.1", 9339);
  fake->accept();
  run();
  // The first attempt is already open and waiting for its version answer when this call replaces
  // it.
  client->connect("127.0.0.1", 9339);
  fake->deliver(SystemMessage::apiOK());  // belongs to the new attempt, which has not opened
  run();
  EXPECT_FALSE(client->isConnected());
  EXPECT_EQ(fake->attempts.size(), 2u);
}

TEST_F(ClientTest, DisconnectReportsExactlyOneLoss) {
  connectAndAccept();
  client->disconnect();
  // Checked without run(), so the signal must have come from inside disconnect().
  EXPECT_EQ(log, std::vector<std::string>{"lost:"});  // at once, within the call
  // A close from the other side after the client's own must not report a second loss.
  fake->hangUp();
  run();
  client->disconnect();  // nothing left to close
  EXPECT_EQ(log, std::vector<std::string>{"lost:"});
  EXPECT_FALSE(client->isConnected());
}

TEST_F(ClientTest, ServerCloseClearsTheStateAndReportsOneLoss) {
  connectAndAccept();
  fake->deliver(SystemMessage::rmList(kRooms));
  fake->deliver(SystemMessage::joinOK(7, 0, 1, "an_1"));
  run();
  EXPECT_EQ(client->activeRoomId(), 7);
  fake->hangUp();
  run();
  EXPECT_EQ(log.back(), "lost:");
  EXPECT_EQ(std::count(log.begin(), log.end(), "lost:"), 1);
  EXPECT_FALSE(client->isConnected());
  // -1 stands for no current room. The room list goes too, so nothing from the old session is left
  // for the next one.
  EXPECT_EQ(client->activeRoomId(), -1);
  EXPECT_TRUE(client->rooms().empty());
}

TEST_F(ClientTest, LoginRoomsAndJoins) {
  connectAndAccept();
  client->login("zone", "abc", "");
  EXPECT_EQ(fake->sent.back(), SystemMessage::login("zone", "abc", ""));
  fake->deliver(SystemMessage::logOK("an_5", 5, false));
  run();
  EXPECT_EQ(fake->sent.back(), SystemMessage::getRmList(-1));  // asked for by itself after logOK
  fake->deliver(SystemMessage::rmList({kRooms[0]}));
  // Repeats the lobby and changes the order. The count afterwards is 3 and not 4, so a room
  // already known is not added again.
  fake->deliver(SystemMessage::rmList({{7, "VIDEO_POKER_1"}, {1, "lobby"}, {8, "VIDEO_POKER_2"}}));
  run();
  ASSERT_NE(client->getRoomByName("VIDEO_POKER_2"), nullptr);
  EXPECT_EQ(client->getRoomByName("VIDEO_POKER_2")->id, 8);
  EXPECT_EQ(client->getRoomByName("nope"), nullptr);
  client->autoJoin();
  EXPECT_EQ(fake->sent.back(), SystemMessage::autoJoin(-1));
  fake->deliver(SystemMessage::joinOK(1, 0, 5, "an_5"));
  // The join counts although the room is unknown. It becomes the active room, and the notice
  // carries its id with an empty name.
  fake->deliver(SystemMessage::joinOK(42, 0, 5, "an_5"));  // a room the list does not hold
  fake->deliver(SystemMessage::joinKO("Room is full"));
  run();
  // The refused join that came last leaves the active room at 42.
  EXPECT_EQ(client->activeRoomId(), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"login:an_5", "rooms:1", "rooms:3", "join:1:lobby",
                                           "join:42:", "joinKO:Room is full"}));
  EXPECT_EQ(client->myUserId(), 5);
  fake->deliver("<msg t='sys'><body action='logout' r='0'></body></msg>");
  run();
  EXPECT_EQ(log.back(), "logout");
  // Logging out ends the session in the zone and leaves the room, but the connection stays open.
  EXPECT_TRUE(client->isConnected());
  EXPECT_EQ(client->activeRoomId(), -1);
}

TEST_F(ClientTest, TheDebugTraceShowsNeitherTheLoginNameNorThePassword) {
  fakes::TraceCapture trace;
  // Turned on before connecting, so the trace covers the handshake as well as the login.
  client->setDebug(true);
  connectAndAccept();
  client->login("zone", "4f1c0e9a", "77d2b5aa");
  // The server still gets the real values; only the traced copy is masked.
  EXPECT_EQ(fake->sent.back(), SystemMessage::login("zone", "4f1c0e9a", "77d2b5aa"));
  EXPECT_NE(trace.all().find("SmartFoxClient: sent: " + SystemMessage::login("zone", "***", "***")), std::string::npos)
      << trace.all();
  EXPECT_EQ(trace.all().find("4f1c0e9a"), std::string::npos);
  EXPECT_EQ(trace.all().find("77d2b5aa"), std::string::npos);
}

TEST_F(ClientTest, AnswersAndMessagesReachTheirNotices) {
  connectAndAccept();
  SfsObject data;
  // The user value is itself JSON text. It must come through both formats as a string and not be
  // unpacked.
  data.set("_cmd", "loginReturn").set("user", R"({"id":5})").set("serverDateTime", "1700000000123");
  fake->deliver(ExtensionAnswer::toXml(data, -1));
  fake->deliver(ExtensionAnswer::toJson(data, -1));
  fake->deliver(SystemMessage::dmnMsg("Cierre & <mantenimiento>"));
  fake->deliver(SystemMessage::modMsg("Hola", 12, 1));
  // This policy text and the user count below are accepted silently: the log gains no entry for
  // them, not even a loss.
  fake->deliver("<cross-domain-policy><allow-access-from domain='*' to-ports='9339' /></cross-domain-policy>");
  fake->deliver("<msg t='sys'><body action='uCount' r='1' u='3' s='0'></body></msg>");
  run();
  EXPECT_EQ(log, (std::vector<std::string>{"xt:xml:loginReturn", "xt:json:loginReturn",
                                           "admin:Cierre & <mantenimiento>", "mod:Hola:12"}));
  ASSERT_EQ(answers.size(), 2u);
  // The XML and the JSON form of one answer must decode to the same object.
  EXPECT_EQ(answers[0], data);
  EXPECT_EQ(answers[1], data);
}

TEST_F(ClientTest, MalformedInputClosesTheConnectionWithItsReason) {
  // In turn: broken UTF-8, a room id that is not a number, a numeric variable holding "x", JSON
  // with an empty body, XML that breaks off, and a message that is too long.
  const std::string cases[] = {
      "\xC3(",
      "<msg t='sys'><body action='joinOK' r='x'/></msg>",
      "<msg t='xt'><body action='xtRes' r='-1'><![CDATA[<dataObj><var n='a' t='n'>x</var></dataObj>]]></body></msg>",
      "{\"t\":\"xt\",\"b\":{}}",
      "<msg",
      std::string(5000, 'a'),  // beyond this client's 4096-byte limit
  };
  for (const auto& bad : cases) {
    // Each round reconnects the same client, which shows that a bad message leaves nothing behind.
    // It also clears the log, so one entry means exactly one loss.
    connectAndAccept();
    fake->deliver(bad);
    fake->deliver(SystemMessage::dmnMsg("after"));  // never seen: the connection is gone
    run();
    ASSERT_EQ(log.size(), 1u) << bad.substr(0, 60);
    EXPECT_EQ(log[0].rfind("lost:", 0), 0u) << bad.substr(0, 60);
    // "lost:" has 5 characters, so a longer entry has text after the colon.
    EXPECT_GT(log[0].size(), 5u) << "the reason is given";
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(fake->isActive());
  }
}

TEST_F(ClientTest, MessagesSplitAcrossReadsAreDecodedWhole) {
  connectAndAccept();
  // A zero byte ends each message on the wire.
  const std::string framed =
      SystemMessage::dmnMsg("ñandú €") + std::string(1, '\0') + SystemMessage::modMsg("x", 1, 1) + std::string(1, '\0');
  // Byte by byte even ñ and €, which take 2 and 3 bytes, are torn apart. The client must collect
  // up to the zero byte before it decodes.
  for (char c : framed) fake->deliverBytes(std::string(1, c));
  run();
  EXPECT_EQ(log, (std::vector<std::string>{"admin:ñandú €", "mod:x:1"}));
}

TEST_F(ClientTest, ExtensionMessagesGoOutInTheStringFormatToTheCurrentRoom) {
  EXPECT_FALSE(client->sendXtMessage("ext", "cmd", {}).ok());  // not connected
  connectAndAccept();
  fake->deliver(SystemMessage::rmList(kRooms));
  fake->deliver(SystemMessage::joinOK(7, 0, 1, "an_1"));
  run();
  ASSERT_TRUE(client->sendXtMessage("videoPokerNorvelLobby", "ab01", {"cd02", ""}).ok());
  // The fields are extension, command, room and then the parameters, parted by percent signs. Room
  // 7 is the one joined above, and the empty second parameter leaves two percent signs at the end.
  EXPECT_EQ(fake->sent.back(), "%xt%videoPokerNorvelLobby%ab01%7%cd02%%");
  // The last argument names a room and replaces the current one: the message goes to 1, not 7.
  ASSERT_TRUE(client->sendXtMessage("VIDEO_POKER_1", "ef03", {}, "str", 1).ok());
  EXPECT_EQ(fake->sent.back(), "%xt%VIDEO_POKER_1%ef03%1%");
  const auto sentBefore = fake->sent.size();
  // A percent sign inside a parameter would read as a separator, so the message is refused instead
  // of sent.
  EXPECT_FALSE(client->sendXtMessage("ext", "cmd", {"50%"}).ok());
  EXPECT_FALSE(client->sendXtMessage("ext", "cmd", {}, "xml").ok());
  // Neither refused call may have put anything on the wire.
  EXPECT_EQ(fake->sent.size(), sentBefore);
}

TEST_F(ClientTest, AListenerThatDisconnectsStopsTheRestOfTheRead) {
  connectAndAccept();
  // The fixture's own listener was added earlier and logs the message first, which is why
  // "admin:one" stands before "lost:".
  client->sigAdminMessage.addOnce([this](const std::string&) { client->disconnect(); });
  // Both messages arrive in one read, so the second is already in the client's hands when the
  // first one's listener disconnects. It must be dropped, not announced.
  fake->deliverBytes(SystemMessage::dmnMsg("one") + std::string(1, '\0') + SystemMessage::dmnMsg("two") +
                     std::string(1, '\0'));
  run();
  EXPECT_EQ(log, (std::vector<std::string>{"admin:one", "lost:"}));
}
