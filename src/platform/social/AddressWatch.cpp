/*
 * Turns a web view's signals into one report, and splits the address reached into its variables.
 * Address changes and completed loads both lead to the prefix check, a load error reports
 * directly, and either outcome detaches the listeners before the report runs.
 */
#include "platform/social/AddressWatch.hpp"

#include "platform/net/HttpClient.hpp"

namespace platform::social {

void AddressWatch::watch(webview::WebViewPtr view, std::vector<std::string> prefixes, Report report) {
  // The listener ids are about to be overwritten, so an earlier watch has to be detached while
  // they are still known.
  stop();
  _view = std::move(view);
  _prefixes = std::move(prefixes);
  _report = std::move(report);
  _change = _view->sigLocationChange.add([this] { check(); });
  _complete = _view->sigComplete.add([this] { check(); });
  _error = _view->sigLoadError.add([this](const std::string& why) {
    auto report = std::move(_report);
    stop();
    if (report) report("", why.empty() ? "the page could not be loaded" : why);
  });
}

void AddressWatch::stop() {
  if (!_view) return;
  _view->sigLocationChange.remove(_change);
  _view->sigComplete.remove(_complete);
  _view->sigLoadError.remove(_error);
  _change = _complete = _error = 0;
  _view.reset();
}

void AddressWatch::check() {
  if (!_view) return;
  const std::string address = _view->location();
  for (const auto& prefix : _prefixes) {
    if (prefix.empty() || address.rfind(prefix, 0) != 0) continue;
    // Moved out first because the report may start a new watch on this object, which replaces the
    // member.
    auto report = std::move(_report);
    stop();
    if (report) report(address, "");
    return;
  }
}

std::vector<std::pair<std::string, std::string>> addressVariables(const std::string& address) {
  const std::size_t hash = address.find('#');
  const std::string beforeHash = address.substr(0, hash);
  const std::size_t question = beforeHash.find('?');
  auto pairs = question == std::string::npos ? decltype(net::parseQuery("")){}
                                             : net::parseQuery(beforeHash.substr(question + 1));
  if (hash != std::string::npos) {
    for (auto& pair : net::parseQuery(address.substr(hash + 1))) pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::string addressVariable(const std::string& address, const std::string& name) {
  std::string value;
  // No early exit, so the last match wins: "?a=1#a=2" gives "2" for a.
  for (const auto& [key, v] : addressVariables(address))
    if (key == name) value = v;
  return value;
}

}  // namespace platform::social
