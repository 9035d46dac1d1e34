// The container proxy's connection: login names, the connection file, the send rule, errors matched
// to their requests, losses with and without a forced re-login, and the session's own messages.

#include <gtest/gtest.h>

#include "platform/sfs/protocol/SystemMessage.hpp"
#include "unit/games/videopokercontainer/serverconn/ContainerProxyFixture.hpp"

namespace containerproxytest {
namespace {

using framework::config::ConfigData;

TEST(ContainerProxyLoginName, FollowsTheSocialIdThenTheGuestName) {
  struct Case {
    const char* idFacebook;
    const char* username;
    const char* login;
  };
  // A bare "fb_" counts as no social id, so the guest name is used. A guest name without the
  // prefix gets it, "17" becoming "an_17", and one that has it is not prefixed twice. With neither
  // name the login is just "an_", which asks for a new guest.
  for (const Case& c :
       {Case{"fb_1000", "an_17", "fb_1000"}, Case{"", "an_17", "an_17"}, Case{"fb_", "17", "an_17"},
        Case{"", "", "an_"}, Case{"fb_123456789012345678901234", "an_1", "fb_123456789012345678901234"}}) {
    EXPECT_EQ(VideoPokerContainerProxy::getValidLogin(c.idFacebook, c.username), c.login)
        << c.idFacebook << " / " << c.username;
  }
}

TEST(ContainerProxyErrorCodes, ServerNumbersMapToTheClientsRecoveries) {
  // 14 opens the small shop; a missing room is no reason to open the shop (client 9), nor a refused
  // login a lost connection (client 4): both are plain errors.
  struct Case {
    int server;
    int client;
  };
  // Only 14 passes through unchanged. Zero, negative and unknown numbers all fall to the plain
  // error 2.
  for (const Case& c :
       {Case{14, 14}, Case{9, 2}, Case{4, 2}, Case{2, 2}, Case{5, 2}, Case{0, 2}, Case{99, 2}, Case{-3, 2}})
    EXPECT_EQ(VideoPokerContainerProxy::clientCodeFor(c.server), c.client) << c.server;
}

// Unlike the answers fixture, this one does not sign in, so each test chooses how its session
// starts.
class ContainerProxyConnection : public ContainerProxyFixture {};

TEST_F(ContainerProxyConnection, LoadsTheConnectionFileFromTheApplicationFolderThenSignsIn) {
  // Without the loaded settings the proxy has to fetch the connection file itself.
  ConfigData::unload();
  loader.answer("/games/app/config.xml", kConnectionFile);
  // The file is looked for in the folder of this path: the last part is cut off and config.xml put
  // in its place.
  proxy->setSwfPath("/games/app/VideoPoker.swf");
  int busy = 0;
  proxy->sigBusy.add([&busy] { ++busy; });
  await(VideoPokerContainerProxy::LOGIN);
  proxy->connect();
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(loader.requested, std::vector<std::string>{"/games/app/config.xml"});
  EXPECT_FALSE(proxy->sfoxConn()) << "no session before the file is read";
  // Only now does the file arrive. The session is created from its contents, which is why there
  // was none right after connect().
  loader.finishAll();
  run();
  ASSERT_TRUE(proxy->sfoxConn());
  EXPECT_EQ(loginNames(), std::vector<std::string>{"an_"}) << "a first guest";
  EXPECT_EQ(ended, std::vector<std::string>{"login:1"});
  EXPECT_EQ(ready, 1) << "the session stands in the lobby";
  EXPECT_EQ(proxy->sfoxConn()->record()->roomToJoin, "lobby");

  const auto& login = std::get<games::videopokercontainer::model::serverconn::LoginAnswer>(lastResponse);
  EXPECT_EQ(login.user["id"], 17);
  EXPECT_EQ(login.unlockedStages.size(), 2u);
  EXPECT_EQ(login.travelCosts, "[0,500]");
  // 1700000000123 is far above 2147483647, the largest signed 32-bit value, so a narrower type
  // anywhere on the way would change it.
  EXPECT_EQ(login.serverTime, 1700000000123) << "the server's clock is wider than 32 bits";
  const auto& model = VideoPokerNorvelDataModel::me();
  ASSERT_TRUE(model.bonusData());
  EXPECT_EQ(model.bonusData()->type(), "BonusTimeGame_Slot");
  ASSERT_TRUE(model.rankData());
  EXPECT_EQ(model.rankData()->type(), "3");
}

TEST_F(ContainerProxyConnection, AConnectionFileThatCannotBeReadEndsInItsErrorInsteadOfAWait) {
  ConfigData::unload();
  proxy->setSwfPath("/games/app/VideoPoker.swf");
  // The loader was given no answer for config.xml, so the load fails. The login wait must still
  // end, because no session will ever come to end it.
  await(VideoPokerContainerProxy::LOGIN);
  proxy->connect();
  loader.finishAll();
  run();
  EXPECT_EQ(ended, std::vector<std::string>{"login:failed"});
  EXPECT_EQ(errors, std::vector<std::string>{
                        "2|Error cargando configuracion|Hubo un error cargando el fichero de configuración"});
  EXPECT_FALSE(proxy->sfoxConn());
}

TEST_F(ContainerProxyConnection, SignsInWithTheSettingsLoginName) {
  ConfigData::me().setValue("username", "17");
  signIn();
  // The login name is worked out anew at each login, so the social id set in between takes over
  // from the guest name at the forced re-login.
  ConfigData::me().setValue("idFacebook", "fb_100004567890123456");
  proxy->setReconnect(true);
  proxy->disconnect();
  run();
  EXPECT_EQ(loginNames(), (std::vector<std::string>{"an_17", "fb_100004567890123456"}));
}

TEST_F(ContainerProxyConnection, ARefusedLoginEndsTheLoginWaitAndSaysWhy) {
  // The refusal comes in _err, from the zone's login. Number 5 has a text of its own, which is
  // shown in place of the server's description, and the client code becomes 2.
  server->loginAnswer = SfsObject()
                            .set("_cmd", "loginReturn")
                            .set("user", R"({"id":-1})")
                            .set("_err", 5)
                            .set("_errDescription", "no guest 99");
  await(VideoPokerContainerProxy::LOGIN);
  proxy->connect();
  run();
  EXPECT_EQ(ended, std::vector<std::string>{"login:failed"});
  EXPECT_EQ(errors, std::vector<std::string>{"2|Error|No such user"});
  EXPECT_TRUE(proxy->connected()) << "the session is still up: the player may try again";
}

TEST_F(ContainerProxyConnection, ALoginRefusedByTheSessionIsAGeneralError) {
  // Here the refusal stands in "err" without the underscore. It comes from the session and leaves
  // the proxy disconnected, unlike the _err refusal above, and its reason is not shown to the
  // player.
  server->loginAnswer = SfsObject().set("_cmd", "loginReturn").set("err", "unknown zone");
  await(VideoPokerContainerProxy::LOGIN);
  proxy->connect();
  run();
  EXPECT_EQ(ended, std::vector<std::string>{"login:failed"});
  EXPECT_EQ(errors, std::vector<std::string>{"2|Notice|General error"});
  EXPECT_FALSE(proxy->connected());
}

TEST_F(ContainerProxyConnection, SendsEncipheredZoneRequestsOnlyWhileConnected) {
  // Before any session: dropped, and the one who waits hears so on the next turn, not another answer.
  await("getTimeBonus");
  proxy->sendMessage("getTimeBonus");
  EXPECT_TRUE(ended.empty()) << "not inside the send";
  // The failure is delivered on the next turn, so a caller is never called back from inside its
  // own send.
  run();
  EXPECT_EQ(ended, std::vector<std::string>{"getTimeBonus:failed"});

  signIn();
  // sendMessage enciphers this list in place, so it must not be sent a second time. The server
  // still reads "5" and "7": it deciphers them, and the number travels as text.
  VideoPokerContainerProxy::Params params{"5", 7};
  proxy->sendMessage("getGlobalRanking", params);
  run();
  ASSERT_EQ(requestsOf("getGlobalRanking").size(), 1u);
  EXPECT_EQ(requestsOf("getGlobalRanking")[0].extension, "videoPokerNorvelLobby");
  EXPECT_EQ(requestsOf("getGlobalRanking")[0].params, (std::vector<std::string>{"5", "7"}));
  EXPECT_NE(params[0], "5") << "the caller's list holds the enciphered texts";

  proxy->reportError(12);
  run();
  ASSERT_EQ(requestsOf("reportError").size(), 1u);
  EXPECT_EQ(requestsOf("reportError")[0].params, std::vector<std::string>{"12"});
}

TEST_F(ContainerProxyConnection, AnErrorAnswerEndsOnlyTheWaitOfItsCommand) {
  signIn();
  await("getRanking");
  await("getTimeBonus");
  // Error 9 names getRanking, so the getTimeBonus wait must survive it and be served by its own
  // answer. The client code is 2, since 9 means something else to the client.
  answer(SfsObject().set("_cmd", "getRanking").set("_err", 9).set("_errDescription", "no room 4"));
  EXPECT_EQ(ended, std::vector<std::string>{"getRanking:failed"});
  EXPECT_EQ(errors, std::vector<std::string>{"2|Room|No such room"}) << "the title is a text, never the raw key";
  answer(SfsObject().set("_cmd", "getTimeBonus").set("userStateData", R"({"fichas":5})"));
  EXPECT_EQ(ended.back(), "getTimeBonus:0");

  // A server number without a text falls back on its description; an error naming no command ends every wait.
  await("getRanking");
  // There is no text for number 40, so the server's "odd" is shown. With no command named, the
  // proxy cannot tell whose request failed, and no wait may be left hanging.
  answer(SfsObject().set("_err", 40).set("_errDescription", "odd"));
  EXPECT_EQ(ended.back(), "getRanking:failed");
  EXPECT_EQ(errors.back(), "2|Error|odd");
  answer(SfsObject().set("_cmd", "getFirstHand").set("_err", 14));
  EXPECT_EQ(errors.back(), "14|Error|Too few credits") << "a room extension's error reaches the container too";
}

TEST_F(ContainerProxyConnection, ALossWithoutTheReconnectFlagReportsCodeFourAndKeepsTheErrorListeners) {
  signIn();
  await("getRanking");
  // The request is still unanswered when the line drops, so its wait can end only through the
  // loss.
  proxy->sendMessage("getRanking", {"1", "2", "0"});
  fake->hangUp();
  run();
  EXPECT_EQ(ended, std::vector<std::string>{"getRanking:failed"});
  EXPECT_EQ(errors, std::vector<std::string>{"4|Notice|Connection lost"});
  EXPECT_FALSE(proxy->connected());
  EXPECT_EQ(proxy->sigReconnect.numListeners(), 0u) << "the reconnect handler is dropped";
  EXPECT_EQ(server->logins.size(), 1u) << "the proxy waits for the controller";

  // An error that comes before the next login still reaches the listener added before the loss.
  server->loginAnswer = SfsObject().set("_cmd", "loginReturn").set("err", "busy");
  // The controller's own connect() starts the second login. Its refusal has to reach the error
  // listener that the loss left in place.
  proxy->connect();
  run();
  EXPECT_EQ(server->logins.size(), 2u);
  EXPECT_EQ(errors.back(), "2|Notice|General error");
}

TEST_F(ContainerProxyConnection, EveryForcedReloginIsOneSilentNewSession) {
  signIn();
  for (int round = 1; round <= 3; ++round) {
    // The flag is used up by each re-login, as the check at the end of the round shows, so it has
    // to be set again every time.
    proxy->setReconnect(true);
    proxy->disconnect();
    run();
    // The first sign-in counts as well: after round 1 there are two logins, after round 3 four. A
    // handler added twice would show up as extra logins or signals.
    EXPECT_EQ(server->logins.size(), 1u + round);
    EXPECT_EQ(reconnects.size(), static_cast<std::size_t>(round));
    EXPECT_TRUE(proxy->connected());
    EXPECT_FALSE(proxy->reconnect());
  }
  EXPECT_EQ(reconnects, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(errors.empty()) << "no connection-lost alert";
  // One for the first sign-in and one for each of the three new sessions.
  EXPECT_EQ(ready, 4);
}

TEST_F(ContainerProxyConnection, ALoginAwaitedForTheForcedReloginIsKeptForTheNewSession) {
  signIn();
  // Armed before the old session closes. A loss would end this wait as failed; the forced re-login
  // must carry it over to the login answer of the new session.
  await(VideoPokerContainerProxy::LOGIN);
  proxy->setReconnect(true);
  proxy->disconnect();
  run();
  EXPECT_EQ(ended, std::vector<std::string>{"login:1"});
}

TEST_F(ContainerProxyConnection, AnOwnerArmingAgainKeepsOneWait) {
  int owner = 0;
  int logins = 0;
  // The address of owner identifies the caller. Arming the same command again with the same owner
  // replaces the earlier wait, so three attempts leave one.
  for (int attempt = 0; attempt < 3; ++attempt)
    proxy->awaitResponse(
        VideoPokerContainerProxy::LOGIN, [&logins](const ZoneResponse*) { ++logins; }, &owner);
  await(VideoPokerContainerProxy::LOGIN);
  proxy->connect();
  run();
  EXPECT_EQ(logins, 1) << "one login answer step, not three";
  EXPECT_EQ(ended, std::vector<std::string>{"login:1"}) << "another caller's wait is its own";
}

TEST_F(ContainerProxyConnection, ADisconnectThatDoesNothingClearsTheReconnectFlag) {
  // There is no session yet, so disconnect() has nothing to close and no loss will follow to use
  // up the flag.
  proxy->setReconnect(true);
  proxy->disconnect();
  EXPECT_FALSE(proxy->reconnect()) << "else a later real loss would reconnect silently";
  signIn();
  // A real loss after the sign-in: it must be reported with code 4 and must not start a silent new
  // session.
  fake->hangUp();
  run();
  EXPECT_EQ(errors, std::vector<std::string>{"4|Notice|Connection lost"});
  EXPECT_TRUE(reconnects.empty());
}

TEST_F(ContainerProxyConnection, ASessionThatNeverConnectsIsLostAfterSeventySeconds) {
  server->acceptTcp = false;
  await(VideoPokerContainerProxy::LOGIN);
  proxy->connect();
  // One second short of the limit nothing may be reported yet; the next 1000 ms complete the 70000
  // and bring the loss.
  run(69000);
  EXPECT_TRUE(errors.empty());
  run(1000);
  EXPECT_EQ(errors, std::vector<std::string>{"4|Notice|Connection lost"});
  EXPECT_EQ(ended, std::vector<std::string>{"login:failed"});
}

TEST_F(ContainerProxyConnection, AdministratorAndModeratorMessagesAndRoomErrorsAreShown) {
  signIn();
  // A message from the session itself, not a zone answer: it is shown through the error signal
  // with code 5, and its title tells administrator from moderator.
  fake->deliver(platform::sfs::protocol::SystemMessage::dmnMsg("maintenance at 5"));
  run();
  EXPECT_EQ(errors.back(), "5|Mensaje del Administrador|maintenance at 5");
  fake->deliver(platform::sfs::protocol::SystemMessage::modMsg("be nice", -1, 1));
  run();
  EXPECT_EQ(errors.back(), "5|Mensaje del Moderador|be nice");
  await("joinRoom");
  // The refused room ends the joinRoom wait and also marks the proxy as not connected.
  proxy->sfoxConn()->changeRoom("NO_SUCH_ROOM");
  run();
  EXPECT_EQ(ended.back(), "joinRoom:failed");
  EXPECT_EQ(errors.back(), "2|Notice|General error");
  EXPECT_FALSE(proxy->connected());
}

}  // namespace
}  // namespace containerproxytest
