/*
 * Sends hits through the analytics log and reads its file back, one JSON object per line. Each
 * test works in a temporary folder of its own, which it deletes at the end. The cases cover the
 * fields of both hit types, a log that is switched off, the masking of registered secrets and a
 * path that cannot be written.
 */
#include "platform/analytics/AnalyticsLog.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "fakes/platform/runtime/TraceCapture.hpp"
#include "platform/runtime/Trace.hpp"
#include "support/ProcessState.hpp"

using platform::analytics::AnalyticsLog;
namespace fs = std::filesystem;

namespace {

// Only removes the folder and does not make it, so a log that writes there has to create it first.
// Process id and test name keep parallel cases apart.
fs::path tempFolder() {
  auto dir = fs::temp_directory_path() / ("vp-analytics-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  return dir;
}

// A missing file gives an empty list, while a line that is not JSON makes parse throw and fails
// the test.
std::vector<nlohmann::json> lines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

}  // namespace

TEST(AnalyticsLog, WritesPageViewsAndEventsAsJsonLines) {
  const auto dir = tempFolder();
  AnalyticsLog log(dir / AnalyticsLog::FILE_NAME);
  log.trackPage("T-1", "start");
  log.trackEvent("T-1", {"an_7", "Experiencia", "Nivel", 4});
  // An absent label or value must leave its key out altogether, rather than write null.
  log.trackEvent("T-1", {"an_7", "BELL RINGS", std::nullopt, std::nullopt});
  const auto hits = lines(dir / AnalyticsLog::FILE_NAME);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0]["type"], "pageview");
  EXPECT_EQ(hits[0]["page"], "start");
  EXPECT_EQ(hits[0]["tracker"], "T-1");
  EXPECT_TRUE(hits[0]["time"].is_number_integer());
  EXPECT_EQ(hits[1]["type"], "event");
  EXPECT_EQ(hits[1]["category"], "an_7");
  EXPECT_EQ(hits[1]["action"], "Experiencia");
  EXPECT_EQ(hits[1]["label"], "Nivel");
  EXPECT_EQ(hits[1]["value"], 4);
  EXPECT_FALSE(hits[2].contains("label"));
  EXPECT_FALSE(hits[2].contains("value"));
  fs::remove_all(dir);
}

TEST(AnalyticsLog, UnsupportedSendsNothingAndSecretsAreMasked) {
  // The secret added below is registered for the whole process, so the guard keeps it from
  // reaching other tests.
  testsupport::ProcessStateGuard processState;
  const auto dir = tempFolder();
  AnalyticsLog off(dir / "off.log", false);
  off.trackPage("T", "start");
  EXPECT_FALSE(fs::exists(dir / "off.log"));

  platform::runtime::Trace::addSecret("s3cr3t-session");
  AnalyticsLog on(dir / "on.log");
  // The secret is masked inside a longer text too: "zv_" stays in front and only the rest becomes
  // "***".
  on.trackEvent("T", {"zv_s3cr3t-session", "login", "s3cr3t-session", std::nullopt});
  const auto hits = lines(dir / "on.log");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["category"], "zv_***");
  EXPECT_EQ(hits[0]["label"], "***");
  fs::remove_all(dir);
}

TEST(AnalyticsLog, AnUnwritableFileIsSaidOnceAndHitsAreDropped) {
  const auto dir = tempFolder();
  fs::create_directories(dir / "in-the-way");
  fakes::TraceCapture trace;
  AnalyticsLog log(dir / "in-the-way");  // a folder where the file should be
  log.trackPage("T", "a");
  log.trackPage("T", "b");
  // Two hits fail, but only one line is traced.
  EXPECT_EQ(trace.lines.size(), 1u) << trace.all();
  fs::remove_all(dir);
}
