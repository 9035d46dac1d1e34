/*
 * Holds the one set of social services for the run and builds the addresses and failure records
 * that the login code uses. `install` must come before the first `services()` call, which asserts
 * it; the reference returned is to the shared record, so a later `install` changes what its
 * holders see.
 */
#include "platform/social/SocialSdk.hpp"

#include <cassert>

namespace platform::social {

namespace {

// A function-local static is built on first use, so start-up order between source files does not
// matter.
SocialServices& current() {
  static SocialServices services;
  return services;
}

}  // namespace

SocialAddresses SocialAddresses::of(const std::string& graph, const std::string& site, const std::string& webHost) {
  SocialAddresses a;
  a.graph = graph;
  a.site = site;
  a.mobileSite = site + "/m";
  a.logoutPage = site + "/home";
  const std::string oauth = webHost + "/tombolix/videopoker/vendrake/oauth/";
  a.loginSuccess = oauth + "index.html";
  a.loginFail = oauth + "error.html";
  a.secureLoginSuccess =
      a.loginSuccess.rfind("http://", 0) == 0 ? "https://" + a.loginSuccess.substr(7) : a.loginSuccess;
  // The secure fail page is on the same host too, so a secure redirect there is recognised.
  a.secureLoginFail = a.loginFail.rfind("http://", 0) == 0 ? "https://" + a.loginFail.substr(7) : a.loginFail;
  return a;
}

nlohmann::json failureOf(int code, const std::string& type, const std::string& message) {
  return {{"error", {{"code", code}, {"type", type}, {"message", message}}}};
}

void SocialSdk::install(SocialServices services) { current() = std::move(services); }

bool SocialSdk::installed() { return current().http != nullptr && static_cast<bool>(current().makeWebView); }

const SocialServices& SocialSdk::services() {
  assert(installed());
  return current();
}

}  // namespace platform::social
