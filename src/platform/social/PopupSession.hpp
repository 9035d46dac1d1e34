#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/display/Stage.hpp"
#include "platform/social/MobileLoginWindow.hpp"
#include "platform/social/SocialSdk.hpp"

namespace platform::social {

/**
 * The session of an SDK that logs in through a pop-up of its own (the desktop facade and the
 * browser bridge): the login page in a web view over the middle of the stage, the token checked
 * against "/me", Graph requests with the session's token, and the logout that ends the token.
 */
class PopupSession {
 public:
  /** (session, none) on a login; (none, failure) otherwise; a cancelled login gives a record with `reason` only. */
  using Done = std::function<void(const std::optional<SessionRecord>& session, const nlohmann::json& failure)>;

  ~PopupSession();

  void login(display::Stage* stage, const std::string& appId, const std::string& scope, Done done);
  void api(const std::string& path, const nlohmann::json& params, const std::string& method, Outcome done);
  /** Ends the token at the network and forgets the session; `done` once the network answered. */
  void logout(std::function<void()> done);
  const std::optional<SessionRecord>& session() const { return _session; }
  /** Forgets the session and closes the pop-up (tests). */
  void forget() {
    closePopup();
    _session.reset();
  }

 private:
  void closePopup();

  webview::WebViewPtr _popup;
  std::unique_ptr<MobileLoginWindow> _window;
  std::optional<SessionRecord> _session;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::social
