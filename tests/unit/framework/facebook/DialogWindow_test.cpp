// The dialog window's address and its reading of where the web view went; the mobile facade's session rules.

#include "framework/facebook/DialogWindow.hpp"

#include "SocialFixture.hpp"
#include "framework/facebook/FacebookMobileTweak.hpp"

namespace {

using framework::facebook::DialogWindow;
using framework::facebook::FacebookMobileTweak;
using nlohmann::json;

// Keeps each report as a pair of result and failure, so a test can check how often the window
// reported and which side was null.
class Dialogs : public SocialFixture {
 protected:
  std::vector<std::pair<json, json>> reports;
  // Declared after reports, which its callback fills, so the vector is built first and destroyed
  // last.
  DialogWindow window{[this](const json& r, const json& f) { reports.emplace_back(r, f); }, sdk.addresses()};
};

TEST_F(Dialogs, TheAddressLeavesOutNoneAndKeepsItsOwnThree) {
  // The null entry vanishes from the address. The values passed for display, app_id and
  // redirect_uri give way to the window's own, which stand at the end, and the remaining values
  // are percent-encoded: "hi there" becomes hi%20there.
  const std::string address = window.formatData("apprequests", "app-1",
                                                {{"message", "hi there"},
                                                 {"to", "100004000000002"},
                                                 {"skip", nullptr},
                                                 {"display", "page"},
                                                 {"app_id", "other"},
                                                 {"redirect_uri", "http://evil/"}});
  EXPECT_EQ(address,
            "http://s/social/dialog/apprequests?message=hi%20there&to=100004000000002&app_id=app-1&redirect_uri=" +
                platform::net::urlEncoded(sdk.addresses().loginSuccess) + "&display=touch");
}

TEST_F(Dialogs, WhereTheViewGoesDecidesTheReport) {
  const auto& a = sdk.addresses();
  struct Case {
    std::string address;
    bool reports;
    json result;
    json failure;
  };
  // On a success page the decoded query becomes the result, so to%5B0%5D=2 turns into the key
  // "to[0]" with the text "2". On a fail page error_reason alone becomes the failure and the
  // result stays null. The plain and the secure addresses count alike.
  const Case cases[] = {
      {a.site + "/dialog/apprequests?to=2", false, nullptr, nullptr},  // the dialog's own pages
      {a.loginSuccess + "?request=7&to%5B0%5D=2", true, {{"request", "7"}, {"to[0]", "2"}}, nullptr},
      {a.secureLoginSuccess + "?request=8", true, {{"request", "8"}}, nullptr},
      {a.loginFail + "?error_reason=user_denied", true, nullptr, "user_denied"},
      {a.secureLoginFail + "?error_reason=denied", true, nullptr, "denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    reports.clear();
    auto view = std::make_shared<fakes::FakeWebView>();
    view->setStage(&stage);
    // One window serves all cases, so open has to make it ready to report again after the case
    // before used up its single report.
    window.open("apprequests", "app-1", view, nullptr);
    view->go(c.address);
    ASSERT_EQ(reports.size(), c.reports ? 1u : 0u);
    if (!c.reports) continue;
    EXPECT_EQ(reports[0].first, c.result);
    EXPECT_EQ(reports[0].second, c.failure);
    // The window takes the view off the stage but does not dispose it, which lets the owner show
    // the same view for another dialog.
    EXPECT_EQ(view->stage(), nullptr);
    EXPECT_FALSE(view->disposed());
    view->go(c.address);
    EXPECT_EQ(reports.size(), 1u) << "a window reports once";
  }
}

TEST_F(Dialogs, APageThatFailsOrIsAbandonedReportsAFailure) {
  auto view = std::make_shared<fakes::FakeWebView>();
  window.open("apprequests", "app-1", view, nullptr);
  view->failLoad();
  window.open("apprequests", "app-1", view, nullptr);
  window.abandon();
  // One window gave both reports: the first from the page that failed, the second from abandon,
  // which ends the open dialog with a fixed reason.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0].first.is_null());
  EXPECT_EQ(reports[1].second, "abandoned");
}

TEST_F(Dialogs, TheFacadeServesTheLoginBeforeTheStartAndReadsTokensAsGiven) {
  // Logs the callbacks in the order they run, as "init" or "login" followed by the uid, or by
  // "none" for a null session.
  std::vector<std::string> order;
  FacebookMobileTweak::init("app-1", [&](const json& s, const json&) {
    order.push_back("init " + (s.is_null() ? std::string("none") : s.value("uid", "")));
  });
  network();  // nothing stored: "/me" fails
  ASSERT_EQ(order, std::vector<std::string>{"init none"});
  order.clear();
  auto view = std::make_shared<fakes::FakeWebView>();
  ASSERT_TRUE(FacebookMobileTweak::login(
      [&](const json& s, const json&) {
        order.push_back("login " + (s.is_null() ? std::string("none") : s.value("uid", "")));
      },
      &stage, {"publish_stream"}, view));
  // Carries two tokens: T0 under access_token and, once %23 is decoded, T1 under "#access_token".
  view->go(success("#access_token=T0&%23access_token=T1&expires_in=0"));
  // Asks for a start while the login still waits for its check, so two callbacks are open when the
  // answer arrives.
  FacebookMobileTweak::init("app-1", [&](const json& s, const json&) {
    order.push_back("init " + (s.is_null() ? std::string("none") : s.value("uid", "")));
  });
  network("T1");  // the "#access_token" wins
  EXPECT_EQ(order, (std::vector<std::string>{"login " + std::string(kAna), "init " + std::string(kAna)}))
      << "one check serves the waiting login first, then the start";
  ASSERT_TRUE(FacebookMobileTweak::getSession());
  EXPECT_FALSE(FacebookMobileTweak::getSession()->expireDate) << "expires_in 0: no expiry";
  // Without a paging object there is no next page, and a paging object that holds only "next" has
  // no previous one.
  EXPECT_FALSE(FacebookMobileTweak::hasNext(json::object()));
  EXPECT_TRUE(FacebookMobileTweak::hasNext({{"paging", {{"next", "x"}}}}));
  EXPECT_FALSE(FacebookMobileTweak::hasPrevious({{"paging", {{"next", "x"}}}}));
}

// The address the login page reached is outside input: an expiry that is no number is no expiry.
TEST_F(Dialogs, ALoginWhoseExpiryIsNoNumberHoldsItsTokenWithoutAnExpiry) {
  FacebookMobileTweak::init("app-1", [](const json&, const json&) {});
  network();  // nothing stored: "/me" fails
  // Three ways to fail as a number: no digits at all, digits followed by a letter, and a value
  // beyond the range of a double.
  for (const char* expires : {"soon", "12s", "1e999"}) {
    SCOPED_TRACE(expires);
    auto view = std::make_shared<fakes::FakeWebView>();
    ASSERT_TRUE(FacebookMobileTweak::login([](const json&, const json&) {}, &stage, {"publish_stream"}, view));
    view->go(success(std::string("#access_token=T1&expires_in=") + expires));
    // No network() call comes before this, so the facade holds the token as soon as it has read
    // the address, before "/me" confirms it.
    ASSERT_TRUE(FacebookMobileTweak::getSession());
    EXPECT_EQ(FacebookMobileTweak::getSession()->accessToken, "T1");
    EXPECT_FALSE(FacebookMobileTweak::getSession()->expireDate);
  }
}

TEST_F(Dialogs, TheFacadeLogsInOnlyAfterItsStart) {
  // No init has run in this test, so login returns false. The other tests call init first for that
  // reason.
  EXPECT_FALSE(FacebookMobileTweak::login([](const json&, const json&) {}, &stage, {}, nullptr));
}

}  // namespace
