/*
 * Builds the login dialog's address, loads it in the caller's web view and turns the address that
 * ends the login into one (result, failure) pair. `open` arms the address watch and then loads the
 * page. The watch's callback sorts what it is told into a failed load, a token, a cancel or
 * another refusal, and each goes out through `report`.
 */
#include "platform/social/MobileLoginWindow.hpp"

#include "platform/runtime/Trace.hpp"

namespace platform::social {

void MobileLoginWindow::open(const SocialAddresses& a, webview::WebViewPtr view, const std::string& appId,
                             const std::string& scope, const std::string& display) {
  const std::string address = a.site + "/dialog/oauth?" +
                              net::buildQuery({{"client_id", appId},
                                               {"redirect_uri", a.loginSuccess},
                                               {"scope", scope},
                                               {"display", display},
                                               {"response_type", "token"}});
  // The fail page first: its address never passes for a success.
  _watch.watch(view, {a.loginFail, a.secureLoginFail, a.loginSuccess, a.secureLoginSuccess},
               [this, a](const std::string& reached, const std::string& failure) {
                 // A failed load is tested first, so `reached` is read for a token or reason only
                 // when the page loaded.
                 if (!failure.empty()) return report(nullptr, failureOf(-1, "NetworkError", failure));
                 const std::string token = addressVariable(reached, "access_token");
                 const std::string reason = addressVariable(reached, "error_reason");
                 // A prefix test, because the network appends its answer to the address as
                 // variables. A token found on a fail page is not accepted as a login.
                 const bool failPage = reached.rfind(a.loginFail, 0) == 0 || reached.rfind(a.secureLoginFail, 0) == 0;
                 if (!failPage && !token.empty()) {
                   // The token is registered with the trace before it is handed on, so that
                   // nothing the callback does comes ahead of it.
                   runtime::Trace::addSecret(token);
                   nlohmann::json result{{"access_token", token}};
                   const std::string expires = addressVariable(reached, "expires_in");
                   // Stays text, and "0" stands in for a missing lifetime; `PopupSession::login`
                   // reads that as a token without expiry.
                   result["expires_in"] = expires.empty() ? "0" : expires;
                   if (const std::string hashed = addressVariable(reached, "#access_token"); !hashed.empty())
                     result["#access_token"] = hashed;
                   return report(result, nullptr);
                 }
                 if (reason == "user_denied") return report(nullptr, nullptr);
                 report(nullptr, {{"error_reason", reason}, {"error", addressVariable(reached, "error")}});
               });
  // Loaded only after the watch is set, so that an immediate redirect is not missed.
  view->loadURL(address);
}

void MobileLoginWindow::report(const nlohmann::json& result, const nlohmann::json& failure) {
  // Calls a copy, since the callback may clear the member or even destroy this window, as
  // `PopupSession` does. The copy keeps the running function and its captures alive, and nothing
  // here touches the window afterwards.
  if (auto callback = this->callback) callback(result, failure);
}

}  // namespace platform::social
