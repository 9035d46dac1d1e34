// The browser opens web addresses only: anything else is said in the trace and dropped.

#include "platform/browser/Browser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/browser/RecordingBrowser.hpp"
#include "platform/runtime/Trace.hpp"

namespace {

// Runs a table of addresses through a recording browser while the trace goes to a vector, then
// compares the returned flags, the recorded addresses in order and the number of trace lines.
TEST(Browser, OpensHttpAndHttpsAddressesOnly) {
  std::vector<std::string> lines;
  const auto previous = platform::runtime::Trace::setSink([&](std::string_view line) { lines.emplace_back(line); });
  const struct {
    const char* url;
    bool opens;
  } cases[] = {{"https://maker.test/private-policy/", true},
               {"http://127.0.0.1:9380/page", true},
               {"javascript:alert(1)", false},
               {"file:///etc/passwd", false},
               {"market://details?id=vp", false},
               {"maker.test/page", false},
               {"", false}};
  platform::browser::RecordingBrowser browser;
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(browser.open(c.url), c.opens) << c.url;
    if (c.opens) expected.emplace_back(c.url);
  }
  // The sink holds a reference to the local vector, so the earlier one goes back before the
  // ASSERT, which leaves the test on failure.
  platform::runtime::Trace::setSink(previous);
  EXPECT_EQ(browser.opened(), expected);
  // One line per case, opened or refused, so index 2 belongs to the javascript: address.
  ASSERT_EQ(lines.size(), std::size(cases));
  EXPECT_NE(lines[2].find("not a web address"), std::string::npos) << lines[2];
}

}  // namespace
