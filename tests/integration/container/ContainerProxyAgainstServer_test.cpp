// The container's zone proxy against a real videopoker-server on loopback: a new guest signs in and
// is known again, its lobby requests are answered, and what the server's console pushes reaches the
// proxy's signals.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/bonus/VideoPokerNorvelBonus.hpp"
#include "games/videopokercontainer/bonus/slot/VideoPokerBonusSlotController.hpp"
#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/model/serverconn/VideoPokerContainerProxy.hpp"
#include "games/videopokercontainer/view/hud/HudAlertLayerController.hpp"
#include "games/videopokercontainer/view/hud/HudState.hpp"
#include "games/videopokercontainer/view/ranking/RankingWindowController.hpp"
#include "games/videopokercontainer/view/windows/HudServerNotification.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Child.hpp"
#include "platform/base/Text.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "platform/tween/Tweener.hpp"
#include "support/ProcessState.hpp"
#include "support/ServerProcess.hpp"
#include "support/StoredAccounts.hpp"

namespace {

using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::model::serverconn::LoginAnswer;
using games::videopokercontainer::model::serverconn::VideoPokerContainerProxy;
using games::videopokercontainer::model::serverconn::ZoneResponse;

/** The controller as a HUD sees it, with nothing behind it but the proxy. */
class ProxyOnlyController final : public games::videopokercontainer::controller::IHudController {
 public:
  // Only a reference is kept, so the proxy must outlive this object. The tests hold it as a local,
  // which is gone before TearDown resets the fixture's proxy.
  explicit ProxyOnlyController(Proxy& proxy) : _proxy(proxy) {}
  Proxy& conn() override { return _proxy; }
  platform::signals::Signal<bool>& sigFBConnected() override { return _linked; }
  // Shares one signal with sigClose, so a listener added through either would hear both. Nothing
  // in this class dispatches it.
  platform::signals::Signal<>& sigShop() override { return _signal; }
  platform::signals::Signal<int>& sigBuy() override { return _buy; }
  platform::signals::Signal<>& sigClose() override { return _signal; }
  void onLoginOption(const std::string&) override {}
  void handleFBConn() override {}
  void shareOnFB(const framework::facebook::FacebookLinkData&) override {}
  void buyItem(int) override {}
  // Keeps the code and drops both texts; the bonus slot test reads the list to show that no spin
  // went wrong on this path.
  void handleError(int code, const std::string&, const std::string&) override { handled.push_back(code); }
  MachineHandle createMachine(platform::display::DisplayObjectPtr, const std::string&, int) override { return {}; }
  const MachineHandle& currentMachine() const override { return _machine; }
  void setCurrentMachine(MachineHandle) override {}
  void removeCurrentMachine() override {}
  bool sound() const override { return false; }
  void setSound(bool) override {}

  /** The codes of the errors handed to the controller. */
  std::vector<int> handled;

 private:
  Proxy& _proxy;
  platform::signals::Signal<bool> _linked;
  platform::signals::Signal<> _signal;
  platform::signals::Signal<int> _buy;
  MachineHandle _machine;
};

// Gives each test its own server process, data folder and proxy. The cipher key, data folder,
// language and SmartFox client are process-wide, so SetUp sets them again for every test and
// TearDown has to clear them.
class ContainerProxyAgainstServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server comes first because the cipher key and the port written into the connection file
    // below are known only once it runs.
    server = std::make_unique<testsupport::ServerProcess>("xml");
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(server->cipherKey()).ok());
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the name, which is why TearDown deletes the folder.
    dataDir = std::filesystem::temp_directory_path() / ("vp-container-it-" + std::to_string(::getpid()));
    platform::store::DataFolder::setPath(dataDir);
    platform::runtime::Trace::setSink([](std::string_view) {});
    framework::language::LangParser::me().setCurrentLanguage("en");
    framework::sfs::SmartfoxFactory::init(loop);
    // The fake loader serves the connection file from the folder of the path newProxy passes to
    // setSwfPath, /app/, so the two paths have to change together.
    loader.answer("/app/config.xml", "<SmartFoxClient><ip>127.0.0.1</ip><port>" + std::to_string(server->port()) +
                                         "</port><zone>videoPokerNorvelLobby</zone></SmartFoxClient>");
    newProxy();
  }

  // Runs even when an assertion in SetUp failed, so the proxy may still be null here.
  void TearDown() override {
    // The one client of the process must not stay connected into the next test.
    if (proxy) proxy->disconnect();
    proxy.reset();
    processState.resetAll();  // the client goes before the server it talks to
    std::filesystem::remove_all(dataDir);
    server.reset();
  }

  // Also called in the middle of a test to imitate a second start of the program. The listeners
  // belong to the new proxy, while errors and ready are the fixture's and carry over from the
  // previous one.
  void newProxy() {
    proxy = std::make_unique<VideoPokerContainerProxy>(loop.scheduler(), loader);
    proxy->setSwfPath("/app/VideoPoker.swf");
    // Each error is flattened to code|title|text so that a test can compare it as one string: code
    // 4 with empty texts becomes "4||". Tests that do not pin the text compare only the beginning.
    proxy->sigError.add([this](int code, const std::string& title, const std::string& text) {
      errors.push_back(std::to_string(code) + "|" + title + "|" + text);
    });
    proxy->sigReady.add([this] { ++ready; });
  }

  /** Connects and waits for the lobby; gives the user id of the login answer, or -1. */
  int signIn() {
    int id = -1;
    // The wait is registered before connect(), so the login answer cannot arrive unobserved.
    proxy->awaitResponse(VideoPokerContainerProxy::LOGIN, [this, &id](const ZoneResponse* r) {
      // A null response means the wait ended without an answer; id then stays -1 and loginUser
      // keeps its earlier value.
      if (!r) return;
      loginUser = std::get<LoginAnswer>(*r).user;
      id = loginUser.value("id", -1);
    });
    // ready counts over the whole test, so the wait is for an increase: on a second sign-in it
    // starts at 1 and has to reach 2.
    const int readyBefore = ready;
    proxy->connect();
    // An error ends the wait as well, so a refused login fails quickly instead of after ten
    // seconds. For the same reason errors must be empty on entry, or the loop stops before the
    // lobby is ready. EXPECT is used because ASSERT cannot return from a function that gives a
    // value.
    EXPECT_TRUE(loop.runUntil([&] { return ready > readyBefore || !errors.empty(); }, std::chrono::seconds(10)));
    // The model gets a record holding nothing but the id. A test that needs the other login fields
    // puts loginUser in its place.
    if (id > 0) {
      VideoPokerNorvelDataModel::me().setUserData(
          std::make_shared<games::videopoker::model::entities::UserData>(nlohmann::json{{"id", id}}));
    }
    return id;
  }

  /** Sends a request and runs the loop until its wait ends; gives whether a response came. */
  bool ask(const std::string& command, VideoPokerContainerProxy::Params params = {}) {
    bool done = false;
    bool answered = false;
    // Called with a response or with null, and both set done; a refusal therefore gives false at
    // once, while a missing reply fails the expectation below after ten seconds.
    proxy->awaitResponse(command, [&](const ZoneResponse* r) {
      done = true;
      answered = r != nullptr;
    });
    proxy->sendMessage(command, params);
    EXPECT_TRUE(loop.runUntil([&] { return done; }, std::chrono::seconds(10))) << command;
    return answered;
  }

  // The order of the members matters: the loop is built on the clock, and the proxy uses the
  // loop's scheduler and the loader. Members are destroyed in reverse, so the proxy goes before
  // the things it refers to.
  platform::runtime::RealClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  fakes::FakeLoader loader;
  std::unique_ptr<testsupport::ServerProcess> server;
  std::unique_ptr<VideoPokerContainerProxy> proxy;
  std::filesystem::path dataDir;
  std::vector<std::string> errors;
  int ready = 0;
  /** The user record of the last login answer. */
  nlohmann::json loginUser;
};

TEST_F(ContainerProxyAgainstServer, AGuestSignsInIsKnownAgainAndItsLobbyRequestsAreAnswered) {
  auto& settings = framework::config::ConfigData::me();
  settings.setValue("username", "");
  auto connectFile = [this] { loader.finishAll(); };
  // The callback runs only when the loop turns, which is inside signIn after connect() has been
  // called. Calling finishAll directly here would come before there is a load to finish.
  loop.scheduler().scheduleIn(0, connectFile);
  const int id = signIn();
  // The first error is added to the failure message; the emptiness check is needed because a
  // sign-in can also fail by timing out with no error recorded.
  ASSERT_GT(id, 0) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(proxy->connected());

  EXPECT_TRUE(ask("getUnlockedStagesByUser"));
  ASSERT_TRUE(VideoPokerNorvelDataModel::me().stageData());
  // A new guest starts with a single unlocked stage.
  EXPECT_EQ(VideoPokerNorvelDataModel::me().stageData()->length(), 1);
  EXPECT_TRUE(ask("getTimeBonus")) << "a new guest's first bonus is due";
  EXPECT_GT(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), 0);
  EXPECT_FALSE(ask("getTimeBonus")) << "paid once";
  // The one error is the refusal of the second time bonus, so the stage request and the first
  // bonus raised none.
  EXPECT_EQ(errors.size(), 1u);
  // Cleared so that the comparison after the disconnect sees only what the disconnect itself
  // reports.
  errors.clear();
  // Sent without a registered wait; the answer is recognised by the static ShopData::result
  // becoming non-null.
  proxy->sendMessage("getInAppPurchasePacks", {"", "android"});
  EXPECT_TRUE(loop.runUntil([] { return games::videopoker::model::serverdata::ShopData::result != nullptr; },
                            std::chrono::seconds(10)));

  // The next start signs in as the same guest.
  proxy->disconnect();
  // The condition is never true, so this simply turns the loop for 50 ms to let the end of the
  // session be reported. The false it returns is expected and ignored.
  loop.runUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(errors, std::vector<std::string>{"4||"}) << "the end of a session is a lost connection";
  errors.clear();
  // newProxy builds the new object before its assignment destroys the old one. Resetting first
  // keeps two proxies from existing at the same time.
  proxy.reset();
  newProxy();
  // The id from the first login becomes the user name, so the server has to find the existing
  // account instead of creating another.
  settings.setValue("username", std::to_string(id));
  EXPECT_EQ(signIn(), id);
  EXPECT_TRUE(errors.empty());
}

// A new guest's first login is offered day 1 of the daily bonus; collected, the user's credits are the
// stored ones; a second collection the same day is refused and changes nothing.
TEST_F(ContainerProxyAgainstServer, ANewGuestCollectsDayOneOfTheDailyBonusOnce) {
  framework::config::ConfigData::me().setValue("username", "");
  loop.scheduler().scheduleIn(0, [this] { loader.finishAll(); });
  const int id = signIn();
  ASSERT_GT(id, 0) << (errors.empty() ? "" : errors[0]);
  std::optional<games::videopokercontainer::model::VideoPokerBonusDailyData> offered;
  bool answered = false;
  proxy->awaitResponse("getDailyBonus", [&](const ZoneResponse* r) {
    answered = true;
    // There are two layers to unwrap: the response must hold the daily bonus alternative, and that
    // alternative is itself an optional that may be empty. A null response, another type or an
    // empty offer all leave offered unset, and the assertion after the wait catches each of them.
    if (const auto* daily =
            r ? std::get_if<std::optional<games::videopokercontainer::model::VideoPokerBonusDailyData>>(r) : nullptr)
      offered = *daily;
  });
  proxy->sendMessage("getDailyBonus", {"0"});
  ASSERT_TRUE(loop.runUntil([&] { return answered; }, std::chrono::seconds(10)));
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->currentDay(), 1);
  EXPECT_EQ(offered->idBonus(), 1);

  // Reads the accounts from the server's own data folder, so the client's figures are compared
  // with what was really stored and not with another client value.
  testsupport::StoredAccounts stored(server->dataDir());
  const auto before = stored.credits(id);
  int updates = 0;
  // Counts the updates of the user data: the accepted collection brings it to 1, and it must still
  // be 1 after the refused one.
  proxy->sigUserDataUpdated.add([&](const auto&) { ++updates; });
  proxy->sendMessage("collectDailyBonus", {std::to_string(offered->idBonus())});
  ASSERT_TRUE(loop.runUntil([&] { return updates == 1; }, std::chrono::seconds(10)));
  const auto credits = VideoPokerNorvelDataModel::me().userData()->userState().fichas();
  EXPECT_GT(credits, *before);
  EXPECT_EQ(stored.credits(id), credits);

  proxy->sendMessage("collectDailyBonus", {std::to_string(offered->idBonus())});
  // The refusal is awaited through its error. Checking the credits without this wait would pass
  // merely because the server had not answered yet.
  ASSERT_TRUE(loop.runUntil([&] { return !errors.empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(stored.credits(id), credits) << "refused, it changes nothing";
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), credits);
}

TEST_F(ContainerProxyAgainstServer, PushedNotificationsAndAdministratorMessagesReachTheirSignals) {
  loop.scheduler().scheduleIn(0, [this] { loader.finishAll(); });
  const int id = signIn();
  ASSERT_GT(id, 0);
  // The listeners are added before the console commands, so no push can arrive unheard.
  std::vector<std::string> notices;
  proxy->sigNotification.add([&notices](const nlohmann::json& n) { notices.push_back(n.value("type", "")); });
  std::vector<std::string> payments;
  proxy->sigPaymentCompleted.add([&payments](const std::string& text) { payments.push_back(text); });

  EXPECT_EQ(server->control("notify " + std::to_string(id) + " shop https://img.example/$1/sale.png"), "ok push 1");
  EXPECT_EQ(server->control("admin the server stops at 22:00"), "ok admin 1");
  EXPECT_EQ(server->control("payment " + std::to_string(id) + " 500 charge"), "ok push 1");
  // Waits for all three kinds, because the test does not rely on the order in which the pushes
  // arrive.
  ASSERT_TRUE(loop.runUntil([&] { return !notices.empty() && !errors.empty() && !payments.empty(); },
                            std::chrono::seconds(10)));
  EXPECT_EQ(notices, std::vector<std::string>{"shop"});
  // No HUD exists in this test to take the notification, so it stays in the model's list.
  EXPECT_EQ(VideoPokerNorvelDataModel::me().pendingNotifications().length(), 1);
  EXPECT_EQ(errors, std::vector<std::string>{"5|Mensaje del Administrador|the server stops at 22:00"});
  EXPECT_EQ(payments.size(), 1u);
  // The payment of 500 is added to starting credits of 10000. signIn stored a record with only the
  // id, so the full figure has to come from the server.
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), 10500) << "start credits and the charge";
  EXPECT_EQ(server->control("reward 999999 5"), "error no user 999999");
}

// A notification the console pushes with one of the web host's pictures shows on the HUD with that
// picture, once: the HUD of the next login does not show it again.
TEST_F(ContainerProxyAgainstServer, AConsoleNotificationShowsOnTheHudWithItsPictureOnce) {
  using games::videopokercontainer::view::hud::HudState;
  using games::videopokercontainer::view::windows::HudServerNotification;
  loop.scheduler().scheduleIn(0, [this] { loader.finishAll(); });
  const int id = signIn();
  ASSERT_GT(id, 0);
  ASSERT_TRUE(ask("getUnlockedStagesByUser"));
  auto library = platform::assets::AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets/ui", VP_APP_DIR);
  ASSERT_TRUE(library) << library.error().message;
  // A real loader, unlike the fixture's fake one, because the notification's picture is fetched
  // from the server's web host.
  platform::net::UrlLoader pictures(loop);
  platform::tween::Tweener tweener(loop);
  auto stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  ProxyOnlyController controller(*proxy);
  // Builds a HUD from the same services each time, so the second one can differ from the first
  // only through what the model still holds.
  const auto showHud = [&] {
    auto hud = std::make_shared<HudState>(HudState::Services{controller, **library, loop, tweener, pictures});
    stage->addChild(hud);
    return hud;
  };
  auto hud = showHud();
  // The $1 in the picture name stands for the language: with "en" set in SetUp, shop_$1.png is
  // fetched as shop_en.png.
  EXPECT_EQ(server->control("notify " + std::to_string(id) + " shop shop_$1.png"), "ok push 1");
  std::shared_ptr<HudServerNotification> shown;
  ASSERT_TRUE(loop.runUntil(
      [&] {
        // The queue is searched again on every turn because the window appears only after the push
        // arrives. The found window is kept in shown, so its loading can be followed from one turn
        // to the next.
        for (const auto& command : hud->alertLayer()->queue())
          if (auto window = std::dynamic_pointer_cast<HudServerNotification>(command->alertView())) shown = window;
        return shown && shown->loaded();
      },
      std::chrono::seconds(10)));
  // Only the end of the address is checked, since the host part depends on the running server.
  EXPECT_NE(HudServerNotification::pictureUrl(shown->notification()).find("/notifications/shop_en.png"),
            std::string::npos);
  EXPECT_GT(shown->width(), 300);
  // Showing the notification has taken it out of the model's list; this is what keeps the second
  // HUD from showing it again.
  EXPECT_EQ(VideoPokerNorvelDataModel::me().pendingNotifications().length(), 0);

  hud->close();
  stage->removeChild(hud.get());
  hud = showHud();
  // An absence can be judged only after giving the window time to appear, so the loop runs for 200
  // ms before the queue is checked.
  loop.runUntil([] { return false; }, std::chrono::milliseconds(200));
  for (const auto& command : hud->alertLayer()->queue()) EXPECT_NE(command->alertType(), "server-notification");
  hud->close();
  stage->removeChildren();
}

TEST_F(ContainerProxyAgainstServer, ASocialLoginIsRefusedWhileNoTokenCanBeChecked) {
  framework::config::ConfigData::me().setValue("idFacebook", "fb_100004567890123456");
  loop.scheduler().scheduleIn(0, [this] { loader.finishAll(); });
  // Two flags tell a refusal from silence: ended shows that the wait finished at all, and signedIn
  // starts as true so that only a null response can turn it false.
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
  // rfind with position 0 matches only at the start of the string, so the code and title are fixed
  // while the server's wording stays free.
  EXPECT_EQ(errors[0].rfind("2|Error|", 0), 0u) << errors[0];
}

TEST_F(ContainerProxyAgainstServer, TheRankingWindowShowsEachKindWithThePlayersOwnEntry) {
  loop.scheduler().scheduleIn(0, [this] { loader.finishAll(); });
  const int id = signIn();
  ASSERT_GT(id, 0);
  auto library = platform::assets::AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets/ui", VP_APP_DIR);
  ASSERT_TRUE(library) << library.error().message;
  auto stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  platform::tween::Tweener tweener(loop);
  ProxyOnlyController controller(*proxy);
  using games::videopokercontainer::view::ranking::RankingWindowController;
  auto window = std::make_shared<RankingWindowController>(
      RankingWindowController::Services{controller, **library, tweener, &loader});
  window->setPosition(480, 320);
  stage->addChild(window);
  // Collects the player's own place from every ranking answer, one entry for each time the player
  // is listed.
  std::vector<int> ownPlaces;
  proxy->sigResponse.add([&](const std::string& command, const ZoneResponse& response) {
    const auto* list = std::get_if<games::videopoker::model::entities::RankingUserList>(&response);
    if (command != "getRanking" || !list) return;
    for (const auto& entry : list->data())
      if (entry->id() == id) ownPlaces.push_back(entry->rankPosition());
  });
  // Presses the middle of the target's bounds in stage coordinates: a target at x 400 with width
  // 80 is pressed at 440. The bounds are read at each click, so a target that has moved is still
  // hit.
  const auto click = [&stage](const platform::display::DisplayObject& target) {
    const auto b = target.getBounds(nullptr);
    stage->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
  };
  for (int kind = 1; kind <= RankingWindowController::TOTAL_RANKS; ++kind) {
    ASSERT_TRUE(window->kindItem(kind)) << kind;
    click(*window->kindItem(kind));
    // The click must start the request at once. Without this check, the wait below would also pass
    // if the click had done nothing.
    ASSERT_TRUE(window->waiting()) << kind;
    ASSERT_TRUE(loop.runUntil([&] { return !window->waiting(); }, std::chrono::seconds(10))) << kind;
    EXPECT_EQ(window->clip()->currentFrame(), 2) << kind << (errors.empty() ? "" : ": " + errors.back());
    // The list grows by exactly one for each kind, so after kind 3 it must hold three places. A
    // ranking without the player, or with the player twice, breaks the count.
    EXPECT_EQ(ownPlaces.size(), static_cast<std::size_t>(kind)) << "the player's own entry in kind " << kind;
    EXPECT_FALSE(
        platform::assets::child<platform::display::TextField>(window->clip(), "mcPodium/txtName1")->text().empty());
    // Goes back to the choice of kinds, so that the next round can click its item.
    click(*window->backButton());
  }
  // The message is evaluated only when the expectation fails, which means errors has an entry and
  // front() is valid.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A new guest opens the bonus slot from the HUD and pulls its lever: the first spin is the time bonus
// that is due, the next one costs the bet the server names; after each, the credits shown are the
// stored ones. A spin the stored balance no longer pays (spent elsewhere since the slot opened) is
// refused by the server, changes nothing, and the slot waits for the player again.
TEST_F(ContainerProxyAgainstServer, TheBonusSlotSpinsAFreeSpinAndAPaidOneAndTheServerRefusesWhatItCannotCharge) {
  using games::videopokercontainer::bonus::VideoPokerNorvelBonus;
  using games::videopokercontainer::bonus::slot::VideoPokerBonusSlotController;
  using games::videopokercontainer::view::hud::HudState;
  using State = games::videopokercontainer::bonus::slot::constats::VideoPokerBonusSlotState;
  loop.scheduler().scheduleIn(0, [this] { loader.finishAll(); });
  const int id = signIn();
  ASSERT_GT(id, 0);
  auto& model = VideoPokerNorvelDataModel::me();
  // Replaces the id-only record from signIn with the full login record, because the slot's credits
  // are compared with the model's below.
  model.setUserData(std::make_shared<games::videopoker::model::entities::UserData>(loginUser));
  ASSERT_TRUE(ask("getUnlockedStagesByUser"));
  // Today's daily bonus collected first, so that its window does not stand before the slot's.
  int updates = 0;
  proxy->sigUserDataUpdated.add([&](const auto&) { ++updates; });
  // 1 is the bonus id a new guest is offered on day one, as the daily bonus test checks, so the
  // offer is not requested first.
  proxy->sendMessage("collectDailyBonus", {"1"});
  ASSERT_TRUE(loop.runUntil([&] { return updates == 1; }, std::chrono::seconds(10)));

  auto library = platform::assets::AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets/ui", VP_APP_DIR);
  ASSERT_TRUE(library) << library.error().message;
  platform::net::UrlLoader pictures(loop);
  platform::tween::Tweener tweener(loop);
  auto stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  ProxyOnlyController controller(*proxy);
  auto hud = std::make_shared<HudState>(HudState::Services{controller, **library, loop, tweener, pictures});
  stage->addChild(hud);
  hud->onAction("bonus-game", std::any());
  std::shared_ptr<VideoPokerBonusSlotController> slot;
  // The slot is reached through the bonus window in the alert queue, and the loop turns until that
  // window exists and its game is the slot.
  ASSERT_TRUE(loop.runUntil(
      [&] {
        for (const auto& command : hud->alertLayer()->queue())
          if (auto window = std::dynamic_pointer_cast<VideoPokerNorvelBonus>(command->alertView()))
            slot = std::dynamic_pointer_cast<VideoPokerBonusSlotController>(window->game());
        return slot != nullptr;
      },
      std::chrono::seconds(10)));
  loop.runUntil([] { return false; }, std::chrono::milliseconds(1000));  // the window's opening

  const auto lever = slot->lever();
  const auto view = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(slot->view());
  const auto coins = platform::assets::child<platform::display::TextField>(view, "txtCoins");
  const auto spinsShown = platform::assets::child<platform::display::TextField>(view, "txtFreeSpins");
  // Reads the credits as the player sees them. Text that is not a number gives -1, which cannot be
  // mistaken for a real balance.
  const auto shown = [&coins] { return platform::base::parseNumber<std::int64_t>(coins->text()).value_or(-1); };
  // Grips the lever 60 below its top edge, not at its centre, and moves the pointer there before
  // pressing.
  const auto pull = [&] {
    const auto b = lever->getBounds(nullptr);
    stage->pointerMove(b.x + b.width / 2, b.y + 60);
    stage->pointerDown(b.x + b.width / 2, b.y + 60);
    stage->pointerUp(b.x + b.width / 2, b.y + 60);
  };
  testsupport::StoredAccounts stored(server->dataDir());
  // A spin ends once the slot waits again and the credits have counted to their value.
  const auto spinEnds = [&] {
    // The idle state alone is not enough, because the displayed credits may still be counting;
    // comparing them with the model makes sure the later checks read a final figure.
    return loop.runUntil(
        [&] { return slot->currentState() == State::IDLE && shown() == model.userData()->userState().fichas(); },
        std::chrono::seconds(15));
  };

  ASSERT_EQ(spinsShown->text(), "1") << "a new guest's time bonus is due";
  const auto before = stored.credits(id);
  ASSERT_TRUE(before);
  EXPECT_EQ(shown(), *before);
  pull();
  // The pull changes the state before the loop turns again. This also keeps spinEnds from being
  // satisfied by the idle state that preceded the pull.
  ASSERT_EQ(slot->currentState(), State::SPINNING);
  // The counter drops as soon as the lever is pulled; it is checked again once the server has
  // answered.
  EXPECT_EQ(spinsShown->text(), "0");
  ASSERT_TRUE(spinEnds());
  const auto afterFree = stored.credits(id);
  EXPECT_EQ(shown(), afterFree) << "the free spin's prize, if any, and nothing charged";
  // A free spin may win nothing, so equal credits are allowed; fewer would mean that it was
  // charged.
  EXPECT_GE(*afterFree, *before);
  EXPECT_EQ(spinsShown->text(), "0") << "as the server counts them";

  pull();
  ASSERT_EQ(slot->currentState(), State::SPINNING);
  ASSERT_TRUE(spinEnds());
  // Compared with the stored balance and not with the earlier one, because a prize may be smaller
  // or larger than the bet.
  EXPECT_EQ(shown(), stored.credits(id)) << "the paid spin's charge and prize";
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Errors can reach the test through the proxy's signal or through the controller, so both lists
  // must be empty.
  EXPECT_TRUE(controller.handled.empty());

  // Spent elsewhere: the operator's refund takes the balance down to 50, through the server as every change.
  const auto spendable = stored.credits(id);
  ASSERT_TRUE(spendable);
  // The refund is worked out from the stored balance: with 10400 stored it is 10350, which leaves
  // 50. Only the beginning of the reply is compared.
  ASSERT_EQ(server->control("payment " + std::to_string(id) + " " + std::to_string(*spendable - 50) + " refund")
                .rfind("ok push", 0),
            0u);
  ASSERT_TRUE(loop.runUntil([&] { return stored.credits(id) == 50; }, std::chrono::seconds(10)));
  // The player is told of the refund (error 61); that is not the spin's answer.
  ASSERT_TRUE(loop.runUntil([&] { return !errors.empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(errors.front().rfind("61|", 0), 0u) << errors.front();
  // Removes the refund's message, so that an error found after the pull belongs to the spin.
  errors.clear();
  const auto shownBefore = shown();
  pull();
  // The slot knows the balance from the push and may refuse at once; a spin that reaches the server is refused
  // there with 14. Either way nothing is charged and the slot waits again.
  (void)loop.runUntil([&] { return !errors.empty(); }, std::chrono::seconds(3));
  // An empty list is accepted here, because a slot that refuses by itself sends nothing to the
  // server; the checks that follow hold for both outcomes.
  if (!errors.empty()) {
    EXPECT_EQ(errors.front().rfind("14|", 0), 0u) << errors.front();
  }
  ASSERT_TRUE(loop.runUntil([&] { return slot->currentState() == State::IDLE; }, std::chrono::seconds(10)));
  // The expected prompt comes from the same string table the program uses, so the check does not
  // depend on the wording.
  EXPECT_EQ(slot->messageField()->text(), framework::language::LangParser::me().getString("IDS_BONUS_SLOT_MSG_SPIN"));
  EXPECT_EQ(shown(), shownBefore);
  EXPECT_EQ(stored.credits(id), 50) << "refused, it changes nothing";
  // The state and the reels are checked separately, since an idle slot with a reel still turning
  // would not be ready for the player.
  for (const auto& reel : slot->rollers().reels()) EXPECT_FALSE(reel->spinning());
  // The HUD is closed while the controller, tweener and picture loader it was given still exist;
  // as locals they are destroyed when the test returns.
  hud->close();
  stage->removeChildren();
}

}  // namespace
