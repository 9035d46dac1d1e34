// The lobby: which stages are playable, locked or celebrated (fireworks and the rating poll), the zone
// put in view, the overlay's buttons, and panning between the zones by arrows, swipes and drags on the
// virtual clock.

#include "games/videopokercontainer/view/hud/lobby/HudLobbyState.hpp"

#include <any>
#include <cmath>

#include "fakes/platform/random/ScriptedRandom.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/Child.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/PanGestureEvent.hpp"
#include "platform/native/ScriptedNativeAlert.hpp"
#include "unit/games/videopokercontainer/hud/HudFixture.hpp"

namespace hudtest {
namespace {

using games::videopokercontainer::model::VideoPokerStage;
using games::videopokercontainer::view::hud::lobby::HudLobbyState;
using platform::display::PanGestureEvent;

class LobbyTest : public HudFixture {
 protected:
  std::shared_ptr<HudLobbyState> lobby(const json& state, const json& unlocked,
                                       const platform::display::Rectangle& bounds = {0, 0, 960, 580}) {
    auto& model = VideoPokerNorvelDataModel::me();
    model.setUserData(std::make_shared<games::videopoker::model::entities::UserData>());
    model.userData()->updateUserState(state);
    model.setStageData(std::make_shared<games::videopokercontainer::model::VideoPokerStageList>(unlocked));
    auto made = std::make_shared<HudLobbyState>(bounds, *library, loop, tweener, pollServices());
    made->setX(-32);
    made->sigInteraction.add([this](const std::string& action, const std::any& value) {
      const auto* record = std::any_cast<std::shared_ptr<VideoPokerStage>>(&value);
      actions.push_back(action + ":" + (record && *record ? std::to_string((*record)->id()) : "none"));
    });
    stage->addChild(made);
    return made;
  }
  static json upTo(int last, int levelEach = 1) {
    json items = json::array();
    for (int id = 1; id <= last; ++id) items.push_back(stageJson(id, levelEach * id));
    return items;
  }
  std::vector<std::string> actions;
  platform::native::ScriptedNativeAlert nativeAlert{loop};
  testfakes::ScriptedRandom random;
  std::unique_ptr<games::videopokercontainer::view::commands::AlertServices> poll;
  /** What the lobby's rating poll asks with: the scripted message box and chance. */
  const games::videopokercontainer::view::commands::AlertServices* pollServices() {
    if (!poll)
      poll = std::make_unique<games::videopokercontainer::view::commands::AlertServices>(
          games::videopokercontainer::view::commands::AlertServices{
              *library, loop, tweener, loader, {}, {}, &nativeAlert, &random});
    return poll.get();
  }
};

TEST_F(LobbyTest, StagesStandInTheirZonesAndSlots) {
  const int zones[] = {0, 1, 1, 1, 2, 2, 2, 3, 3}, slots[] = {0, 1, 2, 3, 1, 2, 3, 1, 2};
  for (int id = 1; id <= 8; ++id) {
    EXPECT_EQ(HudLobbyState::zoneOf(id), zones[id]) << id;
    EXPECT_EQ(HudLobbyState::slotOf(id), slots[id]) << id;
  }
  auto l = lobby(userState(1000, 1), upTo(1));
  EXPECT_EQ(l->slot(8)->name(), "stage2");
  EXPECT_EQ(l->zones()[3]->getChildByName("stage3"), nullptr);
}

TEST_F(LobbyTest, ANewPlayerPlaysStageOneAndSeesTheOthersLocked) {
  auto l = lobby(userState(1000, 1, 0, 1), upTo(1));
  EXPECT_TRUE(l->playable(1));
  EXPECT_EQ(l->lock(1), nullptr);
  for (int id = 2; id <= 8; ++id) {
    EXPECT_FALSE(l->playable(id)) << id;
    EXPECT_NE(l->lock(id), nullptr) << id;
    EXPECT_FALSE(l->slot(id)->filters().empty()) << id;  // greyed
  }
  EXPECT_EQ(l->world().currentZone(), 1);
  click(*l->slot(1));
  click(*l->lock(2));
  EXPECT_EQ(actions, (std::vector<std::string>{"play:1", "xp-required:none"}));
}

TEST_F(LobbyTest, AnUnlockedStageAboveThePlayersLevelIsLockedWithItsRecordAndLevel) {
  json unlocked = json::array({stageJson(1, 1), stageJson(2, 7)});
  auto l = lobby(userState(1000, 5, 0, 1), unlocked);
  EXPECT_FALSE(l->playable(2));
  EXPECT_EQ(platform::assets::child<platform::display::TextField>(l->lock(2), "txt_level")->text(), "Lv 7");
  click(*l->slot(2));
  EXPECT_EQ(actions, (std::vector<std::string>{"xp-required:2"}));
}

TEST_F(LobbyTest, TheCurrentStagesZoneIsShownAndANewlyUnlockedOneCelebrated) {
  auto unlocked = upTo(4);
  unlocked[3]["stage"]["nivelDesbloqueo"]["nivel"] = 1;
  VideoPokerNorvelDataModel::me().setStageData(nullptr);
  {
    auto l = lobby(userState(1000, 9, 0, 4), unlocked);
    EXPECT_EQ(l->world().currentZone(), 2);
    EXPECT_EQ(l->celebrated(), 0);  // no mark: nothing celebrated
  }
  EXPECT_TRUE(nativeAlert.open().empty()) << "no poll without a celebration";
  auto& model = VideoPokerNorvelDataModel::me();
  model.stageData()->getStageById(4)->setCelebrate(true);
  random.push({99});  // the lobby's poll always asks, until answered once
  auto l = std::make_shared<HudLobbyState>(platform::display::Rectangle{0, 0, 960, 580}, *library, loop, tweener,
                                           pollServices());
  EXPECT_EQ(l->world().currentZone(), 2);
  EXPECT_EQ(l->celebrated(), 4);
  ASSERT_EQ(nativeAlert.open().size(), 1u) << "the rating poll asks with the fireworks";
  ASSERT_TRUE(nativeAlert.answer("Cancel").ok());
  // The fireworks on the virtual clock: the arrow grows, 15 rockets from 0.9 s to 6.5 s, 18 sparks each,
  // and by 8.5 s only the arrow is left on the stage's button.
  auto* fireworks = l->fireworks();
  ASSERT_TRUE(fireworks);
  const auto button = l->slot(4);
  const auto shapes = [&] { return button->numChildren(); };
  const int before = shapes() - 1;  // the arrow added
  EXPECT_DOUBLE_EQ(fireworks->arrow()->scaleX(), 0);
  run(500);
  EXPECT_DOUBLE_EQ(fireworks->arrow()->scaleX(), 1);
  EXPECT_EQ(fireworks->launched(), 0);
  run(400);
  EXPECT_EQ(fireworks->launched(), 1);
  EXPECT_EQ(shapes(), before + 2);  // the arrow and the first rocket
  run(700);                         // the first rocket bursts
  EXPECT_GE(shapes(), before + 2 + games::videopokercontainer::view::hud::lobby::LobbyStageUnlockedAnim::SPARKS);
  run(5000);
  EXPECT_EQ(fireworks->launched(), games::videopokercontainer::view::hud::lobby::LobbyStageUnlockedAnim::ROCKETS);
  run(400);
  EXPECT_EQ(fireworks->launched(), games::videopokercontainer::view::hud::lobby::LobbyStageUnlockedAnim::ROCKETS)
      << "no more";
  run(2000);
  EXPECT_EQ(shapes(), before + 1) << "only the arrow stays";
  EXPECT_EQ(fireworks->arrow()->parent(), button.get());
  // The mark on a stage that is not the current one celebrates nothing.
  model.userData()->updateUserState(json{{"currentStage", 1}});
  auto other = std::make_shared<HudLobbyState>(platform::display::Rectangle{0, 0, 960, 580}, *library, loop, tweener,
                                               pollServices());
  EXPECT_EQ(other->celebrated(), 0);
  EXPECT_TRUE(nativeAlert.open().empty());
}

TEST_F(LobbyTest, TheOverlayShowsTheSocialButtonsByTheLinkAndPassesEachClickOnWithoutAValue) {
  auto l = lobby(userState(1000, 1), upTo(1));
  auto& overlay = l->overlay();
  // Not linked: the login button and the slot icon; the gift and invite buttons keep their room.
  EXPECT_TRUE(overlay.connect()->visible());
  EXPECT_TRUE(overlay.slotIcon()->visible());
  EXPECT_FALSE(overlay.sendGifts()->visible());
  EXPECT_FALSE(overlay.invite()->visible());
  EXPECT_DOUBLE_EQ(overlay.invite()->x(), overlay.sendGifts()->width() + 100);
  EXPECT_DOUBLE_EQ(overlay.row()->x(), -std::floor((overlay.invite()->x() + overlay.invite()->width()) / 2));
  click(*overlay.connect());
  click(*overlay.slotIcon());
  l->setFBConnected(true);
  EXPECT_FALSE(overlay.connect()->visible());
  EXPECT_TRUE(overlay.sendGifts()->visible());
  EXPECT_TRUE(overlay.invite()->visible());
  click(*overlay.sendGifts());
  click(*overlay.invite());
  EXPECT_EQ(actions, (std::vector<std::string>{"fb-state:none", "bonus-game:none", "send-gift:none", "invite:none"}));
  // A lobby built while linked shows the social buttons from the start.
  VideoPokerNorvelDataModel::me().setUserFBData(framework::facebook::FacebookSession{"42", std::nullopt, "token"});
  auto linked = lobby(userState(1000, 1), upTo(1));
  EXPECT_TRUE(linked->overlay().sendGifts()->visible());
  EXPECT_FALSE(linked->overlay().connect()->visible());
}

// The login button 15 units inside the right edge when the screen is the design size, at the edge
// otherwise; the slot icon 10 units inside the left edge, showing its language's frame (frame 1 for a
// language it has none for).
TEST_F(LobbyTest, TheOverlayStandsAtTheEdgesOfTheVisibleAreaWithTheSlotIconsLanguage) {
  struct Case {
    double canvasWidth, canvasHeight;
    const char* language;
    double loginMargin;
    int slotFrame;
  };
  auto& model = VideoPokerNorvelDataModel::me();
  auto& strings = framework::language::LangParser::me();
  const auto language = strings.currentLanguage();
  model.setOriginalSize(platform::display::Rectangle{0, 0, 960, 640});
  for (const Case c : {Case{960, 640, "pt", 15, 3}, Case{1024, 768, "de", 0, 5}, Case{960, 640, "zz", 15, 1}}) {
    SCOPED_TRACE(c.language);
    stage->removeChildren();
    model.setCanvasSize(platform::display::Rectangle{0, 0, c.canvasWidth, c.canvasHeight});
    strings.setCurrentLanguage(c.language);
    const double left = (960 - c.canvasWidth) / 2;
    auto l = lobby(userState(1000, 1), upTo(1), {left, 0, c.canvasWidth, 580});
    const auto login = l->overlay().connect()->getBounds(l.get());
    EXPECT_NEAR(login.right(), left + c.canvasWidth - c.loginMargin, 1.5);  // its outline's half pixel
    EXPECT_NEAR(l->overlay().slotIcon()->getBounds(l.get()).x, left + 10, 1.5);
    EXPECT_EQ(l->overlay().slotIcon()->currentFrame(), c.slotFrame);
  }
  strings.setCurrentLanguage(language);
}

// Mended: a current stage that cannot be played no longer leaves the lobby on an empty world.
TEST_F(LobbyTest, WithoutAPlayableCurrentStageTheNewestPlayableStagesZoneIsShown) {
  auto l = lobby(userState(1000, 4, 0, 99), upTo(5));  // stage 5 needs level 5
  EXPECT_EQ(l->world().currentZone(), 2);
  EXPECT_EQ(l->world().world()->numChildren(), 1);
  auto none = lobby(userState(1000, 0, 0, 99), upTo(2));  // nothing playable at all
  EXPECT_EQ(none->world().currentZone(), 1);
  EXPECT_EQ(none->world().world()->numChildren(), 1);
}

TEST_F(LobbyTest, IsLoadedAHundredMillisecondsAfterConstruction) {
  auto l = lobby(userState(1000, 1), upTo(1));
  int loaded = 0;
  l->sigLoaded()->add([&] { ++loaded; });
  run(99);
  EXPECT_EQ(loaded, 0);
  run(1);
  EXPECT_EQ(loaded, 1);
}

TEST_F(LobbyTest, ArrowsPanZoneByZoneDroppingRequestsDuringASlideAndStoppingAtTheEnds) {
  auto l = lobby(userState(1000, 1), upTo(1));
  auto& world = l->world();
  auto& arrows = world.panButtons();
  const double zoneWidth = l->zones()[1]->width();
  const double first = world.world()->x();
  EXPECT_FALSE(arrows.left()->visible());
  EXPECT_TRUE(arrows.right()->visible());
  click(*arrows.right());
  EXPECT_TRUE(world.sliding());
  arrows.sigPan.dispatch(-30, 0);  // dropped while sliding
  run(500);
  EXPECT_FALSE(world.sliding());
  EXPECT_EQ(world.currentZone(), 2);
  EXPECT_DOUBLE_EQ(world.world()->x(), first - zoneWidth);
  EXPECT_EQ(world.world()->numChildren(), 1);  // the zone left is gone
  EXPECT_TRUE(arrows.left()->visible());
  EXPECT_TRUE(arrows.right()->visible());
  arrows.sigPan.dispatch(-30, 0);
  run(500);
  EXPECT_EQ(world.currentZone(), 3);
  EXPECT_FALSE(arrows.right()->visible());
  arrows.sigPan.dispatch(-30, 0);  // past the end
  EXPECT_FALSE(world.sliding());
  EXPECT_DOUBLE_EQ(world.world()->x(), first - 2 * zoneWidth);
  click(*arrows.left());
  run(500);
  EXPECT_EQ(world.currentZone(), 2);
}

// The world slides by whole screen pixels, in a scaled lobby too, so what slides with it is drawn from
// what the renderer kept of it; it lands exactly on the zone's place.
TEST_F(LobbyTest, TheWorldSlidesByWholeScreenPixelsAndLandsOnTheZone) {
  auto l = lobby(userState(1000, 1), upTo(4));
  l->setScale(0.77);
  auto& world = l->world();
  const double start = world.world()->x(), target = start - l->zones()[1]->width();
  const double startOnScreen = world.world()->localToGlobal({0, 0}).x;
  click(*world.panButtons().right());
  int frames = 0;
  for (; world.sliding() && frames < 100; ++frames) {
    run(33);
    if (!world.sliding()) break;
    const double moved = world.world()->localToGlobal({0, 0}).x - startOnScreen;
    EXPECT_NEAR(moved, std::round(moved), 1e-6) << "frame " << frames;
  }
  EXPECT_GT(frames, 10);
  EXPECT_DOUBLE_EQ(world.world()->x(), target);
}

// Mended: on a 960 and a 1024 wide screen every zone lies wholly on screen and no stage under an arrow;
// on the iPad the arrows stood over the zone's frame, and on the web (a design area as wide as the
// screen) the zone stood against the left of the screen.
TEST_F(LobbyTest, EachZoneStandsCentredOnScreenClearOfTheArrows) {
  for (const platform::display::Rectangle visible :
       {platform::display::Rectangle{0, 0, 960, 584}, platform::display::Rectangle{-32, 0, 1024, 708},
        platform::display::Rectangle{0, 0, 1024, 708}}) {
    SCOPED_TRACE(std::to_string(visible.x) + " " + std::to_string(visible.width));
    auto l = lobby(userState(1000, 9), upTo(8), visible);
    auto& arrows = l->world().panButtons();
    const auto within = [&](const platform::display::Rectangle& box) {
      return box.x >= visible.x && box.right() <= visible.right() && box.bottom() <= visible.bottom();
    };
    const auto left = arrows.left()->getBounds(l.get()), right = arrows.right()->getBounds(l.get());
    EXPECT_TRUE(within(left));
    EXPECT_TRUE(within(right));
    for (int zone = 1; zone <= HudLobbyState::ZONES; ++zone) {
      SCOPED_TRACE("zone " + std::to_string(zone));
      l->world().showZone(zone);
      const auto frame = l->zones()[zone]->getBounds(l.get());
      EXPECT_TRUE(within(frame));
      EXPECT_TRUE(frame.intersection(left).isEmpty()) << "the left arrow over the zone at " << frame.x;
      EXPECT_TRUE(frame.intersection(right).isEmpty()) << "the right arrow over the zone ending at " << frame.right();
      EXPECT_NEAR(frame.x - visible.x, visible.right() - frame.right(), 1) << "not centred";
    }
    stage->removeChild(l.get());
  }
}

TEST_F(LobbyTest, ASwipeMovesOnItsFourthEventAndNotPastTheFirstZone) {
  auto l = lobby(userState(1000, 1), upTo(1));
  auto swipe = [&](double dx, int events) {
    for (int i = 0; i < events; ++i) {
      PanGestureEvent e(i + 1 == events ? PanGestureEvent::Phase::End : PanGestureEvent::Phase::Update, dx, 0, 0, 0);
      l->dispatchEvent(e);
    }
  };
  swipe(10, 4);  // to the right at zone 1: nothing
  EXPECT_FALSE(l->world().sliding());
  swipe(-10, 3);
  EXPECT_FALSE(l->world().sliding());
  swipe(-10, 4);
  EXPECT_TRUE(l->world().sliding());
  run(500);
  EXPECT_EQ(l->world().currentZone(), 2);
}

// Mended: a drag whose last frame pauses, or moves only a little, no longer pans to the previous zone.
TEST_F(LobbyTest, ADragPansByItsLastFramesMovementOnly) {
  struct Case {
    double lastStep;  // pointer movement of the fourth frame (negative: left)
    int zone;
  };
  for (const Case c : {Case{0, 2}, Case{-2, 2}, Case{-3, 2}, Case{-4, 3}, Case{4, 1}, Case{3, 2}}) {
    stage->removeChildren();
    auto l = lobby(userState(1000, 1), upTo(1));
    l->world().showZone(2);
    // The press goes to the lobby alone, so the stage makes no gesture of it: only the drag decides.
    double x = 400;
    stage->pointerMove(x, 300);
    platform::display::MouseEvent down(platform::display::MouseEvent::MOUSE_DOWN, true, x, 300);
    l->dispatchEvent(down);
    stage->pointerMove(x -= 20, 300);  // the drag starts
    int frames = 0;
    const auto id =
        l->addEventListener(platform::display::Event::ENTER_FRAME, [&](platform::display::Event&) { ++frames; });
    const auto toFrame = [&](int n) {
      while (frames < n) run(1);
    };
    toFrame(3);
    if (c.lastStep != 0) stage->pointerMove(x += c.lastStep, 300);
    toFrame(4);
    l->removeEventListener(platform::display::Event::ENTER_FRAME, id);
    run(600);
    EXPECT_EQ(l->world().currentZone(), c.zone) << "last step " << c.lastStep;
  }
}

}  // namespace
}  // namespace hudtest
