#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.hpp"
#include "platform/webview/WebView.hpp"

namespace platform::social {

/** Where the social network lives; every address is a deployment setting. */
struct SocialAddresses {
  /** The Graph service ("http://host:port/graph"). */
  std::string graph;
  /** The web site, whose "/dialog/<method>" pages are the login and request dialogs. */
  std::string site;
  /** The mobile site, whose "/logout.php" ends a token. */
  std::string mobileSite;
  /** The page a signed-in visitor sees, which holds the form "logout_form". */
  std::string logoutPage;
  /** Where the network sends a login or a dialog back, plain and secure. */
  std::string loginSuccess;
  std::string loginFail;
  std::string secureLoginSuccess;
  std::string secureLoginFail;

  /** The addresses of a stand-in site at `site` whose redirect pages are on the maker's web host. */
  static SocialAddresses of(const std::string& graph, const std::string& site, const std::string& webHost);
};

/**
 * The social SDK's session record. `uid` is the member's id as decimal text (ids pass 32 bits);
 * `user` the Graph's answer to "/me" (null for a page's authorisation answer). The access token is a
 * secret: never logged, never put in an address.
 */
struct SessionRecord {
  std::string uid;
  nlohmann::json user;
  std::string accessToken;
  /** Seconds since the epoch; none for a token that does not expire. */
  std::optional<double> expireDate;
};

/**
 * The outcome of an SDK call: (result, failure), one of them null. A Graph failure is a record whose
 * `error` holds `code`, `type` and `message`.
 */
using Outcome = std::function<void(const nlohmann::json& result, const nlohmann::json& failure)>;

/** A failure record as the Graph gives one. */
nlohmann::json failureOf(int code, const std::string& type, const std::string& message);

/**
 * What the SDK stands on in this run, set once by the program's shell: the HTTP client, the
 * addresses, and the maker of web views.
 */
struct SocialServices {
  net::HttpClient* http = nullptr;
  SocialAddresses addresses;
  std::function<webview::WebViewPtr()> makeWebView;
};

/** The SDK's services of this run; `installed` is false until the shell sets them. */
class SocialSdk {
 public:
  static void install(SocialServices services);
  static bool installed();
  static const SocialServices& services();
};

}  // namespace platform::social
