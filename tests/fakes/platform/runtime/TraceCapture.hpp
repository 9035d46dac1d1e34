/*
 * Swaps the process-wide trace sink for one that stores lines, and puts the former sink back on
 * destruction, so nested captures must end in reverse order.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/Trace.hpp"

namespace fakes {

/** Collects the trace's lines while it lives (instead of stderr). */
class TraceCapture {
 public:
  TraceCapture() {
    _previous = platform::runtime::Trace::setSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~TraceCapture() { platform::runtime::Trace::setSink(std::move(_previous)); }
  // The installed sink holds this object's address, which a copy would not share.
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  bool contains(std::string_view part) const {
    // Searches line by line, so text spanning two lines is not found.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  std::string all() const {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }

  std::vector<std::string> lines;

 private:
  platform::runtime::Trace::Sink _previous;
};

}  // namespace fakes
