/*
 * Forwards to one PopupSession shared by the run, adding the application id that init stored; init
 * therefore comes before login.
 */
#include "platform/social/DesktopFacade.hpp"

namespace platform::social {

DesktopFacade& DesktopFacade::me() {
  static DesktopFacade facade;
  return facade;
}

void DesktopFacade::init(const std::string& appId, Done done) {
  _appId = appId;
  // Answers before init returns, and the callback must not be empty.
  done(_session.session(), nullptr);
}

void DesktopFacade::login(Done done, const std::string& permissions, display::Stage* stage) {
  _session.login(stage, _appId, permissions, std::move(done));
}

void DesktopFacade::api(const std::string& path, Outcome done, const nlohmann::json& params,
                        const std::string& method) {
  _session.api(path, params, method, std::move(done));
}

void DesktopFacade::logout(std::function<void(bool)> done, const std::string&) {
  // The session's callback has no argument, so this adds the true; an empty callback is allowed.
  _session.logout([done = std::move(done)] {
    if (done) done(true);
  });
}

}  // namespace platform::social
