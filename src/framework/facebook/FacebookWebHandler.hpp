#pragma once

#include "framework/facebook/FacebookBaseHandler.hpp"

namespace framework::facebook {

/**
 * The handler for the game inside the social network's canvas page: the SDK's browser bridge does the
 * page's login, Graph requests and request dialogs. The win pop-up builds one of its own to share a
 * win. The page's events are subscribed once for the handler's life; an auth-response update with a
 * result signs the handler in. A post or a request while not logged in is reported on `sigError`.
 */
class FacebookWebHandler final : public FacebookBaseHandler {
 public:
  explicit FacebookWebHandler(platform::display::DisplayObject& view,
                              std::optional<platform::display::Rectangle> canvas = std::nullopt);
  ~FacebookWebHandler() override;

  void init() override;
  void login(bool flag = true) override;
  void shareLink(const std::optional<FacebookLinkData>& link = std::nullopt) override;
  void getFriends() override;
  void invite(FacebookCallback callback) override;
  void poke(const std::string& friendId, FacebookCallback callback) override;
  void gift(const std::string& friendId, FacebookCallback callback) override;
  void logout() override;
  void close() override {}

 private:
  void onLogin(const std::optional<platform::social::SessionRecord>& auth, const nlohmann::json& failure);
  void onAuthResponse(const std::optional<platform::social::SessionRecord>& auth, const nlohmann::json& failure);
  void openDialog(const nlohmann::json& parameters);
  void onFacebookInvite(const nlohmann::json& result);

  bool _subscribed = false;
  platform::signals::ListenerId _sessionChange = 0, _authChange = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework::facebook
