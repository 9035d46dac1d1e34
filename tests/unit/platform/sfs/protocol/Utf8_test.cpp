/*
 * Runs a table of byte strings through Utf8::isValid, from the highest accepted code points to
 * truncated, overlong, surrogate and out-of-range sequences.
 */
#include "platform/sfs/protocol/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>

using platform::sfs::protocol::Utf8;

TEST(Utf8, AcceptsWellFormedAndRefusesEveryKindOfMalformedText) {
  // Some cases sit right at a limit: ED 9F BF is U+D7FF and passes, while ED A0 80 would be U+D800
  // and fails; F4 8F BF BF is U+10FFFF, and F4 90 80 80 is just above it.
  struct {
    std::string bytes;
    bool valid;
    const char* what;
  } const cases[] = {
      {"", true, "empty"},
      {"plain ascii", true, "ascii"},
      {"Conexión perdida ñ € 😀", true, "two to four bytes"},
      {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
      {"\xED\x9F\xBF", true, "U+D7FF"},
      {"\x80", false, "stray continuation"},
      {"\xC3", false, "truncated two-byte"},
      {"\xE2\x82", false, "truncated three-byte"},
      {"\xC0\xAF", false, "overlong slash"},
      {"\xE0\x80\xAF", false, "overlong three-byte"},
      {"\xF0\x80\x80\xAF", false, "overlong four-byte"},
      {"\xED\xA0\x80", false, "surrogate"},
      {"\xF4\x90\x80\x80", false, "above U+10FFFF"},
      {"\xF5\x80\x80\x80", false, "lead byte F5"},
      {"\xFF", false, "FF"},
      {"a\xC3(", false, "bad continuation"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8::isValid(c.bytes), c.valid) << c.what;
}
