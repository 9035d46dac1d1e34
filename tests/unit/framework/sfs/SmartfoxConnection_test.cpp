/*
 * Runs whole sessions against a scripted server on a virtual clock, so waits of minutes take no
 * real time. open() attaches listeners that turn what a session raises into the lists events,
 * logins and responses, and run() lets the due work happen. A test therefore sets up the server or
 * the record, opens, runs, and then compares lists. The record is shared by the sessions of a
 * test, while the fake transport stays the same one throughout.
 */
#include "framework/sfs/SmartfoxConnection.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedServer.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ProcessState.hpp"

using framework::crypto::QuentaCrypt;
using framework::sfs::SmartfoxConnection;
using framework::sfs::SmartfoxCustomEvent;
using framework::sfs::SmartfoxFactory;
using framework::sfs::SmartfoxObject;
using platform::sfs::protocol::SfsObject;
using testing_sfs::ScriptedServer;
using testing_sfs::SystemMessage;

namespace {

constexpr const char* kKey = "8f3a1c5e7b9d02468ace13579bdf0246";

// Members are destroyed in reverse order, so the scheduler goes before the clock it refers to.
// TearDown has already released the sessions and the server by then.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client enciphers with the key set here and the server deciphers with the same kKey, so
    // the two must stay equal.
    ASSERT_TRUE(QuentaCrypt::setKey(kKey).ok());
    // The process id keeps test processes that run side by side out of each other's folder. The
    // folder is emptied first, so no stored value from an earlier run can change a result.
    dataDir = std::filesystem::temp_directory_path() / ("vp-session-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    platform::store::DataFolder::setPath(dataDir);
    framework::language::LangParser::me().setCurrentLanguage("es");
    platform::runtime::Trace::setSink([this](std::string_view line) { lines.emplace_back(line); });
    // Ownership of the transport passes to the caller of this function; the fixture keeps only a
    // plain pointer to steer it with.
    SmartfoxFactory::init(scheduler, [this] {
      auto t = std::make_unique<fakes::sfs::FakeTransport>(scheduler);
      fake = t.get();
      return t;
    });
    // This call makes the factory build the transport and so sets fake, which the next line
    // dereferences.
    SmartfoxFactory::sfs();
    server = std::make_unique<ScriptedServer>(*fake, kKey);
    record->ipAddress = "127.0.0.1";
    record->port = 9339;
    record->defaultZone = "videoPokerNorvelLobby";
    record->zoneExtensionName = "videoPokerNorvelLobby";
    record->roomToJoin = "lobby";
    record->username = "an_17";
  }

  // Sessions go first, while the transport, the scheduler and the lists their listeners write to
  // still exist.
  void TearDown() override {
    sessions.clear();
    server.reset();
    processState.resetAll();  // the stores close before their folder goes
    std::filesystem::remove_all(dataDir);
  }

  // The session is held by a unique_ptr, so the returned reference stays valid when later calls
  // make the vector grow. It ends when sessions is cleared.
  SmartfoxConnection& open() {
    sessions.push_back(std::make_unique<SmartfoxConnection>("user", -1, record));
    SmartfoxConnection& s = *sessions.back();
    for (const char* type :
         {SmartfoxCustomEvent::ON_READY, SmartfoxCustomEvent::ON_ERROR, SmartfoxCustomEvent::ON_CONNECTION_ERROR,
          SmartfoxCustomEvent::ON_ADMIN_MESSAGE, SmartfoxCustomEvent::ON_MODERATOR_MESSAGE}) {
      s.addEventListener(type, [this](const framework::events::QuentaEvent& e) {
        // An event with a room is noted by the room's name, as in "onReady lobby". One without a
        // room is noted by its fields as JSON, and one without parameters by "?".
        const auto* p = SmartfoxCustomEvent::paramsOf(e);
        std::string detail = p && p->room ? p->room->name : p ? p->fields.fields().dump() : "?";
        events.push_back(e.type + " " + detail);
      });
    }
    s.sigLogin.add([this](const SfsObject& a) { logins.push_back(a); });
    s.sigResponse.add([this](const SfsObject& a) { responses.push_back(a.command()); });
    return s;
  }

  // With 0 the time stands still and only the work already due is done, which is enough for a full
  // login.
  void run(std::int64_t ms = 0) { clock.advance(ms); }

  int count(const std::string& prefix) const {
    int n = 0;
    // rfind from position 0 can match only at the start, so "onError" does not count an
    // "onConnectionError". The comparison adds 1 or 0.
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
  }
  bool logged(const std::string& text) const {
    for (const auto& l : lines)
      if (l == text) return true;
    return false;
  }
  // The virtual time of each connection attempt in milliseconds, in the order they were made.
  std::vector<std::int64_t> attemptTimes() const {
    std::vector<std::int64_t> t;
    for (const auto& a : fake->attempts) t.push_back(a.at);
    return t;
  }

  platform::runtime::VirtualClock clock;
  platform::runtime::Scheduler scheduler{clock};
  testsupport::ProcessStateGuard processState;
  fakes::sfs::FakeTransport* fake = nullptr;
  std::unique_ptr<ScriptedServer> server;
  std::shared_ptr<SmartfoxObject> record = std::make_shared<SmartfoxObject>();
  std::vector<std::unique_ptr<SmartfoxConnection>> sessions;
  std::filesystem::path dataDir;
  std::vector<std::string> events;
  std::vector<std::string> lines;
  std::vector<SfsObject> logins;
  std::vector<std::string> responses;
};

// The whole entry as open() writes it: the event type, a space, then the fields as JSON.
const std::string kTimedOut = R"(onConnectionError {"msg":"Connection to SFS timed out"})";

}  // namespace

TEST_F(SessionTest, GuestLogsInAndEndsReadyInTheLobby) {
  open();
  run();
  EXPECT_EQ(server->actions, (std::vector<std::string>{"verChk", "login", "getRmList", "autoJoin"}));
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].getText("user"), R"({"id":17})");
  EXPECT_EQ(events, std::vector<std::string>{"onReady lobby"});
  EXPECT_TRUE(server->requests.empty());  // the auto-joined room was the wanted one
  EXPECT_TRUE(responses.empty());         // the login answer never reaches sigResponse
  EXPECT_TRUE(fake->attempts.size() == 1u);
  // 100 s is longer than a full series of retries, so a retry timer left running after the login
  // would show up as a second attempt.
  run(100000);
  EXPECT_EQ(fake->attempts.size(), 1u) << "no retry once connected";
  EXPECT_TRUE(logged("SmartfoxConnection: onConnection: Connection successfull! (127.0.0.1:9339)."));
  EXPECT_TRUE(logged("connect to >> 127.0.0.1:9339"));
}

// Attempts are 10 s apart and the first is at 0, so the eighth falls at 70000. The time out is
// reported at that same moment, not 10 s later: there is no event at 69999 and one a millisecond
// after. The further 500 s show that the series has ended.
TEST_F(SessionTest, ServerThatNeverAnswersGetsEightAttemptsAndOneTimeOut) {
  server->answerVersion = false;
  open();
  run(69999);
  EXPECT_EQ(count("onConnectionError"), 0);
  run(1);
  EXPECT_EQ(attemptTimes(), (std::vector<std::int64_t>{0, 10000, 20000, 30000, 40000, 50000, 60000, 70000}));
  EXPECT_EQ(events, std::vector<std::string>{kTimedOut});
  run(500000);
  EXPECT_EQ(fake->attempts.size(), 8u);
  EXPECT_EQ(events.size(), 1u);
}

// The old series stops at its third attempt, and the one due at 30000 is never made. The reconnect
// at 25000 counts as attempt one of a new eight, the last at 25000 + 7 * 10000 = 95000, which
// gives eleven in all.
TEST_F(SessionTest, ReconnectDuringRetriesRestartsTheCount) {
  server->answerVersion = false;
  SmartfoxConnection& s = open();
  run(25000);
  s.reconnect();
  run(500000);
  EXPECT_EQ(attemptTimes(),
            (std::vector<std::int64_t>{0, 10000, 20000, 25000, 35000, 45000, 55000, 65000, 75000, 85000, 95000}));
  EXPECT_EQ(events, std::vector<std::string>{kTimedOut});  // once, 70 s after the reconnect
  EXPECT_TRUE(logged("SmartfoxConnection: reconnect"));
}

TEST_F(SessionTest, ReconnectWhileConnectedOnlyLogs) {
  SmartfoxConnection& s = open();
  run();
  // Emptied after the login, so the comparison below proves that the reconnect writes these two
  // lines and nothing else in the next 100 s.
  lines.clear();
  s.reconnect();
  run(100000);
  EXPECT_EQ(lines, (std::vector<std::string>{"SmartfoxConnection: reconnect",
                                             "SmartfoxConnection: connect2SFS: sfs already connected"}));
  EXPECT_EQ(fake->attempts.size(), 1u);
}

// A server that takes the connection and never answers the login: reported after 10 s, the connection
// closed, so that a reconnect connects afresh.
TEST_F(SessionTest, ALoginWithoutAnswerTimesOutAndAReconnectStartsAfresh) {
  server->answerLogin = false;
  SmartfoxConnection& s = open();
  // One millisecond short of the limit nothing may be reported yet; the next run(1) reaches
  // exactly 10 s.
  run(9999);
  EXPECT_TRUE(events.empty());
  run(1);
  EXPECT_EQ(events, std::vector<std::string>{R"(onConnectionError {"msg":"Login to SFS timed out"})"});
  EXPECT_FALSE(fake->isOpen());
  run(100000);
  EXPECT_EQ(events.size(), 1u) << "reported once";

  server->answerLogin = true;
  s.reconnect();
  run();
  EXPECT_EQ(fake->attempts.size(), 2u);
  // One, although two logins were sent: the list holds answers that reached sigLogin, and the
  // first login got none.
  EXPECT_EQ(logins.size(), 1u);
  EXPECT_EQ(events.back(), "onReady lobby");
}

// A reconnect after a refused login logs in again; refused again, it is reported again.
TEST_F(SessionTest, AReconnectAfterARefusedLoginLogsInAgain) {
  server->loginAnswer = SfsObject().set("_cmd", "loginReturn").set("err", "LOGIN_ERROR");
  SmartfoxConnection& s = open();
  // The refusal leaves the connection open, so the reconnect below has only the login to repeat.
  // That is why the server counts two logins but the transport one attempt.
  run();
  s.reconnect();
  run();
  EXPECT_EQ(server->logins.size(), 2u);
  EXPECT_EQ(count("onError"), 2);
  EXPECT_EQ(fake->attempts.size(), 1u) << "on the same connection";
}

// Each row is a record and the login it must produce. A session gives the name "zv_" plus the
// session, unenciphered and with an empty password. Without one the username goes out enciphered.
// The "an_" and "tp_" names carry no password even when the record has one, as the "ignored" row
// shows; other names carry theirs enciphered.
TEST_F(SessionTest, LoginNameAndPasswordByEveryRule) {
  const std::string enc = "enc:";
  struct {
    std::string session, username, password;
    std::string name, pword;  // "enc:x" = x enciphered
    std::string shownName;    // as logged ("=" the name sent)
  } const rows[] = {
      {"s3cr3t", "fb_1000", "pw", "zv_s3cr3t", "", "zv_***"},  // a session wins over every name
      {"s3cr3t", "", "", "zv_s3cr3t", "", "zv_***"},
      // An enciphered name signs in as it stands: it is masked like the session.
      {"", "an_17", "ignored", "enc:an_17", "", "***"},   // guest
      {"", "an_", "", "enc:an_", "", "***"},              // first guest login
      {"", "tp_1", "", "enc:tp_1", "", "***"},            // tutorial
      {"", "fb_1000", "", "enc:fb_1000", "enc:", "***"},  // empty password goes out enciphered
      {"", "player", "pass", "enc:player", "enc:pass", "***"},
      {"", "", "", "", "", ""},
      {"", "", "orphan", "", "", ""},  // no name: the password is not sent alone
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.username + "/" + row.session);
    record->session = row.session;
    record->username = row.username;
    record->password = row.password;
    SmartfoxConnection& s = open();
    run();
    ASSERT_FALSE(server->logins.empty());
    const auto& login = server->logins.back();
    auto expect = [&](const std::string& sent, const std::string& want) {
      // 32 hex digits are one 16-byte cipher block. The texts in these rows all fit in one, and
      // the empty password fills one too, so it arrives as 32 digits and not as an empty field.
      if (want.rfind(enc, 0) == 0) {
        EXPECT_EQ(sent.size(), 32u);
        EXPECT_EQ(server->decipher(sent), want.substr(enc.size()));
      } else {
        EXPECT_EQ(sent, want);
      }
    };
    expect(login.name, row.name);
    expect(login.password, row.pword);
    EXPECT_EQ(login.zone, "videoPokerNorvelLobby");
    EXPECT_TRUE(logged("SmartfoxConnection: loginUser: login to 'videoPokerNorvelLobby' with '" + row.shownName + "'"));
    // The lines of earlier rows are still in the list and are searched again. Empty values are
    // skipped because find("") matches at position 0 of every line and would fail the check.
    for (const auto& l : lines) {
      if (!login.name.empty()) {
        EXPECT_EQ(l.find(login.name), std::string::npos) << l;
      }
      if (!row.password.empty()) {
        EXPECT_EQ(l.find(row.password), std::string::npos) << l;
      }
      if (!login.password.empty()) {
        EXPECT_EQ(l.find(login.password), std::string::npos) << l;
      }
      if (!row.session.empty()) {
        EXPECT_EQ(l.find(row.session), std::string::npos) << l;
      }
    }
    // The sessions share one transport, so this one is closed and released before the next row
    // opens its own.
    s.disconnect();
    sessions.clear();
    run();
  }
}

// The error may be a text, a number or a boolean, and the event hands it on with its own type, for
// example {"err":4}. The server sees no "getRmList" after the login, so a refusal ends the
// sequence there.
TEST_F(SessionTest, RefusedLoginRaisesOnErrorAndNothingElse) {
  for (const SfsObject::Value& err : {SfsObject::Value("LOGIN_ERROR"), SfsObject::Value(4), SfsObject::Value(true)}) {
    server->loginAnswer = SfsObject().set("_cmd", "loginReturn").set("err", err);
    server->actions.clear();
    events.clear();
    logins.clear();
    SmartfoxConnection& s = open();
    run();
    EXPECT_EQ(server->actions, (std::vector<std::string>{"verChk", "login"})) << err;
    const std::string expected = "onError " + SfsObject::Value{{"err", err}}.dump();
    EXPECT_EQ(events, std::vector<std::string>{expected});
    EXPECT_TRUE(logins.empty());
    s.disconnect();
    sessions.clear();
    run();
  }
  // A field that reads as no error is no refusal.
  server->loginAnswer = SfsObject().set("_cmd", "loginRequest").set("err", 0).set("user", "{}");
  events.clear();
  open();
  run();
  // This answer names its command "loginRequest" where the others say "loginReturn", and it still
  // counts as the login's answer.
  EXPECT_EQ(logins.size(), 1u);
  EXPECT_EQ(events, std::vector<std::string>{"onReady lobby"});
}

TEST_F(SessionTest, AutoJoinedOtherRoomLeadsToOneJoinRequestWithTheLanguageThenReady) {
  // The wanted "lobby" has id 1, so the client lands in room 8 and has to ask the zone to move it.
  // The request is sent from room 8, and onReady is held back until the second join, so it is
  // raised once and for the wanted room only.
  server->autoJoinRoom = 8;  // VIDEO_POKER_2, not the wanted lobby
  open();
  run();
  ASSERT_EQ(server->requests.size(), 1u);
  const auto& r = server->requests[0];
  EXPECT_EQ(r.extension, "videoPokerNorvelLobby");
  EXPECT_EQ(r.command, "joinRoom");
  EXPECT_EQ(r.params, (std::vector<std::string>{"1", "es"}));  // the id of "lobby" and the language
  EXPECT_EQ(r.room, 8);
  EXPECT_EQ(responses, std::vector<std::string>{"joinRoom"});
  EXPECT_EQ(events, std::vector<std::string>{"onReady lobby"});
  EXPECT_TRUE(logged("SmartfoxConnection: onJoinRoom (2): lobby (current room=VIDEO_POKER_2, room to join=lobby)"));
}

// A third parameter "0" is added when the stored tutorial step is 1, whether kept as a number or
// as text. With 0, "2" or no stored value the request has just the room id and the language.
TEST_F(SessionTest, JoinRoomSendsTwoOrThreeParameters) {
  SmartfoxConnection& s = open();
  run();
  auto& store = platform::store::LocalStore::getLocal("vpStandalone");
  for (const auto& [stored, expected] :
       std::vector<std::pair<SfsObject::Value, std::vector<std::string>>>{{nullptr, {"7", "es"}},
                                                                          {0, {"7", "es"}},
                                                                          {"2", {"7", "es"}},
                                                                          {1, {"7", "es", "0"}},
                                                                          {"1", {"7", "es", "0"}}}) {
    // Null in the table means that the key is absent, so it is removed and not stored as null.
    if (stored.is_null())
      store.remove("IDS_TUTORIAL_STEP_");
    else
      store.set("IDS_TUTORIAL_STEP_", stored);
    server->requests.clear();
    events.clear();
    s.joinRoom("VIDEO_POKER_1");
    run();
    ASSERT_EQ(server->requests.size(), 1u) << stored;
    EXPECT_EQ(server->requests[0].command, "joinRoom");
    EXPECT_EQ(server->requests[0].params, expected) << stored;
    EXPECT_EQ(record->roomToJoin, "VIDEO_POKER_1");
    EXPECT_EQ(events, std::vector<std::string>{"onReady VIDEO_POKER_1"});
  }
  events.clear();
  s.joinRoom("NO_SUCH_ROOM");  // a room the list does not hold: a clear error, nothing sent
  run();
  EXPECT_EQ(count("onError"), 1);
  // Still the one request of the last round above; the refused name has added none.
  EXPECT_EQ(server->requests.size(), 1u);
}

TEST_F(SessionTest, SendMessageEnciphersTheCallersListInPlace) {
  SmartfoxConnection& s = open();
  // Changed after open() but before run(), and still in time: the session reads the record when it
  // has joined a room. The first request is therefore the "joinRoom" and the second is the message
  // under test.
  record->roomToJoin = "VIDEO_POKER_1";
  run();
  // Values become text before they are enciphered: 2 gives "2", the array {3, 17} gives "3,17" and
  // the empty array gives an empty text. The list keeps its length and order.
  SmartfoxConnection::Params params{"es", SfsObject::Value::array({3, 17}), 2, SfsObject::Value::array()};
  s.sendMessage("xt", "getSecondHand", params, "str");
  run();
  ASSERT_EQ(server->requests.size(), 2u);  // after the re-join into VIDEO_POKER_1
  const auto& r = server->requests[1];
  EXPECT_EQ(r.extension, "VIDEO_POKER_1");
  EXPECT_EQ(r.command, "getSecondHand");
  EXPECT_EQ(r.params, (std::vector<std::string>{"es", "3,17", "2", ""}));
  ASSERT_EQ(params.size(), 4u);
  // The caller's list now holds the enciphered texts, so a caller that needs the plain values
  // later must keep a copy.
  for (std::size_t i = 0; i < params.size(); ++i) {
    ASSERT_TRUE(params[i].is_string());
    EXPECT_EQ(server->decipher(params[i].get<std::string>()), r.params[i]);
  }
  // The same text under the same key gives the same result, which makes a direct comparison
  // possible.
  EXPECT_EQ(params[1].get<std::string>(), QuentaCrypt::encode("3,17"));

  SmartfoxConnection::Params zone{5};
  // "zt" addresses the zone's extension, while "xt" above went to the one named after the current
  // room.
  s.sendMessage("zt", "getGlobalRanking", zone);
  run();
  EXPECT_EQ(server->requests.back().extension, "videoPokerNorvelLobby");

  SmartfoxConnection::Params other{"x"};
  const auto before = fake->sent.size();
  // The list is enciphered even though the kind is unknown, so its values change although nothing
  // is sent.
  s.sendMessage("qq", "getGlobalRanking", other);
  run();
  EXPECT_EQ(fake->sent.size(), before);  // an unknown kind sends nothing
  EXPECT_EQ(other[0], QuentaCrypt::encode("x"));
}

TEST_F(SessionTest, DisconnectRaisesExactlyOneConnectionError) {
  SmartfoxConnection& s = open();
  run();
  events.clear();
  s.disconnect();
  // The loss is now signalled twice, by the client's own disconnect and by the far end. Only one
  // event may come of it.
  fake->hangUp();
  run(100000);
  EXPECT_EQ(events, std::vector<std::string>{R"(onConnectionError {"msg":"Conexión perdida: "})"});
  EXPECT_TRUE(logged("SmartfoxConnection: onConnectionLost"));
}

TEST_F(SessionTest, DisconnectDuringRetriesStopsThem) {
  server->answerVersion = false;
  SmartfoxConnection& s = open();
  // At 15 s the attempts at 0 and 10000 have been made and the third is due at 20000. The
  // disconnect has to cancel it, and it raises the connection error although no login was ever
  // reached.
  run(15000);
  s.disconnect();
  run(200000);
  EXPECT_EQ(attemptTimes(), (std::vector<std::int64_t>{0, 10000}));
  EXPECT_EQ(events, std::vector<std::string>{R"(onConnectionError {"msg":"Conexión perdida: "})"});
  s.reconnect();  // attaches everything again and connects
  // Set after the reconnect and before run(), which is early enough because the server reads the
  // switch when the version check arrives.
  server->answerVersion = true;
  run();
  EXPECT_EQ(count("onReady"), 1);
}

TEST_F(SessionTest, ServerCloseRaisesOneConnectionErrorAndNoReconnect) {
  open();
  run();
  events.clear();
  fake->hangUp();
  // Retries belong to the connecting phase. Once a session was up, 200 s pass without a new
  // attempt, and coming back is left to an explicit reconnect.
  run(200000);
  EXPECT_EQ(events, std::vector<std::string>{R"(onConnectionError {"msg":"Conexión perdida: "})"});
  EXPECT_EQ(fake->attempts.size(), 1u);
}

TEST_F(SessionTest, JoinFailureRoomListUpdatesAndMessagesBecomeEvents) {
  open();
  run();
  events.clear();
  fake->deliver(SystemMessage::joinKO("Room is full"));
  // The new list no longer holds the lobby, yet the event names it: the session keeps the room it
  // is in.
  fake->deliver(SystemMessage::rmList({{9, "VIDEO_POKER_3"}}));  // while in a room: ready again
  fake->deliver(SystemMessage::dmnMsg("Reinicio en 5 minutos"));
  fake->deliver(SystemMessage::modMsg("Hola", 12, 1));
  run();
  EXPECT_EQ(events, (std::vector<std::string>{R"(onError {"msg":"Error de conexión: Room is full"})", "onReady lobby",
                                              R"(onAdminMessage {"message":"Reinicio en 5 minutos"})",
                                              R"(onModeratorMessage {"message":"Hola","sender":12})"}));
}

TEST_F(SessionTest, AWaitTakesOnlyItsCommandAndEndsOnItsError) {
  SmartfoxConnection& s = open();
  run();
  std::vector<std::string> got;
  // Notes the command of the answer, with "!" added when it carries "_err", or "none" for the null
  // that ends a wait without an answer.
  auto note = [&](const SfsObject* a) { got.push_back(a ? a->command() + (a->has("_err") ? "!" : "") : "none"); };
  // Of the four answers below only the third ends the wait, error or not. All four still reach
  // sigResponse, since a wait listens in addition to it and takes nothing away.
  s.awaitAnswer("getFirstHand", note);
  server->answer(SfsObject().set("_cmd", "asyncNotification"));          // a push in between
  server->answer(SfsObject().set("_cmd", "getRanking").set("_err", 3));  // another command's error
  server->answer(SfsObject().set("_cmd", "getFirstHand").set("_err", 14));
  server->answer(SfsObject().set("_cmd", "getFirstHand"));  // nobody waits any more
  run();
  EXPECT_EQ(got, std::vector<std::string>{"getFirstHand!"});
  EXPECT_EQ(responses, (std::vector<std::string>{"asyncNotification", "getRanking", "getFirstHand", "getFirstHand"}));

  // A wait armed inside the answer's own listener takes the next answer, not this one.
  got.clear();
  s.awaitAnswer("getSecondHand", [&](const SfsObject* a) {
    note(a);
    // Were the new wait to take the answer now being handled, got would hold two entries after a
    // single answer.
    s.awaitAnswer("getSecondHand", note);
  });
  server->answer(SfsObject().set("_cmd", "getSecondHand"));
  run();
  EXPECT_EQ(got, std::vector<std::string>{"getSecondHand"});

  // The connection going ends every wait.
  s.awaitAnswer("setMiniJuegoResult", note);
  // Two waits are open here, the one armed again above and this last one. Each is called once with
  // null, hence the two "none".
  fake->hangUp();
  run();
  EXPECT_EQ(got, (std::vector<std::string>{"getSecondHand", "none", "none"}));
}

TEST_F(SessionTest, AReleasedSessionReportsNothingMore) {
  open();
  run();
  sessions.clear();
  // Emptied after the release, so an event raised by the release itself does not count. The
  // transport outlives the session and can still deliver.
  events.clear();
  fake->deliver(SystemMessage::dmnMsg("x"));
  fake->hangUp();
  run();
  EXPECT_TRUE(events.empty());
}

TEST_F(SessionTest, InertWithoutARecord) {
  // Built without a record there is no address to connect to, so 100 s pass without an attempt.
  SmartfoxConnection s;
  run(100000);
  EXPECT_TRUE(fake->attempts.empty());
}

// What a caller on a virtual clock holds time still for: from the connect to the wanted room, and while
// an awaited answer is due; nothing once it is in, and nothing after the connection has gone.
TEST_F(SessionTest, AwaitsTheServerFromTheConnectToTheRoomAndWhileAnAnswerIsDue) {
  server->answerLogin = false;
  record->roomToJoin = "VIDEO_POKER_1";  // the auto-joined lobby is not it: the zone is asked to move
  SmartfoxConnection& s = open();
  EXPECT_TRUE(s.awaitingServer()) << "connecting";
  run();
  EXPECT_TRUE(s.awaitingServer()) << "the login answer";
  // The answer is handed over by the test while answerLogin stays false, which splits the login
  // into a waiting half and a finished half.
  server->answer(server->loginAnswer);
  run();
  EXPECT_EQ(events, std::vector<std::string>{"onReady VIDEO_POKER_1"});
  EXPECT_FALSE(s.awaitingServer()) << "in the room";

  const auto wait = s.awaitAnswer("getFirstHand", [](const SfsObject*) {});
  EXPECT_TRUE(s.awaitingServer());
  // The handle from awaitAnswer withdraws that one wait. With no other open, the session no longer
  // counts as waiting.
  s.cancelAwait(wait);
  EXPECT_FALSE(s.awaitingServer());
  s.awaitAnswer("getFirstHand", [](const SfsObject*) {});
  server->answer(SfsObject().set("_cmd", "getFirstHand").set("_err", 14));
  run();
  EXPECT_FALSE(s.awaitingServer()) << "an error answer ends the wait";

  s.awaitAnswer("getSecondHand", [](const SfsObject*) {});
  fake->hangUp();
  run();
  EXPECT_FALSE(s.awaitingServer()) << "nothing can come any more";

  // The attempt is neither accepted nor refused and stays pending until refuse() below. A pending
  // attempt counts as waiting for the server; the pause before the next retry does not.
  server->acceptTcp = false;
  s.reconnect();
  run();
  EXPECT_TRUE(s.awaitingServer()) << "connecting again";
  fake->refuse();
  run();
  EXPECT_FALSE(s.awaitingServer()) << "refused: only the next retry is ahead";
}
