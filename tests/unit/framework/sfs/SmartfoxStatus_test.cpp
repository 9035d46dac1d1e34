/*
 * Checks how a status text becomes a number and what follows a fetch. verify() only starts the
 * fetch; the loader's finishAll() completes it. A fetched text then leads to sigReady with its
 * number, while a failure leads to an alert whose answer raises sigAction.
 */
#include "framework/sfs/SmartfoxStatus.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fakes/platform/net/FakeLoader.hpp"
#include "platform/native/ScriptedNativeAlert.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "support/ProcessState.hpp"

using framework::sfs::SmartfoxStatus;

namespace {

// Blanks and line breaks around the number are dropped, and a text with nothing else reads as 0.
// Leading zeros do not mean octal, so "0111" is 111. Hex, exponents, "inf" and a blank between
// digits give NaN.
TEST(SmartfoxStatusNumber, ReadsTheWholeTextAsADecimalNumber) {
  struct Case {
    const char* text;
    double number;  // NaN: not a number
  };
  const double nan = std::nan("");
  const std::vector<Case> cases{{"1", 1},      {"1\n", 1},     {"\r\n 1 \t\n", 1}, {"", 0},        {" \n", 0},
                                {"0111", 111}, {" 111 ", 111}, {"2", 2},           {"1.1.1", nan}, {"abc", nan},
                                {"1 1", nan},  {"0x6f", nan},  {"inf", nan},       {"1e2", nan},   {"-", nan}};
  for (const auto& c : cases) {
    const double read = SmartfoxStatus::readNumber(c.text);
    // NaN is unequal even to itself, so EXPECT_EQ could not confirm it.
    if (std::isnan(c.number))
      EXPECT_TRUE(std::isnan(read)) << '"' << c.text << '"';
    else
      EXPECT_EQ(read, c.number) << '"' << c.text << '"';
  }
}

class SmartfoxStatusTest : public ::testing::Test {
 protected:
  // The fakes have to be in place before a test calls verify().
  void SetUp() override { status.useServices(&loader, &alert); }

  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  testsupport::ProcessStateGuard processState;
  fakes::FakeLoader loader;
  platform::native::ScriptedNativeAlert alert{loop};
  SmartfoxStatus& status = SmartfoxStatus::me();
};

TEST_F(SmartfoxStatusTest, AFetchedFileReportsItsNumberLaterAndNoAlert) {
  loader.answer("http://host/status.txt", "1\n");
  std::vector<double> ready;
  status.sigReady.add([&](double n) { ready.push_back(n); });
  EXPECT_EQ(&status.verify("http://host/status.txt"), &status);
  // Nothing is reported from inside verify(), so a caller can still attach its listeners after the
  // call.
  EXPECT_TRUE(ready.empty());
  loader.finishAll();
  EXPECT_EQ(ready, std::vector<double>{1});
  EXPECT_TRUE(alert.shown().empty());
}

TEST_F(SmartfoxStatusTest, AFailedFetchAsksThePlayerAndReportsTheAnswerOnly) {
  int ready = 0, actions = 0;
  status.sigReady.add([&](double) { ++ready; });
  status.sigAction.add([&] { ++actions; });
  status.verify("http://host/missing.txt");
  // The loader was given no answer for this address, so the fetch ends in failure.
  loader.finishAll();
  ASSERT_EQ(alert.open().size(), 1u);
  EXPECT_EQ(alert.open()[0].title, "Error");
  EXPECT_EQ(alert.open()[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(actions, 0);
  ASSERT_TRUE(alert.answer("OK"));
  // The player's answer is followed by one turn of the loop before the action is counted. sigReady
  // stays silent throughout.
  loop.runOnce();
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(ready, 0);
}

TEST_F(SmartfoxStatusTest, AnEmptyAddressFetchesNothing) {
  status.verify("");
  EXPECT_TRUE(loader.requested.empty());
}

}  // namespace
