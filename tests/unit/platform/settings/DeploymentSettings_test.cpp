/*
 * Reads deployment settings from key=value text or from a file, with extra rules for the cipher
 * key. parse() works on text alone, while load() also looks at whether the file exists, who may
 * read it and whether it is a file at all. The form of the key is judged when it is asked for,
 * errors do not quote it, and traces show it masked. The last test covers how the device language
 * is taken from the environment.
 */
#include "platform/settings/DeploymentSettings.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fakes/platform/runtime/TraceCapture.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/settings/DeviceLocale.hpp"
#include "support/ProcessState.hpp"

using platform::settings::DeploymentSettings;

namespace {

// Exactly 32 hexadecimal digits in both cases: 16, then 6 capitals, then 10.
constexpr const char* kKey = "0123456789abcdefABCDEF0123456789";

// Gives a test its own empty folder, with the test's name in the path so that tests do not share
// files.
std::filesystem::path tempDir() {
  auto dir = std::filesystem::temp_directory_path() /
             ("vp-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Files left by an earlier run would break the checks that expect no settings file yet.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

TEST(DeploymentSettings, ReadsKeyValueLinesWithCommentsAndBlanks) {
  // Mixes both kinds of line ending and puts spaces around one equals sign; neither may end up in
  // a value.
  const auto s = DeploymentSettings::parse(
      "# deployment of this machine\r\n"
      "cipherKey = " +
      std::string(kKey) +
      "\r\n"
      "\n"
      "   # indented comment\n"
      "webHost=http://127.0.0.1:9340/path?a=b#frag\n"
      "fbAppID=\n"
      "port=9339\n"
      "flag=true\n"
      "webHost=http://127.0.0.1:9341");  // a repeated key keeps the last; no final newline
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_EQ(s->cipherKey().valueOr(""), kKey);
  EXPECT_EQ(s->webHost(), "http://127.0.0.1:9341");
  // A key with an empty value counts as present, unlike one that is not in the text.
  EXPECT_TRUE(s->has("fbAppID"));
  EXPECT_EQ(s->fbAppID(), "");
  EXPECT_FALSE(s->has("analyticsTrackerId"));
  EXPECT_EQ(s->get("analyticsTrackerId", "none"), "none");
  EXPECT_EQ(s->getInt("port"), 9339);
  // Text that is not a number gives no value instead of 0.
  EXPECT_EQ(s->getInt("webHost"), std::nullopt);
  EXPECT_TRUE(s->getBool("flag", false));
  EXPECT_FALSE(s->getBool("missing", false));
}

TEST(DeploymentSettings, AMalformedLineIsAnErrorThatNamesTheLineNotItsContent) {
  // No equals sign on the first line, none on the second, and an empty key. The message gives the
  // place only, because the line could hold a secret.
  for (const char* text : {"cipherKey\n", "ok=1\nsecretvalue-without-equals\n", "=value\n"}) {
    const auto s = DeploymentSettings::parse(text, "/x/deployment.conf");
    ASSERT_FALSE(s) << text;
    EXPECT_NE(s.error().message.find("/x/deployment.conf line "), std::string::npos) << s.error().message;
    EXPECT_EQ(s.error().message.find("secretvalue"), std::string::npos) << s.error().message;
  }
}

TEST(DeploymentSettings, CipherKeyMustBe32HexDigitsAndErrorsNeverShowIt) {
  // Besides the good key: 31 digits, 33 digits, 32 characters ending in "g", nothing, and 32
  // characters with a space among them.
  const std::pair<std::string, bool> cases[] = {
      {kKey, true},
      {std::string(kKey).substr(0, 31), false},
      {std::string(kKey) + "0", false},
      {"0123456789abcdef0123456789abcdeg", false},
      {"", false},
      {"0123456789abcdef 123456789abcdef", false},
  };
  for (const auto& [key, valid] : cases) {
    const auto s = DeploymentSettings::parse("cipherKey=" + key + "\n");
    // Parsing accepts a badly formed key; only cipherKey() refuses it. Settings that do not need
    // the key stay readable.
    ASSERT_TRUE(s);
    const auto k = s->cipherKey();
    EXPECT_EQ(k.ok(), valid) << key;
    // Leaves out the empty key, since searching for an empty string succeeds in every message.
    if (!k.ok() && key.size() > 4) {
      EXPECT_EQ(k.error().message.find(key), std::string::npos) << k.error().message;
      EXPECT_NE(k.error().message.find("32 hexadecimal digits"), std::string::npos);
    }
  }
  const auto none = DeploymentSettings::parse("webHost=x\n");
  ASSERT_TRUE(none);
  ASSERT_FALSE(none->cipherKey());
  EXPECT_NE(none->cipherKey().error().message.find("has no cipherKey"), std::string::npos);
}

TEST(DeploymentSettings, LoadsTheFileOrReportsItsAbsenceThroughTheKey) {
  const auto dir = tempDir();
  const auto file = dir / DeploymentSettings::FILE_NAME;

  // A missing file is not a failure of load(). It gives settings with found() false, and the
  // explanation comes once the key is asked for.
  const auto missing = DeploymentSettings::load(file);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->found());
  ASSERT_FALSE(missing->cipherKey());
  EXPECT_NE(missing->cipherKey().error().message.find(file.string() + " does not exist"), std::string::npos);
  EXPECT_NE(missing->cipherKey().error().message.find("./scripts/play creates it"), std::string::npos);

  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before its permissions change and it is loaded.
  std::ofstream(file) << "cipherKey=" << kKey << "\n";
  using std::filesystem::perms;
  // Read access for others is enough for load() to refuse the file, although its content is valid.
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write | perms::others_read);
  const auto shared = DeploymentSettings::load(file);
  ASSERT_FALSE(shared) << "a key others can read is refused";
  EXPECT_NE(shared.error().message.find("chmod 600"), std::string::npos) << shared.error().message;

  // The same file with owner access only is accepted, so the refusal came from the permissions
  // alone.
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
  const auto present = DeploymentSettings::load(file);
  ASSERT_TRUE(present);
  EXPECT_TRUE(present->found());
  EXPECT_EQ(present->source(), file);
  EXPECT_TRUE(present->cipherKey());

  EXPECT_FALSE(DeploymentSettings::load(dir)) << "a folder is not a settings file";
  std::filesystem::remove_all(dir);
}

TEST(DeploymentSettings, TheCipherKeyIsMaskedInTheTraceOnceRead) {
  testsupport::ProcessStateGuard processState;
  fakes::TraceCapture trace;
  // Nobody asks for the key here: parsing alone is enough to have it masked in later traces.
  ASSERT_TRUE(DeploymentSettings::parse(std::string("cipherKey=") + kKey));
  platform::runtime::Trace::write(std::string("key is ") + kKey);
  EXPECT_EQ(trace.lines.at(0), "key is ***");
}

TEST(DeviceLocale, TakesTheLanguageOfTheFirstLocaleVariableSet) {
  // The language is the part before the underscore, in lower case. The names C and POSIX carry no
  // language and give "en".
  const std::pair<const char*, const char*> cases[] = {{"es_ES.UTF-8", "es"}, {"pt_BR", "pt"}, {"DE", "de"},
                                                       {"C", "en"},           {"POSIX", "en"}, {"fr", "fr"}};
  // The two LC_ variables are cleared in each round, because a value in them could win over the
  // LANG under test.
  for (const auto& [lang, expected] : cases) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", lang, 1);
    EXPECT_EQ(platform::settings::DeviceLocale::languageCode(), expected) << lang;
  }
  ::setenv("LC_ALL", "it_IT", 1);
  // LANG still holds "fr" from the last round, so "it" shows that LC_ALL goes first.
  EXPECT_EQ(platform::settings::DeviceLocale::languageCode(), "it");
  ::unsetenv("LC_ALL");
  ::unsetenv("LANG");
  // With the three variables unset the answer falls back to "en".
  EXPECT_EQ(platform::settings::DeviceLocale::languageCode(), "en");
}
