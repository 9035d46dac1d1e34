#pragma once

#include "platform/browser/Browser.hpp"

namespace platform::browser {

/** The desktop's own browser: the address goes to the desktop's opener (xdg-open on Linux). */
class SystemBrowser final : public Browser {
 protected:
  void show(const std::string& url) override;
};

}  // namespace platform::browser
