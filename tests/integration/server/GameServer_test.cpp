#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"
#include "support/RawClient.hpp"
#include "support/ServerProcess.hpp"
#include "support/StoredAccounts.hpp"

namespace {

using nlohmann::json;
using platform::sfs::protocol::ExtensionAnswer;
using platform::sfs::protocol::SystemMessage;
using testsupport::RawClient;
using testsupport::ServerProcess;

constexpr const char* kZone = "videoPokerNorvelLobby";

SystemMessage systemOf(const std::optional<RawClient::Message>& message) {
  if (!message || !std::holds_alternative<SystemMessage>(*message)) {
    ADD_FAILURE() << "expected a system message";
    return {};
  }
  return std::get<SystemMessage>(*message);
}

ExtensionAnswer answerOf(const std::optional<RawClient::Message>& message) {
  if (!message || !std::holds_alternative<ExtensionAnswer>(*message)) {
    ADD_FAILURE() << "expected an extension answer";
    return {};
  }
  return std::get<ExtensionAnswer>(*message);
}

json jsonField(const ExtensionAnswer& answer, std::string_view name) {
  return json::parse(answer.data.getText(name), nullptr, false);
}

/** A client past the version check and signed in under the name; gives the login answer. */
ExtensionAnswer signIn(RawClient& client, const std::string& name) {
  EXPECT_EQ(systemOf(client.versionCheck()).action, "apiOK");
  return answerOf(client.login(name));
}

/** Signed in as a new guest and standing in the lobby; gives the user id. */
int guestInLobby(RawClient& client) {
  const auto login = signIn(client, "an_");
  client.send(SystemMessage::autoJoin(-1));
  EXPECT_EQ(systemOf(client.receive()).action, "joinOK");
  return jsonField(login, "user")["id"].get<int>();
}

/** Every case runs against a server answering in XML and one answering in JSON. */
class GameServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  ServerProcess _server{GetParam()};

  std::unique_ptr<RawClient> connect() { return std::make_unique<RawClient>(_server.port(), _server.cipherKey()); }
};

TEST_P(GameServerTest, VersionCheckAcceptsCurrentClientsOnly) {
  auto current = connect();
  EXPECT_EQ(systemOf(current->versionCheck("158")).action, "apiOK");
  auto old = connect();
  EXPECT_EQ(systemOf(old->versionCheck("100")).action, "apiKO");
}

TEST_P(GameServerTest, AFirstGuestLoginCreatesTheAccountAndItsIdFindsItAgain) {
  auto first = connect();
  const auto answer = signIn(*first, "an_");
  EXPECT_EQ(answer.data.command(), "loginReturn");
  EXPECT_FALSE(answer.data.isSet("err"));
  EXPECT_EQ(answer.fromRoom, -1);
  const json user = jsonField(answer, "user");
  const int id = user["id"].get<int>();
  EXPECT_GT(id, 0);
  EXPECT_EQ(user["userStateData"]["fichas"], 10000);
  EXPECT_EQ(user["userStateData"]["nivelExperiencia"]["nivel"], 1);
  EXPECT_GT(std::stoll(answer.data.getText("serverDateTime")), 1'500'000'000'000LL);
  const json stages = jsonField(answer, "unlockedStages");
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0]["stage"]["extensionName"], "VIDEO_POKER_1");
  EXPECT_EQ(stages[0]["fechaUltimoAcceso"], 0);
  EXPECT_EQ(jsonField(answer, "bonusGame")["type"], "BonusTimeGame_Slot");
  EXPECT_TRUE(jsonField(answer, "activeRankingPromo").contains("dueDate"));
  EXPECT_EQ(jsonField(answer, "costesPorTrayecto").size(), 8u);

  auto again = connect();
  const json sameUser = jsonField(signIn(*again, "an_" + std::to_string(id)), "user");
  EXPECT_EQ(sameUser["id"], id);

  // Found again after the server restarts on its data.
  _server.restart();
  auto later = connect();
  EXPECT_EQ(jsonField(signIn(*later, "an_" + std::to_string(id)), "user")["id"], id);
}

TEST_P(GameServerTest, StandaloneLoginsFindTheirAccountAgainAndSocialIdsAreNotTrustedOnTheirOwn) {
  auto first = connect();
  const int id = jsonField(signIn(*first, "tp_1"), "user")["id"].get<int>();
  auto second = connect();
  EXPECT_EQ(jsonField(signIn(*second, "tp_1"), "user")["id"], id);
  // A guest name with that account's id does not open it.
  auto guest = connect();
  EXPECT_EQ(jsonField(signIn(*guest, "an_" + std::to_string(id)), "user")["id"], -1);
  // A social id that no checked access token linked to an account signs in as nobody.
  auto social = connect();
  const auto refused = signIn(*social, "fb_100000000000000042");
  EXPECT_EQ(jsonField(refused, "user")["id"], -1);
  EXPECT_EQ(refused.data.getInt("_err"), 4);

  auto session = connect();
  EXPECT_EQ(systemOf(session->versionCheck()).action, "apiOK");
  const auto answer = answerOf(session->login("zv_page-session-1", true));
  EXPECT_GT(jsonField(answer, "user")["id"].get<int>(), 0);
  EXPECT_EQ(_server.log().find("page-session-1"), std::string::npos) << "the session token reached the log";
}

TEST_P(GameServerTest, RefusesLoginsBothWays) {
  // With `err`: names that cannot be read, and another zone.
  auto unreadable = connect();
  EXPECT_EQ(systemOf(unreadable->versionCheck()).action, "apiOK");
  EXPECT_TRUE(answerOf(unreadable->login("an_17", true)).data.isSet("err"));
  auto wrongZone = connect();
  EXPECT_EQ(systemOf(wrongZone->versionCheck()).action, "apiOK");
  EXPECT_TRUE(answerOf(wrongZone->login("an_", false, "otherZone")).data.isSet("err"));

  // With a user of id -1: a guest id that has no account.
  auto unknown = connect();
  const auto answer = signIn(*unknown, "an_424242");
  EXPECT_FALSE(answer.data.isSet("err"));
  EXPECT_EQ(jsonField(answer, "user")["id"], -1);
  EXPECT_EQ(answer.data.getInt("_err"), 5);
  // Refused, the connection may not send requests.
  unknown->request(kZone, "joinRoom", {"1", "es"}, -1);
  const auto error = answerOf(unknown->receive());
  EXPECT_EQ(error.data.command(), "joinRoom");
  EXPECT_EQ(error.data.getInt("_err"), 4);
}

TEST_P(GameServerTest, ListsTheLobbyAndOneRoomPerStageAndAutoJoinsTheLobby) {
  auto client = connect();
  signIn(*client, "an_");
  client->send(SystemMessage::getRmList(-1));
  const auto list = systemOf(client->receive());
  ASSERT_EQ(list.action, "rmList");
  ASSERT_EQ(list.rooms.size(), 9u);
  EXPECT_EQ(list.rooms[0].name, "lobby");
  for (int stage = 1; stage <= 8; ++stage) {
    EXPECT_EQ(list.rooms[stage].name, "VIDEO_POKER_" + std::to_string(stage));
  }
  client->send(SystemMessage::autoJoin(-1));
  const auto joined = systemOf(client->receive());
  EXPECT_EQ(joined.action, "joinOK");
  EXPECT_EQ(joined.room, list.rooms[0].id);
}

TEST_P(GameServerTest, JoinRoomAnswersThenMovesTheClient) {
  auto client = connect();
  guestInLobby(*client);
  client->request(kZone, "joinRoom", {"2", "en"}, 1);  // stage 1's room
  const auto answer = answerOf(client->receive());
  EXPECT_EQ(answer.data.command(), "joinRoom");
  EXPECT_FALSE(answer.data.has("_err"));
  const json user = jsonField(answer, "user");
  EXPECT_EQ(user["userStateData"]["currentStage"], 1);
  EXPECT_EQ(user["userPerfil"]["idIdioma"], "en");
  EXPECT_NE(answer.data.getText("_resultXML").find("<idStage>1</idStage>"), std::string::npos);
  const auto moved = systemOf(client->receive());
  EXPECT_EQ(moved.action, "joinOK");
  EXPECT_EQ(moved.room, 2);

  // Back to the lobby with one parameter, as after an auto-join elsewhere; the request comes from room 2 now.
  client->request(kZone, "joinRoom", {"1"}, 2);
  EXPECT_EQ(answerOf(client->receive()).data.command(), "joinRoom");
  EXPECT_EQ(systemOf(client->receive()).room, 1);
}

TEST_P(GameServerTest, JoinRoomRefusalsAnswerWithTheCommandAndMoveNobody) {
  auto client = connect();
  guestInLobby(*client);
  for (const std::vector<std::string>& params :
       std::vector<std::vector<std::string>>{{"9", "es"},       // stage 8: locked for a new player
                                             {"77", "es"},      // no such room
                                             {"2", "xx"},       // no such language
                                             {"2", "es", "1"},  // the third parameter can only be 0
                                             {}}) {
    client->request(kZone, "joinRoom", params, 1);
    const auto error = answerOf(client->receive());
    EXPECT_EQ(error.data.command(), "joinRoom");
    EXPECT_TRUE(error.data.getInt("_err").has_value());
    EXPECT_FALSE(error.data.getText("_errDescription").empty());
  }
  // Still in the lobby: a room request for stage 1 is refused, a zone request from the lobby is served.
  client->request("VIDEO_POKER_1", "getStageInfo", {"es"}, 1);
  EXPECT_TRUE(answerOf(client->receive()).data.getInt("_err").has_value());
  client->request(kZone, "joinRoom", {"1"}, 1);
  EXPECT_FALSE(answerOf(client->receive()).data.has("_err"));
}

TEST_P(GameServerTest, ConsoleSendsAdministratorAndModeratorMessages) {
  auto client = connect();
  guestInLobby(*client);
  EXPECT_EQ(_server.control("admin Mantenimiento a las 12:00 <b>&</b>"), "ok admin 1");
  const auto admin = systemOf(client->receive());
  EXPECT_EQ(admin.action, "dmnMsg");
  EXPECT_EQ(admin.text, "Mantenimiento a las 12:00 <b>&</b>");
  EXPECT_EQ(_server.control("moderator Hola"), "ok moderator 1");
  const auto moderator = systemOf(client->receive());
  EXPECT_EQ(moderator.action, "modMsg");
  EXPECT_EQ(moderator.text, "Hola");
  EXPECT_EQ(_server.control("shout x").rfind("error", 0), 0u);
}

TEST_P(GameServerTest, ConsoleClosesConnections) {
  auto first = connect();
  const int firstId = guestInLobby(*first);
  auto second = connect();
  guestInLobby(*second);
  EXPECT_EQ(_server.control("close " + std::to_string(firstId)), "ok close 1");
  EXPECT_TRUE(first->closedByServer());
  EXPECT_EQ(_server.control("close all"), "ok close 1");
  EXPECT_TRUE(second->closedByServer());
}

// Hostile bytes close the connection that sent them; the server goes on serving the others.
TEST_P(GameServerTest, MalformedOrOversizedMessagesCloseOnlyTheirConnection) {
  auto bystander = connect();
  guestInLobby(*bystander);
  const std::string verChk = SystemMessage::verChk("158");
  struct Case {
    const char* what;
    bool checkVersionFirst;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"broken XML", true, std::string("<msg t='sys'><body action='login'") + '\0'},
      {"not UTF-8", true, std::string("<msg t='sys'>\xff\xfe</msg>") + '\0'},
      {"an oversized message", true, std::string(70 * 1024, 'a')},
      {"a request before the version check", false, SystemMessage::getRmList(-1) + '\0'},
      {"a short string request", true, std::string("%xt%") + kZone + "%" + '\0'},
      {"an undecipherable command", true, std::string("%xt%") + kZone + "%nothex%-1%" + '\0'},
      {"a bad version", true, SystemMessage::verChk("1x5") + '\0'},
      {"text of no known format", true, std::string("hello") + '\0'},
  };
  for (const Case& c : cases) {
    auto attacker = connect();
    if (c.checkVersionFirst) {
      EXPECT_EQ(systemOf(attacker->versionCheck()).action, "apiOK") << c.what;
    }
    attacker->sendRaw(c.bytes);
    EXPECT_TRUE(attacker->closedByServer()) << c.what;
  }
  bystander->send(SystemMessage::getRmList(1));
  EXPECT_EQ(systemOf(bystander->receive()).action, "rmList");
  const std::string log = _server.log();
  EXPECT_NE(log.find("malformed message"), std::string::npos);
  EXPECT_NE(log.find("bad framing"), std::string::npos);
  EXPECT_EQ(log.find(_server.cipherKey()), std::string::npos) << "the key reached the log";
}

INSTANTIATE_TEST_SUITE_P(AnswerFormats, GameServerTest, ::testing::Values("xml", "json"),
                         [](const auto& info) { return info.param; });

// Another program holding the database's write lock (a backup, the sqlite3 shell) makes the requests
// that write wait a bounded time and fail with a storage error; meanwhile every other client is served.
TEST(GameServerStorage, AnOutsideLockStallsNoOtherClient) {
  ServerProcess server("xml", {"--storage-wait-ms", "1500"});
  RawClient player(server.port(), server.cipherKey());
  guestInLobby(player);

  sqlite3* outside = nullptr;
  ASSERT_EQ(sqlite3_open((server.dataDir() / "server.sqlite3").c_str(), &outside), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(outside, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  player.request(kZone, "joinRoom", {"2", "es"}, 1);
  RawClient other(server.port(), server.cipherKey());
  EXPECT_EQ(systemOf(other.versionCheck()).action, "apiOK");
  player.send(SystemMessage::getRmList(1));  // held behind the waiting request, in order
  EXPECT_FALSE(player.receive(std::chrono::milliseconds(0))) << "answered before the lock was let go or timed out";
  const auto refused = answerOf(player.receive());
  EXPECT_EQ(refused.data.getText("_cmd"), "joinRoom");
  EXPECT_EQ(refused.data.getInteger("_err"), 6) << "a storage error";
  EXPECT_EQ(systemOf(player.receive()).action, "rmList");

  sqlite3_exec(outside, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(outside);
  player.request(kZone, "joinRoom", {"2", "es"}, 1);
  EXPECT_FALSE(answerOf(player.receive()).data.has("_err"));
  EXPECT_NE(server.log().find("not stored"), std::string::npos);
}

// The server killed outright while its players play: every balance its answers showed is the stored one,
// or the one the request left unanswered at the kill made, never a mix and never a hand paid twice.
TEST(GameServerStorage, AKilledServerKeepsEveryAnsweredHand) {
  ServerProcess server("xml");
  struct Player {
    std::unique_ptr<RawClient> client;
    std::int64_t id = 0;
    std::int64_t answeredCredits = 0;
  };
  std::vector<Player> players(4);
  for (Player& player : players) {
    player.client = std::make_unique<RawClient>(server.port(), server.cipherKey());
    RawClient& client = *player.client;
    player.id = guestInLobby(client);
    client.request(kZone, "joinRoom", {"2", "es"}, 1);
    EXPECT_FALSE(answerOf(client.receive()).data.has("_err"));
    EXPECT_EQ(systemOf(client.receive()).action, "joinOK");
  }
  std::map<std::int64_t, std::int64_t> bets;
  for (int hand = 0; hand < 5; ++hand) {
    for (Player& player : players) player.client->request("VIDEO_POKER_1", "getFirstHand", {"0"}, 2);
    std::vector<std::string> handIds;
    for (Player& player : players) {
      const auto first = answerOf(player.client->receive());
      ASSERT_FALSE(first.data.has("_err")) << first.data.getText("_errDescription");
      if (hand > 0) bets[player.id] = player.answeredCredits - jsonField(first, "_user")["fichas"].get<std::int64_t>();
      handIds.push_back(first.data.getText("_idPartida"));
      player.client->request("VIDEO_POKER_1", "getSecondHand", {handIds.back(), ""}, 2);
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
      Player& player = players[i];
      auto last = answerOf(player.client->receive());
      ASSERT_FALSE(last.data.has("_err")) << last.data.getText("_errDescription");
      if (last.data.getText("_minijuego").find("miniJuegoData") != std::string::npos) {
        // A double-or-nothing game on offer: stood on, so no hand is left open.
        player.client->request("VIDEO_POKER_1", "setMiniJuegoResult", {handIds[i], "0"}, 2);
        last = answerOf(player.client->receive());
        ASSERT_FALSE(last.data.has("_err")) << last.data.getText("_errDescription");
      }
      player.answeredCredits = jsonField(last, "_user")["fichas"].get<std::int64_t>();
    }
  }
  // One more deal each, left unanswered: the kill comes while it is served.
  for (Player& player : players) player.client->request("VIDEO_POKER_1", "getFirstHand", {"0"}, 2);
  ASSERT_EQ(::kill(server.pid(), SIGKILL), 0);
  ::waitpid(server.pid(), nullptr, 0);

  testsupport::StoredAccounts stored(server.dataDir());
  for (const Player& player : players) {
    const auto credits = stored.credits(player.id);
    ASSERT_TRUE(credits.has_value());
    EXPECT_TRUE(*credits == player.answeredCredits || *credits == player.answeredCredits - bets[player.id])
        << "player " << player.id << ": stored " << *credits << ", last answered " << player.answeredCredits;
  }
}

}  // namespace
