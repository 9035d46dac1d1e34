#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/social/PopupSession.hpp"

namespace platform::social {

/**
 * The SDK's facade for the desktop runtime: one per run. Its login opens the network's login page in
 * a pop-up over the stage; the session stays for the run (the desktop runtime keeps no token on disk).
 */
class DesktopFacade {
 public:
  using Done = PopupSession::Done;

  static DesktopFacade& me();

  /** Reports the session held, or (none, none). */
  void init(const std::string& appId, Done done);
  void login(Done done, const std::string& permissions, display::Stage* stage);
  void api(const std::string& path, Outcome done, const nlohmann::json& params = nullptr,
           const std::string& method = "GET");
  /** Ends the session; `done(true)` once the network answered. `next` is where a browser would go. */
  void logout(std::function<void(bool)> done, const std::string& next = "");
  const std::optional<SessionRecord>& session() const { return _session.session(); }
  /** Forgets the session (tests). */
  void reset() { _session.forget(); }

 private:
  DesktopFacade() = default;

  std::string _appId;
  PopupSession _session;
};

}  // namespace platform::social
