// The HUD: entry, the action router and the bars' actions, the switches between lobby and machine,
// buying, and a closed HUD that no longer reacts.

#include "games/videopokercontainer/view/hud/HudState.hpp"

#include <any>
#include <functional>

#include "framework/facebook/FacebookSignals.hpp"
#include "games/videopokercontainer/view/hud/HudActions.hpp"
#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"
#include "games/videopokercontainer/view/hud/machine/HudMachineSubState.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/TextField.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopokercontainer::model::VideoPokerStage;
using games::videopokercontainer::view::hud::HudState;
using games::videopokercontainer::view::hud::HudSubStates;

// Each test starts signed in as a level 5 user. Stage 1 needs level 1 and stage 2 needs level 7,
// so record(1) can be played and record(2) stands for a stage above the user's level.
class HudStateTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    json unlocked = json::array({stageJson(1, 1), stageJson(2, 7)});
    signIn(userState(1000, 5, 0, 1), unlocked);
    // A value that is easy to recognise: it has to come back unchanged as the parameter of the
    // daily bonus request.
    VideoPokerNorvelDataModel::me().userData()->updateTimeDifference(-1234);
    // By default the picture of stage 1 cannot be decoded. A test that wants the machine to appear
    // replaces this answer with the real file.
    loader.answer("assets/machines/stage1.jpg", "not a picture");
  }

  std::shared_ptr<HudState> showHud() {
    // Returns a HUD whose lobby has finished fading in. The stage holds a share in it too, so
    // letting go of the returned pointer does not end the HUD: that takes close() and
    // removeChild().
    auto hud = std::make_shared<HudState>(HudState::Services{*controller, *library, loop, tweener, loader});
    stage->addChild(hud);
    run(1000);  // the lobby's cross-fade
    return hud;
  }
  // The return type is spelled out because the tests put the result into a std::any, which can be
  // read back only as exactly the type that was stored.
  std::shared_ptr<VideoPokerStage> record(int id) {
    return VideoPokerNorvelDataModel::me().stageData()->getStageById(id);
  }
  // The alert types in the order they were raised, without their data.
  static std::vector<std::string> types(const HudState& hud) {
    std::vector<std::string> found;
    for (const auto& [type, data] : hud.alerts()) found.push_back(type);
    return found;
  }
};

TEST_F(HudStateTest, EntryShowsTheLobbyAndAsksForTheDailyBonusWithTheClockDifference) {
  auto hud = showHud();
  EXPECT_EQ(hud->currentSubState(), HudSubStates::LOBBY);
  const auto asked = requestsOf("getDailyBonus");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].params, (std::vector<std::string>{"-1234"}));
  // The field carries JSON as text; the text "null" means no bonus is due, so no alert may follow.
  answer(SfsObject().set("_cmd", "getDailyBonus").set("dailyBonus", "null"));
  EXPECT_TRUE(hud->alerts().empty());
  // The holder stands right under the top bar, scaled to the stage's width.
  EXPECT_DOUBLE_EQ(hud->topBar()->view()->width() * hud->topBar()->scaleX(), 960);
  EXPECT_DOUBLE_EQ(hud->holder()->y(), hud->topBar()->boundsHeight());
}

// All rows run against one HUD, so its alerts pile up from row to row and each row is judged by
// what it added.
TEST_F(HudStateTest, RoutesActionsToAlertsAndTheController) {
  auto hud = showHud();
  struct Case {
    std::string action;
    std::any value;
    std::vector<std::string> alerts;
    std::vector<std::string> logins;
  };
  // The xp-required row with a record has to stay first, because its message is read from
  // alerts()[0] after the loop. The last two rows are actions that raise no alert and start no
  // login.
  const std::vector<Case> cases{
      {"xp-required", std::any(record(2)), {"generic"}, {}},
      {"xp-required", std::any(), {"generic"}, {}},  // mended: a stage without a record says it is closed
      {"zone-locked", std::any(), {"generic"}, {}},
      {"bonus-game", std::any(), {"bonus-game"}, {}},
      {"daily-bonus", std::any(), {"daily-bonus"}, {}},
      {"travel-to-stage", std::any(std::string("4")), {"travel-to-stage"}, {}},
      {"rank", std::any(), {"ranking-window"}, {}},
      {"fb-state", std::any(), {"link-with-fb"}, {}},  // android, not linked yet: asks first
      {"login", std::any(), {}, {}},
      {"move", std::any(), {}, {}},
  };
  for (const auto& c : cases) {
    // Marks where this row's alerts begin: the third row starts with two alerts in the list, so
    // only index 2 onwards counts for it.
    const auto before = hud->alerts().size();
    controller->logins.clear();
    hud->onAction(c.action, c.value);
    std::vector<std::string> raised;
    for (auto i = before; i < hud->alerts().size(); ++i) raised.push_back(hud->alerts()[i].first);
    EXPECT_EQ(raised, c.alerts) << c.action;
    EXPECT_EQ(controller->logins, c.logins) << c.action;
  }
  // The level the locked stage needs stands in its message.
  EXPECT_EQ(std::any_cast<std::string>(hud->alerts()[0].second), "Reach level 7 to play in this casino.");
  // The link alert's answer signs in through the social network; elsewhere the login starts at once.
  auto link =
      std::find_if(hud->alerts().begin(), hud->alerts().end(), [](auto& a) { return a.first == "link-with-fb"; });
  // The alert's data is the function to run when the player agrees. Raising the alert started no
  // login, as the empty list in its row shows; this call does.
  std::any_cast<std::function<void()>>(link->second)();
  framework::config::ConfigData::me().setValue("platform", "ios");
  // On this platform the login starts without an alert in between. The list was last cleared
  // before the "move" row, so the two entries expected below are the alert's and this one.
  hud->onAction("connect", std::any());
  EXPECT_EQ(controller->logins, (std::vector<std::string>{"login-with-facebook", "login-with-facebook"}));
  hud->onAction("disconnect", std::any());
  EXPECT_EQ(controller->fbConn, 1);
}

TEST_F(HudStateTest, BuysAnItemOrSignsInAndTheBonusButtonAsksForTheBonusGame) {
  auto hud = showHud();
  // 0 is a real item and is bought, while -1 stands for signing in, so the pair checks both sides
  // of that border.
  controller->buySignal.dispatch(0);
  controller->buySignal.dispatch(-1);
  EXPECT_EQ(controller->bought, (std::vector<int>{0}));
  EXPECT_EQ(controller->logins, (std::vector<std::string>{"login-with-facebook"}));
  // The bar reports its own code, and the HUD turns it into the action that raises the
  // "bonus-game" alert.
  hud->topBar()->sigAction.dispatch("bonus-available");
  EXPECT_EQ(types(*hud), (std::vector<std::string>{"bonus-game"}));
  hud->onAction("play", std::any());  // no record: nothing
  EXPECT_EQ(hud->currentSubState(), HudSubStates::LOBBY);
}

TEST_F(HudStateTest, PlayEntersTheMachineAndItsExitReturnsToTheLobbyOnce) {
  // Replaces the unusable picture from SetUp with the real one, read in binary mode so its bytes
  // stay as they are. The lambda is called on the spot, so the loader receives the finished
  // string.
  loader.answer("assets/machines/stage1.jpg", [] {
    std::ifstream in(std::filesystem::path(VP_APP_DIR) / "assets/machines/stage1.jpg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }());
  auto hud = showHud();
  hud->onAction("play", std::any(record(1)));
  hud->onAction("play", std::any(record(1)));  // a second click while leaving the lobby
  // First the time for the change of sub-state, then the waiting loads, so the picture arrives
  // when the machine state is already in place.
  run(1000);
  loader.finishAll();
  EXPECT_EQ(hud->currentSubState(), HudSubStates::MACHINE);
  // Two plays, one room joined: the second one did not start another entry.
  EXPECT_EQ(requestsOf("joinRoom").size(), 1u);
  ASSERT_TRUE(controller->machine);
  auto machine = controller->machine;
  // The test speaks for the machine here: the fake does not report ready by itself.
  machine->ready.dispatch();
  // This pointer keeps the machine state alive after the holder has moved on to the lobby; the
  // last step still dispatches its exit signal.
  auto back = std::dynamic_pointer_cast<games::videopokercontainer::view::hud::machine::HudMachineSubState>(
      hud->holder()->currentState());
  ASSERT_TRUE(back);
  // Mended: on a 960 x 640 screen the machine and its back-to-lobby button fit wholly under the top bar.
  using Machine = games::videopokercontainer::view::hud::machine::HudMachineSubState;
  // The corners are given in the state's own coordinates. localToGlobal applies the holder's
  // offset and scale, so they can be compared with the 960 x 640 stage and the top bar's lower
  // edge.
  const auto topLeft = back->localToGlobal({Machine::SHOWN_X, Machine::SHOWN_Y});
  const auto bottomRight =
      back->localToGlobal({Machine::SHOWN_X + Machine::SHOWN_WIDTH, Machine::SHOWN_Y + Machine::SHOWN_HEIGHT});
  EXPECT_GE(topLeft.x, 0);
  EXPECT_GE(topLeft.y, hud->topBar()->boundsHeight());
  EXPECT_LE(bottomRight.x, 960);
  EXPECT_LE(bottomRight.y, 640);
  EXPECT_GE(back->backButton()->getBounds(nullptr).y, hud->topBar()->boundsHeight());
  // Mended: repeated back-to-lobby clicks while the lobby is on its way ask for it once.
  click(*back->backButton());
  click(*back->backButton());
  run();
  EXPECT_EQ(requestsOf("getUnlockedStagesByUser").size(), 1u);
  // The machine stays on screen until the server has sent the stage list; the request alone
  // changes nothing.
  EXPECT_EQ(hud->currentSubState(), HudSubStates::MACHINE);
  // The list travels as JSON text inside the answer, hence the dump().
  answer(
      SfsObject().set("_cmd", "getUnlockedStagesByUser").set("unlockedStages", json::array({stageJson(1, 1)}).dump()));
  // The proxy holds the stage list back for this long before the HUD gets it; the second run
  // covers the fade to the lobby.
  run(VideoPokerContainerProxy::UNLOCKED_STAGES_DELAY_MS);
  run(1000);
  EXPECT_EQ(hud->currentSubState(), HudSubStates::LOBBY);
  // Leaving disposes of the machine exactly once and empties the wiring, so no current machine
  // remains.
  EXPECT_EQ(machine->disposed, 1);
  EXPECT_EQ(controller->currentMachine().machine, nullptr);
  int closes = 0;
  // Subscribed only now, so the count covers the exit from the lobby and not the way back from the
  // machine.
  controller->close.add([&] { ++closes; });
  back->sigExit().dispatch("3");  // the old machine's code, now in the lobby: the application closes
  EXPECT_EQ(closes, 1);
}

TEST_F(HudStateTest, AStageWhosePictureFailsReturnsToTheLobbyWithItsMessage) {
  auto hud = showHud();
  hud->onAction("play", std::any(record(1)));
  run(1000);
  // Delivers the bytes from SetUp that are no picture, which makes the machine's entry fail.
  loader.finishAll();  // "not a picture"
  run();
  EXPECT_EQ(types(*hud), (std::vector<std::string>{"generic"}));
  // The way back is the same as from the back button: the stage list is asked for first, and the
  // lobby appears when the answer is in.
  EXPECT_EQ(requestsOf("getUnlockedStagesByUser").size(), 1u);
  answer(
      SfsObject().set("_cmd", "getUnlockedStagesByUser").set("unlockedStages", json::array({stageJson(1, 1)}).dump()));
  // One step covers both the proxy's delay and the cross-fade.
  run(VideoPokerContainerProxy::UNLOCKED_STAGES_DELAY_MS + 1000);
  EXPECT_EQ(hud->currentSubState(), HudSubStates::LOBBY);
}

TEST_F(HudStateTest, ShareCasinoPostsTheNewStageAndWithoutAStageNothing) {
  auto hud = showHud();
  // Without a stage there is nothing to post: the action is dropped, and no share reaches the
  // controller.
  hud->onAction("share-casino", std::any());
  EXPECT_TRUE(controller->shares.empty());
  hud->onAction("share-casino", std::any(record(2)));
  ASSERT_EQ(controller->shares.size(), 1u);
  const auto& post = controller->shares[0];
  const auto& strings = framework::language::LangParser::me();
  const std::pair<std::string, const char*> fields[] = {
      {post.name, "SHARE_FB_TITLE"},
      {post.caption, "SHARE_FB_CAPTION"},
      {post.description, "SHARE_FB_DESCRIPTION"},
      {post.link, "SHARE_FB_LINK"},
      {post.message, "SHARE_FB_MSG_NEW_STAGE"},
  };
  for (const auto& [value, key] : fields) {
    // Checked separately because two missing texts would also be equal, and the comparison below
    // would then prove nothing.
    EXPECT_FALSE(strings.getString(key).empty()) << key;
    EXPECT_EQ(value, strings.getString(key)) << key;
  }
  // The picture's address is the text from the table with the stage id and ".jpg" added, so stage
  // 2 ends in "2.jpg".
  EXPECT_EQ(post.picture, strings.getString("SHARE_FB_IMG_NEW_STAGE") + "2.jpg");
  EXPECT_TRUE(hud->alerts().empty());
}

TEST_F(HudStateTest, TheTutorialShowsAtEveryEntryUntilItIsTouchedAndIsRecordedAsPassed) {
  auto& passed = platform::store::LocalStore::getLocal("vpStandalone");
  // What the first round stores is still there in the second, and the tutorial shows all the same:
  // being recorded as passed does not keep it away.
  for (int entry = 1; entry <= 2; ++entry) {  // the second: the new HUD of a re-login
    SCOPED_TRACE(entry);
    auto hud = showHud();
    // A copy of the pointer, so the parent can still be checked after the HUD has let the tutorial
    // go.
    const auto tutorial = hud->tutorial();
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->parent(), hud.get());
    EXPECT_EQ(hud->getChildIndex(tutorial.get()) + 1, hud->getChildIndex(hud->alertLayer()))
        << "right under the alerts";
    EXPECT_DOUBLE_EQ(tutorial->x(), 80);
    EXPECT_DOUBLE_EQ(tutorial->y(), 90);
    const auto text = platform::assets::child<platform::display::TextField>(*tutorial->clip(), "txtCurrentStep");
    EXPECT_EQ(text->text(), framework::language::LangParser::me().getString("TUTORIAL_HUD_1"));
    EXPECT_FALSE(text->text().empty());

    click(*tutorial->clip());
    run(100);  // the clip plays on to its last frame
    EXPECT_FALSE(hud->tutorial());
    EXPECT_EQ(tutorial->parent(), nullptr);
    EXPECT_EQ(hud->currentSubState(), HudSubStates::LOBBY) << "the touch was the tutorial's alone";
    EXPECT_EQ(passed.get("TUTORIAL_HUD_"), 1);
    EXPECT_EQ(passed.get("passed"), 1);
    // The pass is written to the running configuration as well as to the local store, there as the
    // text "1".
    EXPECT_EQ(framework::config::ConfigData::me().getValue("TUTORIAL_HUD_").text(), "1");
    // Takes the first HUD out completely, so the next round's HUD is the sole one on the stage and
    // listening.
    hud->close();
    stage->removeChild(hud.get());
  }
}

TEST_F(HudStateTest, ChoosingAStageEndsTheTutorial) {
  auto hud = showHud();
  const auto tutorial = hud->tutorial();
  ASSERT_TRUE(tutorial);
  // No time is run after this: the tutorial has to be gone, and the sub-state changed, by the time
  // the call returns.
  hud->onAction("play", std::any(record(1)));
  EXPECT_FALSE(hud->tutorial());
  EXPECT_EQ(tutorial->parent(), nullptr);
  EXPECT_EQ(platform::store::LocalStore::getLocal("vpStandalone").get("TUTORIAL_HUD_"), 1);
  EXPECT_EQ(hud->currentSubState(), HudSubStates::MACHINE);
}

TEST_F(HudStateTest, TheTutorialsTextFitsItsBubbleInEveryLanguage) {
  for (const char* lang : {"es", "en", "pt", "fr", "de"}) {
    SCOPED_TRACE(lang);
    std::ifstream in(std::filesystem::path(VP_SOURCE_DIR) / "assets/lang" /
                     (std::string("VIDEO_POKER_") + lang + ".xml"));
    ASSERT_TRUE(
        framework::language::LangParser::me().readTable(std::string(std::istreambuf_iterator<char>(in), {})).ok());
    // The tutorial is built on its own, without a HUD, so each round measures just the text and
    // its field.
    auto tutorial = games::videopokercontainer::view::hud::HudTutorial::create(*library);
    tutorial->start();
    const auto text = platform::assets::child<platform::display::TextField>(*tutorial->clip(), "txtCurrentStep");
    EXPECT_FALSE(text->text().empty());
    // textHeight is the height the wrapped lines take and height is that of the field; a longer
    // translation that needs one line too many fails here and prints its text.
    EXPECT_LE(text->textHeight(), text->height()) << text->text();
  }
}

// A HUD replaced by a re-login reacts to nothing: one purchase, one top-bar refresh.
TEST_F(HudStateTest, AClosedHudNoLongerReacts) {
  // The pointer keeps the closed HUD alive to the end, so its silence comes from close() and not
  // from its destruction.
  auto first = showHud();
  first->close();
  stage->removeChild(first.get());
  auto second = showHud();
  controller->buySignal.dispatch(3);
  // If both HUDs still listened, the item would stand here twice, as {3, 3}.
  EXPECT_EQ(controller->bought, (std::vector<int>{3}));
  proxy->sigNotification.dispatch(json{{"type", "shop"}});
  EXPECT_TRUE(first->alerts().empty());
  EXPECT_EQ(types(*second), (std::vector<std::string>{"server-notification"}));
  // Changing the model alone tells nobody; the signal on the next line makes the open HUD read it.
  // The closed one keeps the 1000 credits from the sign-in.
  VideoPokerNorvelDataModel::me().userData()->updateUserState(json{{"fichas", 2500}});
  proxy->sigUserDataUpdated.dispatch({});
  EXPECT_EQ(second->topBar()->credits().target(), 2500);
  EXPECT_EQ(first->topBar()->credits().target(), 1000);
}

}  // namespace
}  // namespace hudtest
