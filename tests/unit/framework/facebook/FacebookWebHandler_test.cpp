// The browser-canvas handler on the SDK's browser bridge: the page's login and events, its dialogs, posts and logout.

#include "framework/facebook/FacebookWebHandler.hpp"

#include "SocialFixture.hpp"
#include "framework/facebook/FacebookSignals.hpp"
#include "platform/social/BrowserBridge.hpp"

namespace {

using framework::facebook::FacebookSignals;
using framework::facebook::FacebookWebHandler;
using platform::social::BrowserBridge;

class WebHandler : public SocialFixture {
 protected:
  // Listening starts before any init, so the counters include the very first lock.
  WebHandler() { watch(handler); }

  // Runs a whole login: init opens the popup, the success address brings the token, and network()
  // answers what is then asked of the Graph. The popup is returned for tests that look at it
  // afterwards.
  std::shared_ptr<fakes::FakeWebView> signIn() {
    handler.init();
    auto popup = sdk.lastView();
    popup->go(success("#access_token=T1&expires_in=3600"));
    network();
    return popup;
  }

  // The base fixture builds the view before this member and destroys it after, so the handler's
  // view is there for its whole life.
  FacebookWebHandler handler{*view};
};

TEST_F(WebHandler, ALoginOnThePageSignsInOnceHoweverOftenItStarts) {
  handler.init();
  auto popup = sdk.lastView();
  ASSERT_TRUE(popup);
  // %2C is an encoded comma: the permissions go out as one list.
  EXPECT_NE(popup->loaded.at(0).find("scope=publish_stream%2Cread_friendlists%2Cfriends_online_presence"),
            std::string::npos);
  popup->go(success("?error_reason=user_denied"));
  EXPECT_FALSE(locked) << "a closed login unlocks";
  handler.init();  // the player tries again: the page's events are not subscribed twice
  // lastView() is now the second popup; the variable still holds the first, which is asked at the
  // end whether it was disposed.
  sdk.lastView()->go(success("#access_token=T1&expires_in=3600"));
  network();
  // Two starts and one success give one login; a second subscription to the page's events would
  // have given two.
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].uid, kAna);
  EXPECT_FALSE(logins[0].user) << "an authorisation answer carries no profile";
  EXPECT_TRUE(handler.loggedIn());
  EXPECT_TRUE(popup->disposed());
}

TEST_F(WebHandler, ALoginWhoseExpiryIsNoNumberStillSignsIn) {
  handler.init();
  sdk.lastView()->go(success("#access_token=T1&expires_in=soon"));
  network();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].accessToken, "T1");
  EXPECT_TRUE(handler.loggedIn());
}

TEST_F(WebHandler, AnAuthResponseUpdateSignsTheHandlerIn) {
  handler.init();
  // The popup is refused first, so the login counted below can come only from the update.
  sdk.lastView()->go(success("?error_reason=user_denied"));
  BrowserBridge::me().updateAuthResponse(platform::social::SessionRecord{kAna, nullptr, "T1", std::nullopt}, nullptr);
  EXPECT_TRUE(handler.loggedIn());
  ASSERT_EQ(logins.size(), 1u);
  handler.shareLink(framework::facebook::FacebookLinkData{"I won", "", "", "", "", ""});
  // A waiting POST shows that the handler now posts instead of reporting an error as it does when
  // logged out.
  EXPECT_EQ(sdk.http.next().method, "POST");
}

TEST_F(WebHandler, RequestsWhileLoggedOutLockAndUnlockAndAreReported) {
  int invites = 0;
  FacebookSignals::me().inviteResponse.add([&] { ++invites; });
  handler.invite(nullptr);
  handler.poke("2", nullptr);
  handler.getFriends();
  EXPECT_EQ(busy, 3);
  EXPECT_EQ(ready, 3);
  // Only the invite and the poke answer through this signal; asking for friends does not.
  EXPECT_EQ(invites, 2);
  EXPECT_EQ(errors.size(), 2u);
  handler.shareLink(std::nullopt);
  EXPECT_EQ(errors.size(), 3u) << "a post while logged out is reported";
  EXPECT_EQ(busy, 3) << "and starts no login";
  EXPECT_EQ(sdk.http.pending(), 0u);
  EXPECT_TRUE(sdk.views.empty());
}

TEST_F(WebHandler, EachDialogOpensInTheFrameAndAnswersOnce) {
  signIn();
  int invites = 0;
  FacebookSignals::me().inviteResponse.add([&] { ++invites; });
  // The login has already locked and unlocked, so the counts start afresh for the three dialogs.
  busy = ready = 0;
  handler.poke("100004000000002", nullptr);
  auto frame = sdk.lastView();
  const std::string address = frame->loaded.at(0);
  EXPECT_NE(address.find("display=iframe"), std::string::npos);
  // The title comes from the fixture's string table, with its spaces encoded as %20.
  EXPECT_NE(address.find("title=text%20of%20FB_POKE_TITLE"), std::string::npos) << address;
  EXPECT_NE(address.find("to=100004000000002"), std::string::npos);
  frame->go(success("?request=5&to%5B0%5D=100004000000002"));
  handler.gift("3", nullptr);
  EXPECT_EQ(sdk.lastView()->loaded.at(0).find("to="), std::string::npos) << "the player picks the friends";
  // A success address without variables also ends the dialog, as does the failed load below; each
  // ending gives one response and one unlock.
  sdk.lastView()->go(success(""));
  handler.invite(nullptr);
  EXPECT_NE(sdk.lastView()->loaded.at(0).find("app_non_users"), std::string::npos);
  sdk.lastView()->failLoad();
  EXPECT_EQ(invites, 3);
  EXPECT_EQ(busy, 3);
  EXPECT_EQ(ready, 3);
}

TEST_F(WebHandler, ALogoutRunsOnceAtATimeAndAgainAfterItEnded) {
  signIn();
  busy = 0;
  handler.logout();
  handler.logout();
  // Both calls lock, yet the second joins the logout under way, so one logout is reported.
  EXPECT_EQ(busy, 2);
  network();
  EXPECT_EQ(logouts, 1);
  EXPECT_FALSE(handler.loggedIn());
  handler.logout();
  network();
  EXPECT_EQ(logouts, 2);
  EXPECT_FALSE(tokenInAnyAddress("T1"));
}

}  // namespace
