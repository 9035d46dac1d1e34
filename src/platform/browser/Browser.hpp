#pragma once

#include <string>
#include <string_view>

namespace platform::browser {

/**
 * The device's web browser, as windows use it to show a page of the maker's site or a store page.
 * Only http and https addresses are opened: anything else (a script, a file, another program's
 * scheme) is said in the trace and dropped, so an address read from outside steers no other program.
 */
class Browser {
 public:
  virtual ~Browser() = default;

  /** Opens the address in the browser; false, with a trace line, when it is not a web address. */
  bool open(const std::string& url);

  static bool isWebAddress(std::string_view url);

 protected:
  /** Shows an address already checked to be http or https. */
  virtual void show(const std::string& url) = 0;
};

}  // namespace platform::browser
