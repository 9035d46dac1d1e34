// The machine sub-state: joining the stage's room, loading its background, embedding the machine
// through the controller's wiring, and leaving; its failures return to the lobby.

#include "games/videopokercontainer/view/hud/machine/HudMachineSubState.hpp"

#include <any>

#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopokercontainer::model::VideoPokerStage;
using games::videopokercontainer::view::hud::machine::HudMachineSubState;

class MachineSubStateTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    json unlocked = json::array();
    for (int id = 1; id <= 4; ++id) unlocked.push_back(stageJson(id, 1));
    signIn(userState(1000, 5, 0, 1), unlocked);
    loader.answer(HudMachineSubState::backgroundPath(4), jpeg());
  }

  static std::string jpeg() {
    std::ifstream in(std::filesystem::path(VP_APP_DIR) / "assets/machines/stage4.jpg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::shared_ptr<HudMachineSubState> enter(int id) {
    auto made = std::make_shared<HudMachineSubState>(
        HudMachineSubState::Services{*controller, *library, loop, tweener, loader,
                                     [this](const std::string& function, const std::vector<std::string>& args) {
                                       pageCalls.push_back(function);
                                       for (const auto& arg : args) pageCalls.back() += "," + arg;
                                     }});
    made->sigError().add([this] { ++errors; });
    made->sigExit().add([this](const std::string& code) { exits.push_back(code); });
    made->sigAlert.add([this](const std::string& type, const std::any&) { alerts.push_back(type); });
    made->sigLoaded()->add([this] { ++loaded; });
    made->initialize(std::any(VideoPokerNorvelDataModel::me().stageData()->getStageById(id)));
    stage->addChild(made);
    return made;
  }

  int errors = 0, loaded = 0;
  std::vector<std::string> exits, alerts, pageCalls;
};

TEST_F(MachineSubStateTest, JoinsTheStageRoomLoadsItsBackgroundAndEmbedsTheMachine) {
  framework::config::ConfigData::me().setValue("username", "an_17");
  auto state = enter(4);
  run();
  const auto joins = requestsOf("joinRoom");
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].params, (std::vector<std::string>{"9", "en"}));  // the room named after the stage's extension
  EXPECT_EQ(proxy->sfoxConn()->record()->roomToJoin, "VIDEO_POKER_4");
  EXPECT_EQ(loader.requested, (std::vector<std::string>{"assets/machines/stage4.jpg"}));
  EXPECT_TRUE(pageCalls.empty());
  loader.finishAll();
  EXPECT_EQ(pageCalls, (std::vector<std::string>{"gaTrackEvent,an_17,Stage Load,4"})) << "the hosting page hears of it";
  ASSERT_TRUE(controller->machine);
  EXPECT_EQ(controller->machineRoom, "VIDEO_POKER_4");
  EXPECT_EQ(controller->currentMachine().machine, controller->machine);
  EXPECT_FALSE(controller->machine->visible());
  ASSERT_TRUE(controller->machineBackground);
  EXPECT_EQ(controller->machineBackground, state->background());
  // Ready: the sub-state's steps, then the controller's wiring hands over session, pay table and user.
  controller->machine->ready.dispatch();
  EXPECT_TRUE(controller->machine->visible());
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(controller->machine->session, proxy->sfoxConn());
  EXPECT_EQ(controller->machine->payTables, 1);
  EXPECT_EQ(controller->machine->users, 1);
  EXPECT_EQ(controller->machine->stars, 0);
  EXPECT_TRUE(controller->machine->commands.empty());  // no first-win tutorial assets off stage 1
}

// The background as each platform lays it out (the design's height, centred but on the iPad, 68 above the
// machine's top on devices and 78 elsewhere) where that covers what the screen shows of the sub-state.
// Mended: where it does not (the whole 960 x 640 stage here), it is scaled, in its laid-out proportions,
// just enough to cover the screen, and centred on it: no bare corners or sides.
TEST_F(MachineSubStateTest, TheBackgroundStandsAsLaidOutOrIsScaledToCoverTheScreen) {
  struct Case {
    const char* platform;
    double x, y;
  };
  VideoPokerNorvelDataModel::me().setOriginalSize(platform::display::Rectangle{0, 0, 960, 640});
  for (const Case& c : {Case{"android", -32, -68}, Case{"ios", -32, -68}, Case{"web", -32, -68}, Case{"ipad", 0, -68},
                        Case{"desktop", -32, -78}}) {
    SCOPED_TRACE(c.platform);
    framework::config::ConfigData::me().setValue("platform", c.platform);
    for (const double scale : {2.0, 1.0}) {
      auto state = enter(4);
      state->setScale(scale);  // at 2 the screen shows the design's upper left quarter
      run();
      loader.finishAll();
      ASSERT_TRUE(state->background());
      const auto& picture = *state->background();
      const double stretch = 640.0 / 768;  // the 1024 x 768 picture at the design's height
      if (scale == 2) {
        EXPECT_DOUBLE_EQ(picture.x(), c.x);
        EXPECT_DOUBLE_EQ(picture.y(), c.y);
        EXPECT_DOUBLE_EQ(picture.height(), 640);
        EXPECT_DOUBLE_EQ(picture.width(), 1024);
      } else {
        const auto box = picture.getBounds(nullptr);
        EXPECT_LE(box.x, 0);
        EXPECT_LE(box.y, 0);
        EXPECT_GE(box.right(), 960);
        EXPECT_GE(box.bottom(), 640);
        EXPECT_NEAR(box.x + box.width / 2, 480, 0.5) << "centred";
        EXPECT_NEAR(box.y + box.height / 2, 320, 0.5) << "centred";
        EXPECT_NEAR(picture.scaleY() / picture.scaleX(), stretch, 1e-9) << "its laid-out proportions";
        EXPECT_NEAR(box.height, 642, 0.5) << "no larger than covering takes";
      }
      state->close();
      stage->removeChild(state.get());
      loader.answer(HudMachineSubState::backgroundPath(4), jpeg());
    }
  }
}

// Mended: an answer to another request no longer counts as the join answer.
TEST_F(MachineSubStateTest, OnlyTheJoinRoomAnswerStartsTheBackground) {
  auto scripted = fake->onSent;
  fake->onSent = [](auto&, const std::string&) {};  // the server holds its join answer back
  auto state = enter(4);
  proxy->awaitResponse("getTimeBonus", [](const auto*) {});  // someone else's request, answered first
  answer(SfsObject().set("_cmd", "getTimeBonus").set("userStateData", userState(1500).dump()));
  EXPECT_TRUE(loader.requested.empty());
  answer(SfsObject().set("_cmd", "joinRoom"));
  EXPECT_EQ(loader.requested.size(), 1u);
  fake->onSent = scripted;
}

TEST_F(MachineSubStateTest, LeavingRestoresTheLobbyRoomAndDisposesOfTheMachineOnce) {
  framework::config::ConfigData::me().setValue("zoneExtensionName", "videoPokerNorvelLobby");
  auto state = enter(4);
  run();
  loader.finishAll();
  auto machine = controller->machine;
  const auto listeners = proxy->sigError.numListeners();
  state->close();
  state->close();
  run();
  EXPECT_EQ(proxy->sfoxConn()->record()->defaultZone, "videoPokerNorvelLobby");
  EXPECT_EQ(proxy->sfoxConn()->record()->roomToJoin, "lobby");
  const auto joins = requestsOf("joinRoom");
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(joins[1].params[0], "1");
  EXPECT_EQ(machine->disposed, 1);
  EXPECT_EQ(controller->currentMachine().machine, nullptr);
  EXPECT_LE(proxy->sigError.numListeners(), listeners);
}

// Mended: leaving before the background came creates no machine and leaves no listener on the proxy.
TEST_F(MachineSubStateTest, LeavingEarlyLeavesNothingBehind) {
  const auto listeners = proxy->sigError.numListeners();
  auto state = enter(4);
  EXPECT_EQ(proxy->sigError.numListeners(), listeners + 1);
  state->close();
  run();
  loader.finishAll();
  EXPECT_EQ(controller->machine, nullptr);
  EXPECT_EQ(proxy->sigError.numListeners(), listeners);
  EXPECT_EQ(errors, 0);
}

// Mended: a background that does not load, or a room that cannot be joined, no longer strands the
// player in an empty screen: a message, then back to the lobby.
TEST_F(MachineSubStateTest, AFailedBackgroundOrJoinReturnsToTheLobbyWithAMessage) {
  auto state = enter(3);  // no picture answers for stage 3
  run();
  loader.finishAll();
  EXPECT_EQ(controller->machine, nullptr);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(alerts, (std::vector<std::string>{"generic"}));
  EXPECT_EQ(exits, (std::vector<std::string>{"3"}));

  errors = 0;
  alerts.clear();
  exits.clear();
  auto refused =
      std::make_shared<HudMachineSubState>(HudMachineSubState::Services{*controller, *library, loop, tweener, loader});
  refused->sigExit().add([this](const std::string& code) { exits.push_back(code); });
  auto record = std::make_shared<VideoPokerStage>();
  // A room the server never listed: no join can go out.
  record->fill(json{{"idStage", 9}, {"extensionName", "VIDEO_POKER_9"}, {"idSfs", 99}});
  refused->initialize(std::any(record));
  run();
  EXPECT_EQ(exits, (std::vector<std::string>{"3"}));
  EXPECT_TRUE(loader.requested.size() == 1);  // only stage 3's picture was ever asked for
}

TEST_F(MachineSubStateTest, RelaysTheMachinesAlertsAndUserStates) {
  auto state = enter(4);
  run();
  loader.finishAll();
  auto machine = controller->machine;
  std::vector<std::string> actions;
  state->sigInteraction.add([&](const std::string& action, const std::any&) { actions.push_back(action); });
  machine->alert.dispatch("show-achievement", json{{"star", 1}});
  machine->alert.dispatch("show-achievement", nullptr);
  EXPECT_EQ(state->getAchievementAlertData()->unlockedAchievements(), 1);
  games::videopoker::model::entities::UserState newState;
  newState.update(userState(1234));
  machine->userState.dispatch(newState);
  EXPECT_EQ(VideoPokerNorvelDataModel::me().userData()->userState().fichas(), 1234);
  machine->slot.dispatch();
  EXPECT_EQ(actions, (std::vector<std::string>{"update-user-state", "bonus-game"}));
  EXPECT_EQ(alerts, (std::vector<std::string>{"show-achievement", "show-achievement"}));
}

}  // namespace
}  // namespace hudtest
