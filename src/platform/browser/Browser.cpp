/*
 * Lets only web addresses through to the subclass's show(), and traces both outcomes.
 */
#include "platform/browser/Browser.hpp"

#include "platform/runtime/Trace.hpp"

namespace platform::browser {

bool Browser::isWebAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

bool Browser::open(const std::string& url) {
  if (!isWebAddress(url)) {
    runtime::Trace::write("browser: \"" + url + "\" is not a web address; not opened");
    return false;
  }
  runtime::Trace::write("browser: opening " + url);
  show(url);
  return true;
}

}  // namespace platform::browser
