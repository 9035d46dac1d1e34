#include "server/core/LogFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "server/core/Logger.hpp"

namespace server::core {
namespace {

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A server that logs for ever (a client hammering a limit) keeps at most twice the bound on disk, the
// newest lines in server.log, the ones before in server.log.1, both the owner's only.
TEST(LogFile, StaysWithinItsBoundByMovingTheOldLinesAside) {
  const auto dir = std::filesystem::temp_directory_path() / ("vp-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "server.log";
  {
    auto file = LogFile::open(path, 4096);
    ASSERT_TRUE(file.ok());
    Logger log(**file);
    for (int i = 0; i < 1000; ++i) log.warn("connection " + std::to_string(i) + ": refused at the cap");
  }
  const auto older = std::filesystem::path(path.string() + ".1");
  ASSERT_TRUE(std::filesystem::exists(older));
  EXPECT_LE(std::filesystem::file_size(path), 4096u);
  EXPECT_LE(std::filesystem::file_size(older), 4096u);
  EXPECT_NE(contentOf(path).find("connection 999: refused"), std::string::npos);
  EXPECT_EQ(contentOf(path).back(), '\n');
  for (const auto& file : {path, older}) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
  }
  {
    // Opened again it goes on from the size it has.
    auto file = LogFile::open(path, 4096);
    ASSERT_TRUE(file.ok());
    const auto before = std::filesystem::file_size(path);
    (*file)->write("one more line\n");
    EXPECT_TRUE(std::filesystem::file_size(path) == before + 14 || std::filesystem::file_size(path) == 14);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace server::core
