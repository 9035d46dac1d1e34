/*
 * Checks the start-up parameters from both sides: the complaints that check() returns for a given
 * map, and the help text, which must name the options, parameters and languages that a user may
 * pass.
 */
#include "shells/StartupParameters.hpp"

#include <gtest/gtest.h>

namespace {

using shells::StartupParameters;

TEST(StartupParameters, NamesAnUnknownParameterAndAValueOutsideItsSet) {
  // The map is ordered by key, so the complaints are expected from colour to sound and not in the
  // order written here. The accepted dev, platform and fbName entries add no line, and an unknown
  // name is reported even when its value is empty.
  const std::map<std::string, std::string> parameters{
      {"lang", "xx"},  {"room", "VIDEO_POKER_9"}, {"colour", "red"},       {"dev", "1"},
      {"sound", "no"}, {"platform", "web"},       {"fbName", "Ana Maria"}, {"room2", ""}};
  const std::vector<std::string> expected{
      "unknown parameter 'colour' (ignored; --help lists them)",
      "'lang=xx' is not one of es, en, pt, fr, de",
      "'room=VIDEO_POKER_9' is not one of VIDEO_POKER_1, VIDEO_POKER_2, VIDEO_POKER_3, VIDEO_POKER_4, "
      "VIDEO_POKER_5, VIDEO_POKER_6, VIDEO_POKER_7, VIDEO_POKER_8",
      "unknown parameter 'room2' (ignored; --help lists them)",
      "'sound=no' is not one of true, false",
  };
  EXPECT_EQ(StartupParameters::check(parameters), expected);
  EXPECT_TRUE(StartupParameters::check({{"lang", "de"}, {"standalone", "true"}, {"screen", "1280x800"}}).empty());
}

TEST(StartupParameters, TheHelpListsTheOptionsEveryParameterAndTheLanguages) {
  const std::string help = StartupParameters::help("videopoker");
  for (const char* option :
       {"--headless", "--screenshot", "--screenshot-after", "--quit-after", "--script", "--data-dir", "--help"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // Walks the parameter table itself, so a parameter added there is checked against the help
  // without editing this test.
  for (const auto& p : StartupParameters::all())
    EXPECT_NE(help.find("  " + std::string(p.name) + "="), std::string::npos) << p.name;
  EXPECT_NE(help.find("languages: es, en, pt, fr, de"), std::string::npos);
}

}  // namespace
