/*
 * Checks the cipher against output of the openssl tool, then its output format, then the way the
 * key is taken from the deployment settings. The key is held process-wide and can be set once, so
 * each test depends on starting without one.
 */
#include "framework/crypto/QuentaCrypt.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/runtime/Trace.hpp"
#include "support/ProcessState.hpp"

using framework::crypto::QuentaCrypt;
using platform::settings::DeploymentSettings;

namespace {

constexpr const char* kKey = "8f3a1c5e7b9d02468ace13579bdf0246";

class QuentaCryptTest : public ::testing::Test {
 protected:
  testsupport::ProcessStateGuard processState;
};

// Two digits make one byte: "6162" gives "ab". An odd last digit is dropped.
std::string unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

}  // namespace

TEST_F(QuentaCryptTest, MatchesTheOpensslToolForTheDeploymentKey) {
  ASSERT_TRUE(QuentaCrypt::setKey(kKey).ok());
  std::ifstream in(std::string(VP_SOURCE_DIR) + "/tests/fixtures/cipher/openssl-enc.txt");
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("key ", 0) == 0) continue;
    std::istringstream fields(line);
    std::string plain, cipher;
    fields >> plain >> cipher;
    // A dash stands for the empty text, which >> could not read as a field.
    EXPECT_EQ(QuentaCrypt::encode(plain == "-" ? "" : unhex(plain)), cipher) << plain;
    ++checked;
  }
  // A missing fixture file would otherwise pass with nothing compared.
  EXPECT_GT(checked, 0);
}

TEST_F(QuentaCryptTest, LengthsDigitsAndRepeatability) {
  ASSERT_TRUE(QuentaCrypt::setKey(kKey).ok());
  // The bytes are padded to the next full block of 16, and a full block gets another: 15 bytes
  // give 16, 16 give 32, at two digits a byte.
  struct {
    std::string text;
    std::size_t digits;
  } const cases[] = {{"", 32},
                     {std::string(15, 'a'), 32},
                     {std::string(16, 'a'), 64},
                     {"ñ", 32},
                     {std::string(7, 'x') + "😀€ñ", 64},  // 7 + 4 + 3 + 2 = 16 bytes of UTF-8: a padding block follows
                     {"getFirstHand", 32}};
  for (const auto& c : cases) {
    const std::string out = QuentaCrypt::encode(c.text);
    EXPECT_EQ(out.size(), c.digits) << c.text;
    EXPECT_EQ(out.find_first_not_of("0123456789abcdef"), std::string::npos) << out;
    EXPECT_EQ(QuentaCrypt::encode(c.text), out);
  }
}

TEST_F(QuentaCryptTest, TheKeyComesFromTheDeploymentSettingsAndIsNeverShown) {
  for (const char* text :
       {"", "webHost=http://127.0.0.1:9340\n", "cipherKey=1234\n", "cipherKey=zz3a1c5e7b9d02468ace13579bdf0246\n"}) {
    auto settings = DeploymentSettings::parse(text);
    ASSERT_TRUE(settings.ok());
    try {
      QuentaCrypt::configure(*settings);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      // The message names the setting but must not repeat its value.
      EXPECT_NE(std::string(e.what()).find("cipherKey"), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find("zz3a1c5e"), std::string::npos) << e.what();
    }
    // A refused key leaves none set, so the next case and the good settings can still be
    // configured.
    EXPECT_FALSE(QuentaCrypt::hasKey());
  }
  auto good = DeploymentSettings::parse(std::string("cipherKey=") + kKey + "\n");
  QuentaCrypt::configure(*good);
  EXPECT_TRUE(QuentaCrypt::hasKey());
  // Configuring also makes Trace mask the key, so log text hides it.
  EXPECT_EQ(platform::runtime::Trace::mask(std::string("key ") + kKey), "key ***");
  EXPECT_FALSE(QuentaCrypt::setKey("000102030405060708090a0b0c0d0e0f").ok()) << "set once";
}
