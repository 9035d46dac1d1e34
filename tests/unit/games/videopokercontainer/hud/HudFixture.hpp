/*
 * Builds the world the HUD tests run in, with time, network and controller under the test's hand.
 * SetUp makes the parts in the order they depend on each other, signIn takes the proxy to a
 * connected state and fills the shared data model, and answer, run and click then drive the HUD
 * step by step. FakeController gives the HUD the real proxy and notes its calls; the FakeMachine
 * it creates exposes its signals, so a test can speak for the machine. Timed work waits for the
 * virtual clock, so a test decides when a fade or a delay ends.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fakes/platform/net/FakeLoader.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/crypto/QuentaCrypt.hpp"
#include "framework/language/LangParser.hpp"
#include "framework/sfs/SmartfoxFactory.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "games/videopokercontainer/controller/IHudController.hpp"
#include "games/videopokercontainer/controller/MachineWiring.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/model/serverconn/VideoPokerContainerProxy.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "platform/tween/Tweener.hpp"
#include "support/ProcessState.hpp"
#include "unit/framework/sfs/ScriptedServer.hpp"
#include "unit/games/videopokercontainer/serverconn/ContainerProxyFixture.hpp"

namespace hudtest {

using games::videopokercontainer::controller::IHudController;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using games::videopokercontainer::model::serverconn::VideoPokerContainerProxy;
using nlohmann::json;
using platform::sfs::protocol::SfsObject;

/** A machine that records what the container asks of it. */
class FakeMachine final : public platform::display::Sprite,
                          public games::videopoker::model::interfaces::IVideoPokerMachine {
 public:
  void handle(const std::string& command) override { commands.push_back(command); }
  void handleUserData(const games::videopoker::model::entities::UserData&) override { ++users; }
  void handleMachineData(int earned, std::shared_ptr<const pugi::xml_document>) override { stars = earned; }
  void onAction(const std::string& action, bool) override { actions.push_back(action); }
  void getTablaPremios() override { ++payTables; }
  void dispose() override { ++disposed; }
  // Keeps a share in the connection, so session can be inspected for as long as this fake lives.
  void setExternalSfox(std::shared_ptr<framework::sfs::SmartfoxConnection> s) override { session = std::move(s); }
  void setGameFinished(bool) override {}
  // The getters hand out the public signals below by reference: a test that dispatches
  // machine->ready reaches the listeners that subscribed through sigReady().
  platform::signals::Signal<>& sigReady() override { return ready; }
  platform::signals::Signal<const games::videopoker::model::entities::UserState&>& sigPrize() override { return prize; }
  platform::signals::Signal<int>& sigBet() override { return bet; }
  platform::signals::Signal<const games::videopoker::model::entities::UserState&>& sigUserState() override {
    return userState;
  }
  platform::signals::Signal<const std::string&, const nlohmann::json&>& sigAlert() override { return alert; }
  platform::signals::Signal<int, const std::string&, const std::string&>& sigError() override { return error; }
  platform::signals::Signal<>& sigSlot() override { return slot; }

  platform::signals::Signal<> ready, slot;
  platform::signals::Signal<const games::videopoker::model::entities::UserState&> prize, userState;
  platform::signals::Signal<int> bet;
  platform::signals::Signal<const std::string&, const nlohmann::json&> alert;
  platform::signals::Signal<int, const std::string&, const std::string&> error;
  std::vector<std::string> commands, actions;
  std::shared_ptr<framework::sfs::SmartfoxConnection> session;
  // stars starts at -1 so that "no machine data came" differs from "0 stars earned".
  int users = 0, payTables = 0, disposed = 0, stars = -1;
};

/** The controller as the HUD sees it, recording each call; the machine wiring is the real one. */
class FakeController final : public IHudController {
 public:
  // The wiring asks for the connection through a callback, so it gets the proxy's connection of
  // that moment. Its errors land in the same list as handleError's. That list is declared after
  // wiring, so the error callback must not run while wiring is being constructed.
  explicit FakeController(Proxy& proxy)
      : proxy(proxy),
        wiring([&proxy] { return proxy.sfoxConn(); },
               [this](int code, const std::string&, const std::string&) { errors.push_back(code); }) {}

  Proxy& conn() override { return proxy; }
  platform::signals::Signal<bool>& sigFBConnected() override { return fbConnected; }
  platform::signals::Signal<>& sigShop() override { return shop; }
  platform::signals::Signal<int>& sigBuy() override { return buySignal; }
  platform::signals::Signal<>& sigClose() override { return close; }
  void onLoginOption(const std::string& option) override { logins.push_back(option); }
  void handleFBConn() override { ++fbConn; }
  void shareOnFB(const framework::facebook::FacebookLinkData& link) override { shares.push_back(link); }
  void buyItem(int item) override { bought.push_back(item); }
  void handleError(int code, const std::string&, const std::string&) override { errors.push_back(code); }
  MachineHandle createMachine(platform::display::DisplayObjectPtr background, const std::string& room,
                              int roomId) override {
    // Each call makes a new fake and overwrites the record of the previous one; a test that needs
    // the old machine keeps its own pointer. Both parts of the handle are the same object, since
    // FakeMachine is a Sprite and a machine at once. Creating it does not make it current: that
    // takes setCurrentMachine.
    machine = std::make_shared<FakeMachine>();
    machineBackground = std::move(background);
    machineRoom = room;
    machineRoomId = roomId;
    return {machine, machine};
  }
  const MachineHandle& currentMachine() const override { return wiring.current(); }
  void setCurrentMachine(MachineHandle m) override { wiring.set(std::move(m)); }
  void removeCurrentMachine() override { wiring.remove(); }
  bool sound() const override { return muted; }
  void setSound(bool value) override { muted = value; }

  Proxy& proxy;
  games::videopokercontainer::controller::MachineWiring wiring;
  platform::signals::Signal<bool> fbConnected;
  platform::signals::Signal<> shop, close;
  platform::signals::Signal<int> buySignal;
  std::vector<std::string> logins;
  std::vector<framework::facebook::FacebookLinkData> shares;
  std::vector<int> bought, errors;
  int fbConn = 0;
  bool muted = false;
  std::shared_ptr<FakeMachine> machine;
  platform::display::DisplayObjectPtr machineBackground;
  std::string machineRoom;
  int machineRoomId = 0;
};

/** A user state with credits, level and experience range, points and the free-bonus wait. */
inline json userState(int fichas, int level = 1, int points = 0, int currentStage = 1, int secondsToBonus = 3600) {
  // The experience range is fixed at 0 to 1000 and the full bonus wait at 3600 seconds.
  // userState(1000, 5) is therefore a level 5 user with 1000 credits, at the start of the range,
  // with the whole wait still ahead.
  return json{{"fichas", fichas},
              {"tutorial", false},
              {"nivelExperiencia", {{"nivel", level}, {"puntosDesde", 0}, {"puntosHasta", 1000}}},
              {"puntosExperiencia", points},
              {"currentStage", currentStage},
              {"bonusTime", 3600},
              {"secondsToNextBonus", secondsToBonus}};
}

/** A stage record of the unlocked-stage list: stage id, the level it needs, in its zone. */
inline json stageJson(int id, int level) {
  // Integer division puts three stages in a zone: ids 1 to 3 give zone 1, 4 to 6 give zone 2, and
  // 7 starts zone 3. Ids count from 1.
  auto item = containerproxytest::stageItem(id, (id + 2) / 3);
  item["stage"]["nivelDesbloqueo"]["nivel"] = level;
  item["stage"]["extensionName"] = "VIDEO_POKER_" + std::to_string(id);
  return item;
}

/**
 * The HUD's world on the virtual clock: a stage at 960 x 640, the real asset library and string
 * table, and a container proxy signed in to a scripted server over a fake socket.
 */
class HudFixture : public ::testing::Test {
 protected:
  // A failed ASSERT here ends SetUp and GoogleTest skips the test body, but TearDown still runs,
  // so it has to cope with members that are still null.
  void SetUp() override {
    using namespace containerproxytest;
    // The scripted server below is given the same key; both ends have to agree on it.
    ASSERT_TRUE(framework::crypto::QuentaCrypt::setKey(kKey).ok());
    // The process id keeps test programs that run side by side out of each other's folder, and
    // remove_all clears what an earlier process with the same id may have left.
    dataDir = std::filesystem::temp_directory_path() / ("vp-hud-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    platform::store::DataFolder::setPath(dataDir);
    ASSERT_TRUE(framework::config::ConfigData::me().readXML(kConnectionFile).ok());
    // The starting platform for each test; one that needs another platform's behaviour sets the
    // value again itself.
    framework::config::ConfigData::me().setValue("platform", "android");
    auto& strings = framework::language::LangParser::me();
    ASSERT_TRUE(strings.readTable(englishTable()).ok());
    strings.setCurrentLanguage("en");
    // The connection owns the transport; fake is a plain pointer to it, kept for the scripted
    // server.
    framework::sfs::SmartfoxFactory::init(loop.scheduler(), [this] {
      auto t = std::make_unique<fakes::sfs::FakeTransport>(loop.scheduler());
      fake = t.get();
      return t;
    });
    // Has to come before the next line: asking for the connection runs the factory above, which
    // sets fake, and the server is built on *fake.
    framework::sfs::SmartfoxFactory::sfs();
    server = std::make_unique<testing_sfs::ScriptedServer>(*fake, kKey);
    server->loginAnswer = loginAnswer();
    // Room ids are the stage id plus 5: stage 3 gets room 8 and stage 8 gets room 13. The names
    // match the extensionName that stageJson writes.
    for (int id = 3; id <= 8; ++id) server->rooms.push_back({id + 5, "VIDEO_POKER_" + std::to_string(id)});
    proxy = std::make_unique<VideoPokerContainerProxy>(loop.scheduler(), loader);
    // The controller holds a reference to the proxy, so it is made after it and released before it
    // in TearDown.
    controller = std::make_unique<FakeController>(*proxy);
    auto loaded = platform::assets::AssetLibrary::load(std::filesystem::path(VP_SOURCE_DIR) / "assets/ui", VP_APP_DIR);
    // Checked before the result is dereferenced, so a failed load reports the library's own
    // message.
    ASSERT_TRUE(loaded) << loaded.error().message;
    library = *loaded;
  }

  // Takes things down from the user to the used: display objects first, since a HUD refers to the
  // controller and the proxy, then the controller, the proxy and the server.
  void TearDown() override {
    stage->removeChildren();
    controller.reset();
    proxy.reset();
    server.reset();
    std::filesystem::remove_all(dataDir);
  }

  /** The shipped English texts. */
  static std::string englishTable() { return shippedTable("en"); }
  /** The shipped texts of a language. */
  static std::string shippedTable(const std::string& language) {
    // A file that cannot be opened gives an empty string here, without an error of its own.
    std::ifstream in(std::filesystem::path(VP_SOURCE_DIR) / ("assets/lang/VIDEO_POKER_" + language + ".xml"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  /** Makes the shipped texts of a language the current ones. */
  static void useLanguage(const std::string& language) {
    auto& strings = framework::language::LangParser::me();
    ASSERT_TRUE(strings.readTable(shippedTable(language)).ok());
    strings.setCurrentLanguage(language);
  }

  /** Signs in and stands in the lobby, with the user and the unlocked stages (newest last) in the model. */
  void signIn(const json& state, const json& unlocked) {
    // The login answer is awaited with an empty callback because the model is filled by hand
    // below. A failed ASSERT leaves only this helper; the calling test goes on.
    proxy->awaitResponse(VideoPokerContainerProxy::LOGIN, [](const auto*) {});
    proxy->connect();
    run();
    ASSERT_TRUE(proxy->connected());
    auto& model = VideoPokerNorvelDataModel::me();
    model.setUserData(std::make_shared<games::videopoker::model::entities::UserData>());
    model.userData()->updateUserState(state);
    model.setStageData(std::make_shared<games::videopokercontainer::model::VideoPokerStageList>(unlocked));
    // Drops the requests of the sign-in, so a test's counts start at zero.
    server->requests.clear();
  }

  // Returns copies in the order of sending, so the result does not change when more requests
  // follow.
  std::vector<testing_sfs::Request> requestsOf(const std::string& command) const {
    std::vector<testing_sfs::Request> found;
    for (const auto& r : server->requests)
      if (r.command == command) found.push_back(r);
    return found;
  }

  void answer(const SfsObject& a) {
    server->answer(a);
    run();
  }
  // With the default of 0 no time passes, but work that is already due gets its turn.
  void run(std::int64_t ms = 0) { clock.advance(ms); }

  // The click goes through the stage at the middle of the target's bounds, as a real pointer
  // would: bounds at x 100 with width 40 are hit at x 120. Whatever lies on top at that point
  // takes it, so a covered target does not react.
  void click(const platform::display::DisplayObject& target) {
    const auto b = target.getBounds(nullptr);
    const double x = b.x + b.width / 2, y = b.y + b.height / 2;
    stage->pointerMove(x, y);
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }

  // The order of these members matters: the loop is built on the clock, and the stage and the
  // tweener on the loop. Destruction runs the other way round, so the loop outlives both.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop, 960, 640);
  platform::tween::Tweener tweener{loop};
  testsupport::ProcessStateGuard processState;
  fakes::FakeLoader loader;
  fakes::sfs::FakeTransport* fake = nullptr;
  std::unique_ptr<testing_sfs::ScriptedServer> server;
  std::unique_ptr<VideoPokerContainerProxy> proxy;
  std::unique_ptr<FakeController> controller;
  std::shared_ptr<platform::assets::AssetLibrary> library;
  std::filesystem::path dataDir;
};

}  // namespace hudtest
