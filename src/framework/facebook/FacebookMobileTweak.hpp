#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/facebook/DialogWindow.hpp"
#include "platform/base/Result.hpp"
#include "platform/display/Stage.hpp"
#include "platform/social/GraphCore.hpp"
#include "platform/social/MobileLoginWindow.hpp"
#include "platform/social/SocialSdk.hpp"

namespace framework::facebook {

/**
 * The game's facade to the social network on phones and tablets: one process-wide object behind
 * static operations. `init` checks a given or stored token against "/me"; `login` shows the SDK's
 * login window in a web view the caller gives; `dialog` opens a request dialog through `DialogWindow`;
 * `logout` ends the token at the mobile site and wipes the stored session ("com.facebook.graph.
 * FacebookMobile": `manageSession`, `accessToken`, `expireDate`; written only while the manage-session
 * switch is on, owner-only like every local store).
 *
 * Every waiting callback is answered once and then forgotten: a login that failed or was cancelled is
 * not answered again by a later session check, and a dialog that a new one replaces is ended first.
 */
class FacebookMobileTweak {
 public:
  using Callback = platform::social::Outcome;
  static constexpr const char* SO_NAME = "com.facebook.graph.FacebookMobile";

  static FacebookMobileTweak& getInstance();

  static void init(const std::string& applicationId, Callback callback, const std::string& accessToken = "");
  /** An error when no application id was set (no `init` yet). */
  static platform::base::Status login(Callback callback, platform::display::Stage* stage,
                                      const std::vector<std::string>& permissions,
                                      platform::webview::WebViewPtr webView = nullptr,
                                      const std::string& display = "touch");
  static void dialog(const std::string& method, Callback callback, platform::display::Stage* stage,
                     platform::webview::WebViewPtr webView, const nlohmann::json& parameters = nullptr);
  static void api(const std::string& path, Callback callback, const nlohmann::json& parameters = nullptr,
                  const std::string& method = "GET");
  static void postData(const std::string& path, Callback callback, const nlohmann::json& parameters = nullptr) {
    api(path, std::move(callback), parameters, "POST");
  }
  static void logout(std::function<void(bool)> callback = nullptr, const std::string& next = "");
  /** Another login with these permissions on the stage of the last login; an error before `init`. */
  static platform::base::Status requestExtendedPermissions(Callback callback, platform::webview::WebViewPtr webView,
                                                           const std::vector<std::string>& permissions);
  /** The player left the login or the dialog (the back key): the login is forgotten, the dialog ends with a failure. */
  static void abandon();

  static void manageSession(bool on) { getInstance()._manageSession = on; }
  static void locale(const std::string& value) { getInstance()._locale = value; }
  static const std::optional<platform::social::SessionRecord>& getSession() { return getInstance()._session; }
  static std::string accKey();
  static bool hasNext(const nlohmann::json& result);
  static bool hasPrevious(const nlohmann::json& result);

  // The core's further operations, handed on with the session's token (see `platform::social::GraphCore`).
  static nlohmann::json getRawResult(const nlohmann::json& result);
  /** None, after the callback heard why, when the list has no such page or its address is not the Graph's. */
  static std::optional<platform::social::GraphRequest> nextPage(const nlohmann::json& result, Callback callback);
  static std::optional<platform::social::GraphRequest> previousPage(const nlohmann::json& result, Callback callback);
  static void deleteObject(const std::string& path, Callback callback);
  static void fqlQuery(const std::string& query, Callback callback);
  static void fqlMultiQuery(const nlohmann::json& queries, Callback callback);
  static void batchRequest(const nlohmann::json& parts, Callback callback);
  static void callRestAPI(const std::string& methodName, Callback callback, const nlohmann::json& values = nullptr,
                          const std::string& requestMethod = "GET");
  static std::string getImageUrl(const std::string& id, const std::string& type = "");
  /** Whether a login or a dialog waits for its answer. */
  static bool loginWaiting() { return static_cast<bool>(getInstance()._loginCallback); }
  static bool dialogWaiting() { return static_cast<bool>(getInstance()._dialogCallback); }
  /** Forgets everything (tests). */
  static void reset();

  FacebookMobileTweak(const FacebookMobileTweak&) = delete;
  FacebookMobileTweak& operator=(const FacebookMobileTweak&) = delete;

 private:
  FacebookMobileTweak() = default;

  void verifyAccessToken();
  void handleUserLoad(const nlohmann::json& answer, const nlohmann::json& failure);
  void handleLogin(const nlohmann::json& result, const nlohmann::json& failure);
  void handleDialog(const nlohmann::json& result, const nlohmann::json& failure);
  static void answer(Callback& waiting, const nlohmann::json& result, const nlohmann::json& failure);
  static nlohmann::json sessionJson(const platform::social::SessionRecord& session);
  static platform::social::GraphCore core();

  std::optional<std::string> _applicationId;
  bool _manageSession = false;
  std::string _locale;
  Callback _loginCallback, _initCallback, _dialogCallback;
  std::function<void(bool)> _logoutCallback;
  std::unique_ptr<platform::social::MobileLoginWindow> _loginWindow;
  std::unique_ptr<DialogWindow> _dialogWindow;
  platform::webview::WebViewPtr _webView;
  platform::display::Stage* _stage = nullptr;
  std::optional<platform::social::SessionRecord> _session;
  std::uint64_t _generation = 0;
};

}  // namespace framework::facebook
