/*
 * Runs the counting display on a virtual clock, so the tests can step exactly to a tick and read
 * value, text and colour there. updateTo splits the gap into steps of 20 ms on the event loop. A
 * redraw sends COMPLETE, which the fixture uses to record texts, while sigCompleted fires when a
 * count reaches its target. The end of a blink sends COMPLETE too but not sigCompleted.
 */
#include "framework/components/IncrementalDisplay.hpp"

#include <gtest/gtest.h>

#include "framework/language/LangParser.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace {

using framework::components::IncrementalDisplay;
using platform::display::TextField;

// The texts go in unescaped, so they must not contain markup characters.
std::string table(const std::string& won, const std::string& credits) {
  return R"(<xliff version="1.0"><file><body>)"
         R"(<trans-unit resname="DISPLAY_GANASTE"><source>)" +
         won +
         R"(</source></trans-unit>)"
         R"(<trans-unit resname="DISPLAY_CREDITOS"><source>)" +
         credits +
         R"(</source></trans-unit>)"
         R"(</body></file></xliff>)";
}

class IncrementalDisplayTest : public ::testing::Test {
 protected:
  IncrementalDisplayTest() {
    platform::display::TextFormat format;
    format.color = 0x123456;
    field->setDefaultTextFormat(format);
  }

  // Records every text the display shows, with the time it was shown.
  std::unique_ptr<IncrementalDisplay> make(int zeroFill = 0, int start = 0, bool showText = false) {
    auto display = std::make_unique<IncrementalDisplay>(loop, field, zeroFill, start, showText);
    // Added after construction, so what the constructor draws is not recorded.
    display->addEventListener(platform::display::Event::COMPLETE,
                              [this](platform::display::Event&) { shown.push_back(field->text()); });
    display->sigCompleted.add([this] { completedAt.push_back(clock.now()); });
    return display;
  }

  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  std::shared_ptr<TextField> field = std::make_shared<TextField>();
  std::vector<std::string> shown;
  std::vector<std::int64_t> completedAt;
};

// The step is the gap divided by 50 and cut, but at least 1 in size. From 1000 to 1234 it is 4:
// fifty ticks reach 1200, then the target is drawn. From 30 to 0 it is -1, so thirty ticks are
// enough.
struct Count {
  int from, to;
  int ticks;  // redraws before the exact target
  std::string firstStep;
  std::string lastStep;
};

TEST_F(IncrementalDisplayTest, CountsInAtMostFiftyStepsOfTwentyMilliseconds) {
  const Count counts[] = {
      {1000, 1234, 50, "1004", "1200"},  // the rest of the gap comes with the target
      {0, 50, 50, "1", "50"},           {0, 99, 50, "1", "50"}, {30, 0, 30, "29", "0"},
      {-30, 0, 30, "-29", "0"},         {5, -5, 10, "4", "-5"},
  };
  for (const auto& c : counts) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    auto display = make(0, c.from);
    shown.clear();
    completedAt.clear();
    const auto start = clock.now();
    display->updateTo(c.to);
    EXPECT_TRUE(display->updating());
    // Stops 1 ms before the last tick: for 50 ticks at 999 ms, where nothing may have completed
    // yet.
    clock.advance(c.ticks * 20 - 1);
    EXPECT_TRUE(completedAt.empty());
    clock.advance(1);
    // One more text than ticks, because the last tick draws its step and then the exact target,
    // even if both are the same.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.ticks + 1));
    EXPECT_EQ(shown.front(), c.firstStep);
    EXPECT_EQ(shown[shown.size() - 2], c.lastStep);
    EXPECT_EQ(shown.back(), std::to_string(c.to));
    EXPECT_EQ(completedAt, std::vector<std::int64_t>{start + c.ticks * 20});
    EXPECT_EQ(display->value(), c.to);
    EXPECT_FALSE(display->updating());
    clock.advance(1000);
    EXPECT_EQ(completedAt.size(), 1u);
  }
}

TEST_F(IncrementalDisplayTest, ANewTargetStopsTheRunningCountWithoutCompletion) {
  auto display = make(0, 0);
  display->updateTo(1000);
  clock.advance(100);  // 5 steps of 20
  EXPECT_EQ(display->value(), 100);
  display->updateTo(200);  // from 100: 50 steps of 2
  clock.advance(1000);
  EXPECT_EQ(display->value(), 200);
  // The first count would have ended at 1000; only the second one, started at 100 and lasting 50
  // ticks, reports.
  EXPECT_EQ(completedAt, std::vector<std::int64_t>{1100});

  display->updateTo(0);
  // Five steps of -4 from 200 give 180.
  clock.advance(100);
  const int reached = display->value();
  display->updateTo(reached);  // the value shown: stops, nothing more
  EXPECT_FALSE(display->updating());
  clock.advance(2000);
  EXPECT_EQ(display->value(), reached);
  EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(IncrementalDisplayTest, BlinkEndsYellowAndNeverCutsACountLoose) {
  auto display = make(0, 0);
  int blinkEnds = 0;
  display->addEventListener(platform::display::Event::COMPLETE, [&](platform::display::Event&) {
    // A blink changes colour every 120 ms, white first, so the eighth change at 960 ends it on
    // yellow.
    if (field->textColor() == IncrementalDisplay::BLINK_YELLOW && clock.now() == 960) ++blinkEnds;
  });
  display->blink();
  EXPECT_TRUE(display->updating());
  clock.advance(120);
  EXPECT_EQ(field->textColor(), IncrementalDisplay::BLINK_WHITE);
  clock.advance(120);
  EXPECT_EQ(field->textColor(), IncrementalDisplay::BLINK_YELLOW);
  clock.advance(720);
  EXPECT_EQ(field->textColor(), IncrementalDisplay::BLINK_YELLOW);
  EXPECT_EQ(blinkEnds, 1);
  EXPECT_TRUE(completedAt.empty()) << "a blink is no count";
  display->instantUpdate();
  EXPECT_EQ(field->textColor(), 0x123456u) << "a redraw shows the field's own format again";

  display->updateTo(1000);
  clock.advance(100);
  display->blink();  // the count goes on beside it
  clock.advance(100);
  // From 200 by 6 a tick. An old count left running would push the value away from 500 or complete
  // a second time.
  display->updateTo(500);  // stops the count as well as the blink
  clock.advance(5000);
  EXPECT_EQ(display->value(), 500);
  EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(IncrementalDisplayTest, InstantUpdateShowsAtOnceAndTheCountGoesOnFromThere) {
  auto display = make(0, 10);
  EXPECT_FALSE(display->updating());
  shown.clear();
  display->instantUpdate();
  EXPECT_EQ(shown, std::vector<std::string>{"10"});
  display->instantUpdate(-1);
  EXPECT_EQ(display->value(), 10) << "-1 cannot be set this way";

  display->updateTo(20);  // ten steps of 1
  clock.advance(40);
  // The value was 12. The running count keeps its step of 1 and adds it to 100, though the target
  // lies below; the final draw still sets 20.
  display->instantUpdate(100);
  clock.advance(20);
  EXPECT_EQ(display->value(), 101);
  clock.advance(1000);
  EXPECT_EQ(display->value(), 20);
  EXPECT_EQ(display->getIncrement(25), 5);
}

TEST_F(IncrementalDisplayTest, TextIsPaddedAndWrappedInTheWinText) {
  ASSERT_TRUE(framework::language::LangParser::me().readTable(table("You won", "credits!")));
  struct Case {
    // A width of 0 or -1 means no padding. The minus sign counts towards the width, and a longer
    // number is not cut.
    int zeroFill, value;
    bool showText;
    std::string text;
  } cases[] = {
      {0, 42, false, "42"},
      {-1, 42, false, "42"},
      {5, 42, false, "00042"},
      {5, 7, false, "00007"},
      {5, 123456, false, "123456"},
      {5, -7, false, "-0007"},
      {0, 42, true, "You won 42 credits!"},
  };
  for (const auto& c : cases) {
    // The constructor draws at once, and the field keeps the text after the display is destroyed.
    make(c.zeroFill, c.value, c.showText);
    EXPECT_EQ(field->text(), c.text) << c.zeroFill << " " << c.value;
  }
  auto display = make(0, 1, true);
  ASSERT_TRUE(framework::language::LangParser::me().readTable(table("Ganaste", "créditos")));
  display->instantUpdate(3);
  EXPECT_EQ(field->text(), "You won 3 credits!") << "the win text is read once, when the display is built";
}

}  // namespace
