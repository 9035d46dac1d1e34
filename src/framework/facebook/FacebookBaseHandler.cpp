/*
 * Turns the SDK's session and failure records into the framework's own types and manages the
 * single web view that login and logout share. `dropWebView` is the one place that lets this view
 * go: `endLogin` calls it when a login ends, `openLogoutPage` before making a new view, and
 * `closeWebView` when the logout page is finished.
 */
#include "framework/facebook/FacebookBaseHandler.hpp"

#include "framework/tools/output.hpp"

namespace framework::facebook {

namespace {

// A missing key and a null both read as empty; a value that is not a string comes back as its JSON
// text.
std::string textOf(const nlohmann::json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

FacebookSession FacebookBaseHandler::sessionOf(const platform::social::SessionRecord& record) {
  FacebookSession session;
  session.uid = record.uid;
  session.accessToken = record.accessToken;
  // Without a user object the session's `user` keeps its default, and only the uid and token are
  // filled in.
  if (record.user.is_object()) {
    session.user = FacebookSession::User{textOf(record.user, "name"), textOf(record.user, "email"),
                                         textOf(record.user, "birthday")};
  }
  return session;
}

FacebookError FacebookBaseHandler::errorOf(const nlohmann::json& failure) {
  FacebookError error;
  if (!failure.is_object()) return error;
  const auto it = failure.find("error");
  if (it == failure.end() || !it->is_object()) {
    // A login window's own failure: its reason, when it gives one.
    if (const std::string reason = textOf(failure, "error_reason"); !reason.empty()) {
      error.type = "OAuthException";
      error.message = reason;
    }
    return error;
  }
  const auto code = it->find("code");
  // A missing or non-integer code counts as 0: {"error":{"code":190}} gives 190, but
  // {"error":{"code":"190"}} gives 0.
  error.code = code != it->end() && code->is_number_integer() ? code->get<int>() : 0;
  error.type = textOf(*it, "type");
  error.message = textOf(*it, "message");
  return error;
}

nlohmann::json FacebookBaseHandler::linkParams(const std::optional<FacebookLinkData>& link) {
  // Without link data the post still carries all six fields, with the default values of
  // `FacebookLinkData`.
  const FacebookLinkData data = link.value_or(FacebookLinkData{});
  return {{"message", data.message},         {"link", data.link},      {"caption", data.caption}, {"name", data.name},
          {"description", data.description}, {"picture", data.picture}};
}

FacebookError FacebookBaseHandler::notLoggedIn(const std::string& what) {
  return FacebookError{0, "NotLoggedIn", what + " needs a social-network login"};
}

void FacebookBaseHandler::log(const std::string& line) { tools::output("Facebook: " + line); }

bool FacebookBaseHandler::endLogin(const std::optional<platform::social::SessionRecord>& session) {
  dropWebView();
  if (!session) return false;
  // Set before the dispatch, so a `sigLogin` listener already sees the player as logged in and the
  // login view gone.
  _loggedIn = true;
  _sigLogin.dispatch(sessionOf(*session));
  return true;
}

void FacebookBaseHandler::openLogoutPage() {
  dropWebView();
  _webView = platform::social::SocialSdk::services().makeWebView();
  _webView->setViewPort({-1, 0, 1, 1});
  _webView->setStage(stage());
  // The first completed load is the logout page itself, the second the answer to its form. The
  // listener is swapped in between; left in place, it would submit the form again on the second
  // load instead of closing the view.
  _loadListener = _webView->sigComplete.add([this] {
    _webView->sigComplete.remove(_loadListener);
    _loadListener = _webView->sigComplete.add([this] { closeWebView(); });
    _webView->loadURL("javascript:document.getElementById('logout_form').submit()");
  });
  // A logout page that cannot load does not hold back the next logout.
  _loadErrorListener = _webView->sigLoadError.add([this](const std::string&) { closeWebView(); });
  _webView->loadURL(platform::social::SocialSdk::services().addresses.logoutPage);
}

void FacebookBaseHandler::closeWebView() {
  dropWebView();
  _logoutInProgress = false;
}

// Does nothing without a view, so it can be called repeatedly. The listeners are removed before
// the view is disposed, and the ids are zeroed so that none outlives its view.
void FacebookBaseHandler::dropWebView() {
  if (!_webView) return;
  _webView->sigComplete.remove(_loadListener);
  _webView->sigLoadError.remove(_loadErrorListener);
  _loadListener = _loadErrorListener = 0;
  _webView->dispose();
  _webView.reset();
}

}  // namespace framework::facebook
