/*
 * Masks each log line once, then hands that same masked text first to an optional console callback
 * and then to the trace.
 */
#include "framework/tools/output.hpp"

#include <string>
#include <utility>

#include "platform/runtime/Trace.hpp"

namespace framework::tools {

namespace {

// Constructed on first use, so even calls during static initialisation find it.
std::function<void(std::string_view)>& pageConsole() {
  static std::function<void(std::string_view)> console;
  return console;
}

}  // namespace

void output(std::string_view value) {
  const std::string line = platform::runtime::Trace::mask(value);
  if (pageConsole()) pageConsole()(line);
  platform::runtime::Trace::write(line);
}

void setPageConsole(std::function<void(std::string_view line)> console) { pageConsole() = std::move(console); }

}  // namespace framework::tools
