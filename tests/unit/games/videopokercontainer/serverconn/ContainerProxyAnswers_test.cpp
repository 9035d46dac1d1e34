// The container proxy's answer table: what each zone answer and push writes into the model, the
// shop hub and the local store, which signal it raises, who hears it, and what a hostile answer does.

#include <gtest/gtest.h>

#include <algorithm>

#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "unit/games/videopokercontainer/serverconn/ContainerProxyFixture.hpp"

namespace containerproxytest {
namespace {

using framework::config::ConfigData;
using games::videopoker::model::entities::RankingUserList;
using games::videopoker::model::entities::UserStage;
using games::videopoker::model::serverdata::ShopData;
using games::videopokercontainer::model::VideoPokerBonusDailyData;
using games::videopokercontainer::model::serverconn::ReferrerNotice;
using games::videopokercontainer::model::serverconn::UserDataUpdate;

// Signs in before each test, so the answers meet a model that already holds user 17 with 1000
// credits and two unlocked stages. Expected waits read "command:index", where the index is the
// alternative held by ZoneResponse, or "command:failed"; expected errors read "code|title|text".
class ContainerProxyAnswers : public ContainerProxyFixture {
 protected:
  void SetUp() override {
    ContainerProxyFixture::SetUp();
    // One label per signal: a purchase type wins over a user, and "nothing" stands for an update
    // that carries neither.
    proxy->sigUserDataUpdated.add([this](const UserDataUpdate& u) {
      updates.push_back(u.purchaseType ? "purchase " + *u.purchaseType : u.user ? "user" : "nothing");
    });
    // The listener is added before the sign-in, so the exact lists expected below also show that
    // signing in raises no user update.
    signIn();
  }
  // Read through the model on each call, because some answers replace the whole user record and a
  // kept reference would go stale.
  int credits() const { return VideoPokerNorvelDataModel::me().userData()->userState().fichas(); }
  auto& model() const { return VideoPokerNorvelDataModel::me(); }

  std::vector<std::string> updates;
};

TEST_F(ContainerProxyAnswers, UnlockedStagesRefillTheListAndAnswerTheirOwnCaller300MsLater) {
  await("getUnlockedStagesByUser");
  await("getRanking");
  // The server lists the newest stage first and the model keeps the oldest first, so the refill
  // has to reverse the order.
  answer(SfsObject().set("_cmd", "getUnlockedStagesByUser").set("unlockedStages", newestFirst(2).dump()));
  await("getUnlockedStagesByUser");  // armed after the answer: it waits for the next one
  ASSERT_EQ(model().stageData()->length(), 2);
  EXPECT_EQ(model().stageData()->items()[0]->id(), 1) << "oldest first";
  // The login already gave two stages. Celebration depends on the count growing, so a list of two
  // leaves the newest stage quiet.
  EXPECT_FALSE(model().stageData()->getLastUnlockedLevel()->celebrate()) << "as many stages as before";
  run(299);
  EXPECT_TRUE(ended.empty());
  // This answer arrives 299 ms into the delay of the stages answer. It must reach the getRanking
  // wait at once, without ending the delayed one or being swallowed by it.
  answer(SfsObject().set("_cmd", "getRanking").set("_ranking", "[]"));
  EXPECT_EQ(ended, std::vector<std::string>{"getRanking:4"}) << "an answer within the 300 ms goes to its own caller";
  run(1);
  // Index 0 means the answer carries no payload: the caller reads the stages from the model.
  EXPECT_EQ(ended, (std::vector<std::string>{"getRanking:4", "getUnlockedStagesByUser:0"}));

  // This answer serves the wait armed right after the first one. Three stages against two make the
  // newest celebrate, and the user's own stage list grows along with the model's.
  answer(SfsObject().set("_cmd", "getUnlockedStagesByUser").set("unlockedStages", newestFirst(3).dump()));
  EXPECT_EQ(model().stageData()->length(), 3);
  EXPECT_TRUE(model().stageData()->getLastUnlockedLevel()->celebrate()) << "one more stage: the newest celebrates";
  EXPECT_EQ(model().userData()->userStages().items().size(), 3u);
  run(300);
  EXPECT_EQ(ended.back(), "getUnlockedStagesByUser:0");
  // Three entries in all: the ranking and the two stage answers. A wait served twice would add a
  // fourth.
  EXPECT_EQ(ended.size(), 3u);
}

TEST_F(ContainerProxyAnswers, ARoomJoinUpdatesTheUserAndHandsOverTheStageProgress) {
  await("joinRoom");
  // The room join told the server the language: the new guest's name comes in it.
  auto renamed = user(17, 4321);
  renamed["userPerfil"]["nombre"] = "Gast 17";
  answer(SfsObject()
             .set("_cmd", "joinRoom")
             .set("user", renamed.dump())
             .set("_resultXML",
                  "<userStage><stage><idStage>3</idStage></stage><razonDesbloqueo>2</razonDesbloqueo>"
                  "<gananciaAcumulada>55</gananciaAcumulada><estadoReto>4</estadoReto></userStage>"));
  EXPECT_EQ(credits(), 4321);
  EXPECT_EQ(model().userData()->userPerfil().nombre(), "Gast 17");
  EXPECT_EQ(updates, std::vector<std::string>{"user"});
  ASSERT_EQ(ended, std::vector<std::string>{"joinRoom:2"});
  // The payload is alternative 2 of the response; std::get throws if the proxy handed over another
  // type.
  const auto& stage = std::get<UserStage>(lastResponse);
  EXPECT_EQ(stage.idStage(), 3);
  EXPECT_EQ(stage.razonDesbloqueo(), 2);
  EXPECT_EQ(stage.gananciaAcumulada(), 55);
  EXPECT_EQ(stage.estadoReto(), 4);

  // An answer without a user field leaves the record alone and raises no signal, so the count
  // stays at the one update from before.
  answer(SfsObject().set("_cmd", "joinRoom").set("_resultXML", "<userStage/>"));
  EXPECT_EQ(updates.size(), 1u) << "no user, no update";
}

TEST_F(ContainerProxyAnswers, SocialDataForTheSignedInUserKeepsWhatTheLoginGave) {
  auto& m = VideoPokerNorvelDataModel::me();
  // The time difference and the friends are set by hand because the social answer carries neither.
  // Rebuilding the user record from that answer alone would lose them.
  m.userData()->updateTimeDifference(-2500);
  m.userData()->updateUserFriends(json::array({json{{"id", 5}}}));
  // The id is 17, the user already signed in. The proxy therefore keeps the session, asks for the
  // friends and reports false through the reconnect signal.
  answer(SfsObject().set("_cmd", "updateFBData").set("_user", user(17, 900, "100004567890123456").dump()));
  EXPECT_EQ(requestsOf("getFBFriends").size(), 1u);
  EXPECT_EQ(reconnects, std::vector<bool>{false});
  EXPECT_EQ(m.userData()->idFacebook(), "100004567890123456");
  EXPECT_EQ(m.userData()->timeDifference(), -2500);
  EXPECT_EQ(m.userData()->userStages().items().size(), 2u);
  EXPECT_EQ(m.userData()->userFriends().length(), 1);
  EXPECT_EQ(server->logins.size(), 1u) << "no re-login";

  // The referrer gift rebuilds the record the same way and hands its notice to whoever asked.
  await("updateFBReferer");
  // The two prizes come in different forms, one as a number and one as text, and both have to end
  // up in the notice.
  answer(SfsObject()
             .set("_cmd", "updateFBReferer")
             .set("_user", user(17, 1200).dump())
             .set("_premioUsuario", 300)
             .set("_premioReferer", "150"));
  EXPECT_EQ(credits(), 1200);
  EXPECT_EQ(m.userData()->timeDifference(), -2500);
  ASSERT_EQ(ended, std::vector<std::string>{"updateFBReferer:3"});
  EXPECT_EQ(std::get<ReferrerNotice>(lastResponse).title, "");
  EXPECT_EQ(std::get<ReferrerNotice>(lastResponse).text, "You won 300, your friend 150");
  // The gift raises an update with neither user nor purchase type, although the credits did
  // change. The single entry also shows that the updateFBData answer before it raised none.
  EXPECT_EQ(updates, std::vector<std::string>{"nothing"});
}

TEST_F(ContainerProxyAnswers, SocialDataOfAnotherUserSignsInAgainAsThatUser) {
  auto& m = VideoPokerNorvelDataModel::me();
  // The guest's stored id must move to "old_tmp_id" before the new login writes "an_99" over it.
  ASSERT_TRUE(m.saveToSO("tmp_id", "an_17"));
  // Prepared before the social answer, because that answer leads straight to a second login and
  // the server then has to reply as user 99.
  server->loginAnswer = loginAnswer(99);
  // Id 99 is not the signed-in 17, which is what sends the proxy into a new login. The social id
  // has 24 digits, more than a 64-bit integer holds, so it must be carried as text all the way.
  answer(SfsObject().set("_cmd", "updateFBData").set("_user", user(99, 5, "123456789012345678901234").dump()));
  EXPECT_EQ(ConfigData::me().getValue("idFacebook").text(), "fb_123456789012345678901234") << "digit for digit";
  EXPECT_EQ(m.getFromSO("fb_uid"), json("123456789012345678901234"));
  EXPECT_EQ(m.getFromSO("old_tmp_id"), json("an_17"));
  EXPECT_EQ(m.getFromSO("tmp_id"), json("an_99"));
  // The first name is the fixture's own guest login, the second the one forced by the answer.
  EXPECT_EQ(loginNames(), (std::vector<std::string>{"an_", "fb_123456789012345678901234"}));
  EXPECT_EQ(reconnects, std::vector<bool>{true});
  // The friends are asked for only when the social data belongs to the current user.
  EXPECT_TRUE(requestsOf("getFBFriends").empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ContainerProxyAnswers, FriendsTimeBonusAndBonusGameUpdateTheModel) {
  int friends = 0;
  proxy->sigUserFriends.add([&friends] { ++friends; });
  answer(SfsObject().set("_cmd", "getFBFriends"));
  EXPECT_EQ(friends, 0) << "no friends field, nothing";
  // The second friend has no maxUnlockedStage and still counts, so the field is optional.
  answer(SfsObject().set("_cmd", "getFBFriends").set("_friends", R"([{"id":4,"maxUnlockedStage":2},{"id":6}])"));
  EXPECT_EQ(friends, 1);
  EXPECT_EQ(model().userData()->userFriends().length(), 2);

  await("getTimeBonus");
  answer(SfsObject().set("_cmd", "getTimeBonus").set("userStateData", R"({"fichas":1500,"secondsToNextBonus":3600})"));
  EXPECT_EQ(credits(), 1500);
  EXPECT_EQ(model().userData()->userState().secondsToNextBonus(), 3600);

  await("playBonusGame");
  // One answer updates two places: the balance in the user's state and the result in the bonus
  // data. The result replaces only its own part, so the type given by the login stays.
  answer(SfsObject()
             .set("_cmd", "playBonusGame")
             .set("userStateData", R"({"fichas":1400})")
             .set("bonusGameResult", R"({"parameters":{"apuesta":1,"lineasApostadas":1},"data":{"premios":null}})"));
  EXPECT_EQ(credits(), 1400);
  EXPECT_EQ(model().bonusData()->result()["parameters"]["apuesta"], 1);
  EXPECT_EQ(model().bonusData()->type(), "BonusTimeGame_Slot") << "only the result is replaced";
  // The friends answers leave no entry here because nobody awaited them; they are announced
  // through sigUserFriends alone.
  EXPECT_EQ(ended, (std::vector<std::string>{"getTimeBonus:0", "playBonusGame:0"}));
}

TEST_F(ContainerProxyAnswers, TheShopCatalogueAsksForStoreInformationOffTheWeb) {
  int storeInfo = 0;
  ShopData::getStoreInfo.add([&storeInfo] { ++storeInfo; });
  const std::string catalogue = R"(<shop><item id="1" type="1" nameId="A" producturl="p/1"/></shop>)";
  // The catalogue is the same on both platforms, so the single request for store information can
  // come only from the platform setting.
  for (const char* platform : {"web", "android"}) {
    ConfigData::me().setValue("platform", platform);
    answer(SfsObject().set("_cmd", "getInAppPurchasePacks").set("_shopPacks", catalogue));
  }
  ASSERT_TRUE(ShopData::result);
  // The catalogue arrived twice and still has one item: a new answer replaces the list and does
  // not add to it.
  EXPECT_EQ(ShopData::getItems().size(), 1u);
  EXPECT_EQ(storeInfo, 1) << "only on android";
}

TEST_F(ContainerProxyAnswers, WebPurchasesGoToThePageOnlyForTheSelectedItem) {
  std::vector<std::string> calls;
  // Stands in for the browser page. Each call becomes one line of the function name and its
  // arguments joined with "|", so the order and number of the arguments are checked too.
  proxy->setPageCall([&calls](const std::string& fn, const std::vector<std::string>& args) {
    std::string line = fn;
    for (const auto& a : args) line += "|" + a;
    calls.push_back(line);
  });
  ConfigData::me().setValue("username", "an_17");
  // A transaction id makes two page calls: a log line whose single argument is "onBuy,321", then
  // the shop window with the user name and the id.
  answer(SfsObject().set("_cmd", "getTransactionId").set("_requestId", 321));
  EXPECT_EQ(calls, (std::vector<std::string>{"console.log|onBuy,321", "onShopWindow|an_17|321"}));

  ASSERT_TRUE(ShopData::parse(R"(<shop><item id="7" type="1" producturl="https://shop/7">x</item></shop>)").ok());
  // The selection is what the pack in the answer is compared with; without it the purchase below
  // would have nothing to match.
  ShopData::setItemData(ShopData::getItemById(7));
  answer(SfsObject()
             .set("_cmd", "purchasePack")
             .set("_requestId", 5)
             .set("_pack", R"(<item id="7" type="1" producturl="https://shop/7">x</item>)"));
  EXPECT_EQ(calls.back(), "onBuy|1|https://shop/7|5");
  // Item 8 is not the selected item 7. Its address must not be opened: the number of page calls
  // stays at three and the player gets a notice instead.
  answer(SfsObject()
             .set("_cmd", "purchasePack")
             .set("_requestId", 6)
             .set("_pack", R"(<item id="8" type="1" producturl="https://evil/8">x</item>)"));
  EXPECT_EQ(calls.size(), 3u) << "another item never reaches the page";
  EXPECT_EQ(errors, std::vector<std::string>{"5|Notice|Purchase failed"});
}

TEST_F(ContainerProxyAnswers, ACompletedPurchaseUpdatesTheUserAndAStageUnlockAsksForTheStages) {
  ASSERT_TRUE(ShopData::parse(R"(<shop><item id="1" type="1"/><item id="2" type="2"/></shop>)").ok());
  // The item number serves as id, as type and as the extra credits. Item 2 is the stage unlock,
  // the one after which the proxy must ask for the stages again.
  struct Case {
    int item;
    std::size_t stageRequests;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 1}}) {
    // Cleared in each round so that the count below covers this purchase alone.
    server->requests.clear();
    // Both the item and its id are set first, so that the checks at the end of the round can see
    // the answer clear them.
    ShopData::setItemData(ShopData::getItemById(c.item));
    ShopData::itemId = c.item;
    answer(
        SfsObject().set("_cmd", "purchaseCompleted").set("user", user(17, 5000 + c.item).dump()).set("type", c.item));
    // The credits differ by round, 5001 and then 5002, so a balance left over from the first
    // purchase would not pass.
    EXPECT_EQ(credits(), 5000 + c.item);
    EXPECT_EQ(updates.back(), "purchase " + std::to_string(c.item));
    EXPECT_EQ(requestsOf("getUnlockedStagesByUser").size(), c.stageRequests) << "item type " << c.item;
    EXPECT_FALSE(ShopData::itemData);
    EXPECT_EQ(ShopData::itemId, -1);
  }
}

TEST_F(ContainerProxyAnswers, APaymentReportShowsAChargeAsSuccessAndAFailureAsAnError) {
  std::vector<std::string> charged;
  proxy->sigPaymentCompleted.add([&charged](const std::string& text) { charged.push_back(text); });
  // Both actions mean that money came in: a reversed chargeback counts like a charge.
  for (const char* action : {"charge", "chargeback_reversal"}) {
    // Here _user holds only the state with the balance, not a full user record as in the other
    // answers.
    answer(SfsObject()
               .set("_cmd", "paymentUpdated")
               .set("_fichas", 500)
               .set("_actionType", action)
               .set("_user", R"({"fichas":2500})"));
  }
  EXPECT_EQ(charged, (std::vector<std::string>{"500 credits added", "500 credits added"}));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(credits(), 2500);
  // The balance is taken over even when the payment is reported as an error: it drops from 2500 to
  // 2000. The title of that error is empty, hence the two bars after code 61.
  answer(SfsObject()
             .set("_cmd", "paymentUpdated")
             .set("_fichas", 500)
             .set("_actionType", "refund")
             .set("_user", R"({"fichas":2000})"));
  EXPECT_EQ(errors, std::vector<std::string>{"61||500 not validated"});
  EXPECT_EQ(credits(), 2000);
}

TEST_F(ContainerProxyAnswers, RankingsAndTheDailyBonus) {
  std::vector<int> global;
  proxy->sigGlobalRank.add([&global](const RankingUserList& list) { global.push_back(list.length()); });
  const std::string entries =
      R"([{"rankPosition":1,"rankValue":90,"idUser":3,"nombre":"Ann"},{"rankPosition":2,"rankValue":40,"idUser":4,"nombre":"Bo"}])";
  // Nobody awaits the global ranking in this test: its list goes out through a signal of its own,
  // while the stage ranking below is handed to its caller.
  answer(SfsObject().set("_cmd", "getGlobalRanking").set("_globalRanking", entries));
  EXPECT_EQ(global, std::vector<int>{2});

  await("getRanking");
  answer(SfsObject().set("_cmd", "getRanking").set("_ranking", entries));
  ASSERT_EQ(ended, std::vector<std::string>{"getRanking:4"});
  EXPECT_EQ(std::get<RankingUserList>(lastResponse).getItemAt(1)->nombre(), "Bo");

  await("getDailyBonus");
  // The offer's pack id stands beside the bonus text and not inside it, and the proxy has to put
  // both into the same daily data.
  answer(
      SfsObject()
          .set("_cmd", "getDailyBonus")
          .set(
              "dailyBonus",
              R"({"idBonus":8,"numConsecutiveDays":2,"dailyBonusItems":[{"value":700,"dailyBonusType":"FREE_CREDITS"}]})")
          .set("dailyOfferPackId", 44));
  // This refers into lastResponse, so it must be read before the next answer replaces that
  // response.
  const auto& daily = std::get<std::optional<VideoPokerBonusDailyData>>(lastResponse);
  ASSERT_TRUE(daily);
  EXPECT_EQ(daily->idBonus(), 8);
  EXPECT_EQ(daily->currentAmmount(), 700);
  EXPECT_EQ(daily->dailyOfferID(), 44);
  await("getDailyBonus");
  // An answer without a bonus is still a success: the wait ends with index 5 and an empty
  // optional, not with "failed".
  answer(SfsObject().set("_cmd", "getDailyBonus"));
  EXPECT_EQ(ended.back(), "getDailyBonus:5");
  EXPECT_FALSE(std::get<std::optional<VideoPokerBonusDailyData>>(lastResponse)) << "no bonus on offer";
}

TEST_F(ContainerProxyAnswers, RankingPicturesAreLookedUpAtTheGraphAddressOnceItIsSet) {
  const std::string entries = R"([{"rankPosition":1,"rankValue":90,"idUser":3,"nombre":"Ann",)"
                              R"("fbRankData":{"idFacebook":"900","fbPicture":"https://pictures.example/ann.jpg"}}])";
  // Counts only the picture queries, so that other requests of the loader do not matter.
  const auto pictureQueries = [this] {
    return std::ranges::count_if(loader.requested,
                                 [](const std::string& url) { return url.find("/picture?") != std::string::npos; });
  };
  // The address is still unset in this part, and the entry has a social id; the missing address
  // alone must keep the proxy from asking.
  answer(SfsObject().set("_cmd", "getGlobalRanking").set("_globalRanking", entries));
  EXPECT_EQ(pictureQueries(), 0) << "no address: nothing is asked";

  proxy->setGraphUrl("http://graph.test");
  answer(SfsObject().set("_cmd", "getGlobalRanking").set("_globalRanking", entries));
  await("getRanking");
  answer(SfsObject().set("_cmd", "getRanking").set("_ranking", entries));
  // The 900 in the path is the entry's idFacebook. Two equal requests are expected, because each
  // ranking looks up its own pictures.
  EXPECT_EQ(std::ranges::count(loader.requested, "http://graph.test/900/picture?type=large&redirect=false"), 2)
      << "the global ranking and the stage's";
}

// The collect answer ends its wait (the daily bonus window shows the reward on it) once the user's
// balance is in the model, and is no response for anyone else.
TEST_F(ContainerProxyAnswers, CollectedBonusesAndPushedRewardsUpdateTheUser) {
  int responses = 0;
  proxy->sigResponse.add([&responses](const std::string&, const ZoneResponse&) { ++responses; });
  // Armed directly instead of through the fixture's helper, so that the callback can note the
  // credits at the moment it runs. With the call made before the model update, the entry would end
  // in 1000 instead of 1700.
  proxy->awaitResponse("collectDailyBonus", [this](const ZoneResponse* r) {
    ended.push_back(r ? "collectDailyBonus:" + std::to_string(r->index()) + ":" + std::to_string(credits())
                      : "collectDailyBonus:failed");
  });
  answer(SfsObject().set("_cmd", "collectDailyBonus").set("user", user(17, 1700).dump()));
  EXPECT_EQ(ended, std::vector<std::string>{"collectDailyBonus:0:1700"});
  // The wait is served, yet the general response signal stays silent for this command.
  EXPECT_EQ(responses, 0);
  answer(SfsObject().set("_cmd", "pendingRewardUpdated").set("_user", user(17, 1900).dump()).set("_reward", 200));
  // A reward push without a user record has nothing to write: the credits stay at 1900 and no
  // third update is raised.
  answer(SfsObject().set("_cmd", "pendingRewardUpdated").set("_reward", 200));
  EXPECT_EQ(credits(), 1900);
  EXPECT_EQ(updates, (std::vector<std::string>{"user", "user"}));
}

TEST_F(ContainerProxyAnswers, NotificationsArePendingAndSignalled) {
  std::vector<std::string> shown;
  proxy->sigNotification.add([&shown](const json& n) { shown.push_back(n.value("type", "")); });
  answer(SfsObject().set("_cmd", "asyncNotification").set("_data", R"({"imageURL":"img/$1/a.png","type":"shop"})"));
  answer(SfsObject().set("_cmd", "asyncNotification").set("_data", R"({"imageURL":"img/$1/b.png","type":"rank"})"));
  EXPECT_EQ(shown, (std::vector<std::string>{"shop", "rank"}));
  // Signalling a notification does not use it up. Both stay pending in the model, in order of
  // arrival.
  ASSERT_EQ(VideoPokerNorvelDataModel::me().pendingNotifications().length(), 2);
  EXPECT_EQ(VideoPokerNorvelDataModel::me().pendingNotifications().items()[0]["type"], "shop");
}

TEST_F(ContainerProxyAnswers, OtherCommandsOfTheTable) {
  answer(SfsObject().set("_cmd", "getFBUserData").set("errorCode", 4));
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 is a prefix test: the code and the title are fixed here, the message
  // text is left open.
  EXPECT_EQ(errors[0].rfind("4|Error|", 0), 0u);
  // The same command without an errorCode must not add an error.
  answer(SfsObject().set("_cmd", "getFBUserData").set("nextBonusSeconds", 30).set("arrUnlockedSlots", "[]"));
  EXPECT_EQ(errors.size(), 1u);
  answer(SfsObject().set("_cmd", "getStageInfo").set("_resultXML", "<t/>"));
  EXPECT_TRUE(ended.empty() && errors.size() == 1u) << "a room answer is the machine's";
  // The session itself stays up here; the answer to reportError only marks the proxy as not
  // connected, and the next answer of whatever command marks it connected again.
  answer(SfsObject().set("_cmd", "reportError"));
  EXPECT_FALSE(proxy->connected());
  answer(SfsObject().set("_cmd", "somethingElse"));
  EXPECT_TRUE(proxy->connected()) << "any answer counts the proxy connected";
}

TEST_F(ContainerProxyAnswers, HostileAnswersChangeNothingAndReportAnError) {
  struct Case {
    const char* name;
    SfsObject answer;
  };
  // Each row breaks one thing. The rows with broken XML and without a bonus result carry a valid
  // balance of 1, which must not reach the model: the answer has to be read completely before any
  // of it is applied. The wide numbers test range checks: 4294967296 is 2 to the power of 32 and
  // would wrap to 0 in 32 bits, and 99999999999 does not fit there either.
  const std::vector<Case> cases{
      {"malformed state JSON", SfsObject().set("_cmd", "getTimeBonus").set("userStateData", R"({"fichas":)")},
      {"state missing", SfsObject().set("_cmd", "getTimeBonus")},
      {"stages not a list", SfsObject().set("_cmd", "getUnlockedStagesByUser").set("unlockedStages", R"({"a":1})")},
      {"user id wider than 64 bits",
       SfsObject().set("_cmd", "updateFBData").set("_user", R"({"id":123456789012345678901234,"idFacebook":"1"})")},
      {"user id wider than 32 bits", SfsObject().set("_cmd", "purchaseCompleted").set("user", R"({"id":4294967296})")},
      {"other user's social id not a number",
       SfsObject().set("_cmd", "updateFBData").set("_user", R"({"id":5,"idFacebook":"x; drop"})")},
      {"malformed XML",
       SfsObject().set("_cmd", "joinRoom").set("user", user(17, 1).dump()).set("_resultXML", "<userStage><")},
      {"malformed catalogue", SfsObject().set("_cmd", "getInAppPurchasePacks").set("_shopPacks", "<shop>")},
      {"ranking not a list", SfsObject().set("_cmd", "getRanking").set("_ranking", "7")},
      {"bonus result missing", SfsObject().set("_cmd", "playBonusGame").set("userStateData", R"({"fichas":1})")},
      {"daily offer id wider than 32 bits",
       SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", "{}").set("dailyOfferPackId", "99999999999")},
      {"notification not an object", SfsObject().set("_cmd", "asyncNotification").set("_data", "[1]")},
      {"transaction id not a number", SfsObject().set("_cmd", "getTransactionId").set("_requestId", "abc")},
  };
  int signals = 0;
  proxy->sigUserDataUpdated.add([&signals](const UserDataUpdate&) { ++signals; });
  proxy->sigNotification.add([&signals](const json&) { ++signals; });
  // All rows run in one session against the same model, so a change let through by one row would
  // also show in the rows after it.
  for (const Case& c : cases) {
    errors.clear();
    ended.clear();
    server->requests.clear();
    const std::string command = c.answer.command();
    // The wait is armed for the row's own command, to prove that an unreadable answer ends it as
    // failed instead of leaving the caller waiting.
    await(command);
    answer(c.answer);
    // Long enough for the delayed stages answer, which would otherwise come out only after the
    // checks.
    run(300);
    EXPECT_EQ(errors, std::vector<std::string>{"2|Error|General error"}) << c.name;
    EXPECT_EQ(ended, std::vector<std::string>{command + ":failed"}) << c.name;
    EXPECT_EQ(credits(), 1000) << c.name;
    // The login fills the user's stages but not this list, so zero is the untouched state.
    EXPECT_EQ(model().stageData()->length(), 0) << c.name;
    EXPECT_FALSE(ShopData::result) << c.name;
    EXPECT_EQ(model().pendingNotifications().length(), 0) << c.name;
    EXPECT_EQ(model().userData()->id(), 17) << c.name;
    EXPECT_TRUE(server->requests.empty()) << c.name;
    // One login is the fixture's own. The row with another user's malformed social id must not
    // start a second.
    EXPECT_EQ(server->logins.size(), 1u) << c.name;
    EXPECT_TRUE(ConfigData::me().getValue("idFacebook").text().empty()) << c.name;
    EXPECT_EQ(signals, 0) << c.name;
  }
}

TEST_F(ContainerProxyAnswers, AHostileLoginAnswerIsRefusedWithoutTouchingTheModel) {
  // Three ways to spoil the user: an id with a letter in it, text that is not JSON, and JSON that
  // is not an object.
  for (const char* user : {R"({"id":"17x"})", "not json", R"([17])"}) {
    errors.clear();
    ended.clear();
    // Starts from a complete valid answer and replaces only the user, so the refusal cannot come
    // from another field.
    server->loginAnswer = loginAnswer();
    server->loginAnswer.set("user", user);
    // The fixture's login had already filled the bonus data. Emptied here, it shows whether the
    // refused answer wrote anything.
    VideoPokerNorvelDataModel::me().setBonusData(nullptr);
    await(VideoPokerContainerProxy::LOGIN);
    // A forced re-login is the way to get a second login answer; the wait armed before it is kept
    // for the new session.
    proxy->setReconnect(true);
    proxy->disconnect();
    run();
    EXPECT_EQ(ended, std::vector<std::string>{"login:failed"}) << user;
    EXPECT_EQ(errors, std::vector<std::string>{"2|Error|General error"}) << user;
    EXPECT_FALSE(VideoPokerNorvelDataModel::me().bonusData()) << user;
  }
}

}  // namespace
}  // namespace containerproxytest
