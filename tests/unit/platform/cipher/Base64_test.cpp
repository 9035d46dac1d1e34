// Base64 in both alphabets: what the stores' signatures and the page's signed requests travel in.

#include <gtest/gtest.h>

#include <vector>

#include "platform/cipher/Base64.hpp"

namespace {

// Encodes and decodes byte strings of several lengths, so that endings with and without padding
// occur, then pins the characters in which the alphabets differ and the malformed texts decode
// must refuse.
TEST(Base64, RoundTripsAndRefusesWhatIsNotBase64) {
  for (const std::string& bytes :
       std::vector<std::string>{"", "f", "fo", "foo", "foob", std::string("\xff\xfe\x00", 3)}) {
    EXPECT_EQ(platform::cipher::Base64::decode(platform::cipher::Base64::encode(bytes)).value(), bytes);
    EXPECT_EQ(platform::cipher::Base64::decodeUrl(platform::cipher::Base64::encodeUrl(bytes)).value(), bytes);
  }
  // The bits fb ff split into 62, 63 and 60: "+/8" or "-_8", and the URL form drops the "=".
  EXPECT_EQ(platform::cipher::Base64::encode("\xfb\xff"), "+/8=");
  EXPECT_EQ(platform::cipher::Base64::encodeUrl("\xfb\xff"), "-_8");
  for (const char* bad : {"a", "ab=c", "a===", "ab!c", "=abc"})
    EXPECT_FALSE(platform::cipher::Base64::decode(bad)) << bad;
  EXPECT_FALSE(platform::cipher::Base64::decodeUrl("+/8"));
}

}  // namespace
