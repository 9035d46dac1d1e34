// The container's zone proxy against a real videopoker-server on loopback: a new guest signs in and
// is known again, its lobby requests are answered, and what the server's console pushes reaches the
// proxy's signals.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/model/serverconn/VideoPokerContainerProxy.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerProcess.hpp"

namespace {

using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::model::serverconn::LoginAnswer;
using games::videopokercontainer::model::serverconn::VideoPokerContainerProxy;
using games::videopokercontainer::model::serverconn::ZoneResponse;

class ContainerProxyAgainstServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<testsupport::ServerProcess>("xml");
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server->cipherKey()).ok());
    dataDir = std::filesystem::temp_directory_path() / ("vp-container-it-" + std::to_string(::getpid()));
    platform::store::DataFolder::setPath(dataDir);
    platform::runtime::Trace::setSink([](std::string_view) {});
    framework::language::LangParser::me().setCurrentLanguage("en");
    framework::sfs::SmartfoxFactory::init(loop);
    loader.answer("/app/config.xml", "<SmartFoxClient><ip>127.0.0.1</ip><port>" + std::to_string(server->port()) +
                                         "</port><zone>videoPokerNorvelLobby</zone></SmartFoxClient>");
    newProxy();
  }

  void TearDown() override {
    // The one client of the process must not stay connected into the next test.
    if (proxy) proxy->disconnect();
    proxy.reset();
    processState.resetAll();  // the client goes before the server it talks to
    std::filesystem::remove_all(dataDir);
    server.reset();
  }

  void newProxy() {
    proxy = std::make_unique<VideoPokerContainerProxy>(loop.scheduler(), loader);
    proxy->setSwfPath("/app/VideoPoker.swf");
    proxy->sigError.add([this](int code, const std::string& title, const std::string& text) {
      errors.push_back(std::to_string(code) + "|" + title + "|" + text);
    });
    proxy->sigReady.add([this] { ++ready; });
  }

  /** Connects and waits for the lobby; gives the user id of the login answer, or -1. */
  int signIn() {
    int id = -1;
    proxy->awaitResponse(VideoPokerContainerProxy::LOGIN, [&id](const ZoneResponse* r) {
      if (r) id = std::get<LoginAnswer>(*r).user.value("id", -1);
    });
    const int readyBefore = ready;
    proxy->connect();
    EXPECT_TRUE(loop.runUntil([&] { return ready > readyBefore || !errors.empty(); }, std::chrono::seconds(10)));
    if (id > 0) {
      VideoPokerNorvelDataModel::me().setUserData(std::make_shared<games::videopoker::model::entities::UserData>(
          nlohmann::json{{"id", id}}));
    }
    return id;
  }

  /** Sends a request and runs the loop until its wait ends; gives whether a response came. */
  bool ask(const std::string& command, VideoPokerContainerProxy::Params params = {}) {
    bool done = false;
    bool answered = false;
    proxy->awaitResponse(command, [&](const ZoneResponse* r) {
      done = true;
      answered = r != nullptr;
    });
    proxy->sendMessage(command, params);
    EXPECT_TRUE(loop.runUntil([&] { return done; }, std::chrono::seconds(10))) << command;
    return answered;
  }

  platform::runtime::RealClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  fakes::FakeLoader loader;
  std::unique_ptr<testsupport::ServerProcess> server;
  std::unique_ptr<VideoPokerContainerProxy> proxy;
  std::filesystem::path dataDir;
  std::vector<std::string> errors;
  int ready = 0;
};

TEST_F(ContainerProxyAgainstServer, AGuestSignsInIsKnownAgainAndItsLobbyRequestsAreAnswered) {
  auto& settings = framework::config::ConfigData::me();
  settings.setValue("username", "");
  auto connectFile = [this] { loader.finishAll(); };
  loop.scheduler().scheduleIn(0, connectFile);
  const int id = signIn();
  ASSERT_GT(id, 0) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(proxy->connected());

  EXPECT_TRUE(ask("getUnlockedStagesByUser"));
  ASSERT_TRUE(VideoPokerNorvelDataModel::me().stageData());
  EXPECT_EQ(VideoPokerNorvelDataModel::me().stageData()->length(), 1);
  EXPECT_TRUE(ask("getTimeBonus")) << "a new guest's first bonus is due";
  EXPECT_GT(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), 0);
  EXPECT_FALSE(ask("getTimeBonus")) << "paid once";
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(ask("getDailyBonus", {"0"})) << "nothing on offer yet";
  EXPECT_EQ(errors.size(), 1u);
  errors.clear();
  proxy->sendMessage("getInAppPurchasePacks", {"", "android"});
  EXPECT_TRUE(loop.runUntil([] { return games::videopoker::model::serverdata::ShopData::result != nullptr; },
                            std::chrono::seconds(10)));

  // The next start signs in as the same guest.
  proxy->disconnect();
  loop.runUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(errors, std::vector<std::string>{"4||"}) << "the end of a session is a lost connection";
  errors.clear();
  proxy.reset();
  newProxy();
  settings.setValue("username", std::to_string(id));
  EXPECT_EQ(signIn(), id);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ContainerProxyAgainstServer, PushedNotificationsAndAdministratorMessagesReachTheirSignals) {
  loop.scheduler().scheduleIn(0, [this] { loader.finishAll(); });
  const int id = signIn();
  ASSERT_GT(id, 0);
  std::vector<std::string> notices;
  proxy->sigNotification.add([&notices](const nlohmann::json& n) { notices.push_back(n.value("type", "")); });
  std::vector<std::string> payments;
  proxy->sigPaymentCompleted.add([&payments](const std::string& text) { payments.push_back(text); });

  EXPECT_EQ(server->control("notify " + std::to_string(id) + " shop https://img.example/$1/sale.png"), "ok push 1");
  EXPECT_EQ(server->control("admin the server stops at 22:00"), "ok admin 1");
  EXPECT_EQ(server->control("payment " + std::to_string(id) + " 500 charge"), "ok push 1");
  ASSERT_TRUE(loop.runUntil([&] { return !notices.empty() && !errors.empty() && !payments.empty(); },
                            std::chrono::seconds(10)));
  EXPECT_EQ(notices, std::vector<std::string>{"shop"});
  EXPECT_EQ(VideoPokerNorvelDataModel::me().pendingNotifications().length(), 1);
  EXPECT_EQ(errors, std::vector<std::string>{"5|Mensaje del Administrador|the server stops at 22:00"});
  EXPECT_EQ(payments.size(), 1u);
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), 10500) << "start credits and the charge";
  EXPECT_EQ(server->control("reward 999999 5"), "error no user 999999");
}

TEST_F(ContainerProxyAgainstServer, ASocialLoginIsRefusedWhileNoTokenCanBeChecked) {
  framework::config::ConfigData::me().setValue("idFacebook", "fb_100004567890123456");
  loop.scheduler().scheduleIn(0, [this] { loader.finishAll(); });
  bool ended = false;
  bool signedIn = true;
  proxy->awaitResponse(VideoPokerContainerProxy::LOGIN, [&](const ZoneResponse* r) {
    ended = true;
    signedIn = r != nullptr;
  });
  proxy->connect();
  ASSERT_TRUE(loop.runUntil([&] { return ended; }, std::chrono::seconds(10)));
  EXPECT_FALSE(signedIn);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("2|Error|", 0), 0u) << errors[0];
}

}  // namespace
