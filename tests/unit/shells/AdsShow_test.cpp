// The install referrer's reader: the extension opened only on a phone's manufacturer text, asked on
// every read, and an empty referrer wherever it is missing or fails.

#include "shells/AdsShow.hpp"

#include <gtest/gtest.h>

#include "fakes/platform/runtime/TraceCapture.hpp"

namespace {

using platform::base::Error;
using platform::base::Result;
using shells::AdsShow;

// Counts reads into an int that the test owns, because the reader holds the extension behind a
// unique_ptr and the test has no handle on it. That int must outlive the reader, so the tests
// declare it first.
struct FakeExtension final : platform::analytics::InstallReferrer {
  explicit FakeExtension(Result<std::string> answer, int& asked) : answer(std::move(answer)), asked(asked) {}
  Result<std::string> getReferrer() override {
    ++asked;
    return answer;
  }
  Result<std::string> answer;
  int& asked;
};

// The last two rows fix the edges of the match: lower-case "android" and an empty manufacturer are
// both unsupported, and "Adobe Linux" shows that the word Linux alone is not enough.
TEST(AdsShow, OpensTheExtensionOnlyOnAndroidAndIos) {
  const struct {
    const char* manufacturer;
    bool supported;
  } cases[] = {{"Android Linux", true}, {"Adobe iOS", true}, {"Adobe Windows", false},
               {"Adobe Linux", false},  {"android", false},  {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manufacturer);
    fakes::TraceCapture trace;
    int opened = 0, asked = 0;
    AdsShow reader(c.manufacturer, [&] {
      ++opened;
      return std::make_unique<FakeExtension>(std::string("utm_source=mail"), asked);
    });
    EXPECT_EQ(reader.supported(), c.supported);
    // Checked before the first read, so the extension must already have been opened by then, and
    // exactly once.
    EXPECT_EQ(opened, c.supported ? 1 : 0);
    EXPECT_EQ(reader.referrer(), c.supported ? "utm_source=mail" : "");
    EXPECT_EQ(reader.referrer(), c.supported ? "utm_source=mail" : "");
    EXPECT_EQ(asked, c.supported ? 2 : 0) << "each read asks the extension";
    EXPECT_EQ(trace.contains("not supported"), !c.supported) << trace.all();
  }
}

TEST(AdsShow, AFailingExtensionIsLoggedAndGivesAnEmptyReferrer) {
  fakes::TraceCapture trace;
  int asked = 0;
  AdsShow reader("Android Linux", [&] {
    // The Error becomes a failed Result, which the fake hands back on each read; the reader must
    // turn it into an empty string and put its message in the trace.
    return std::make_unique<FakeExtension>(Error{2, "the record holds no referrer"}, asked);
  });
  EXPECT_EQ(reader.referrer(), "");
  EXPECT_TRUE(trace.contains("cannot read the install referrer: the record holds no referrer")) << trace.all();
}

}  // namespace
