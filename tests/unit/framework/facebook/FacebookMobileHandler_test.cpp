// The phone's social handler on the SDK's stand-in: the facade's session check, the login web view,
// the request dialogs, the logout's hidden view and the back key.

#include "framework/facebook/FacebookMobileHandler.hpp"

#include "SocialFixture.hpp"
#include "framework/facebook/FacebookMobileTweak.hpp"
#include "framework/facebook/FacebookSignals.hpp"
#include "platform/display/KeyboardEvent.hpp"
#include "platform/store/LocalStore.hpp"

#include <sys/stat.h>

namespace {

using framework::facebook::FacebookMobileHandler;
using framework::facebook::FacebookMobileTweak;
using framework::facebook::FacebookSignals;

// Runs the handler against the fixture's counters. Tests steer it from outside: they send its web
// view to an address, let network() answer its requests, or press a key on the stage.
class MobileHandler : public SocialFixture {
 protected:
  MobileHandler() { watch(handler); }

  /** init, the login page shown, the player signs in, "/me" confirms the token. */
  void signIn() {
    handler.init();
    network();  // no token yet: "/me" fails, the login page opens
    // Fetched before the page is sent on, because the handler lets go of the view once the session
    // is confirmed.
    loginView = handler.webView();
    // A failed ASSERT returns from this helper only; the calling test would carry on without a
    // session.
    ASSERT_TRUE(loginView);
    std::dynamic_pointer_cast<fakes::FakeWebView>(loginView)->go(success("#access_token=T1&expires_in=3600"));
    network();
  }
  // Casts to the fake to reach go, complete, failLoad and loaded. The result is null for a view of
  // another type.
  std::shared_ptr<fakes::FakeWebView> fake(const platform::webview::WebViewPtr& v) {
    return std::dynamic_pointer_cast<fakes::FakeWebView>(v);
  }
  // Dispatches on the stage itself, with no display object as the target in between.
  void key(int code) {
    platform::display::KeyboardEvent e(platform::display::KeyboardEvent::KEY_DOWN, code);
    stage.dispatchEvent(e);
  }

  FacebookMobileHandler handler{*view};
  platform::webview::WebViewPtr loginView;
};

TEST_F(MobileHandler, ALoginShowsTheWholeStageViewThenReportsTheSessionAndDisposesTheView) {
  handler.init();
  ASSERT_EQ(sdk.http.pending(), 1u) << "the session check runs even without a token";
  network();
  ASSERT_TRUE(handler.webView());
  EXPECT_EQ(handler.webView()->stage(), &stage);
  EXPECT_EQ(handler.webView()->viewPort().width, 960);
  EXPECT_EQ(handler.webView()->viewPort().height, 640);
  const std::string page = fake(handler.webView())->loaded.at(0);
  EXPECT_NE(page.find("/social/dialog/oauth?client_id=app-1"), std::string::npos) << page;
  // The three permissions go out as one value, joined by commas that are encoded as %2C.
  EXPECT_NE(page.find("scope=publish_stream%2Cread_friendlists%2Cfriends_online_presence"), std::string::npos) << page;
  // Holds a reference of its own, so the view can still be examined after the handler has dropped
  // it.
  auto shown = handler.webView();
  fake(shown)->go(success("#access_token=T1&expires_in=3600"));
  network();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].uid, kAna) << "social ids stay text";
  EXPECT_EQ(logins[0].accessToken, "T1");
  ASSERT_TRUE(logins[0].user);
  EXPECT_EQ(logins[0].user->email, "ana@example.org");
  EXPECT_TRUE(handler.loggedIn());
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(shown->disposed()) << "the login view is taken off and disposed";
  EXPECT_FALSE(handler.webView());
  EXPECT_FALSE(tokenInAnyAddress("T1"));
}

TEST_F(MobileHandler, ACancelledOrFailedLoginLogsOutUnlocksAndIsAnsweredOnce) {
  struct Case {
    const char* name;
    std::function<void(fakes::FakeWebView&)> end;
    // False for the player's own cancel. An error is raised in that case too, but its type is
    // empty, which is how a listener tells it from a real failure.
    bool reportsAnError;
  };
  const Case cases[] = {
      {"cancelled", [this](fakes::FakeWebView& v) { v.go(success("?error_reason=user_denied")); }, false},
      {"page fails to load", [](fakes::FakeWebView& v) { v.failLoad(); }, true},
      {"fail page", [this](fakes::FakeWebView& v) { v.go(sdk.addresses().loginFail + "?error_reason=denied"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The facade is static and keeps its state from one handler to the next, so each case starts
    // from a reset one.
    FacebookMobileTweak::reset();
    logins.clear();
    FacebookMobileHandler mobile{*view};
    watch(mobile);
    errors.clear();
    // Cleared after watch, so the counts cover just what follows init.
    busy = ready = logouts = 0;
    mobile.init();
    network();
    auto shown = mobile.webView();
    c.end(*fake(shown));
    EXPECT_TRUE(shown->disposed());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(!errors[0].type.empty(), c.reportsAnError);
    // A login that ends without a session leads straight into a logout. Its request is the next
    // one pending, and the logout is counted once that is answered.
    EXPECT_TRUE(mobile.logoutInProgress());
    network();  // the logout request
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(locked) << "nothing stays locked";
    EXPECT_FALSE(mobile.relogin());
    // A later session check does not answer the forgotten login again.
    FacebookMobileTweak::init(
        "app-1", [](const nlohmann::json&, const nlohmann::json&) {}, "T1");
    // Confirms T1 as a session. If the facade still held the callback of the ended login, this
    // answer would call it and fill logins.
    network();
    EXPECT_TRUE(logins.empty());
  }
}

TEST_F(MobileHandler, AStartWithAValidSessionReportsItWithoutALoginView) {
  signIn();
  // Clears what signIn() left behind, so the checks below see the second init alone.
  logins.clear();
  ready = 0;
  handler.init();
  network();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(ready, 0) << "the state change that follows unlocks";
  EXPECT_FALSE(handler.webView());
}

TEST_F(MobileHandler, DialogsSendTheStringTableTextsAndEndWithTheirResponse) {
  signIn();
  auto& hub = FacebookSignals::me();
  int invites = 0, pokes = 0, gifts = 0;
  hub.inviteResponse.add([&] { ++invites; });
  hub.pokeResponse.add([&] { ++pokes; });
  hub.giftResponse.add([&] { ++gifts; });
  nlohmann::json poked;
  busy = ready = 0;

  // The callback receives the decoded query of the success page, so the request number arrives as
  // the text "9".
  handler.poke("100004000000002", [&](const nlohmann::json& result) { poked = result; });
  auto dialog = handler.webView();
  ASSERT_TRUE(dialog);
  const std::string address = fake(dialog)->loaded.back();
  EXPECT_NE(address.find("/social/dialog/apprequests?"), std::string::npos);
  EXPECT_NE(address.find("message=text%20of%20FB_POKE_MESSAGE"), std::string::npos) << address;
  EXPECT_NE(address.find("to=100004000000002"), std::string::npos);
  EXPECT_NE(address.find("display=touch"), std::string::npos);
  // An address within the dialog leaves it open; the response count must stay at 0 until the
  // success page is reached.
  fake(dialog)->go(sdk.addresses().site + "/dialog/apprequests/confirm");  // the dialog's own page
  EXPECT_EQ(pokes, 0);
  fake(dialog)->go(success("?request=9&to%5B0%5D=100004000000002"));
  EXPECT_EQ(pokes, 1);
  EXPECT_EQ(poked["request"], "9");
  EXPECT_EQ(dialog->stage(), nullptr) << "taken off the stage, kept for the next dialog";

  handler.invite(nullptr);
  EXPECT_EQ(handler.webView(), dialog);
  EXPECT_EQ(dialog->stage(), &stage) << "the next dialog puts it back";
  const std::string invite = fake(dialog)->loaded.back();
  // Decoded, the filter reads ["app_non_users"] and the data reads from=an_77.
  EXPECT_NE(invite.find("filters=%5B%22app_non_users%22%5D"), std::string::npos) << invite;
  EXPECT_NE(invite.find("data=from%3Dan_77"), std::string::npos);
  // A success page without a query still ends the dialog, so the invite response is signalled
  // although nothing was sent.
  fake(dialog)->go(success(""));  // closed without sending
  handler.gift("100004000000003", nullptr);
  EXPECT_NE(fake(dialog)->loaded.back().find("text%20of%20FB_SEND_GIFTS_MESSAGE"), std::string::npos);
  EXPECT_NE(fake(dialog)->loaded.back().find("to=100004000000003"), std::string::npos);
  // Ends the first gift with a failure. Its response is signalled all the same and is one of the
  // two counted below.
  fake(dialog)->failLoad();
  // The lobby's button names no friend: the dialog asks the player whom to send to.
  handler.gift("", nullptr);
  const std::string chooser = fake(dialog)->loaded.back();
  EXPECT_NE(chooser.find("text%20of%20FB_SEND_GIFTS_MESSAGE"), std::string::npos) << chooser;
  // An empty friend id leaves the parameter out altogether; it is not sent with an empty value.
  EXPECT_EQ(chooser.find("to="), std::string::npos) << chooser;
  fake(dialog)->go(success("?request=11&to%5B0%5D=100004000000002&to%5B1%5D=100004000000003"));
  EXPECT_EQ(invites, 1);
  EXPECT_EQ(gifts, 2);
  // One poke, one invite and two gifts make four locks, which four unlocks must match.
  EXPECT_EQ(busy, 4);
  EXPECT_EQ(ready, 4) << "a dialog whose page fails still unlocks";
}

TEST_F(MobileHandler, AnAbandonedDialogEndsAndStopsListeningToTheViewTheNextOneReuses) {
  signIn();
  int pokes = 0;
  FacebookSignals::me().pokeResponse.add([&] { ++pokes; });
  busy = ready = 0;
  handler.poke("2", nullptr);
  // The back key ends the open dialog: the response is signalled, the lock goes and the view
  // leaves the stage, but the handler keeps that view.
  key(platform::display::KeyboardEvent::BACK);
  EXPECT_EQ(pokes, 1);
  EXPECT_EQ(ready, 1);
  auto dialog = handler.webView();
  EXPECT_EQ(dialog->stage(), nullptr);
  handler.poke("3", nullptr);
  // If the abandoned poke still listened to the shared view, this address would be answered twice
  // and pokes would reach 3.
  fake(dialog)->go(success("?request=10"));
  EXPECT_EQ(pokes, 2) << "only the new dialog answers";
  EXPECT_EQ(busy, ready);
  // Both pokes have ended by now, so this key press must not raise ready to 3.
  key(platform::display::KeyboardEvent::BACK);
  EXPECT_EQ(ready, 2) << "the back key listens only while busy";
}

TEST_F(MobileHandler, TheBackKeyDuringTheLoginUnlocksAndForgetsThatLogin) {
  handler.init();
  network();
  auto shown = handler.webView();
  // Escape has the same effect here as the back key has on a dialog, except that the login view is
  // disposed and not kept.
  key(platform::display::KeyboardEvent::ESCAPE);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(shown->disposed());
  // The page reaches its success address after the player has left. Neither this nor the network()
  // call after it may bring the login back.
  fake(shown)->go(success("#access_token=T1&expires_in=0"));
  network();
  EXPECT_TRUE(logins.empty()) << "a login the player left is not reported later";
}

TEST_F(MobileHandler, RequestsWhileLoggedOutAreReportedAndStartALogin) {
  int invites = 0;
  FacebookSignals::me().inviteResponse.add([&] { ++invites; });
  handler.shareLink(framework::facebook::FacebookLinkData{"won", "", "", "", "", ""});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].type, "NotLoggedIn");
  handler.invite(nullptr);
  EXPECT_EQ(invites, 1) << "the view waiting for the dialog hears back";
  EXPECT_EQ(errors.size(), 2u);
  // shareLink and invite each queued a session check, and no answer has been played yet.
  EXPECT_EQ(sdk.http.pending(), 2u) << "each started a login";
}

TEST_F(MobileHandler, PostsAndFriendsCarryTheTokenInTheHeaderOnly) {
  signIn();
  handler.shareLink(framework::facebook::FacebookLinkData{"I won", "http://l", "c", "n", "d", "http://p"});
  // Taken before network() runs, so the method, address and body can be read as the handler sent
  // them.
  const auto post = sdk.http.next();
  EXPECT_EQ(post.method, "POST");
  EXPECT_NE(post.url.find("/graph/me/feed"), std::string::npos);
  EXPECT_NE(post.body.find("message=I%20won"), std::string::npos) << post.body;
  EXPECT_NE(post.body.find("picture=http%3A%2F%2Fp"), std::string::npos);
  network();
  // Reset so that the lock and unlock of the share do not count towards getFriends.
  busy = ready = 0;
  handler.getFriends();
  network();
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(tokenInAnyAddress("T1"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(MobileHandler, TheLogoutSubmitsTheFormInAHiddenViewAndWipesTheStoredSession) {
  signIn();
  auto& stored = platform::store::LocalStore::getLocal(FacebookMobileTweak::SO_NAME);
  // Puts a token into the store first, so the null read after the logout proves that it was wiped
  // and not merely never written.
  stored.set("accessToken", "T1");
  busy = ready = 0;
  handler.logout();
  handler.logout();
  EXPECT_EQ(busy, 2) << "a second logout while one runs only locks";
  auto hidden = fake(handler.webView());
  EXPECT_EQ(hidden->viewPort().width, 1);
  // At x -1 with a width of 1 the view ends just where the stage begins, so the page can load
  // without being seen.
  EXPECT_EQ(hidden->viewPort().x, -1);
  EXPECT_EQ(hidden->loaded.at(0), sdk.addresses().logoutPage);
  // When the logout page has loaded, the handler submits its form by loading a javascript address
  // in the same view. The second completion, after that submit, ends the view's part.
  hidden->complete();
  EXPECT_EQ(hidden->loaded.at(1), "javascript:document.getElementById('logout_form').submit()");
  hidden->complete();
  EXPECT_FALSE(handler.logoutInProgress());
  EXPECT_EQ(hidden->stage(), nullptr);
  // A request to logout.php follows the hidden view's work, and the logout is counted and unlocked
  // after its answer.
  const auto request = sdk.http.next();
  EXPECT_NE(request.url.find("/social/m/logout.php?confirm=1"), std::string::npos);
  network();
  EXPECT_EQ(logouts, 1);
  // Two calls locked twice, yet one unlock is expected, so locks and unlocks need not come in
  // pairs.
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(handler.loggedIn());
  EXPECT_TRUE(stored.get("accessToken").is_null());
  struct stat info {};
  ASSERT_EQ(::stat(stored.file().c_str(), &info), 0);
  // The mask 077 keeps the bits for group and others: mode 0600 gives 0, while 0644 would give 044
  // and fail.
  EXPECT_EQ(info.st_mode & 077, 0u) << "the stored session is the owner's only";
  EXPECT_TRUE(hidden->disposed());
  EXPECT_FALSE(tokenInAnyAddress("T1"));
}

}  // namespace
