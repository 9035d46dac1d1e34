#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/signals/Signal.hpp"
#include "platform/webview/WebView.hpp"

namespace platform::social {

/**
 * Watches a web view until it reaches an address that begins with one of the given prefixes, or
 * fails to load; reports that once and stops listening. `stop` ends the watch without a report.
 */
class AddressWatch {
 public:
  /** (address reached, none) or (none, why the page failed). */
  using Report = std::function<void(const std::string& address, const std::string& failure)>;

  AddressWatch() = default;
  ~AddressWatch() { stop(); }
  AddressWatch(const AddressWatch&) = delete;
  AddressWatch& operator=(const AddressWatch&) = delete;

  void watch(webview::WebViewPtr view, std::vector<std::string> prefixes, Report report);
  void stop();
  bool watching() const { return static_cast<bool>(_view); }

 private:
  void check();

  webview::WebViewPtr _view;
  std::vector<std::string> _prefixes;
  Report _report;
  signals::ListenerId _change = 0, _complete = 0, _error = 0;
};

/** The variables of an address's query and fragment, decoded, the fragment's last. */
std::vector<std::pair<std::string, std::string>> addressVariables(const std::string& address);
/** The value of one variable; empty when absent. */
std::string addressVariable(const std::string& address, const std::string& name);

}  // namespace platform::social
