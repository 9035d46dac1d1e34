/*
 * Runs one dialog at a time: `open` hooks the view's signals and loads the built address, and each
 * load or change of address is compared with the known return addresses. A match, a load error or
 * `abandon` leads to `finish`, which unhooks everything before it reports, so a dialog reports at
 * most once.
 */
#include "framework/facebook/DialogWindow.hpp"

#include "platform/net/HttpClient.hpp"
#include "platform/social/AddressWatch.hpp"

namespace framework::facebook {

namespace {

// An empty prefix matches nothing; otherwise an address left unset would match every location and
// end the dialog at once.
bool startsWith(const std::string& text, const std::string& prefix) {
  return !prefix.empty() && text.rfind(prefix, 0) == 0;
}

}  // namespace

std::string DialogWindow::formatData(const std::string& method, const std::string& appId,
                                     const nlohmann::json& parameters) const {
  std::vector<std::pair<std::string, std::string>> variables;
  if (parameters.is_object()) {
    for (const auto& [name, value] : parameters.items()) {
      if (value.is_null() || name == "app_id" || name == "redirect_uri" || name == "display") continue;
      // Strings go in as they are, because `dump` would put quotes around them; other values
      // become JSON text, so 5 gives "5" and true gives "true".
      variables.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
  }
  variables.emplace_back("app_id", appId);
  variables.emplace_back("redirect_uri", _addresses.loginSuccess);
  variables.emplace_back("display", "touch");
  return _addresses.site + "/dialog/" + method + "?" + platform::net::buildQuery(variables);
}

void DialogWindow::open(const std::string& method, const std::string& appId, platform::webview::WebViewPtr view,
                        const nlohmann::json& parameters) {
  // A dialog still open is dropped here without a report.
  stopListening();
  _view = std::move(view);
  _complete = _view->sigComplete.add([this] { handleLocationChange(); });
  _change = _view->sigLocationChange.add([this] { handleLocationChange(); });
  // A page that cannot load ends the dialog: no screen stays locked behind it.
  _error = _view->sigLoadError.add([this](const std::string& why) { finish(nullptr, why); });
  _view->loadURL(formatData(method, appId, parameters));
}

void DialogWindow::handleLocationChange() {
  if (!_view) return;
  const std::string address = _view->location();
  if (startsWith(address, _addresses.loginFail) || startsWith(address, _addresses.secureLoginFail)) {
    return finish(nullptr, platform::social::addressVariable(address, "error_reason"));
  }
  if (startsWith(address, _addresses.loginSuccess) || startsWith(address, _addresses.secureLoginSuccess)) {
    nlohmann::json result = nlohmann::json::object();
    for (const auto& [name, value] : platform::social::addressVariables(address)) result[name] = value;
    finish(result, nullptr);
  }
}

void DialogWindow::abandon() {
  if (_view) finish(nullptr, "abandoned");
}

void DialogWindow::finish(const nlohmann::json& result, const nlohmann::json& failure) {
  // The local copy keeps the view reachable after `stopListening` resets the member. Unhooking
  // comes first, so the callback finds the dialog closed and may open the next one.
  auto view = _view;
  stopListening();
  if (view) view->setStage(nullptr);
  // Called through a copy, so the receiver may clear or replace `callback` while it runs.
  if (auto report = callback) report(result, failure);
}

void DialogWindow::stopListening() {
  if (!_view) return;
  _view->sigComplete.remove(_complete);
  _view->sigLocationChange.remove(_change);
  _view->sigLoadError.remove(_error);
  _complete = _change = _error = 0;
  _view.reset();
}

}  // namespace framework::facebook
