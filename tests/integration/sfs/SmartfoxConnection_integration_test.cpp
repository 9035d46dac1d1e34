/*
 * Checks the game's connection class against a real server process, from login to close. Each test
 * adjusts the connection record if needed, calls open(), and runs the event loop until an expected
 * event appears. Listeners turn what the connection raises into plain lists of events, logins and
 * responses, which the tests compare. The client side needs process-wide settings such as the
 * cipher key and data folder, so they are set before each test and reset after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxConnection.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerProcess.hpp"

using framework::crypto::QuentaCrypt;
using framework::sfs::SmartfoxConnection;
using framework::sfs::SmartfoxCustomEvent;
using framework::sfs::SmartfoxFactory;
using framework::sfs::SmartfoxObject;
using platform::sfs::protocol::SfsObject;

namespace {

// The parameter is the server's answer format, so each test runs once for every format named at
// the end of the file.
class SessionAgainstServer : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    server = std::make_unique<testsupport::ServerProcess>(GetParam());
    // Each server makes a random key, so the client must take it over before it logs in or the two
    // could not read each other.
    ASSERT_TRUE(QuentaCrypt::setKey(server->cipherKey()).ok());
    // The process id keeps test programs that run at the same time out of each other's folder.
    dataDir = std::filesystem::temp_directory_path() / ("vp-sfs-it-" + std::to_string(::getpid()));
    platform::store::DataFolder::setPath(dataDir);
    framework::language::LangParser::me().setCurrentLanguage("es");
    platform::runtime::Trace::setSink([](std::string_view) {});
    SmartfoxFactory::init(loop);
    record->ipAddress = "127.0.0.1";
    record->port = server->port();
    record->defaultZone = "videoPokerNorvelLobby";
    record->zoneExtensionName = "videoPokerNorvelLobby";
    record->roomToJoin = "lobby";
    record->username = "an_";
  }

  void TearDown() override {
    // The session goes first, since its listeners hold a pointer to this fixture and write to its
    // lists.
    session.reset();
    processState.resetAll();  // the client goes before the server it talks to
    std::filesystem::remove_all(dataDir);
  }

  // Not part of SetUp, so that a test can change the record, such as the room or zone, before the
  // session is made from it.
  void open() {
    session = std::make_unique<SmartfoxConnection>("", -1, record);
    for (const char* type : {SmartfoxCustomEvent::ON_READY, SmartfoxCustomEvent::ON_ERROR,
                             SmartfoxCustomEvent::ON_CONNECTION_ERROR, SmartfoxCustomEvent::ON_ADMIN_MESSAGE}) {
      session->addEventListener(type, [this](const framework::events::QuentaEvent& e) {
        const auto* p = SmartfoxCustomEvent::paramsOf(e);
        // Builds one text per event: the type, a space, then the room's name if there is a room,
        // else the message field. This gives "onReady lobby", or "onConnectionError " with a
        // trailing space when there is no text.
        events.push_back(e.type + " " + (p && p->room ? p->room->name : p ? p->fields.getText("message") : ""));
      });
    }
    session->sigLogin.add([this](const SfsObject& a) { logins.push_back(a); });
    session->sigResponse.add([this](const SfsObject& a) { responses.push_back(a.command()); });
  }

  // Looks through all the events recorded so far, so one that is already there satisfies it at
  // once. A test that waits for a second onReady must clear the list first. The prefix has to
  // match at the start, so "onError" does not match "onConnectionError".
  bool waitFor(const std::string& prefix) {
    return loop.runUntil([&] {
      for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0) return true;
      return false;
    });
  }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
  }

  // Members are destroyed in reverse order, so the session goes before the loop, the loop before
  // its clock, and the server last.
  std::unique_ptr<testsupport::ServerProcess> server;
  platform::runtime::RealClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  std::shared_ptr<SmartfoxObject> record = std::make_shared<SmartfoxObject>();
  std::unique_ptr<SmartfoxConnection> session;
  std::filesystem::path dataDir;
  std::vector<std::string> events;
  std::vector<SfsObject> logins;
  std::vector<std::string> responses;
};

}  // namespace

TEST_P(SessionAgainstServer, GuestLogsInAndIsReadyInTheLobby) {
  open();
  ASSERT_TRUE(waitFor("onReady")) << server->log();
  ASSERT_EQ(logins.size(), 1u);
  const auto user = nlohmann::json::parse(logins[0].getText("user"), nullptr, false);
  ASSERT_TRUE(user.is_object()) << logins[0].getText("user");
  // A missing id falls back to -1 and so fails the check.
  EXPECT_GT(user.value("id", -1), 0);
  EXPECT_TRUE(logins[0].getInteger("serverDateTime").has_value());
  for (const char* field : {"unlockedStages", "bonusGame", "activeRankingPromo", "costesPorTrayecto"})
    EXPECT_TRUE(logins[0].has(field)) << field;
  // Comparing the whole list also rules out an error event or a second onReady. The responses stay
  // empty because the player is already in the wanted room and asks for no other.
  EXPECT_EQ(events, std::vector<std::string>{"onReady lobby"});
  EXPECT_TRUE(responses.empty());
}

TEST_P(SessionAgainstServer, AutoJoinedOtherRoomLeadsToOneJoinRoomThenReady) {
  record->roomToJoin = "VIDEO_POKER_1";  // the server's auto-join puts everyone in the lobby
  open();
  ASSERT_TRUE(waitFor("onReady")) << server->log();
  // Exactly one join request is answered, and onReady is raised for the wanted room alone, not for
  // the lobby on the way.
  EXPECT_EQ(responses, std::vector<std::string>{"joinRoom"});
  EXPECT_EQ(events, std::vector<std::string>{"onReady VIDEO_POKER_1"});
  EXPECT_EQ(session->sfs().getActiveRoom()->name, "VIDEO_POKER_1");
}

TEST_P(SessionAgainstServer, RefusedLoginRaisesOnErrorAndNoLogin) {
  record->defaultZone = "noSuchZone";
  open();
  ASSERT_TRUE(waitFor("onError")) << server->log();
  EXPECT_TRUE(logins.empty());
  EXPECT_EQ(count("onReady"), 0);
}

TEST_P(SessionAgainstServer, ServerSideCloseRaisesOneConnectionError) {
  open();
  ASSERT_TRUE(waitFor("onReady"));
  // The number in the reply is the count of connections closed. The event loop does not run during
  // control(), so the client notices the close only in the wait that follows.
  EXPECT_EQ(server->control("close all"), "ok close 1");
  ASSERT_TRUE(waitFor("onConnectionError"));
  // A fresh login is the barrier: anything the close caused has arrived before it is ready again.
  events.clear();
  session->reconnect();
  ASSERT_TRUE(waitFor("onReady"));
  // The first error went with clear(), so zero here means that no further one followed it.
  EXPECT_EQ(count("onConnectionError"), 0);
}

TEST_P(SessionAgainstServer, DisconnectRaisesOneConnectionError) {
  open();
  ASSERT_TRUE(waitFor("onReady"));
  events.clear();
  session->disconnect();
  // The loop is not run between the call and this check, so disconnect() must raise the event
  // before it returns.
  EXPECT_EQ(events, std::vector<std::string>{"onConnectionError "});
  session->reconnect();
  ASSERT_TRUE(waitFor("onReady"));
  // The list was not cleared after the disconnect, so the one counted is that first event and the
  // reconnect added none.
  EXPECT_EQ(count("onConnectionError"), 1);
}

TEST_P(SessionAgainstServer, AdministratorMessageArrivesWithItsText) {
  open();
  ASSERT_TRUE(waitFor("onReady"));
  // Holds the characters that XML must escape and a letter outside ASCII, so a mistake in escaping
  // or encoding on either side would change the text.
  const std::string text = "Reinicio en 5 minutos: <guarden> & salgan ñ";
  EXPECT_EQ(server->control("admin " + text), "ok admin 1");
  ASSERT_TRUE(waitFor("onAdminMessage"));
  EXPECT_EQ(events.back(), "onAdminMessage " + text);
}

// The values reach the server through GetParam() as its answer format.
INSTANTIATE_TEST_SUITE_P(AnswerFormats, SessionAgainstServer, ::testing::Values("xml", "json"));
