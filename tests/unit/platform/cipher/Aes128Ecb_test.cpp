/*
 * Checks AES-128 in ECB mode with padding against fixed vectors and a fixture file, then its
 * refusals, its output lengths and its copies. Most tests get a cipher from cipherOf, which
 * unwraps the result of fromHexKey, while the key refusal test calls fromHexKey itself to see the
 * error. The fixture reader hands back one key with the list of vectors that were made under it.
 * Hex is tested here too, since plain and cipher texts are written in it.
 */
#include "platform/cipher/Aes128Ecb.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cipher/Hex.hpp"

using platform::cipher::Aes128Ecb;
using platform::cipher::Hex;

namespace {

// For keys known to be good: EXPECT_TRUE records a failure but doesn't stop, so value() is taken
// either way.
Aes128Ecb cipherOf(const std::string& hexKey) {
  auto c = Aes128Ecb::fromHexKey(hexKey);
  EXPECT_TRUE(c.ok());
  return std::move(c).value();
}

struct Vector {
  std::string plainHex;
  std::string cipherHex;
};

// Cipher texts written by the openssl command line tool (see the fixture's header).
std::pair<std::string, std::vector<Vector>> opensslFixture() {
  std::ifstream in(std::string(VP_SOURCE_DIR) + "/tests/fixtures/cipher/openssl-enc.txt");
  EXPECT_TRUE(in.good());
  std::string key;
  std::vector<Vector> vectors;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string a, b;
    fields >> a >> b;
    // A line is either "key" with the key, or a plain text with its cipher text. Extraction with
    // >> can't yield an empty field, so "-" stands for the empty plain text.
    if (a == "key")
      key = b;
    else
      vectors.push_back({a == "-" ? "" : a, b});
  }
  return {key, vectors};
}

}  // namespace

TEST(Aes128Ecb, MatchesPublishedBlockVectors) {
  // FIPS-197 appendix C.1 and SP 800-38A F.1.1; the padding block follows the vector's own block.
  struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } const cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"2b7e151628aed2a6abf7158809cf4f3c", "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
      {"2b7e151628aed2a6abf7158809cf4f3c", "ae2d8a571e03ac9c9eb76fac45af8e51", "f5d3d58503b9699de785895a96fdbaaf"},
  };
  for (const auto& c : cases) {
    const Aes128Ecb aes = cipherOf(c.key);
    const std::string out = aes.encryptToHex(*Hex::decode(c.plain));
    // 16 plain bytes gain a whole block of padding: 32 bytes, 64 hex digits. The first 32 digits
    // are the vector's own block.
    ASSERT_EQ(out.size(), 64u) << c.plain;
    EXPECT_EQ(out.substr(0, 32), c.cipher) << c.plain;
  }
}

TEST(Aes128Ecb, MatchesTheOpensslToolWithPadding) {
  const auto [key, vectors] = opensslFixture();
  ASSERT_FALSE(vectors.empty());
  const Aes128Ecb aes = cipherOf(key);
  for (const auto& v : vectors) {
    const std::string plain = *Hex::decode(v.plainHex);
    EXPECT_EQ(aes.encryptToHex(plain), v.cipherHex) << v.plainHex;
    auto back = aes.decryptFromHex(v.cipherHex);
    ASSERT_TRUE(back.ok()) << v.plainHex;
    EXPECT_EQ(*back, plain);
  }
}

TEST(Aes128Ecb, OutputLengthAlwaysAddsOneToSixteenBytesOfPadding) {
  const Aes128Ecb aes = cipherOf("8f3a1c5e7b9d02468ace13579bdf0246");
  // Whole blocks get one more: 15 bytes give 16, 16 give 32, and 100 give 16 * (6 + 1) = 112.
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u})
    EXPECT_EQ(aes.encrypt(std::string(n, 'x')).size(), 16 * (n / 16 + 1)) << n;
}

TEST(Aes128Ecb, RefusesMalformedKeysWithoutQuotingThem) {
  // Wrong lengths (31 and 34 digits among them), then 32 characters ending in a letter that is no
  // hex digit.
  for (const char* key : {"", "00", "000102030405060708090a0b0c0d0e0", "000102030405060708090a0b0c0d0e0f00",
                          "000102030405060708090a0b0c0d0e0g"}) {
    auto c = Aes128Ecb::fromHexKey(key);
    ASSERT_FALSE(c.ok()) << key;
    // find() of an empty string succeeds at position 0, so the check would fail for an empty key
    // whatever the message says.
    if (*key) {
      EXPECT_EQ(c.error().message.find(key), std::string::npos);
    }
  }
}

TEST(Aes128Ecb, DecryptRefusesBadCipherTexts) {
  const Aes128Ecb aes = cipherOf("8f3a1c5e7b9d02468ace13579bdf0246");
  // 12 bytes pad to one block, 32 hex digits. Cutting to 30 leaves 15 whole bytes, cutting to 31
  // leaves half a byte, and the "zz" case keeps the full length so that the digits alone are at
  // fault.
  const std::string good = aes.encryptToHex("getFirstHand");
  const std::string bad[] = {
      "",                                                    // nothing
      good.substr(0, 30),                                    // not a whole block
      good.substr(0, 31),                                    // odd hex
      "zz" + good.substr(2),                                 // not hex
      aes.encryptToHex(std::string(16, 'a')).substr(0, 32),  // a full block of data, no padding block
  };
  for (const auto& text : bad) EXPECT_FALSE(aes.decryptFromHex(text).ok()) << text;
}

TEST(Hex, EncodesLowercaseAndDecodesEitherCase) {
  // The length is passed because the leading zero byte would otherwise end the string at once.
  EXPECT_EQ(Hex::encode(std::string("\x00\x7f\x80\xff", 4)), "007f80ff");
  EXPECT_EQ(*Hex::decode("00AbCdEF"), std::string("\x00\xab\xcd\xef", 4));
  EXPECT_FALSE(Hex::decode("abc").ok());
  EXPECT_FALSE(Hex::decode("0x").ok());
}

TEST(Aes128Ecb, ACopyCiphersAsItsOriginalAndOutlivesIt) {
  // Held in an optional so that reset() can destroy the original before the copy is used; state
  // shared by bare pointer would show up here.
  std::optional<Aes128Ecb> original = cipherOf("2b7e151628aed2a6abf7158809cf4f3c");
  const std::string text = original->encryptToHex("getSecondHand");
  auto copy = original->copy();
  ASSERT_TRUE(copy.ok());
  original.reset();
  EXPECT_EQ(copy->encryptToHex("getSecondHand"), text);
  EXPECT_EQ(*copy->decryptFromHex(text), "getSecondHand");
}
