#pragma once

#include <memory>
#include <string>

#include "platform/native/NativeAlert.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/webview/PageWebView.hpp"

namespace shells {

/**
 * The social SDK of a program: its addresses (deployment settings "graphUrl" and "socialUrl"; the
 * site defaults to "/social" beside the Graph's "/graph"; the login pages are on the maker's web
 * host), its HTTP client and its web views (which ask the player through the native alert). Installed
 * while the object lives; without a Graph address or a web host the program has no social network.
 */
class SocialNetworkSetup {
 public:
  SocialNetworkSetup(platform::net::HttpClient& http, platform::native::NativeAlert& prompt, const std::string& webHost,
                     const std::string& graphUrl, const std::string& socialUrl);
  ~SocialNetworkSetup();
  SocialNetworkSetup(const SocialNetworkSetup&) = delete;
  SocialNetworkSetup& operator=(const SocialNetworkSetup&) = delete;

  /** The site's address the settings give ("" when the program has no social network). */
  static std::string siteOf(const std::string& graphUrl, const std::string& socialUrl);

 private:
  bool _installed = false;
  std::shared_ptr<platform::webview::CookieJar> _cookies = std::make_shared<platform::webview::CookieJar>();
};

}  // namespace shells
