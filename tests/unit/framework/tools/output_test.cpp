/*
 * Checks that output() writes a line to the trace and, once one is set, to the page console, with
 * secrets masked in both. The trace is captured by the fixture and the console by a local list,
 * and the two are compared line by line.
 */
#include "framework/tools/output.hpp"

#include <gtest/gtest.h>

#include "fakes/platform/runtime/TraceCapture.hpp"
#include "platform/runtime/Trace.hpp"
#include "support/ProcessState.hpp"

using framework::tools::output;
using platform::runtime::Trace;

namespace {

struct OutputTest : ::testing::Test {
  testsupport::ProcessStateGuard processState;
  fakes::TraceCapture trace;
};

}  // namespace

TEST_F(OutputTest, WritesTheTraceAndThePageConsoleWhenThereIsOne) {
  output("without page");
  std::vector<std::string> page;
  // Set between the two calls, so the page holds only the second line: earlier lines are not
  // replayed.
  framework::tools::setPageConsole([&](std::string_view line) { page.emplace_back(line); });
  output("with page");
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"without page", "with page"}));
  EXPECT_EQ(page, (std::vector<std::string>{"with page"}));
}

TEST_F(OutputTest, NoLineCarriesARegisteredSecretOrASessionLogin) {
  Trace::addSecret("00112233445566778899aabbccddeeff");  // a cipher key
  Trace::addSecret("pässw0rd");
  Trace::addSecret("");  // ignored: it would match everywhere
  std::vector<std::string> page;
  framework::tools::setPageConsole([&](std::string_view line) { page.emplace_back(line); });

  // Registered secrets match in either letter case. A session login needs no registration: "zv_"
  // and the letters, digits, dots and hyphens after it become "zv_***", up to the quote or blank.
  // With nothing after it, "zv_" stays.
  const std::pair<std::string, std::string> cases[] = {
      {"key 00112233445566778899aabbccddeeff in use", "key *** in use"},
      {"KEY 00112233445566778899AABBCCDDEEFF upper", "KEY *** upper"},
      {"pw=pässw0rd;", "pw=***;"},
      {"login 'zv_9f8e7d-6c5b.4a' to zone", "login 'zv_***' to zone"},
      {"twice zv_a zv_b", "twice zv_*** zv_***"},
      {"a bare zv_ stays", "a bare zv_ stays"},
      {"nothing secret here", "nothing secret here"},
  };
  for (const auto& [line, expected] : cases) {
    trace.lines.clear();
    page.clear();
    output(line);
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0], expected);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0], expected);
  }
}

TEST_F(OutputTest, ASecretInsideALongerSecretIsMaskedWhole) {
  Trace::addSecret("abc");
  Trace::addSecret("xxabcxx");
  // "abc" was registered first. Masking it first would leave "[xx***xx]" and show part of the
  // longer secret.
  output("[xxabcxx] [abc]");
  EXPECT_EQ(trace.lines.at(0), "[***] [***]");
}
