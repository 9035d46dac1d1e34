/*
 * Checks what a display object does with geometry and input: bounds and point conversion under
 * nested transforms, hit testing, and the events a stage derives from raw pointer and key calls.
 * The geometry tests need no loop except the perspective one, which puts a card on a stage. The
 * input tests share a fixture whose record() writes each event heard into one log, so a single
 * comparison covers both who was told and in what order. Expected numbers follow from the boxes'
 * positions and sizes, as the helper draws every box from its own origin.
 */
#include "platform/display/DisplayObject.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/KeyboardEvent.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/PanGestureEvent.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"

using namespace platform::display;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

namespace {

// The rectangle starts at the sprite's own 0,0 and the sprite is then moved, so local points run
// from 0 to w and 0 to h. The fill gives the sprite both bounds and something to hit.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, w, h);
  s->setPosition(x, y);
  return s;
}

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-6);
  EXPECT_NEAR(r.y, y, 1e-6);
  EXPECT_NEAR(r.width, w, 1e-6);
  EXPECT_NEAR(r.height, h, 1e-6);
}

// Clock, loop and stage depend on each other in this order. The log gathers what all recorded
// objects hear, and tests clear it between steps.
struct StageFixture : ::testing::Test {
  VirtualClock clock;
  EventLoop loop{clock, 10.0};
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop, 960, 640);
  std::vector<std::string> log;
  // Logs the object whose listener runs, not the one that was hit, so a bubbling event leaves one
  // entry per recorded object it passes. The type pointer is kept in the listener and must outlive
  // it, as the event constants do.
  void record(DisplayObject& o, const char* type) {
    o.addEventListener(type, [this, type](Event& e) {
      log.push_back(std::string(type) + ":" + e.currentTargetAs<DisplayObject>()->name());
    });
  }
  // Moves first, as a real pointer would, so a test that records over events would see those as
  // well.
  void click(double x, double y) {
    stage->pointerMove(x, y);
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }
};

}  // namespace

TEST(DisplayObject, BoundsFollowScaleRotationAndNesting) {
  auto parent = box("parent", 100, 50, 10, 10);
  auto child = box("child", 20, 0, 40, 20);
  parent->addChild(child);
  child->setScaleX(2);
  // Scaling stretches 40 to 80 but leaves the child's position at 20, since it works about the
  // child's own origin.
  expectRect(child->getBounds(parent.get()), 20, 0, 80, 20);
  EXPECT_DOUBLE_EQ(child->width(), 80);
  // The parent's bounds join its own 10 by 10 box with the child's 20..100 by 0..20, giving 100 by
  // 20 at the parent's position.
  expectRect(parent->getBounds(nullptr), 100, 50, 100, 20);
  child->setRotation(90);  // turns about its origin: x' = -y, y' = x
  // The scaled 80 by 20 box turns to x -20..0 and y 0..80; the child's position of 20,0 then
  // shifts it to x 0..20.
  expectRect(child->getBounds(parent.get()), 0, 0, 20, 80);
  // Setting the measured width scales to reach it.
  auto plain = box("plain", 0, 0, 40, 10);
  plain->setWidth(100);
  // 100 wanted over 40 measured gives a scale of 2.5.
  EXPECT_DOUBLE_EQ(plain->scaleX(), 2.5);
  EXPECT_DOUBLE_EQ(plain->width(), 100);
}

TEST(DisplayObject, LocalAndGlobalPointsRoundTripThroughTransforms) {
  auto parent = box("parent", 300, 200, 10, 10);
  auto child = box("child", 10, 20, 10, 10);
  parent->addChild(child);
  parent->setRotation(30);
  child->setScale(1.5);
  const Point g = child->localToGlobal({4, 7});
  const Point back = child->globalToLocal(g);
  EXPECT_NEAR(back.x, 4, 1e-9);
  EXPECT_NEAR(back.y, 7, 1e-9);
  const Point origin = child->localToGlobal({0, 0});
  // The child's origin is its position 10,20 turned by the parent's 30 degrees: 300 + 8.66 - 10 =
  // 298.66. Its own scale of 1.5 has no part in that.
  EXPECT_NEAR(origin.x, 300 + 10 * std::cos(M_PI / 6) - 20 * std::sin(M_PI / 6), 1e-9);
}

TEST(DisplayObject, PerspectiveMakesNearerObjectsLargerAndTurnedOnesNarrower) {
  VirtualClock clock;
  EventLoop loop(clock);
  auto stage = std::make_shared<Stage>(loop, 960, 640);
  auto card = box("card", 480, 320, 100, 140);
  stage->addChild(card);
  // Negative z comes towards the viewer, so the 100 wide card must measure wider.
  card->setZ(-30);
  const Rectangle near = card->getBounds(nullptr);
  EXPECT_GT(near.width, 100);
  card->setZ(0);
  // Turned by 60 degrees the card shows about 100 * cos 60 = 50 across. Perspective shifts that a
  // little, hence the range of 40 to 60 instead of an exact width.
  card->setRotationY(60);
  const Rectangle turned = card->getBounds(nullptr);
  EXPECT_LT(turned.width, 60);
  EXPECT_GT(turned.width, 40);
  // A point on the turned card maps back to itself.
  const Point g = card->localToGlobal({50, 70});
  const Point local = card->globalToLocal(g);
  EXPECT_NEAR(local.x, 50, 1e-6);
  EXPECT_NEAR(local.y, 70, 1e-6);
}

TEST_F(StageFixture, HitTestingFollowsTransformsAndPointerFlags) {
  auto panel = box("panel", 100, 100, 200, 100);
  auto button = box("button", 50, 20, 40, 20);
  panel->addChild(button);
  stage->addChild(panel);
  // The button covers x 150..190 and y 120..140 on the stage, so this point lies in both boxes and
  // the child on top wins. Where no box lies, the stage itself is the target.
  EXPECT_EQ(stage->hitTarget(160, 130), button.get());
  EXPECT_EQ(stage->hitTarget(110, 110), panel.get());
  EXPECT_EQ(stage->hitTarget(5, 5), stage.get());
  panel->setRotation(90);  // the panel now spans x 0..100, y 100..300
  // A quarter turn sends the panel's local x,y to 100 - y, 100 + x. The button's 50..90 by 20..40
  // thus lands on x 60..80, y 150..190.
  EXPECT_EQ(stage->hitTarget(70, 160), button.get());
  EXPECT_EQ(stage->hitTarget(160, 130), stage.get());
  panel->setMouseChildren(false);
  // The button is still under the point, but with its children switched off the panel answers for
  // them.
  EXPECT_EQ(stage->hitTarget(70, 160), panel.get());
  panel->setMouseChildren(true);
  button->setMouseEnabled(false);
  EXPECT_EQ(stage->hitTarget(70, 160), panel.get());  // falls through to what lies beneath
  panel->setVisible(false);
  // Hiding the panel takes its button out of the test as well, so the stage is left.
  EXPECT_EQ(stage->hitTarget(70, 160), stage.get());
}

TEST_F(StageFixture, HitAreaAndTransparentFillsTakeThePointer) {
  auto cover = std::make_shared<Sprite>();
  cover->graphics().beginFill(0x000000, 0);  // fully transparent, still a target
  cover->graphics().drawRect(0, 0, 960, 640);
  auto below = box("below", 0, 0, 100, 100);
  stage->addChild(below);
  stage->addChild(cover);
  EXPECT_EQ(stage->hitTarget(50, 50), cover.get());
  stage->removeChild(cover.get());
  auto target = std::make_shared<Sprite>();  // nothing drawn: only its hit area counts
  auto area = std::make_shared<Shape>();
  area->graphics().beginFill(0);
  area->graphics().drawCircle(500, 300, 20);
  area->setVisible(false);
  // The area is neither visible nor added to the stage, yet its shape decides. 510,300 is 10 from
  // the circle's centre; 530,330 is about 42 away, beyond the radius of 20.
  target->setHitArea(area);
  stage->addChild(target);
  EXPECT_EQ(stage->hitTarget(510, 300), target.get());
  EXPECT_EQ(stage->hitTarget(530, 330), stage.get());
}

TEST_F(StageFixture, ClickBubblesUntilStoppedAndNeedsPressAndReleaseOnTheSameObject) {
  auto panel = box("panel", 0, 0, 300, 300);
  auto button = box("button", 10, 10, 50, 50);
  auto other = box("other", 100, 10, 50, 50);
  panel->addChild(button);
  panel->addChild(other);
  stage->setName("stage");
  stage->addChild(panel);
  for (DisplayObject* o : {static_cast<DisplayObject*>(button.get()), static_cast<DisplayObject*>(panel.get()),
                           static_cast<DisplayObject*>(stage.get())})
    record(*o, MouseEvent::CLICK);
  click(20, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"click:button", "click:panel", "click:stage"}));
  log.clear();
  // Added after the recorder on the same panel. stopPropagation lets the panel's own listeners run
  // and keeps the event from the stage, so "click:panel" is still logged.
  panel->addEventListener(MouseEvent::CLICK, [](Event& e) { e.stopPropagation(); });
  click(20, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"click:button", "click:panel"}));
  log.clear();
  // The common parent gets no click either: the log stays empty although panel lies under both
  // points.
  stage->pointerDown(20, 20);  // pressed on one button, released on another
  stage->pointerUp(120, 20);
  EXPECT_TRUE(log.empty());
}

TEST_F(StageFixture, OverOutBubbleWhileRollOverAndRollOutGoToEachObjectEnteredOrLeft) {
  auto panel = box("panel", 0, 0, 300, 300);
  auto a = box("a", 10, 10, 50, 50);
  auto b = box("b", 100, 10, 50, 50);
  panel->addChild(a);
  panel->addChild(b);
  stage->addChild(panel);
  for (DisplayObject* o : {static_cast<DisplayObject*>(a.get()), static_cast<DisplayObject*>(b.get()),
                           static_cast<DisplayObject*>(panel.get())}) {
    record(*o, MouseEvent::ROLL_OVER);
    record(*o, MouseEvent::ROLL_OUT);
    record(*o, MouseEvent::MOUSE_OVER);
  }
  stage->pointerMove(20, 20);
  stage->pointerMove(110, 20);
  stage->pointerMove(500, 500);
  // Roll events go to the object itself, outermost first on entering and innermost first on
  // leaving; over events bubble, so panel hears them for a and again for b. Passing from a to b
  // stays inside panel, which therefore gets no roll event until the pointer leaves it for
  // 500,500.
  EXPECT_EQ(log,
            (std::vector<std::string>{"rollOver:panel", "rollOver:a", "mouseOver:a", "mouseOver:panel", "rollOut:a",
                                      "rollOver:b", "mouseOver:b", "mouseOver:panel", "rollOut:b", "rollOut:panel"}));
}

TEST_F(StageFixture, DragBecomesAPanWithOffsetsAndNoClick) {
  auto map = box("map", 0, 0, 960, 640);
  stage->addChild(map);
  std::vector<std::string> pans;
  map->addEventListener(PanGestureEvent::GESTURE_PAN, [&](Event& e) {
    auto& p = static_cast<PanGestureEvent&>(e);
    const char* phase = p.phase == PanGestureEvent::Phase::Begin    ? "begin"
                        : p.phase == PanGestureEvent::Phase::Update ? "update"
                                                                    : "end";
    pans.push_back(std::string(phase) + " " + std::to_string(int(p.offsetX)));
  });
  int clicks = 0;
  map->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
  stage->pointerDown(100, 100);
  stage->pointerMove(104, 100);  // within the threshold: not yet a pan
  stage->pointerMove(120, 100);
  stage->pointerMove(150, 100);
  stage->pointerUp(150, 100);
  // Begin carries the whole way from the press, 120 - 100 = 20, including the 4 that were held
  // back. Updates carry the step since the last report, 150 - 120 = 30, and the end adds nothing.
  EXPECT_EQ(pans, (std::vector<std::string>{"begin 20", "update 30", "end 0"}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(StageFixture, InputFieldTakesFocusTypingMaxCharsAndEnter) {
  auto field = std::make_shared<TextField>();
  field->setType(TextFieldType::Input);
  field->setMaxChars(5);
  field->setPosition(10, 10);
  stage->addChild(field);
  int changes = 0;
  field->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
  int enters = 0;
  stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    if (static_cast<KeyboardEvent&>(e).keyCode == KeyboardEvent::ENTER) ++enters;
  });
  stage->textInput("lost");  // no focus yet
  click(20, 20);
  EXPECT_EQ(stage->focus(), field.get());
  // The literal is split because a hex escape takes every hex digit after it, and c to f are such
  // digits. The control character is dropped and doesn't use up one of the five places, so "abcde"
  // remains.
  stage->textInput(
      "ab\x01"
      "cdefg");
  EXPECT_EQ(field->text(), "abcde");
  stage->keyDown(KeyboardEvent::BACKSPACE);
  EXPECT_EQ(field->text(), "abcd");
  stage->keyDown(KeyboardEvent::ENTER);  // single line: Enter only reaches listeners
  EXPECT_EQ(field->text(), "abcd");
  EXPECT_EQ(enters, 1);
  // One change for the whole typed text and one for Backspace; the text sent without focus and the
  // Enter key add none.
  EXPECT_EQ(changes, 2);
  field->setDisplayAsPassword(true);
  // Masking affects what is shown: one star for each of the four characters.
  EXPECT_EQ(field->getLineText(0), "****");
  click(600, 600);
  EXPECT_EQ(stage->focus(), nullptr);
}
