/*
 * Exercises the proxy between a poker machine and its game server: which answers it accepts, what
 * it signals and when it asks again. Most tests use a proxy embedded in the container's session;
 * StandaloneProxyTest lets it open its own from a connection file. The first hand's answer stores
 * a hand id, which later requests send and later answers must match. A wait is armed before its
 * request and ends once, with a record or as failed. The stage information has its own cycle,
 * driven by room joins, a ranking timer and retries of a broken pay table.
 */
#include "games/videopoker/serverconn/VideoPokerProxy.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "games/videopoker/model/serverdata/TableData.hpp"
#include "unit/games/videopoker/serverconn/ProxyFixture.hpp"

namespace proxytest {
namespace {

using games::videopoker::model::serverdata::FirstHandResult;
using games::videopoker::model::serverdata::MiniGameResult;
using games::videopoker::model::serverdata::SecondHandResult;
using games::videopoker::model::serverdata::TableData;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;

class ProxyTest : public ProxyFixture {
 protected:
  /** Arms a wait as the machine does and records how it ended: the record's kind, or "failed". */
  void await(const char* command) {
    // A null record is how the proxy reports failure, whether from a refusal, an error answer, a
    // malformed answer or a lost connection. The callback captures the test, which outlives the
    // proxy's use of it because TearDown resets the proxy first.
    proxy->awaitResponse(command, [this](const VideoPokerProxy::Response* r) {
      ended.push_back(r ? std::to_string(r->index()) : "failed");
    });
  }
  std::vector<std::string> ended;
};

TEST_F(ProxyTest, RoutesAnswersByCommand) {
  embedded();
  EXPECT_TRUE(proxy->connected());
  proxy->getTablaPremios();
  run();
  ASSERT_EQ(requestsOf("getStageInfo").size(), 1u);
  EXPECT_EQ(requestsOf("getStageInfo")[0].extension, kRoom) << "sent to the active room's extension";
  EXPECT_EQ(requestsOf("getStageInfo")[0].room, kRoomId);
  EXPECT_EQ(requestsOf("getStageInfo")[0].params, std::vector<std::string>{"es"});

  stageInfo(R"([{"rankPosition":1,"rankValue":9,"idUser":3,"nombre":"Ann"}])");
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(rankings, std::vector<int>{1});
  // Both accessors are static, so the parsed table belongs to no single proxy and can be read
  // without one.
  EXPECT_EQ(VideoPokerProxy::getPrizeData().size(), 3u);
  EXPECT_EQ(VideoPokerProxy::getBetLadder().size(), 5u);

  // A later answer, under either name, replaces the table and the ranking but completes nothing more.
  answer(SfsObject().set("_cmd", "getTablaPremios").set("_resultXML", "<t><premio id=\"4\"/></t>"));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(VideoPokerProxy::getPrizeData().size(), 1u);

  // The zone's room-join answer asks for the stage information again.
  answer(SfsObject().set("_cmd", "joinRoom").set("_rankingByStage", "[]"));
  EXPECT_EQ(requestsOf("getStageInfo").size(), 2u);
  // One ranking came with the stage information and one with the join answer; the getTablaPremios
  // answer between them carried none.
  EXPECT_EQ(rankings.size(), 2u);

  // Answers of other commands reach no hand listener.
  answer(SfsObject().set("_cmd", "getUnlockedStages"));
  EXPECT_TRUE(responses.empty());

  // This command alone marks the proxy as disconnected, though the socket is still open and the
  // next answer arrives over it.
  answer(SfsObject().set("_cmd", "reportError"));
  EXPECT_FALSE(proxy->connected());
  answer(SfsObject().set("_cmd", "anything"));
  EXPECT_TRUE(proxy->connected()) << "any answer counts the proxy connected again";
}

TEST_F(ProxyTest, AJoinAnswerAsksForTheStageInformationOnceTheRoomIsJoined) {
  embedded();
  // The server answers the join first and moves the client after: asked at once, the request would
  // go to the room being left.
  record->roomToJoin = "lobby";
  // The record now names the lobby while the session still stands in room 7. That mismatch holds
  // the request back until joinOK moves the client to room 1.
  answer(SfsObject().set("_cmd", "joinRoom"));
  EXPECT_TRUE(requestsOf("getStageInfo").empty());
  fake->deliver(platform::sfs::protocol::SystemMessage::joinOK(1, 0, 17, "an_17"));
  run();
  ASSERT_EQ(requestsOf("getStageInfo").size(), 1u);
  EXPECT_EQ(requestsOf("getStageInfo")[0].extension, "lobby");
}

TEST_F(ProxyTest, SendsTheHandIdItKnowsAndZeroBeforeTheFirst) {
  embedded();
  proxy->getSecondHand({});
  proxy->setMiniJuegoResult(2);
  run();
  // No hand has been dealt, so the id goes out as 0. An empty card list still takes its place as
  // an empty second parameter.
  EXPECT_EQ(requestsOf("getSecondHand")[0].params, (std::vector<std::string>{"0", ""}));
  EXPECT_EQ(requestsOf("setMiniJuegoResult")[0].params, (std::vector<std::string>{"0", "2"}));
  // Each hand request signals busy, answered or not.
  EXPECT_EQ(busy, 2);

  proxy->getFirstHand(3);
  // No wait is armed here: the id 42 is stored from the answer itself, not by whoever waits for
  // it.
  answer(firstHandAnswer(42));
  proxy->getSecondHand({3, 18, 34});
  run();
  EXPECT_EQ(requestsOf("getFirstHand")[0].params, std::vector<std::string>{"3"});
  // Index 1, because the request with id 0 above was also a getSecondHand.
  EXPECT_EQ(requestsOf("getSecondHand")[1].params, (std::vector<std::string>{"42", "3,18,34"}));
}

TEST_F(ProxyTest, ChecksHandIdsAndARefusalEndsTheWait) {
  embedded();
  await("getFirstHand");
  proxy->getFirstHand(0);
  // Id 0 cannot name a dealt hand, since it is what the proxy sends before the first one.
  answer(firstHandAnswer(0));
  EXPECT_EQ(errors, std::vector<std::string>{"2|Error|ID Partida incorrecto en primera mano"});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ID Partida incorrecto en primera mano"), lines.end())
      << "the refusal is logged as the message itself";
  EXPECT_EQ(ended, std::vector<std::string>{"failed"});
  EXPECT_TRUE(responses.empty()) << "no record of a refused answer";
  EXPECT_EQ(proxy->gameID(), 0) << "the refused id stays stored";

  await("getFirstHand");
  // A refusal does not block the proxy: a new wait and an answer with a usable id work straight
  // away.
  proxy->getFirstHand(0);
  answer(firstHandAnswer(42));
  EXPECT_EQ(ended.back(), "0");
  EXPECT_EQ(proxy->gameID(), 42);

  await("getSecondHand");
  proxy->getSecondHand({});
  // 41 does not match the stored 42. The refusal must leave 42 in place, because the next answer
  // carries it and is accepted.
  answer(secondHandAnswer(41, 999));
  EXPECT_EQ(errors.back(), "2|Error|ID Partida incorrecto en segunda mano");
  EXPECT_EQ(ended.back(), "failed");

  await("getSecondHand");
  proxy->getSecondHand({});
  answer(secondHandAnswer(42, 1004, 5, R"({"porcentajeObjetivo":100,"miniJuegoData":{"dat":2,"pi":5}})"));
  EXPECT_EQ(ended.back(), "1");

  await("setMiniJuegoResult");
  proxy->setMiniJuegoResult(2);
  // The mini game result is held to the same id: 7 is refused, 42 accepted below.
  answer(settlementAnswer(7, 1024, 20));
  EXPECT_EQ(errors.back(), "2|Error|ID Partida incorrecto en resultado de mini juego");
  EXPECT_EQ(ended.back(), "failed");

  await("setMiniJuegoResult");
  proxy->setMiniJuegoResult(2);
  answer(settlementAnswer(42, 1024, 20));
  EXPECT_EQ(ended.back(), "2");
  // Three answers were refused and three accepted, and only the accepted ones reach the listeners.
  EXPECT_EQ(responses, (std::vector<std::size_t>{0, 1, 2}));
}

TEST_F(ProxyTest, AWaitTakesOnlyTheNextAnswerOfItsCommand) {
  embedded();
  proxy->getFirstHand(0);
  answer(firstHandAnswer(42));
  await("getSecondHand");
  proxy->getSecondHand({});
  // It leaves the pending wait alone but still replaces the stored id, which is why the second
  // hand below must carry 43 rather than 42.
  answer(firstHandAnswer(43));                         // another command's answer
  answer(errorAnswer("joinRoom", 9, "no such room"));  // another command's error
  EXPECT_TRUE(ended.empty());
  answer(secondHandAnswer(43, 999));
  EXPECT_EQ(ended, std::vector<std::string>{"1"});
  answer(secondHandAnswer(43, 999));
  EXPECT_EQ(ended.size(), 1u) << "a wait ends once";
}

TEST_F(ProxyTest, AnErrorAnswerEndsTheWaitAndIsShownOnlyStandalone) {
  embedded();
  await("getFirstHand");
  proxy->getFirstHand(4);
  // The server's error number ends the wait without counting as a lost connection, so the proxy
  // stays connected.
  answer(errorAnswer("getFirstHand", 14, "a bet of 5 needs more credits"));
  EXPECT_EQ(ended, std::vector<std::string>{"failed"});
  EXPECT_TRUE(errors.empty()) << "embedded, the container shows server errors";
  EXPECT_TRUE(proxy->connected());
}

TEST_F(ProxyTest, AMalformedHandAnswerIsReportedAndEndsTheWait) {
  embedded();
  await("getFirstHand");
  proxy->getFirstHand(0);
  // The hand and its id are fine; only the user state is unreadable. That one broken field must
  // fail the whole answer instead of leaving the wait open.
  answer(firstHandAnswer(42).set("_user", "{not json"));
  EXPECT_EQ(ended, std::vector<std::string>{"failed"});
  ASSERT_EQ(errors.size(), 1u);
  // Compares the code and title only, leaving the parser's wording free to change.
  EXPECT_EQ(errors[0].substr(0, 8), "1|Error|");
}

TEST_F(ProxyTest, ALostConnectionEndsTheWait) {
  embedded();
  await("getSecondHand");
  proxy->getSecondHand({});
  // Sends the request first, so the connection drops while an answer is really outstanding.
  run();
  fake->hangUp();
  run();
  EXPECT_EQ(ended, std::vector<std::string>{"failed"});
}

TEST_F(ProxyTest, RefreshesTheRankingEvery25SecondsAndEvery100InTheBackground) {
  embedded();
  proxy->getTablaPremios();
  run();
  stageInfo();
  ASSERT_TRUE(proxy->rankingRunning());
  const auto sent = [this] { return requestsOf("getStageInfo").size(); };
  EXPECT_EQ(sent(), 1u);
  // The two steps pin the interval to the millisecond: nothing at 24999 ms, a request at 25000 ms,
  // counted from the stage information above.
  run(24999);
  EXPECT_EQ(sent(), 1u);
  run(1);
  EXPECT_EQ(sent(), 2u);
  stageInfo();
  EXPECT_EQ(completed, 1) << "a refresh does not complete again";

  VideoPokerNorvelDataModel::me().setAppOnBackground(true);
  std::vector<std::size_t> perTick;
  // The foreground refresh above was tick 1, so the loop starts at 2. Each round is one 25-second
  // tick, and in the background only every fourth tick sends, giving 100 seconds between requests.
  for (int tick = 2; tick <= 8; ++tick) {
    run(25000);
    perTick.push_back(sent());
  }
  // Ticks 2 and 3 are skipped, 4 sends, 5 to 7 are skipped, 8 sends.
  EXPECT_EQ(perTick, (std::vector<std::size_t>{2, 2, 3, 3, 3, 3, 4}));

  VideoPokerNorvelDataModel::me().setAppOnBackground(false);
  // Tick 9 sends although it is no multiple of four: the slower pace ends as soon as the
  // application returns to the foreground.
  run(25000);
  EXPECT_EQ(sent(), 5u);

  proxy->dispose();
  // Long enough for four foreground ticks or one background request, so a running timer would show
  // at either pace.
  run(100000);
  EXPECT_EQ(sent(), 5u) << "dispose stops the timer";
}

// A broken pay table must not stop the stage: the ranking shows and refreshes, the table is asked for
// again, and the first one that parses still starts play.
TEST_F(ProxyTest, APayTableThatDoesNotParseIsReportedOnceAndAskedForAgain) {
  embedded();
  proxy->getTablaPremios();
  run();
  const auto broken = [] {
    // The XML breaks off inside a tag while the ranking beside it is valid, so each part must be
    // handled on its own.
    return SfsObject().set("_cmd", "getStageInfo").set("_resultXML", "<t><premio").set("_rankingByStage", "[]");
  };
  answer(broken());
  EXPECT_EQ(rankings.size(), 1u);
  EXPECT_TRUE(proxy->rankingRunning());
  EXPECT_EQ(completed, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].substr(0, 2), "2|");
  run(VideoPokerProxy::TABLE_RETRY_MS);
  EXPECT_EQ(requestsOf("getStageInfo").size(), 2u) << "asked for again";
  answer(broken());
  EXPECT_EQ(errors.size(), 1u) << "reported once";
  run(VideoPokerProxy::TABLE_RETRY_MS);
  // Two failures have completed nothing, so the first readable table must still give the one
  // completion that starts play.
  stageInfo();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(VideoPokerProxy::getBetLadder().size(), 5u);
}

TEST_F(ProxyTest, NoStageInfoGoesOutWhileInNoRoom) {
  proxy = std::make_unique<VideoPokerProxy>(false, scheduler);
  proxy->getTablaPremios();
  run();
  EXPECT_TRUE(server->requests.empty());
  // True here with no session at all, so connected() alone does not show that requests can be
  // sent.
  EXPECT_TRUE(proxy->connected());

  // A hand request without a session fails at once rather than leave its caller waiting.
  await("getFirstHand");
  proxy->getFirstHand(0);
  EXPECT_TRUE(ended.empty()) << "reported on the next turn, never inside the request";
  run();
  EXPECT_EQ(ended, std::vector<std::string>{"failed"});
}

class StandaloneProxyTest : public ProxyTest {
 protected:
  // Set server->loginAnswer before calling this, because the sign-in runs to its end inside the
  // last run().
  void open(const std::string& username = "tp_0") {
    loader.answer("/apps/vp/config.xml", std::string("<SmartFoxClient><ip>127.0.0.1</ip><port>9339</port>") +
                                             "<zone>videoPokerNorvelLobby</zone><room>" + kRoom +
                                             "</room></SmartFoxClient>");
    framework::config::ConfigData::me().setValue("username", username);
    framework::config::ConfigData::me().setValue("lang", "es");
    proxy = std::make_unique<VideoPokerProxy>(true, scheduler);
    watch();
    proxy->sigLogin.add([this](const auto& user) { logins.push_back(user->id()); });
    // The connection file is looked for beside this path, not below it: /apps/vp/videopoker leads
    // to /apps/vp/config.xml.
    proxy->setLocalPath("/apps/vp/videopoker");
    proxy->connect(loader);
    // Busy is signalled by connect() itself, before the loader has delivered anything.
    EXPECT_EQ(busy, 1);
    loader.finishAll();
    run();
  }
  fakes::FakeLoader loader;
  std::vector<int> logins;
};

TEST_F(StandaloneProxyTest, OpensItsOwnSessionFromTheConnectionFileAndSignsIn) {
  // The tutorial flag sits inside userStateData and must end up in ConfigData, where it is read
  // back below.
  server->loginAnswer =
      SfsObject().set("_cmd", "loginReturn").set("user", R"({"id":17,"userStateData":{"tutorial":true}})");
  open();
  EXPECT_EQ(loader.requested, std::vector<std::string>{"/apps/vp/config.xml"});
  ASSERT_TRUE(proxy->sfox());
  EXPECT_EQ(proxy->sfoxData()->roomToJoin, kRoom);
  EXPECT_EQ(proxy->sfoxData()->configFile, "/apps/vp/config.xml");
  EXPECT_EQ(logins, std::vector<int>{17});
  EXPECT_TRUE(proxy->connected());
  EXPECT_TRUE(framework::config::ConfigData::me().getValue("tutorial").toBool());
  EXPECT_EQ(proxy->sfox()->sfs().activeRoomId(), kRoomId);

  // Standalone, the proxy shows server errors itself and the wait ends.
  await("getFirstHand");
  proxy->getFirstHand(0);
  // Error 0 has no key of its own, so the title falls back to Error and the server's text is
  // shown. The leading 2 is the proxy's own code, not the server's number.
  answer(errorAnswer("getFirstHand", 0, "the server says no"));
  EXPECT_EQ(ended, std::vector<std::string>{"failed"});
  EXPECT_EQ(errors, std::vector<std::string>{"2|Error|the server says no"});

  fake->deliver(platform::sfs::protocol::SystemMessage::dmnMsg("maintenance at noon"));
  run();
  // An administrator's message has code 5 and its own title; the lost connection below has code 4
  // and also clears connected().
  EXPECT_EQ(errors.back(), "5|Mensaje del Administrador|maintenance at noon");
  fake->hangUp();
  run();
  EXPECT_EQ(errors.back().substr(0, 8), "4|Error|");
  EXPECT_FALSE(proxy->connected());
}

TEST_F(StandaloneProxyTest, ARefusedLoginIsReported) {
  // The answer carries both an id of -1 and an error. The player sees the error's description, and
  // no login is signalled for the id.
  server->loginAnswer = SfsObject()
                            .set("_cmd", "loginReturn")
                            .set("user", R"({"id":-1})")
                            .set("_err", 5)
                            .set("_errDescription", "no such user");
  open();
  EXPECT_TRUE(logins.empty());
  EXPECT_EQ(errors, std::vector<std::string>{"2|Error|no such user"});
}

TEST_F(StandaloneProxyTest, AMissingConnectionFileIsReported) {
  proxy = std::make_unique<VideoPokerProxy>(true, scheduler);
  watch();
  proxy->setLocalPath("/nowhere/videopoker");
  // No answer was registered for this path, so finishing the loads makes the file fail and no
  // session is created.
  proxy->connect(loader);
  loader.finishAll();
  run();
  EXPECT_FALSE(proxy->sfox());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].substr(0, 2), "2|");
}

}  // namespace
}  // namespace proxytest
