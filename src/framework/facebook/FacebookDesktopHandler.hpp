#pragma once

#include "framework/facebook/FacebookBaseHandler.hpp"

namespace framework::facebook {

/**
 * The handler of the desktop runtime: the SDK's desktop facade logs in (an empty web view covers the
 * game meanwhile), makes Graph requests and logs out, while a hidden web view submits the site's
 * logout form. It offers no request dialogs: invite, poke and gift do nothing.
 */
class FacebookDesktopHandler final : public FacebookBaseHandler {
 public:
  explicit FacebookDesktopHandler(platform::display::DisplayObject& view,
                                  std::optional<platform::display::Rectangle> canvas = std::nullopt);
  ~FacebookDesktopHandler() override;

  void init() override;
  void login(bool flag = true) override;
  void shareLink(const std::optional<FacebookLinkData>& link = std::nullopt) override;
  void getFriends() override;
  void invite(FacebookCallback) override {}
  void poke(const std::string&, FacebookCallback) override {}
  void gift(const std::string&, FacebookCallback) override {}
  void logout() override;
  void close() override {}

 private:
  void onLogin(const std::optional<platform::social::SessionRecord>& session, const nlohmann::json& failure);
  void closeWebView() override;

  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework::facebook
