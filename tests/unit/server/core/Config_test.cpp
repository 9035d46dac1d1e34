/*
 * Checks what the server takes in before it can run: the cipher key file, the data folder and the
 * command line. Key text is tested through KeyFile::parse and file permissions through
 * KeyFile::read, using real files in a temporary folder. The option tests start from the two
 * required options, --data and --key-file, and vary the rest.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <string_view>
#include <vector>

#include "server/core/DataFolder.hpp"
#include "server/core/KeyFile.hpp"
#include "server/core/ServerOptions.hpp"

namespace {

using server::core::AnswerFormat;
using server::core::KeyFile;
using server::core::ServerOptions;

constexpr const char* kKey = "00112233445566778899AABBCCDDEEFF";

TEST(KeyFile, ReadsTheCipherKeyLine) {
  // One text covers several allowances: a comment line, other settings around the key, spaces
  // about the name and the equals sign, a CRLF ending, and capital hex digits that come back in
  // small letters.
  const auto key = KeyFile::parse(std::string("# deployment\nwebHost=http://127.0.0.1:9340\n  cipherKey = ") + kKey +
                                  "\r\nfbAppID=1\n");
  ASSERT_TRUE(key.ok());
  EXPECT_EQ(*key, "00112233445566778899aabbccddeeff");
}

TEST(KeyFile, RefusesAMissingOrMalformedKeyWithoutQuotingIt) {
  // A key behind a # counts as missing. Three of these contents hold 0011, so an error message
  // quoting the value would be caught below.
  for (const std::string content : {"webHost=x\n", "cipherKey=0011\n", "cipherKey=zz112233445566778899aabbccddeeff\n",
                                    "#cipherKey=00112233445566778899aabbccddeeff\n"}) {
    const auto key = KeyFile::parse(content);
    ASSERT_FALSE(key.ok()) << content;
    EXPECT_EQ(key.error().message.find("0011"), std::string::npos) << content;
  }
}

/** A temporary folder removed at the end of the test. */
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    // mkdtemp writes the unique name over the six X characters in place, so it needs a writable
    // string ending in them.
    std::string pattern = (std::filesystem::temp_directory_path() / "vp-core-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  // Runs on an early return from a failed ASSERT too, so nothing stays behind.
  ~TempFolder() { std::filesystem::remove_all(path); }
};

TEST(KeyFile, RefusesAKeyFileOtherUsersCanRead) {
  using std::filesystem::perms;
  TempFolder temp;
  const auto file = temp.path / "deployment.conf";
  std::ofstream(file) << "cipherKey=" << kKey << "\n";
  // Each bit is tried alone, so read access for the group is enough to refuse the file, as is read
  // access for others.
  for (const perms open : {perms::others_read, perms::group_read}) {
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write | open);
    const auto key = KeyFile::read(file);
    ASSERT_FALSE(key.ok());
    EXPECT_NE(key.error().message.find("chmod 600"), std::string::npos);
  }
  // The same file is accepted once its mode is 0600, which shows that the permissions caused the
  // refusals.
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
  EXPECT_TRUE(KeyFile::read(file).ok());
}

TEST(DataFolder, MakesAMissingFolderTheOwnersOnlyAndLeavesAnExistingOneAsItIs) {
  using std::filesystem::perms;
  TempFolder temp;
  // Neither "a" nor "data" exists yet, so the parent has to be made as well.
  const auto made = temp.path / "a" / "data";
  ASSERT_TRUE(server::core::prepareDataFolder(made).ok());
  EXPECT_EQ(std::filesystem::status(made).permissions() & perms::all, perms::owner_all);
  const auto shared = temp.path / "shared";
  std::filesystem::create_directory(shared);
  // Mode 0750 differs from the 0700 given to a new folder, so a tightened mode would be noticed.
  std::filesystem::permissions(shared, perms::owner_all | perms::group_read | perms::group_exec);
  ASSERT_TRUE(server::core::prepareDataFolder(shared).ok());
  EXPECT_EQ(std::filesystem::status(shared).permissions() & perms::all,
            perms::owner_all | perms::group_read | perms::group_exec);
  // A plain file already standing at the path is an error.
  std::ofstream(temp.path / "file") << "x";
  EXPECT_FALSE(server::core::prepareDataFolder(temp.path / "file").ok());
}

platform::base::Result<ServerOptions> parseArgs(std::vector<std::string_view> args) {
  return ServerOptions::parse(args);
}

TEST(ServerOptions, DefaultsToLoopbackPort9339AndXml) {
  // These two have no default; leaving out either one is refused further down.
  const auto options = parseArgs({"--data", "d", "--key-file", "k"});
  ASSERT_TRUE(options.ok());
  EXPECT_EQ(options->host, "127.0.0.1");
  EXPECT_EQ(options->port, 9339);
  EXPECT_EQ(options->answerFormat, AnswerFormat::Xml);
  EXPECT_FALSE(options->httpPort.has_value());
}

TEST(ServerOptions, ReadsEveryOption) {
  // Port 0 is accepted as a value, and ::1 is the IPv6 loopback address, so it passes the loopback
  // rule.
  const auto options = parseArgs({"--host", "::1", "--port", "0", "--http-port", "9340", "--data", "/tmp/d",
                                  "--key-file", "/tmp/k", "--answer-format", "json"});
  ASSERT_TRUE(options.ok());
  EXPECT_EQ(options->host, "::1");
  EXPECT_EQ(options->port, 0);
  EXPECT_EQ(options->httpPort, 9340);
  EXPECT_EQ(options->dataDir, "/tmp/d");
  EXPECT_EQ(options->keyFile, "/tmp/k");
  EXPECT_EQ(options->answerFormat, AnswerFormat::Json);
}

TEST(ServerOptions, ReadsTheLimits) {
  const auto options = parseArgs({"--data", "d", "--key-file", "k", "--max-connections", "10", "--idle-timeout", "90",
                                  "--max-outgoing-bytes", "4096", "--room-users", "7", "--guests-per-connection", "0",
                                  "--guests-per-minute", "5"});
  ASSERT_TRUE(options.ok());
  EXPECT_EQ(options->limits.maxConnections, 10);
  // The option is given in seconds and kept in milliseconds: 90 becomes 90000.
  EXPECT_EQ(options->limits.idleTimeoutMs, 90'000);
  EXPECT_EQ(options->limits.maxOutgoingBytes, 4096u);
  EXPECT_EQ(options->limits.roomUsers, 7);
  EXPECT_EQ(options->limits.guestsPerConnection, 0);
  EXPECT_EQ(options->limits.guestsPerMinute, 5);
  // Zero is refused for connections although it is accepted for guests per connection above. The
  // long timeout is a well-formed number that is refused for its size.
  for (const auto& bad : {std::vector<std::string_view>{"--max-connections", "0"},
                          {"--idle-timeout", "-1"},
                          {"--idle-timeout", "99999999999999"},
                          {"--room-users", "many"}}) {
    // The required options are present, so a refusal can come only from the limit added after
    // them.
    std::vector<std::string_view> args{"--data", "d", "--key-file", "k"};
    args.insert(args.end(), bad.begin(), bad.end());
    EXPECT_FALSE(parseArgs(args).ok()) << bad[0] << " " << bad[1];
  }
}

TEST(ServerOptions, HelpNeedsNothingElse) {
  // In the last case another option comes first and the required ones are still missing, yet help
  // wins.
  const std::vector<std::vector<std::string_view>> cases{{"--help"}, {"-h"}, {"--port", "1", "--help"}};
  for (const auto& args : cases) {
    const auto options = parseArgs(args);
    ASSERT_TRUE(options.ok()) << options.error().message;
    EXPECT_TRUE(options->help);
  }
  EXPECT_NE(ServerOptions::helpText().find("--answer-format"), std::string::npos);
}

TEST(ServerOptions, RefusesBadCommandLines) {
  // 65536 is one above the highest port, 12a has a number followed by a stray letter, and the last
  // line ends before its option's value.
  const std::vector<std::vector<std::string_view>> cases{
      {"--data", "d"},                                          // no key file
      {"--key-file", "k"},                                      // no data folder
      {"--data", "d", "--key-file", "k", "--host", "0.0.0.0"},  // not loopback
      {"--data", "d", "--key-file", "k", "--host", "192.168.1.2"},
      {"--data", "d", "--key-file", "k", "--port", "65536"},
      {"--data", "d", "--key-file", "k", "--port", "12a"},
      {"--data", "d", "--key-file", "k", "--answer-format", "str"},
      {"--data", "d", "--key-file", "k", "--verbose", "1"},
      {"--data", "d", "--key-file"},
  };
  for (const auto& args : cases) {
    EXPECT_FALSE(parseArgs(args).ok()) << args.back();
  }
}

}  // namespace
