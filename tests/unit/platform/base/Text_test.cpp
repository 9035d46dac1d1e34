/*
 * Pins down the edge cases of the text helpers: strict number parsing, trimming, UTF-8 encoding
 * and number formatting. Each test calls its helper directly and shares nothing with the others,
 * and the two append helpers are given a string that already has content, to show that they add to
 * it.
 */
#include "platform/base/Text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using platform::base::appendNumber;
using platform::base::appendUtf8;
using platform::base::parseNumber;
using platform::base::trim;

namespace {

// Each text is parsed as both types, since the answers can differ. "9223372036854775808" is 2^63,
// one more than the largest int64, yet a double holds it exactly. "1e999" is too large even for a
// double and gives nothing instead of infinity.
TEST(Text, ParseNumberTakesOnlyAWholeNumberOfTheType) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> asInt;
    std::optional<double> asDouble;
  };
  const Case cases[] = {
      {"42", 42, 42.0},
      {"-7", -7, -7.0},
      {"0", 0, 0.0},
      {"2.5", std::nullopt, 2.5},
      {"1e3", std::nullopt, 1000.0},
      {"", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt},
      {"+1", std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"1e999", std::nullopt, std::nullopt},
      {"9223372036854775808", std::nullopt, 9223372036854775808.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseNumber<std::int64_t>(c.text), c.asInt) << '"' << c.text << '"';
    EXPECT_EQ(parseNumber<double>(c.text), c.asDouble) << '"' << c.text << '"';
  }
}

// Values just past the limit give nothing instead of wrapping: 65535 fits 16 bits and 65536 does
// not. In base 16 a single bad digit, the G of "FFG", rejects the whole text.
TEST(Text, ParseNumberKeepsToTheRangeAndBaseOfTheType) {
  EXPECT_EQ(parseNumber<std::uint16_t>("65535"), 65535);
  EXPECT_EQ(parseNumber<std::uint16_t>("65536"), std::nullopt);
  EXPECT_EQ(parseNumber<unsigned>("-1"), std::nullopt);
  EXPECT_EQ(parseNumber<int>("2147483648"), std::nullopt);
  EXPECT_EQ(parseNumber<std::uint32_t>("FFD54A", 16), 0xFFD54Au);
  EXPECT_EQ(parseNumber<std::uint32_t>("FFG", 16), std::nullopt);
}

TEST(Text, TrimDropsBlanksAtBothEndsOnly) {
  EXPECT_EQ(trim(" \t a b \r\n\f\v"), "a b");
  EXPECT_EQ(trim("ab"), "ab");
  EXPECT_EQ(trim(" \n "), "");
  EXPECT_EQ(trim(""), "");
}

// For example, 0xE9 is split into the bits 00011 and 101001, which become 0xC3 and 0xA9. The last
// two rows expect U+FFFD, the replacement character.
TEST(Text, AppendUtf8WritesWellFormedBytesForEveryCodePoint) {
  const std::pair<std::uint32_t, std::string> cases[] = {
      {0x41, "A"},
      {0xE9, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F0A1, "\xF0\x9F\x82\xA1"},
      {0xD800, "\xEF\xBF\xBD"},    // a surrogate is no character
      {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode
  };
  for (const auto& [codePoint, bytes] : cases) {
    std::string out = "x";
    appendUtf8(out, codePoint);
    EXPECT_EQ(out, "x" + bytes) << std::hex << codePoint;
  }
}

TEST(Text, AppendNumberWritesWhatToStringWrites) {
  // The smallest long long has no positive counterpart, so code that negates first and then writes
  // digits would overflow on it.
  for (const long long value : {0LL, 7LL, -1LL, 2147483647LL, std::numeric_limits<long long>::min(),
                                std::numeric_limits<long long>::max()}) {
    std::string out = "x";
    appendNumber(out, value);
    EXPECT_EQ(out, "x" + std::to_string(value));
  }
}

}  // namespace
