#pragma once

#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/net/Loader.hpp"
#include "platform/page/PageBridge.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace platform::page {

/**
 * A stand-in for the page that hosts the web build: it takes the application's page calls
 * ("getCurrency", "onShopWindow", "onBuy", "console.log", "gaTrackEvent", "document.location.reload"),
 * answers "getCurrency" by calling the "externalCommand" callback with "setCurrency", and sends the
 * commands a test or an input script asks for (`send`). The page scripts the application only from
 * the domain it was allowed.
 *
 * With a payment service (`usePaymentService`), the page pays for what "onBuy" (1, product address,
 * request id) asks: it charges the product for the request at the service and hands the signed
 * request back with "buyCompleted", or the service's refusal as its error.
 *
 * Page calls arrive later, on the loop, as a page's would; nothing runs inside the call that asks.
 */
class HostingPage final : public PageBridge {
 public:
  struct Call {
    std::string function;
    std::vector<std::string> args;
  };

  /** `domain` is the page's own; `currency` what it answers to "getCurrency". */
  HostingPage(runtime::EventLoop& loop, std::string domain, std::string currency = "EUR");
  ~HostingPage() override;

  bool available() const override { return true; }
  void call(const std::string& function, const std::vector<std::string>& args) override;
  void addCallback(const std::string& name, Callback callback) override;
  void allowDomain(const std::string& domain) override;
  void trapMouseWheel(bool on) override { _wheelTrapped = on; }
  /** The payment service's charge address (the web host's "/payments/web/charge"); `loader` must outlive the page. */
  void usePaymentService(net::Loader& loader, std::string chargeUrl);

  /**
   * The page calls the "externalCommand" callback with the command and its parameters (on the next
   * turn of the loop). An error when the page may not script the application or nothing is registered.
   */
  base::Status send(const std::string& command, const Params& params);
  /** The same from a line "command key=value key=value", as an input script writes it. */
  base::Status sendLine(const std::string& line);

  const std::vector<Call>& calls() const { return _calls; }
  /** The calls of one page function, in order. */
  std::vector<Call> callsOf(const std::string& function) const;
  const std::vector<std::string>& allowedDomains() const { return _allowed; }
  bool wheelTrapped() const { return _wheelTrapped; }
  int reloads() const { return _reloads; }

 private:
  runtime::EventLoop& _loop;
  std::string _domain;
  std::string _currency;
  std::vector<Call> _calls;
  std::map<std::string, Callback> _callbacks;
  std::vector<std::string> _allowed;
  bool _wheelTrapped = false;
  int _reloads = 0;
  void pay(const std::string& product, const std::string& requestId);
  net::Loader* _loader = nullptr;
  std::string _chargeUrl;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::page
