/*
 * Works out the site's address and, if the settings suffice, installs the social SDK for this
 * object's lifetime.
 */
#include "shells/SocialNetworkSetup.hpp"

#include "platform/social/SocialSdk.hpp"

namespace shells {

using platform::social::SocialAddresses;
using platform::social::SocialSdk;

std::string SocialNetworkSetup::siteOf(const std::string& graphUrl, const std::string& socialUrl) {
  if (!socialUrl.empty()) return socialUrl;
  const std::string suffix = "/graph";
  // "host/graph" gives "host/social"; "/graph" alone has no host part and gives "".
  if (graphUrl.size() > suffix.size() && graphUrl.ends_with(suffix))
    return graphUrl.substr(0, graphUrl.size() - suffix.size()) + "/social";
  return {};
}

SocialNetworkSetup::SocialNetworkSetup(platform::net::HttpClient& http, platform::native::NativeAlert& prompt,
                                       const std::string& webHost, const std::string& graphUrl,
                                       const std::string& socialUrl) {
  const std::string site = siteOf(graphUrl, socialUrl);
  if (site.empty() || webHost.empty()) return;
  platform::social::SocialServices services;
  services.http = &http;
  services.addresses = SocialAddresses::of(graphUrl, site, webHost);
  // Web views share one cookie jar, so a later one sees the same cookies. The client and the
  // prompt are held by reference and must outlive the installation.
  services.makeWebView = [&http, &prompt, cookies = _cookies] {
    return std::make_shared<platform::webview::PageWebView>(http, prompt, cookies);
  };
  SocialSdk::install(std::move(services));
  _installed = true;
}

SocialNetworkSetup::~SocialNetworkSetup() {
  // A setup that installed nothing leaves the SDK untouched.
  if (_installed) SocialSdk::install({});
}

}  // namespace shells
