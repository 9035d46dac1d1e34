/*
 * Turns a text field into a link whose address is worked out from the settings at each click, so a
 * later change of "webSite" takes effect without arming again.
 */
#include "games/videopokercontainer/view/shop/TermsLink.hpp"

#include "framework/config/ConfigData.hpp"
#include "framework/tools/output.hpp"
#include "platform/display/MouseEvent.hpp"

namespace games::videopokercontainer::view::shop {

std::string TermsLink::address() {
  std::string site = framework::config::ConfigData::me().getValue("webSite").text();
  if (site.empty()) return "";
  while (site.ends_with('/')) site.pop_back();
  // The path brings its own leading slash, so trailing ones are cut first: "site//" becomes
  // "site/private-policy/".
  return site + PATH;
}

void TermsLink::arm(const std::shared_ptr<platform::display::TextField>& terms) {
  if (_armed.lock() == terms) return;
  _armed = terms;
  terms->setSelectable(false);
  // The listener copies the browser pointer and not `this`, so it needs the browser to live on,
  // but not this object.
  terms->addEventListener(platform::display::MouseEvent::CLICK,
                          [browser = _browser](platform::display::Event&) { open(browser); });
}

void TermsLink::open(platform::browser::Browser* browser) {
  const std::string page = address();
  if (page.empty()) return framework::tools::output("TermsLink: no web site is set; the terms open nowhere");
  if (browser) browser->open(page);
}

}  // namespace games::videopokercontainer::view::shop
