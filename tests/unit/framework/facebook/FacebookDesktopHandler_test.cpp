// The desktop handler on the SDK's desktop facade: the login cover and pop-up, the hidden logout view.

#include "framework/facebook/FacebookDesktopHandler.hpp"

#include "SocialFixture.hpp"
#include "platform/social/DesktopFacade.hpp"

namespace {

using framework::facebook::FacebookDesktopHandler;

class DesktopHandler : public SocialFixture {
 protected:
  // The drawn rectangle gives the view its size of 960 by 640, which the width of the cover is
  // compared with.
  DesktopHandler() {
    view->graphics().beginFill(0);
    view->graphics().drawRect(0, 0, 960, 640);
    view->graphics().endFill();
    watch(handler);
  }

  FacebookDesktopHandler handler{*view};
};

TEST_F(DesktopHandler, ALoginCoversTheViewAndReportsTheSessionAlone) {
  handler.init();
  ASSERT_EQ(sdk.views.size(), 2u) << "the cover and the facade's pop-up";
  // Views are listed in the order they were made, so the cover comes first and lastView() is the
  // pop-up.
  auto cover = sdk.views[0];
  EXPECT_EQ(cover->viewPort().width, 960);
  EXPECT_TRUE(cover->loaded.empty()) << "the cover loads nothing";
  handler.login();
  EXPECT_EQ(handler.webView(), cover) << "a second login reuses the cover";
  sdk.lastView()->go(success("#access_token=T1&expires_in=0"));
  network();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].uid, kAna);
  EXPECT_EQ(ready, 0) << "the state change that follows unlocks";
  EXPECT_TRUE(cover->disposed());
  // A start that finds the session reports it without a cover.
  const auto views = sdk.views.size();
  handler.init();
  EXPECT_EQ(logins.size(), 2u);
  EXPECT_EQ(sdk.views.size(), views);
}

TEST_F(DesktopHandler, AFailedLoginReportsAndUnlocks) {
  handler.init();
  // The last view is the pop-up, so it is the login page that fails here. Afterwards neither the
  // lock nor the cover may remain.
  sdk.lastView()->failLoad();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].type, "NetworkError");
  EXPECT_FALSE(locked);
  EXPECT_FALSE(handler.webView());
}

TEST_F(DesktopHandler, RequestDialogsDoNothingAtAll) {
  handler.invite(nullptr);
  handler.poke("2", nullptr);
  handler.gift("2", nullptr);
  // A busy signal here would lock the view with no dialog under way whose end could unlock it
  // again.
  EXPECT_EQ(busy, 0);
  EXPECT_TRUE(sdk.views.empty());
}

TEST_F(DesktopHandler, TheLogoutPageStaysHiddenAndOneLogoutRunsAtATime) {
  handler.init();
  sdk.lastView()->go(success("#access_token=T1&expires_in=0"));
  network();
  busy = 0;
  handler.logout();
  // Locks once more, which brings busy to 2, but starts no second logout: the count of logouts is
  // still 1 at the end.
  handler.logout();
  EXPECT_EQ(busy, 2);
  auto hidden = std::dynamic_pointer_cast<fakes::FakeWebView>(handler.webView());
  EXPECT_EQ(hidden->viewPort().width, 1) << "not a page at the corner";
  EXPECT_LT(hidden->viewPort().x, 0);
  // Two page loads in a row end the hidden view's part and the session with it. The logout itself
  // is counted after the network() call below.
  hidden->complete();
  hidden->complete();
  EXPECT_FALSE(handler.logoutInProgress());
  EXPECT_FALSE(handler.loggedIn());
  network();
  EXPECT_EQ(logouts, 1);
  EXPECT_FALSE(tokenInAnyAddress("T1"));
}

}  // namespace
