#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fakes/platform/social/FakeSocialNetwork.hpp"
#include "framework/config/ConfigData.hpp"
#include "framework/facebook/FacebookBaseHandler.hpp"
#include "framework/facebook/FacebookSignals.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "support/ProcessState.hpp"

/** A handler's world: a stage with the view on it, the SDK over fakes, the string table, counted signals. */
class SocialFixture : public ::testing::Test {
 protected:
  static constexpr const char* kAna = "100004000000001";  // wider than 32 bits

  SocialFixture() {
    stage.addChild(view);
    framework::config::ConfigData::me().setValue("fbAppID", "app-1");
    framework::config::ConfigData::me().setValue("username", "an_77");
    std::string table = "<xliff><file><body>";
    // Each text repeats its key, as in "text of FB_POKE_TITLE", so a test can tell from an address
    // which entry was used.
    for (const char* key : {"FB_INVITE_FRIENDS_TITLE", "FB_INVITE_FRIENDS_MESSAGE", "FB_POKE_TITLE", "FB_POKE_MESSAGE",
                            "FB_SEND_GIFTS_TITLE", "FB_SEND_GIFTS_MESSAGE"})
      table += std::string("<trans-unit resname=\"") + key + "\"><source>text of " + key + "</source></trans-unit>";
    // An EXPECT is needed because the ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(framework::language::LangParser::me().readTable(table + "</body></file></xliff>").ok());
  }

  ~SocialFixture() override {
    // The hub outlives the test: its listeners must not.
    auto& hub = framework::facebook::FacebookSignals::me();
    for (auto* response : {&hub.inviteResponse, &hub.pokeResponse, &hub.giftResponse}) response->removeAll();
  }

  // Must be called before the first action that is to be counted. The listeners hold the fixture,
  // so the handler must not raise signals after it is gone.
  void watch(framework::facebook::FacebookBaseHandler& handler) {
    handler.sigBusy().add([this] {
      ++busy;
      // The counters only grow, while this flag follows the last signal: busy then ready leaves it
      // false.
      locked = true;
    });
    handler.sigReady().add([this] {
      ++ready;
      locked = false;
    });
    handler.sigLogin().add([this](const framework::facebook::FacebookSession& s) { logins.push_back(s); });
    handler.sigError().add([this](const framework::facebook::FacebookError& e) { errors.push_back(e); });
    handler.sigLogout().add([this] { ++logouts; });
  }

  /** Answers every pending exchange as the network would for a member with this token. */
  void network(const std::string& token = "T1") {
    // The token is copied into the lambda. The order of the tests below matters: "/graph/me" is
    // also part of the friends and feed addresses, so these two must be looked for first.
    sdk.http.answerAll([token](const platform::net::HttpRequest& r) -> std::pair<int, std::string> {
      const bool authorised =
          std::find(r.headers.begin(), r.headers.end(),
                    std::pair<std::string, std::string>{"Authorization", "Bearer " + token}) != r.headers.end();
      if (r.url.find("/graph/me/friends") != std::string::npos) return {200, R"({"data":[{"id":"1"},{"id":"2"}]})"};
      if (r.url.find("/graph/me/feed") != std::string::npos) return {200, R"({"id":"post_1"})"};
      if (r.url.find("/graph/me") != std::string::npos) {
        // Only the profile request checks the token; friends and feed are answered whatever the
        // headers say.
        if (!authorised)
          return {400, R"({"error":{"code":190,"type":"OAuthException","message":"Invalid OAuth access token."}})"};
        return {200, std::string(R"({"id":")") + kAna + R"(","name":"Ana","email":"ana@example.org"})"};
      }
      return {200, "{}"};
    });
  }

  // The caller supplies the leading ? or # itself, since a refusal arrives in the query and a
  // token in the fragment.
  std::string success(const std::string& variables) const { return sdk.addresses().loginSuccess + variables; }

  /** Whether any request so far put the token in its address. */
  bool tokenInAnyAddress(const std::string& token) const {
    // Looks at addresses only; a token in a header or body does not count.
    return std::any_of(sdk.http.sent.begin(), sdk.http.sent.end(),
                       [&](const platform::net::HttpRequest& r) { return r.url.find(token) != std::string::npos; });
  }

  // Members are built in this order and destroyed in reverse: the loop needs the clock, and the
  // stage needs the loop.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock, 15};
  testsupport::ProcessStateGuard processState;
  platform::display::Stage stage{loop, 960, 640};
  std::shared_ptr<platform::display::Sprite> view = std::make_shared<platform::display::Sprite>();
  fakes::FakeSocialSdk sdk;
  int busy = 0, ready = 0, logouts = 0;
  /** As the controller's screen lock would stand. */
  bool locked = false;
  std::vector<framework::facebook::FacebookSession> logins;
  std::vector<framework::facebook::FacebookError> errors;
};
