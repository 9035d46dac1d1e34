/*
 * Checks how LoginName::parse turns the name a client signs in with into an account kind and,
 * where the name holds one, a guest id or login key. The prefixes an_, tp_ and fb_ arrive as
 * AES-128 ciphertext in hex, while zv_ arrives as plain text. One fixture cipher both enciphers
 * the test names and is handed to parse, so the two sides agree on the key.
 */
#include <gtest/gtest.h>

#include "platform/cipher/Aes128Ecb.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/zone/LoginName.hpp"

namespace {

using server::accounts::AccountKind;
using server::zone::LoginName;

class LoginNameTest : public ::testing::Test {
 protected:
  platform::cipher::Aes128Ecb _cipher =
      platform::cipher::Aes128Ecb::fromHexKey("000102030405060708090a0b0c0d0e0f").value();
};

TEST_F(LoginNameTest, TellsWhoEachEncipheredNameNames) {
  // Both optionals are compared whole, so nullopt asserts that the field is absent: "an_" is a
  // guest without an id, "an_17" the guest 17.
  struct Case {
    const char* plain;
    AccountKind kind;
    std::optional<std::int64_t> guestId;
    std::optional<std::string> key;
  };
  const std::vector<Case> cases{
      {"an_", AccountKind::Guest, std::nullopt, std::nullopt},
      {"an_17", AccountKind::Guest, 17, std::nullopt},
      {"tp_0", AccountKind::Standalone, std::nullopt, "tp"},
      {"tp_1", AccountKind::Standalone, std::nullopt, "tp"},
      {"fb_100000000000000042", AccountKind::Facebook, std::nullopt, "100000000000000042"},
  };
  for (const Case& c : cases) {
    const auto name = LoginName::parse(_cipher.encryptToHex(c.plain), _cipher);
    ASSERT_TRUE(name.ok()) << c.plain;
    EXPECT_EQ(name->kind, c.kind) << c.plain;
    EXPECT_EQ(name->guestId, c.guestId) << c.plain;
    EXPECT_EQ(name->loginKey, c.key) << c.plain;
  }
}

TEST_F(LoginNameTest, ASessionLoginIsPlainAndOnlyItsDigestIsKept) {
  const auto name = LoginName::parse("zv_s3cr3t-token", _cipher);
  ASSERT_TRUE(name.ok());
  EXPECT_EQ(name->kind, AccountKind::Session);
  ASSERT_TRUE(name->loginKey.has_value());
  // A 32-byte digest written in hex has 64 characters, however long the token is.
  EXPECT_EQ(name->loginKey->size(), 64u);
  EXPECT_EQ(name->loginKey->find("s3cr3t"), std::string::npos);
  EXPECT_EQ(name->logName.find("s3cr3t"), std::string::npos);
}

TEST_F(LoginNameTest, RefusesNamesItCannotRead) {
  // The last entry keeps 30 hex digits, or 15 bytes, which is less than one 16-byte cipher block.
  const std::vector<std::string> nicks{
      "",                            // nothing
      "an_17",                       // a guest name in plain text
      _cipher.encryptToHex("an_x"),  // not an id
      _cipher.encryptToHex("an_0"),
      _cipher.encryptToHex("an_99999999999"),  // beyond a 32-bit id
      _cipher.encryptToHex("fb_"),
      _cipher.encryptToHex("fb_12a"),
      _cipher.encryptToHex("tp_2"),
      _cipher.encryptToHex("admin"),
      "zv_",
      "zv_with space",
      _cipher.encryptToHex("an_17").substr(0, 30),  // cut short
  };
  for (const std::string& nick : nicks) {
    const auto name = LoginName::parse(nick, _cipher);
    ASSERT_FALSE(name.ok()) << nick;
    EXPECT_EQ(name.error().code, server::ext::LOGIN_ERROR) << nick;
  }
}

}  // namespace
