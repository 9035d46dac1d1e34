/*
 * Parses command-line arguments into launch options and name=value parameters. The tests hand over
 * the arguments without a program name. The result holds either the filled options or one error,
 * so a single bad argument fails the whole parse.
 */
#include "platform/runtime/LaunchOptions.hpp"

#include <gtest/gtest.h>

using platform::runtime::LaunchOptions;

TEST(LaunchOptions, ReadsOptionsInBothFormsAndParameters) {
  // Options take their value after an equals sign or as the next argument. The parameter lang is
  // given twice on purpose.
  const auto o = LaunchOptions::parse({"--headless", "--screenshot", "shot.png", "--screenshot-after=1500",
                                       "--quit-after", "3000", "--script=play.txt", "--data-dir", "/tmp/vp", "lang=pt",
                                       "dev=1", "session=", "fbName=Ana=Maria", "lang=es"});
  ASSERT_TRUE(o) << o.error().message;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->screenshot, "shot.png");
  EXPECT_EQ(o->screenshotAfter, 1500);
  EXPECT_EQ(o->quitAfter, 3000);
  EXPECT_EQ(o->script, "play.txt");
  EXPECT_EQ(o->dataDir, "/tmp/vp");
  // The later lang wins. A parameter is split at its first equals sign, so fbName keeps
  // "Ana=Maria", and an empty value is kept as an entry.
  EXPECT_EQ(o->parameters, (std::map<std::string, std::string>{
                               {"lang", "es"}, {"dev", "1"}, {"session", ""}, {"fbName", "Ana=Maria"}}));
  const auto none = LaunchOptions::parse(std::vector<std::string>{});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->headless);
  EXPECT_FALSE(none->quitAfter);
}

TEST(LaunchOptions, HelpIsAnOptionOfItsOwn) {
  for (const char* arg : {"--help", "-h"}) {
    const auto o = LaunchOptions::parse({"lang=de", arg});
    ASSERT_TRUE(o) << o.error().message;
    EXPECT_TRUE(o->help);
  }
}

TEST(LaunchOptions, BadArgumentsAreClearErrors) {
  // Some entries hold only part of the message, so the check searches for it. Times must be whole
  // and not negative: "-5" and "12ms" are both refused. A switch such as --headless refuses a
  // value, even a plausible one.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"--quit-after"}, "--quit-after needs a value"},
      {{"--quit-after", "soon"}, "milliseconds"},
      {{"--quit-after=-5"}, "milliseconds"},
      {{"--screenshot-after", "12ms"}, "milliseconds"},
      {{"--headless=yes"}, "takes no value"},
      {{"--data-dir="}, "needs a value"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"=value"}, "unexpected argument"},
      {{"-x=1"}, "unexpected argument"},
  };
  for (const auto& [args, message] : cases) {
    const auto o = LaunchOptions::parse(args);
    ASSERT_FALSE(o) << args[0];
    EXPECT_NE(o.error().message.find(message), std::string::npos) << o.error().message;
  }
}
