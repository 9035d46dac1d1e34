/*
 * Records installs in a temporary file and checks that the last record gives the referrer, that no
 * record gives an empty one, and that a broken last line gives an error.
 */
#include "platform/analytics/InstallReferrer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

using platform::analytics::InstallReferrerLog;
namespace fs = std::filesystem;

namespace {

// Gives a path in a folder that does not exist yet, so each test starts without a record; the
// tests later delete the parent folder, not just the file.
fs::path tempFile() {
  auto dir = fs::temp_directory_path() / ("vp-referrer-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  return dir / InstallReferrerLog::FILE_NAME;
}

}  // namespace

TEST(InstallReferrerLog, GivesTheLatestInstallsReferrerAndNothingWithoutARecord) {
  const auto file = tempFile();
  InstallReferrerLog log(file);
  // Without a file the call still succeeds; the empty string is a value here, not an error.
  EXPECT_EQ(log.getReferrer().value(), "") << "an install from no link";
  log.recordInstall("utm_source=mail&utm_campaign=winter");
  log.recordInstall("utm_source=banner");
  EXPECT_EQ(log.getReferrer().value(), "utm_source=banner") << "the last install counts";
  fs::remove_all(file.parent_path());
}

TEST(InstallReferrerLog, ALastLineThatIsNoInstallRecordIsAnError) {
  for (const char* line : {"not json", R"({"time":1})", R"({"referrer":7})", "[]"}) {
    SCOPED_TRACE(line);
    const auto file = tempFile();
    InstallReferrerLog log(file);
    log.recordInstall("utm_source=mail");
    // The line is followed by a blank one, which must be skipped to find the last record. The
    // valid install before it must not serve as a fallback.
    std::ofstream(file, std::ios::app) << line << "\n\n";
    // A new log object on the same path has to take its answer from the file.
    const auto referrer = InstallReferrerLog(file).getReferrer();
    ASSERT_FALSE(referrer);
    EXPECT_NE(referrer.error().message.find("holds no referrer"), std::string::npos) << referrer.error().message;
    fs::remove_all(file.parent_path());
  }
}
