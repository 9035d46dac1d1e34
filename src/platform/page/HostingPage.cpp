/*
 * Keeps a record of the page calls it receives and turns commands for the application into tasks
 * on the event loop. The answers to "getCurrency" and "onBuy" and the lines given to sendLine all
 * end in send, which checks the domain and the registered callback before it posts. Work that
 * finishes later holds a copy of the shared _alive flag, so it does nothing once the page is
 * destroyed.
 */
#include "platform/page/HostingPage.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>

namespace platform::page {

namespace {

constexpr const char* EXTERNAL_COMMAND = "externalCommand";
constexpr std::size_t MAX_CALLS = 10000;  // a long run logs a line per call; the page keeps the latest

}  // namespace

HostingPage::HostingPage(runtime::EventLoop& loop, std::string domain, std::string currency)
    : _loop(loop), _domain(std::move(domain)), _currency(std::move(currency)) {}

// Queued commands and charge answers still on their way share this flag and read it before they
// touch the page.
HostingPage::~HostingPage() { *_alive = false; }

void HostingPage::call(const std::string& function, const std::vector<std::string>& args) {
  // At 10000 records the oldest 5000 go in one erase, so the remaining ones are moved once per
  // 5000 calls and not at each call. The reload count is kept apart and loses nothing.
  if (_calls.size() == MAX_CALLS) _calls.erase(_calls.begin(), _calls.begin() + MAX_CALLS / 2);
  _calls.push_back({function, args});
  if (function == "document.location.reload") ++_reloads;
  if (function == "getCurrency")
    (void)send("setCurrency", std::map<std::string, std::string>{{"user_currency", _currency}});
  if (function == "onBuy" && args.size() == 3 && args[0] == "1" && _loader) pay(args[1], args[2]);
}

void HostingPage::usePaymentService(net::Loader& loader, std::string chargeUrl) {
  _loader = &loader;
  _chargeUrl = std::move(chargeUrl);
}

void HostingPage::pay(const std::string& product, const std::string& requestId) {
  _loader->post(
      _chargeUrl, {{"request_id", requestId}, {"product", product}},
      [this, alive = _alive](base::Result<std::string> answer) {
        if (!*alive) return;
        // Malformed text parses to a discarded value without throwing, and a failed request gives
        // null; neither is an object, so both end in the error branch.
        const auto body = answer ? nlohmann::json::parse(*answer, nullptr, false) : nlohmann::json();
        if (body.is_object() && body.value("ok", false) && body.contains("signed_request")) {
          (void)send("buyCompleted",
                     std::map<std::string, std::string>{{"signed_request", body["signed_request"].get<std::string>()}});
        } else {
          (void)send("buyCompleted", std::map<std::string, std::string>{
                                         {"error_code", "1"}, {"error_message", "The payment was not made."}});
        }
      });
}

void HostingPage::addCallback(const std::string& name, Callback callback) { _callbacks[name] = std::move(callback); }

void HostingPage::allowDomain(const std::string& domain) {
  if (std::find(_allowed.begin(), _allowed.end(), domain) == _allowed.end()) _allowed.push_back(domain);
}

base::Status HostingPage::send(const std::string& command, const Params& params) {
  if (std::find(_allowed.begin(), _allowed.end(), _domain) == _allowed.end())
    return base::Error{1, "the page's domain may not script the application"};
  const auto it = _callbacks.find(EXTERNAL_COMMAND);
  if (it == _callbacks.end()) return base::Error{2, "the application registered no \"externalCommand\""};
  // The callback is copied now, so replacing it under the same name does not affect a command
  // already queued.
  _loop.post([alive = _alive, callback = it->second, command, params] {
    if (*alive) callback(command, params);
  });
  return base::okStatus();
}

base::Status HostingPage::sendLine(const std::string& line) {
  std::istringstream words(line);
  std::string command, pair;
  if (!(words >> command)) return base::Error{3, "a page command needs a name"};
  std::map<std::string, std::string> params;
  while (words >> pair) {
    // Only the first '=' splits: "a=b=c" gives "a" the value "b=c", and "a=" gives an empty value.
    // A repeated key keeps its last value.
    const auto eq = pair.find('=');
    if (eq == std::string::npos || eq == 0) return base::Error{3, "page parameter \"" + pair + "\" is not key=value"};
    params[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return send(command, params);
}

std::vector<HostingPage::Call> HostingPage::callsOf(const std::string& function) const {
  std::vector<Call> found;
  std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(found),
               [&function](const Call& c) { return c.function == function; });
  return found;
}

}  // namespace platform::page
