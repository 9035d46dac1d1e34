#pragma once

#include <memory>
#include <string>

#include "platform/browser/Browser.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::shop {

/**
 * The shops' terms line: a click on it opens the privacy-policy page ("/private-policy/" on the maker's
 * web site, the setting "webSite") in the browser, one page per click. Armed once per text field
 * however often its window is set up again.
 */
class TermsLink {
 public:
  static constexpr const char* PATH = "/private-policy/";

  explicit TermsLink(platform::browser::Browser* browser) : _browser(browser) {}

  void arm(const std::shared_ptr<platform::display::TextField>& terms);
  /** The page's address; empty when no web site is set. */
  static std::string address();

 private:
  static void open(platform::browser::Browser* browser);

  platform::browser::Browser* _browser;
  std::weak_ptr<platform::display::TextField> _armed;
};

}  // namespace games::videopokercontainer::view::shop
