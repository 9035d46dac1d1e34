/*
 * Reads a purchase entry in two layers: the outer object carries the purchase data as text beside
 * its signature, and that text is parsed again for the single fields. The text is kept unchanged,
 * since re-serialising it could alter the signed bytes. read() does not check the signature.
 */
#include "platform/billing/SignedPurchase.hpp"

#include <nlohmann/json.hpp>

namespace platform::billing {

namespace {

// A number is taken as its JSON text, so 4.99 becomes "4.99". A missing key or another type gives
// empty text, which read() refuses only for the token and the product id.
std::string textOf(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}

}  // namespace

base::Result<SignedPurchase> SignedPurchase::read(const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.contains("purchaseData") || !entry["purchaseData"].is_string())
    return base::Error{1, "a purchase without its purchase data"};
  SignedPurchase purchase;
  purchase.purchaseData = entry["purchaseData"].get<std::string>();
  purchase.signature = textOf(entry, "signature");
  // With exceptions off, broken JSON yields a discarded value, which is not an object and so meets
  // the error below.
  const auto data = nlohmann::json::parse(purchase.purchaseData, nullptr, false);
  if (!data.is_object()) return base::Error{2, "purchase data that is not a JSON object"};
  purchase.orderId = textOf(data, "orderId");
  purchase.token = textOf(data, "token");
  purchase.productId = textOf(data, "productId");
  purchase.store = textOf(data, "store");
  purchase.price = textOf(data, "price");
  purchase.currency = textOf(data, "currency");
  purchase.payload = textOf(data, "payload");
  // A missing or non-integer quantity keeps the default of 1.
  if (const auto q = data.find("quantity"); q != data.end() && q->is_number_integer())
    purchase.quantity = q->get<int>();
  if (const auto t = data.find("purchaseTime"); t != data.end() && t->is_number_integer())
    purchase.purchaseTime = t->get<std::int64_t>();
  if (purchase.token.empty() || purchase.productId.empty())
    return base::Error{3, "purchase data without a token or a product id"};
  return purchase;
}

std::string SignedPurchase::receipt() const {
  return nlohmann::json{{"purchaseData", purchaseData}, {"signature", signature}}.dump();
}

}  // namespace platform::billing
