#pragma once

#include <string>
#include <vector>

#include "platform/browser/Browser.hpp"

namespace platform::browser {

/** The browser of a run without a display, and of tests: the addresses it was asked to show, in order. */
class RecordingBrowser final : public Browser {
 public:
  const std::vector<std::string>& opened() const { return _opened; }
  void clear() { _opened.clear(); }

 protected:
  void show(const std::string& url) override { _opened.push_back(url); }

 private:
  std::vector<std::string> _opened;
};

}  // namespace platform::browser
