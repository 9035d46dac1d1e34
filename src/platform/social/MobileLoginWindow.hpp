#pragma once

#include <string>

#include "platform/social/AddressWatch.hpp"
#include "platform/social/SocialSdk.hpp"

namespace platform::social {

/**
 * The SDK's login window: the login page in a web view the caller gives, until the network sends the
 * view to the login-success or login-fail address. Reports through `callback`: ({access_token,
 * expires_in}, none) on a login, (none, none) when the player cancelled, (none, failure) otherwise
 * (a page that fails to load included). The owner clears `callback` to take one report only.
 */
class MobileLoginWindow {
 public:
  explicit MobileLoginWindow(Outcome callback) : callback(std::move(callback)) {}

  Outcome callback;

  void open(const SocialAddresses& addresses, webview::WebViewPtr view, const std::string& appId,
            const std::string& scope, const std::string& display);
  /** Stops watching; nothing is reported. */
  void close() { _watch.stop(); }

 private:
  void report(const nlohmann::json& result, const nlohmann::json& failure);

  AddressWatch _watch;
};

}  // namespace platform::social
