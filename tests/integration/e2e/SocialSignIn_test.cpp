// The social network as a player meets it: the program's container shell, headless, against a real
// videopoker-server whose web host stands in for the social network. A guest signs in, plays a hand, links the
// social network from the HUD (its login page over the game, the member chosen in the device's dialog),
// keeps the guest's progress, sees a friend who plays, and logs out back to the stored guest; on the
// phone's branch and on the web page's. The login page is saved at both design sizes.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/MainVideoPoker.hpp"
#include "games/videopoker/model/constants/VideoPokerStatus.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/prize/VideoPokerResultPop.hpp"
#include "games/videopoker/view/ranking/VideoPokerSocialRankingPop.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/hud/HudActions.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/states/LoadState.hpp"
#include "games/videopokercontainer/view/states/LoginState.hpp"
#include "games/videopokercontainer/view/windows/VideoPokerAlertWindow.hpp"
#include "platform/assets/Child.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/sfs/protocol/ExtensionAnswer.hpp"
#include "platform/sfs/protocol/SystemMessage.hpp"
#include "platform/social/BrowserBridge.hpp"
#include "platform/social/SocialSdk.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "platform/webview/PageWebView.hpp"
#include "shells/ContainerShell.hpp"
#include "shells/RegisteredScreens.hpp"
#include "support/ProcessState.hpp"
#include "support/RawClient.hpp"
#include "support/ServerProcess.hpp"
#include "support/WholeApplicationTest.hpp"

namespace {

namespace fs = std::filesystem;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::states::LoadState;
using games::videopokercontainer::view::states::LoginState;
using games::videopokercontainer::view::windows::VideoPokerAlertWindow;

class SocialSignIn : public testsupport::WholeApplicationTest, public ::testing::WithParamInterface<const char*> {
 protected:
  SocialSignIn() : WholeApplicationTest("social") {}

  void start(const std::string& webHost, std::map<std::string, std::string> parameters = {},
             const std::string& script = "") {
    shells::ContainerShell::Options options;
    options.webHost = webHost;
    options.parameters = std::move(parameters);
    options.graphUrl = webHost + "/graph";
    launch(std::move(options), zonePort, script);
  }

  bool shots = true;
  void save(const std::string& name) {
    if (shots) WholeApplicationTest::save(name);
  }

  std::unique_ptr<testsupport::ServerProcess> server;
  int zonePort = 9;

  /** A member of the social network who links a guest account and bets once on stage 1. */
  void seedPlayingFriend(const std::string& member) {
    httplib::Client web("127.0.0.1", server->httpPort());
    const std::string back = server->webHost() + "/tombolix/videopoker/vendrake/oauth/index.html";
    auto login = web.Get("/social/login?as=" + member + "&redirect_uri=" + httplib::detail::encode_query_param(back));
    ASSERT_TRUE(login && login->status == 302);
    const std::string location = login->get_header_value("Location");
    const auto at = location.find("access_token=") + 13;
    const std::string token = location.substr(at, location.find('&', at) - at);
    testsupport::RawClient client(server->port(), server->cipherKey());
    client.versionCheck();
    (void)client.login("an_");
    const auto ask = [&](const std::string& extension, const std::string& command, std::vector<std::string> params,
                         int room) {
      client.request(extension, command, params, room);
      for (int i = 0; i < 10; ++i) {
        auto message = client.receive();
        if (!message) break;
        if (auto* a = std::get_if<platform::sfs::protocol::ExtensionAnswer>(&*message);
            a && a->data.command() == command) {
          EXPECT_FALSE(a->data.getInt("_err").has_value()) << command;
          return;
        }
      }
      ADD_FAILURE() << "no answer to " << command;
    };
    ask("videoPokerNorvelLobby", "updateFBData", {member, "Bruno Sala", "", "", token}, -1);
    client.send(platform::sfs::protocol::SystemMessage::autoJoin(-1));
    (void)client.receive();
    ask("videoPokerNorvelLobby", "joinRoom", {"2", "en"}, 1);
    (void)client.receive();  // moved to the stage's room
    ask("VIDEO_POKER_1", "getFirstHand", {"1"}, 2);
  }

  bool dialogOpen() { return shell->scriptedAlerts() && !shell->scriptedAlerts()->open().empty(); }

  games::videopoker::MainVideoPoker* machine() {
    return dynamic_cast<games::videopoker::MainVideoPoker*>(controller()->currentMachine().machine.get());
  }
  /** Enters stage 1 from the lobby and waits for its machine and its stage ranking. */
  void enterFirstStage() {
    auto hud = std::dynamic_pointer_cast<HudState>(controller()->mainView()->currentState());
    ASSERT_TRUE(hud);
    hud->onAction(games::videopokercontainer::view::hud::VideoPokerMapActions::PLAY,
                  std::any(VideoPokerNorvelDataModel::me().stageData()->getStageById(1)));
    ASSERT_TRUE(pumpUntil([&] { return machine() && machine()->gameview && machine()->gameview->rankingList; }))
        << context() << server->log();
    pumpFor(1500);
    closeAlerts();
    pumpFor(100);
  }
  /** One hand on the machine as the player plays it: deal, then draw holding nothing. */
  void playHand() {
    using games::videopoker::model::constants::VideoPokerStatus;
    auto deal = platform::assets::child<platform::display::DisplayObject>(*machine()->gameview->layout(),
                                                                          "bottomBarUI/btnDeal");
    const auto state = [&] { return machine()->gamemachine->currentState(); };
    ASSERT_TRUE(pumpUntil([&] {
      return deal->mouseEnabled() && (state() == VideoPokerStatus::NEW_GAME || state() == VideoPokerStatus::BET);
    })) << context();
    clickOn(*deal);
    ASSERT_TRUE(pumpUntil([&] { return state() == VideoPokerStatus::HOLD && deal->mouseEnabled(); })) << context();
    clickOn(*deal);
    ASSERT_TRUE(pumpUntil([&] { return state() == VideoPokerStatus::NEW_GAME; })) << context();
    pumpFor(3000);  // the result's pop-up and the counting
    closeAlerts();
  }
};

TEST_P(SocialSignIn, AGuestLinksTheSocialNetworkKeepsItsProgressSeesFriendsAndLogsOutToTheGuest) {
  const char* platform = GetParam();
  // The phone's and the page's screens are kept; the other branches run the same road.
  shots = std::string(platform) == "android" || std::string(platform) == "web";
  {
    server = std::make_unique<testsupport::ServerProcess>("xml");
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server->cipherKey()).ok());
    zonePort = server->port();
    seedPlayingFriend("100004000000002");
    processState.restartProgram();
    start(server->webHost(), {{"platform", platform}});
    ASSERT_TRUE(pumpUntil([&] { return signedIn(); })) << context();
    const int guestId = VideoPokerNorvelDataModel::me().userData()->id();
    const int startingXp = VideoPokerNorvelDataModel::me().userData()->userState().puntosExperiencia();
    pumpFor(1200);
    // The guest plays a hand first: the progress kept is real.
    ASSERT_NO_FATAL_FAILURE(enterFirstStage());
    ASSERT_NO_FATAL_FAILURE(playHand());
    const auto& played = VideoPokerNorvelDataModel::me().userData()->userState();
    const int credits = played.fichas();
    const int xp = played.puntosExperiencia();
    EXPECT_GT(xp, startingXp) << "the hand counted";

    // The menu's social button: the login page over the game, its choices asked in the device's dialog.
    controller()->handleFBConn();
    ASSERT_TRUE(pumpUntil([&] { return dialogOpen(); })) << context();
    const auto asked = shell->scriptedAlerts()->open().front();
    EXPECT_EQ(asked.title, "Log in to the social network");
    ASSERT_NE(std::find(asked.buttons.begin(), asked.buttons.end(), "Ana Ferrer"), asked.buttons.end());
    pumpFor(300);
    save("social_login");
    ASSERT_TRUE(shell->scriptedAlerts()->answer("Ana Ferrer").ok());

    ASSERT_TRUE(pumpUntil([&] {
      return signedIn() && framework::config::ConfigData::me().getValue("idFacebook").text() == "fb_100004000000001" &&
             VideoPokerNorvelDataModel::me().userData() &&
             VideoPokerNorvelDataModel::me().userData()->userFriends().length() > 0;
    })) << context()
        << server->log();
    const auto& user = *VideoPokerNorvelDataModel::me().userData();
    EXPECT_EQ(user.id(), guestId) << "the guest's progress is the social player's";
    EXPECT_EQ(user.userState().fichas(), credits);
    EXPECT_EQ(user.userState().puntosExperiencia(), xp);
    EXPECT_EQ(user.idFacebook(), "100004000000001") << "social ids stay text";
    EXPECT_EQ(user.userFriends().items().at(0).idFacebook(), "100004000000002");
    EXPECT_EQ(log.str().find(VideoPokerNorvelDataModel::me().userFBData()->accessToken), std::string::npos)
        << "the access token reached the log";
    EXPECT_EQ(server->log().find(VideoPokerNorvelDataModel::me().userFBData()->accessToken), std::string::npos);

    // A new casino shared from its window: the stage's post on the player's feed.
    auto hud = std::dynamic_pointer_cast<HudState>(controller()->mainView()->currentState());
    ASSERT_TRUE(hud);
    hud->onAction(games::videopokercontainer::view::hud::VideoPokerMachineActions::SHARE_CASINO,
                  std::any(VideoPokerNorvelDataModel::me().stageData()->getStageById(1)));
    const std::string message = framework::language::LangParser::me().getString("SHARE_FB_MSG_NEW_STAGE");
    const auto feedOf = [&](const std::string& token) {
      httplib::Client web("127.0.0.1", server->httpPort());
      auto feed = web.Get("/graph/me/feed", {{"Authorization", "Bearer " + token}});
      return feed ? nlohmann::json::parse(feed->body, nullptr, false) : nlohmann::json();
    };
    const std::string memberToken = VideoPokerNorvelDataModel::me().userFBData()->accessToken;
    ASSERT_TRUE(pumpUntil([&] {
      const auto feed = feedOf(memberToken);
      return feed.is_object() && feed.contains("data") && !feed["data"].empty();
    })) << context()
        << server->log();
    const auto post = feedOf(memberToken)["data"].back();
    EXPECT_EQ(post.value("message", ""), message);
    EXPECT_EQ(post.value("name", ""), framework::language::LangParser::me().getString("SHARE_FB_TITLE"));
    EXPECT_TRUE(post.value("picture", "").ends_with("stage1.jpg")) << post.dump();

    // The stage ranking: the friend who plays there, with the picture the social network serves.
    // Where the machine shows its stars at the start, their window stands over it: the player closes it first.
    ASSERT_NO_FATAL_FAILURE(enterFirstStage());
    const auto& gameview = machine()->gameview;
    clickOn(*platform::assets::child<platform::display::DisplayObject>(*gameview->layout(), "bottomBarUI/btnRanking"));
    const auto ranking = [&] {
      return std::dynamic_pointer_cast<games::videopoker::view::ranking::VideoPokerSocialRankingPop>(gameview->ranking);
    };
    ASSERT_TRUE(pumpUntil([&] { return ranking() != nullptr; })) << context();
    const auto& list = *gameview->rankingList;
    bool friendRanked = false;
    for (int i = 0; i < list.length(); ++i)
      friendRanked = friendRanked || list.getItemAt(i)->idFacebook() == "100004000000002";
    EXPECT_TRUE(friendRanked) << "the friend who bet on the stage is in its ranking, by the social id as text";
    pumpFor(2500);  // the pictures arrive from the social network
    save("stage_ranking_friends");
    clickOn(*ranking()->closeButton());
    pumpFor(500);

    // The win pop-up shares on the feed: the page's login first, then the post.
    gameview->handleData("prize-info", games::videopoker::view::VideoPokerMainView::Prize{
                                           250, {0, 1, 2, 3}, credits + 250, "Four of a Kind", 8});
    auto pop = std::dynamic_pointer_cast<games::videopoker::view::prize::VideoPokerResultPop>(gameview->prize);
    ASSERT_TRUE(pop);
    gameview->handle("showPrize");
    pumpFor(900);
    auto share = pop->shareButton();
    ASSERT_TRUE(share);
    ASSERT_TRUE(share->visible());
    // On the web page the page's session is the one the player logged in with; a phone logs in on the page first.
    const bool pageSession = platform::social::BrowserBridge::me().authResponse().has_value();
    // A star earned on the way shows its window over the machine: the player closes it first.
    closeAlerts();
    clickOn(*share);
    if (!pageSession) {
      ASSERT_TRUE(pumpUntil([&] { return dialogOpen(); })) << context();
      pumpFor(100);
      save("win_share");
      ASSERT_TRUE(shell->scriptedAlerts()->answer("Ana Ferrer").ok());
    } else {
      pumpFor(100);
      save("win_share");
    }
    ASSERT_TRUE(pumpUntil([&] { return platform::social::BrowserBridge::me().authResponse().has_value(); }))
        << context();
    httplib::Client web("127.0.0.1", server->httpPort());
    const auto token = platform::social::BrowserBridge::me().authResponse()->accessToken;
    ASSERT_TRUE(pumpUntil([&] {
      auto feed = web.Get("/graph/me/feed", {{"Authorization", "Bearer " + token}});
      return feed && feed->body.find("VideoPoker") != std::string::npos;
    })) << context()
        << server->log();

    // Logging out returns to the stored guest.
    controller()->handleFBConn();
    ASSERT_TRUE(pumpUntil([&] {
      return signedIn() && framework::config::ConfigData::me().getValue("idFacebook").text().empty() &&
             !VideoPokerNorvelDataModel::me().userFBData() && VideoPokerNorvelDataModel::me().userData();
    })) << context();
    pumpFor(1500);
    EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->id(), guestId);
    EXPECT_EQ(framework::config::ConfigData::me().getValue("username").text(), "an_" + std::to_string(guestId));

    // Logged out, a shared casino is not posted: the handler reports it, as every post while logged out.
    std::vector<std::string> failures;
    const auto failed =
        controller()->facebook()->sigError().add([&](const auto& error) { failures.push_back(error.type); });
    const auto posts = feedOf(memberToken)["data"].size();
    std::dynamic_pointer_cast<HudState>(controller()->mainView()->currentState())
        ->onAction(games::videopokercontainer::view::hud::VideoPokerMachineActions::SHARE_CASINO,
                   std::any(VideoPokerNorvelDataModel::me().stageData()->getStageById(1)));
    pumpFor(500);
    controller()->facebook()->sigError().remove(failed);
    EXPECT_EQ(failures, (std::vector<std::string>{"NotLoggedIn"}));
    EXPECT_EQ(feedOf(memberToken)["data"].size(), posts);
  }
}

INSTANTIATE_TEST_SUITE_P(Branches, SocialSignIn, ::testing::Values("android", "web", "ios", "ipad", "desktop"));

}  // namespace
