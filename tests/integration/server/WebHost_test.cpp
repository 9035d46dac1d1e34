// The local server's web host: the status and version files the client's start-up checks read.

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "support/ServerProcess.hpp"

namespace {

constexpr const char* kFolder = "/tombolix/videopoker/vendrake/shared/";

class WebHostTest : public ::testing::Test {
 protected:
  testsupport::ServerProcess server;
  httplib::Client client{"127.0.0.1", server.httpPort()};

  httplib::Result get(const std::string& name) { return client.Get(std::string(kFolder) + name); }
};

TEST_F(WebHostTest, ServesAServerThatIsUpAndTheCurrentVersionForEveryPlatform) {
  auto status = get("status.txt");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->status, 200);
  EXPECT_EQ(status->body, "1\n");
  for (const char* file : {"version_android.txt", "version_ipad.txt", "version_ios.txt", "version_web.txt", "version.txt"}) {
    auto version = get(file);
    ASSERT_TRUE(version) << file;
    EXPECT_EQ(version->body, "111\n") << file;
  }
}

TEST_F(WebHostTest, AnOperatorChangesAFileAndTheNextRequestSeesIt) {
  std::ofstream(server.dataDir() / "web" / "status.txt", std::ios::trunc) << "0\n";
  auto status = get("status.txt");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->body, "0\n");
}

TEST_F(WebHostTest, AnythingButTheSixFilesIsNotFound) {
  std::ofstream(server.dataDir() / "web" / "secret.txt") << "no";
  for (const std::string& path : {std::string(kFolder) + "secret.txt", std::string(kFolder) + "../status.txt",
                                 std::string(kFolder) + "%2e%2e/web/status.txt", std::string("/status.txt"),
                                 std::string(kFolder) + "server.sqlite3"}) {
    auto answer = client.Get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 404) << path;
  }
}

}  // namespace
