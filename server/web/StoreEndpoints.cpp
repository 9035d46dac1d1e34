// The outside services' servers on the web host: the stores (products, charge, pending, consume), the
// hosting page's payment service and the payment report.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>

#include "platform/base/Text.hpp"
#include "server/store/PurchaseProofs.hpp"
#include "server/web/WebHost.hpp"

namespace server::web {

using nlohmann::json;

namespace {

// Longest field accepted, in bytes: 8192 passes and 8193 counts as missing.
constexpr std::size_t kMaxField = 8192;
constexpr std::size_t kMaxReportItems = 16;
constexpr std::size_t kReportValueShown = 48;

// Wall-clock time since the epoch, because the values go into purchase records and signed
// payments; a steady clock has no fixed starting point.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void answerJson(httplib::Response& response, const json& body, int status = 200) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_content(body.dump(), "application/json");
}

// For requests that cannot be carried out as sent, hence always 400. A failure of the server's own
// storage is answered apart, as in "/store/pending".
void refuse(httplib::Response& response, const std::string& why) {
  answerJson(response, json{{"ok", false}, {"error", why}}, 400);
}

/** The field's value, or none when it is missing or too long to be real. */
std::optional<std::string> field(const httplib::Request& request, const char* name) {
  // A field that is present but empty gives an empty string, not none, so callers that test only
  // for presence let it through.
  if (!request.has_param(name)) return std::nullopt;
  std::string value = request.get_param_value(name);
  if (value.size() > kMaxField) return std::nullopt;
  return value;
}

std::string titleOf(const store::CatalogueItem& item) {
  switch (item.type) {
    case store::CatalogueItem::STAGE_UNLOCK: return "Stage unlock";
    case store::CatalogueItem::DAILY_OFFER: return "Daily offer: " + std::to_string(item.credits()) + " chips";
    default: return std::to_string(item.credits()) + " chips";
  }
}

// Drops empty entries but keeps order, duplicates and spaces: "a,,b," gives "a" and "b", and an
// empty list gives no ids.
std::vector<std::string> splitIds(const std::string& list) {
  std::vector<std::string> ids;
  std::stringstream in(list);
  for (std::string id; std::getline(in, id, ',');) {
    if (!id.empty()) ids.push_back(id);
  }
  return ids;
}

/** A report value as the log shows it: long ones (receipts, enciphered items) cut short. */
std::string shown(const std::string& value) {
  // A value of 48 bytes is shown whole; one of 49 becomes its first 48 and "...".
  return value.size() <= kReportValueShown ? value : value.substr(0, kReportValueShown) + "...";
}

}  // namespace

void WebHost::serveStores() {
  _http->Get("/store/products", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string storeName = request.get_param_value("store");
    json products = json::array();
    for (const std::string& id : splitIds(request.get_param_value("ids"))) {
      const store::CatalogueItem* item = _catalogue.byProduct(storeName, id);
      // An unknown id is left out rather than failing the whole list, so the client must compare
      // the answer with what it asked for. Products of the `WEB` store are not listed here;
      // `serveWebPayments` looks them up itself.
      if (!item || storeName == store::WEB) continue;
      products.push_back({{"productId", id},
                          {"title", titleOf(*item)},
                          {"description", titleOf(*item)},
                          {"price", store::ProductCatalogue::priceText(item->cents)},
                          {"currency", store::ProductCatalogue::CURRENCY},
                          {"localizedPrice",
                           store::ProductCatalogue::priceLabel(item->cents, store::ProductCatalogue::CURRENCY)}});
    }
    answerJson(response, json{{"products", products}});
  });
  _http->Post("/store/charge", [this](const httplib::Request& request, httplib::Response& response) {
    const auto storeName = field(request, "store");
    const auto productId = field(request, "productId");
    const auto quantityText = field(request, "quantity");
    const auto payload = field(request, "payload");
    // An absent quantity means 1. One that is present but does not parse leaves no value, and the
    // check below refuses the charge.
    const auto quantity = quantityText ? platform::base::parseNumber<int>(*quantityText) : std::optional<int>(1);
    if (!storeName || !productId || !quantity) {
      return refuse(response, "the charge needs a store, a product and a whole quantity");
    }
    // The ledger has the last word on the charge, and its error message is what the client reads.
    // A missing payload is passed on as empty text.
    auto charged = _ledger.charge(*storeName, *productId, *quantity, payload.value_or(""), nowMs());
    if (!charged) return refuse(response, charged.error().message);
    answerJson(response,
               json{{"ok", true}, {"purchaseData", charged->purchaseData}, {"signature", charged->signature}});
  });
  // Lists the purchases the ledger reports as pending for one store. Each `purchaseData` is sent
  // as text inside the JSON, not as a nested record, so it keeps the exact form that goes with its
  // signature.
  _http->Get("/store/pending", [this](const httplib::Request& request, httplib::Response& response) {
    auto pending = _ledger.pending(request.get_param_value("store"));
    // 500 and not `refuse`, because the fault lies with the stored book and not with the request.
    if (!pending) return answerJson(response, json{{"ok", false}, {"error", "the store's book cannot be read"}}, 500);
    json purchases = json::array();
    for (const store::SignedPurchase& purchase : *pending) {
      purchases.push_back({{"purchaseData", purchase.purchaseData}, {"signature", purchase.signature}});
    }
    answerJson(response, json{{"purchases", purchases}});
  });
  _http->Post("/store/consume", [this](const httplib::Request& request, httplib::Response& response) {
    const auto token = field(request, "token");
    if (!token) return refuse(response, "the consume needs a token");
    // The result is declared inside the condition so that its error is still at hand for the
    // answer.
    if (auto consumed = _ledger.consume(*token); !consumed) return refuse(response, consumed.error().message);
    answerJson(response, json{{"ok", true}});
  });
}

void WebHost::serveWebPayments() {
  // The hosting page's payment service: it charges the product of a shop item for the request id the
  // game server gave the page and hands back the signed request the page passes to the game.
  _http->Post(WEB_PAYMENT, [this](const httplib::Request& request, httplib::Response& response) {
    const auto requestId = field(request, "request_id");
    const auto product = field(request, "product");
    // A missing id and one that is not a number both end as no value, so a single check below
    // covers them.
    const auto id = requestId ? platform::base::parseNumber<std::int64_t>(*requestId) : std::nullopt;
    const store::CatalogueItem* item = product ? _catalogue.byProduct(store::WEB, *product) : nullptr;
    if (!id || !item) {
      return refuse(response, "the payment needs a request id and a known product");
    }
    // This handler writes nothing to the ledger: the signed request is the only record of the
    // payment it produces. The price comes from the catalogue and is never read from the page's
    // request.
    store::WebPayment payment;
    payment.orderId = "web." + store::randomId(8);
    // Handing the id back inside the signed request ties the payment to the request it was made
    // for.
    payment.requestId = *id;
    payment.product = *product;
    payment.amount = store::ProductCatalogue::priceText(item->cents);
    payment.currency = store::ProductCatalogue::CURRENCY;
    // Whole seconds, unlike the milliseconds given to the ledger: 1700000000500 becomes
    // 1700000000.
    payment.issuedAt = nowMs() / 1000;
    answerJson(response, json{{"ok", true}, {"signed_request", payment.signedRequest(_storeKey)}});
  });
}

void WebHost::servePaymentReports() {
  _http->Post(PAYMENT_REPORT, [this](const httplib::Request& request, httplib::Response& response) {
    std::string items;
    std::size_t count = 0;
    // Items are the fields named "0", "1", "2" and so on, and the first gap ends the list: with
    // "0", "1" and "3" sent, two are logged. The limit of 16 is tested first, so further items are
    // ignored.
    while (count < kMaxReportItems && request.has_param(std::to_string(count))) {
      items += (count ? ", " : "") + shown(request.get_param_value(std::to_string(count)));
      ++count;
    }
    // Each value sent passes through `shown`, which together with the item limit bounds the length
    // of the log line.
    _log.info("payment report: user " + shown(request.get_param_value("user")) + ", platform " +
              shown(request.get_param_value("platform")) + ", error " + shown(request.get_param_value("error")) + ", " +
              std::to_string(count) + " item(s) [" + items + "]");
    response.set_content("ok", "text/plain");
  });
}

}  // namespace server::web
