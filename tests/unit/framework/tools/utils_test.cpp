/*
 * Checks the static text and number helpers, mostly as pairs of an input and its exact result. The
 * tests share no state, so they can run in any order.
 */
#include "framework/tools/utils.hpp"

#include <gtest/gtest.h>

#include <set>

using framework::tools::utils;

TEST(utils, FromSecondsToTime) {
  // Hours do not wrap into days: 90000 s are 25 * 3600 and read "25:00:00". Fractions are cut, not
  // rounded, and negative times read as zero.
  const std::pair<double, const char*> cases[] = {{3725, "01:02:05"}, {90000, "25:00:00"},   {0, "00:00:00"},
                                                  {59.9, "00:00:59"}, {360000, "100:00:00"}, {-5, "00:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(utils::fromSecondsToTime(seconds), text) << seconds;
}

TEST(utils, NumberFormat) {
  struct Case {
    double value;
    int decimals;
    bool force;
    bool european;
    const char* text;
  };
  // Values are rounded to the given decimals, then trailing zeros are dropped unless force is set:
  // 1234.5 gives "1.234,5", or "1.234,50" with force. Rounding can carry into a new group, as
  // 999.995 does, and a value that rounds to zero loses its minus sign.
  const Case cases[] = {
      {1234567.891, 2, false, true, "1.234.567,89"},
      {1234.5, 2, false, true, "1.234,5"},
      {1234.5, 2, true, true, "1.234,50"},
      {5, 2, true, true, "5,00"},
      {1234567, 2, false, false, "1,234,567"},
      {-1234.5, 2, false, true, "-1.234,5"},
      {999.995, 2, false, true, "1.000"},
      {123, 2, false, true, "123"},
      {-123456, 0, false, true, "-123.456"},
      {0.5, 0, false, true, "1"},
      {-0.001, 2, false, true, "0"},
      {1234.5678, 1, false, false, "1,234.6"},
      {1e15, 2, false, true, "1.000.000.000.000.000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(utils::numberFormat(c.value, c.decimals, c.force, c.european), c.text) << c.value;
  EXPECT_EQ(utils::numberFormat(1234.5), "1.234,5") << "defaults: 2 decimals, european";
}

TEST(utils, ReplaceAllIsOnePassAndEndsWhenTheReplacementHoldsTheSearch) {
  EXPECT_EQ(utils::replaceAll("$1", "Google Play", "Rate us in $1 ($1)"), "Rate us in Google Play (Google Play)");
  EXPECT_EQ(utils::replaceAll("$1", "player $1", "hi $1"), "hi player $1");  // would never end if searched again
  EXPECT_EQ(utils::replaceAll("", "x", "text"), "text");
  // Matches are taken from the left and do not overlap: the first two letters become "b" and the
  // third is left over.
  EXPECT_EQ(utils::replaceAll("aa", "b", "aaa"), "ba");
}

// Tokens fill the placeholders from left to right. A placeholder without a token stays as it is.
TEST(utils, UpdateStringWithTokens) {
  EXPECT_EQ(utils::updateStringWithTokens("%s won %s credits", {"Ana", "500"}), "Ana won 500 credits");
  EXPECT_EQ(utils::updateStringWithTokens("%s and %s", {"a", "b", "c"}), "a and b") << "extra tokens ignored";
  EXPECT_EQ(utils::updateStringWithTokens("%s and %s", {"a"}), "a and %s");
  EXPECT_EQ(utils::updateStringWithTokens("%s|%s", {"%s", "x"}), "%s|x") << "a token is not searched";
}

TEST(utils, RandomMinMaxCoversBothEnds) {
  std::set<int> seen;
  // With four possible values, 2000 draws make it practically certain that an even generator hits
  // each one. Both limits belong to the range, so equal limits leave a single result.
  for (int i = 0; i < 2000; ++i) {
    const int r = utils::randomMinMax(3, 6);
    ASSERT_GE(r, 3);
    ASSERT_LE(r, 6);
    seen.insert(r);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  EXPECT_EQ(utils::randomMinMax(7, 7), 7);
}

// The path loses its last part and has "%20" decoded, and the name loses both endings, ".app" and
// ".swf". The locale file is built from the two. Without a slash the path is empty.
TEST(utils, PathsOfTheApplicationAddress) {
  const std::string url = "file:///opt/video%20poker/app/VideoPoker.app.swf";
  EXPECT_EQ(utils::getSWFPath(url), "file:///opt/video poker/app");
  EXPECT_EQ(utils::getSWFName(url), "VideoPoker");
  EXPECT_EQ(utils::getLocaleFile(url, "es"), "file:///opt/video poker/app/strings/es/VideoPoker_es.xml");
  EXPECT_EQ(utils::getSWFPath("noslash.swf"), "");
  EXPECT_EQ(utils::getSWFName("noslash.swf"), "noslash");
  // Only "%" with two hex digits is decoded; "%zz" and the cut-off "%4" pass through unchanged.
  EXPECT_EQ(utils::urlDecode("100%25 %zz %4"), "100% %zz %4");
}

// The class name is what follows the last "::", whichever way the package before it is written.
TEST(utils, ClassNameAndTrim) {
  EXPECT_EQ(utils::getMyClassName("framework.sfs::SmartfoxConnection"), "SmartfoxConnection");
  EXPECT_EQ(utils::getMyClassName("framework::sfs::SmartfoxConnection"), "SmartfoxConnection");
  EXPECT_EQ(utils::getMyClassName("Plain"), "Plain");
  EXPECT_EQ(utils::trim("  two\nlines \t"), "two\nlines") << "a line break inside does not stop the trim";
  EXPECT_EQ(utils::trim(" \n "), "");
  EXPECT_EQ(utils::trim("x"), "x");
}
