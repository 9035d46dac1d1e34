/*
 * Parses timed input scripts into steps and replays them against a display stage. The parsing
 * tests look at the step fields or the error text alone. The player tests share a fixture in which
 * a virtual clock drives the event loop, so a step runs when the test advances the clock to its
 * time. A player is built from the stage and a parsed script, gets its listeners or host callback,
 * and is then started. Its effects are read back from display events, from its signals and from
 * the text field.
 */
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/KeyboardEvent.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/PanGestureEvent.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"

using namespace platform::display;
using namespace platform::input;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

TEST(InputScript, ParsesEveryKindOfStep) {
  const auto script = InputScript::parse(
      "# login\n"
      "\n"
      "500 click machine/bottomBarUI/btnDeal   # deal\n"
      "600 click 480,320.5\n"
      "700 drag lobby/map 10,20 400\n"
      "800 type \"tp \\\"0\\\"\"\n"
      "900 key Enter\n"
      "900 key f3\n"
      "950 answer OK\n"
      "990 page setCurrency user_currency=USD\n",
      "login.txt");
  ASSERT_TRUE(script.ok()) << script.error().message;
  const auto& s = script->steps();
  ASSERT_EQ(s.size(), 8u);
  // The text of a host step keeps its verb, so "answer OK" stays whole here. The verb is split off
  // at the first space later, when the player calls hostCommands.
  EXPECT_EQ(s[6].kind, InputStep::Kind::Host);
  EXPECT_EQ(s[6].text, "answer OK");
  EXPECT_EQ(s[7].text, "page setCurrency user_currency=USD");
  EXPECT_EQ(s[0].at, 500);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[0].target.path, "machine/bottomBarUI/btnDeal");
  EXPECT_FALSE(s[1].target.isPath);
  EXPECT_DOUBLE_EQ(s[1].target.point.y, 320.5);
  EXPECT_EQ(s[2].kind, InputStep::Kind::Drag);
  EXPECT_EQ(s[2].duration, 400);
  // The script text holds backslash-quote pairs inside the quoted string; the parser drops the
  // backslashes and keeps the quotes.
  EXPECT_EQ(s[3].text, "tp \"0\"");
  EXPECT_EQ(s[4].keyCode, KeyboardEvent::ENTER);
  // Function keys have consecutive codes, so f3 is F1 + 2. The script spells it in lower case,
  // which is accepted.
  EXPECT_EQ(s[5].keyCode, KeyboardEvent::F1 + 2);
}

TEST(InputScript, BadLinesAreErrorsNamingTheLine) {
  // Messages are compared whole. Each has the form source:line: reason, where the source is the
  // second argument of parse.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"soon click a", "s.txt:1: expected a time in ms, got 'soon'"},
      {"10 click a\n5 click b", "s.txt:2: time 5 is earlier than the step before"},
      {"10 tap a", "s.txt:1: unknown action 'tap'"},
      {"10 click", "s.txt:1: click takes one path or point"},
      {"10 click 1,x", "s.txt:1: bad point '1,x'"},
      {"10 type hello", "s.txt:1: type takes one text in double quotes"},
      {"10 type \"open", "s.txt:1: unterminated quoted text"},
      {"10 key Hyper", "s.txt:1: unknown key 'Hyper'"},
      {"10 drag a b -3", "s.txt:1: bad drag duration '-3'"},
      {"10", "s.txt:1: missing action after the time"},
  };
  for (const auto& c : cases) {
    const auto r = InputScript::parse(c.text, "s.txt");
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().message, c.error) << c.text;
  }
  // A file that cannot be opened comes back as a failed result, like a parse error.
  EXPECT_FALSE(InputScript::load("/nonexistent/script.txt").ok());
}

namespace {

// The button sits at x 100 + 200 = 300 and y 500 on the stage and is 80 by 40, so its middle is at
// 340,520. The members are declared in the order they depend on each other: the loop is built from
// the clock and the stage from the loop.
struct PlayerFixture : ::testing::Test {
  VirtualClock clock;
  EventLoop loop{clock, 50.0};
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop, 960, 640);
  std::shared_ptr<Sprite> bar = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> deal = std::make_shared<Sprite>();
  std::shared_ptr<TextField> name = std::make_shared<TextField>();
  void SetUp() override {
    bar->setName("bottomBar");
    bar->setPosition(100, 500);
    deal->setName("btnDeal");
    // The drawn rectangle gives the sprite an area; an empty sprite would have no middle to aim a
    // click at.
    deal->graphics().beginFill(0xFF0000);
    deal->graphics().drawRect(0, 0, 80, 40);
    deal->setX(200);
    bar->addChild(deal);
    stage->addChild(bar);
    name->setName("name");
    name->setType(TextFieldType::Input);
    stage->addChild(name);
  }
};

}  // namespace

TEST_F(PlayerFixture, RunsStepsAtTheirTimesOnTheClock) {
  // The click on the field at 200 comes before the typing because it moves the keyboard focus
  // there. "Ann" less one Backspace leaves "An".
  auto script =
      InputScript::parse("100 click bottomBar/btnDeal\n200 click name\n250 type \"Ann\"\n300 key Backspace", "t");
  ASSERT_TRUE(script.ok());
  InputScriptPlayer player(*stage, *script);
  std::vector<std::string> clicks;
  deal->addEventListener(MouseEvent::CLICK, [&](Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    clicks.push_back(std::to_string(int(m.stageX)) + "," + std::to_string(int(m.stageY)) + "@" +
                     std::to_string(clock.now()));
  });
  bool finished = false;
  player.sigFinished.add([&] { finished = true; });
  player.start();
  // One millisecond short of the first step, so nothing may have run yet.
  clock.advance(99);
  EXPECT_TRUE(clicks.empty());
  clock.advance(1);
  // A click on a path lands in the middle of the object: 300 + 80 / 2 = 340 and 500 + 40 / 2 =
  // 520.
  EXPECT_EQ(clicks, std::vector<std::string>{"340,520@100"});
  // Moves the clock from 100 to 300, exactly the time of the last step.
  clock.advance(200);
  EXPECT_EQ(name->text(), "An");
  EXPECT_TRUE(finished);
}

TEST_F(PlayerFixture, DragPansOverItsDuration) {
  auto script = InputScript::parse("0 drag 100,100 300,100 200", "t");
  ASSERT_TRUE(script.ok());
  std::vector<int> offsets;
  // Each event carries the movement since the one before, not the distance from the start, so the
  // offsets have to be summed: 300 - 100 = 200.
  stage->addEventListener(PanGestureEvent::GESTURE_PAN,
                          [&](Event& e) { offsets.push_back(int(static_cast<PanGestureEvent&>(e).offsetX)); });
  InputScriptPlayer player(*stage, *script);
  player.start();
  clock.advance(100);
  EXPECT_FALSE(player.finished());
  clock.advance(100);
  EXPECT_TRUE(player.finished());
  // Three or more events show that the movement is spread over the duration instead of made in one
  // jump.
  ASSERT_GE(offsets.size(), 3u);
  int total = 0;
  for (int o : offsets) total += o;
  EXPECT_EQ(total, 200);
}

TEST_F(PlayerFixture, HostStepsGoToTheShellAndTheirFailureStopsTheScript) {
  auto script = InputScript::parse("10 answer OK\n20 page buyCompleted signed_request=x\n30 answer Retry", "host.txt");
  ASSERT_TRUE(script.ok());
  InputScriptPlayer player(*stage, *script);
  std::vector<std::string> sent;
  // Stands in for the shell around the player. An error returned here stops the script and reaches
  // sigError with the source and line in front, as in "host.txt:3: ".
  player.hostCommands = [&](const std::string& verb, const std::string& rest) -> platform::base::Status {
    sent.push_back(verb + "|" + rest);
    if (rest == "Retry") return platform::base::Error{1, "no such button"};
    return platform::base::okStatus();
  };
  std::string error;
  player.sigError.add([&](const std::string& e) { error = e; });
  player.start();
  clock.advance(100);
  EXPECT_EQ(sent, (std::vector<std::string>{"answer|OK", "page|buyCompleted signed_request=x", "answer|Retry"}));
  EXPECT_EQ(error, "host.txt:3: no such button");
}

TEST_F(PlayerFixture, UnknownPathStopsTheScriptWithTheLine) {
  auto script = InputScript::parse("10 click bottomBar/btnDeal\n20 click bottomBar/btnBet\n30 click bottomBar/btnDeal",
                                   "play.txt");
  ASSERT_TRUE(script.ok());
  InputScriptPlayer player(*stage, *script);
  std::string error;
  player.sigError.add([&](const std::string& e) { error = e; });
  int clicks = 0;
  deal->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
  player.start();
  clock.advance(100);
  EXPECT_EQ(error, "play.txt:2: no display object at path 'bottomBar/btnBet'");
  EXPECT_EQ(clicks, 1);
}
