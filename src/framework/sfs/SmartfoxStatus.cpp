/*
 * Fetches a small text through the loader, turns it into a number and hands that to `sigReady`; a
 * failed fetch goes to the log and the alert instead. The pending request's id is the state that
 * ties the steps together: it is set when a fetch starts, cleared when it ends, and used to cancel
 * a fetch that a newer one or a change of loader replaces.
 */
#include "framework/sfs/SmartfoxStatus.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "framework/tools/utils.hpp"
#include "platform/base/Text.hpp"

namespace framework::sfs {

SmartfoxStatus& SmartfoxStatus::me() {
  static SmartfoxStatus instance;
  return instance;
}

void SmartfoxStatus::useServices(platform::net::Loader* loader, platform::native::NativeAlert* alert) {
  // The id belongs to the old loader, so the cancel has to come before the pointer is swapped.
  if (_loader && _request) _loader->cancel(*_request);
  _request.reset();
  _loader = loader;
  _alert = alert;
}

SmartfoxStatus& SmartfoxStatus::verify(const std::string& address) {
  if (address.empty() || !_loader) return *this;
  if (_request) _loader->cancel(*_request);
  _request = _loader->loadText(address, [this, address](platform::base::Result<std::string> text) {
    // Cleared before anything is reported: a listener may call `verify` again, and clearing
    // afterwards would forget the new request's id.
    _request.reset();
    if (!text) return onFailed(address, text.error().message);
    sigReady.dispatch(readNumber(*text));
  });
  return *this;
}

double SmartfoxStatus::readNumber(std::string_view text) {
  const std::string_view trimmed = platform::base::trim(text);
  if (trimmed.empty()) return 0.0;
  constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
  // Digits with at most one point, an optional sign: strtod alone would also take hex, "inf" and exponents.
  std::size_t i = trimmed[0] == '-' || trimmed[0] == '+' ? 1 : 0;
  bool digits = false, point = false;
  for (; i < trimmed.size(); ++i) {
    const char c = trimmed[i];
    if (c >= '0' && c <= '9')
      digits = true;
    else if (c == '.' && !point)
      point = true;
    else
      return notANumber;
  }
  if (!digits) return notANumber;
  return platform::base::parseNumber<double>(trimmed.substr(trimmed[0] == '+' ? 1 : 0)).value_or(notANumber);
}

void SmartfoxStatus::onFailed(const std::string& address, const std::string& why) {
  tools::output("SmartfoxStatus: " + address + ": " + why);
  tools::output("error");
  // Without an alert the failure is only logged, and `sigAction` stays silent.
  if (!_alert) return;
  _alert->show("Error", language::LangParser::me().getString("IDS_NO_DATA_CONNECTION"), {"OK"},
               [this](int) { sigAction.dispatch(); });
}

}  // namespace framework::sfs
