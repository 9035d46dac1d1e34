/*
 * Turns purchases and web payments into signed text and back. Both kinds are signed over the exact
 * text that travels, and verification checks the signature over that text before any field is
 * parsed from it. A store purchase goes from signing to a receipt, and on the other side from the
 * receipt back to signed data and then through verification. A web payment does the same in a
 * single string.
 */
#include "server/store/PurchaseProofs.hpp"

#include <nlohmann/json.hpp>

#include "platform/cipher/Base64.hpp"

namespace server::store {

using nlohmann::json;
using platform::base::Error;
using platform::base::Result;
using platform::cipher::Base64;

namespace {

// Longest receipt or signed request accepted, in bytes, tested before any decoding or parsing is
// done on it.
constexpr std::size_t kMaxProof = 8192;

}  // namespace

SignedPurchase SignedPurchase::sign(const StorePurchase& purchase, const platform::cipher::Ed25519Signer& key) {
  const json data{{"orderId", purchase.orderId},     {"token", purchase.token},
                  {"productId", purchase.productId}, {"store", purchase.store},
                  {"quantity", purchase.quantity},   {"price", purchase.price},
                  {"currency", purchase.currency},   {"purchaseTime", purchase.purchaseTime},
                  {"payload", purchase.payload}};
  // The dumped text is kept and signed as it is. Serialising the fields again later could give
  // other bytes, and the signature would no longer match.
  SignedPurchase signedPurchase{data.dump(), {}};
  signedPurchase.signature = Base64::encode(key.sign(signedPurchase.purchaseData));
  return signedPurchase;
}

std::string SignedPurchase::receipt() const {
  return json{{"purchaseData", purchaseData}, {"signature", signature}}.dump();
}

// Checks only the shape. Nothing in the result is proven until `verify` has accepted it.
Result<SignedPurchase> SignedPurchase::fromReceipt(std::string_view receipt) {
  if (receipt.size() > kMaxProof) return Error{1, "the receipt is too long"};
  const json document = json::parse(receipt, nullptr, false);
  if (!document.is_object() || !document.contains("purchaseData") || !document["purchaseData"].is_string() ||
      !document.contains("signature") || !document["signature"].is_string()) {
    return Error{1, "the receipt is not signed purchase data"};
  }
  return SignedPurchase{document["purchaseData"].get<std::string>(), document["signature"].get<std::string>()};
}

Result<StorePurchase> SignedPurchase::verify(const platform::cipher::Ed25519Verifier& key) const {
  auto rawSignature = Base64::decode(signature);
  // The order matters: a signature that is not base64 stops here before its missing value is
  // dereferenced.
  if (!rawSignature || !key.verify(purchaseData, *rawSignature))
    return Error{1, "the purchase is not signed by the store"};
  // Text that is no JSON gives a discarded value, on which `at` throws, so it is reported as
  // incomplete data by the handler below.
  const json data = json::parse(purchaseData, nullptr, false);
  StorePurchase purchase;
  try {
    purchase.orderId = data.at("orderId").get<std::string>();
    purchase.token = data.at("token").get<std::string>();
    purchase.productId = data.at("productId").get<std::string>();
    purchase.store = data.at("store").get<std::string>();
    purchase.quantity = data.at("quantity").get<int>();
    purchase.price = data.at("price").get<std::string>();
    purchase.currency = data.at("currency").get<std::string>();
    purchase.purchaseTime = data.at("purchaseTime").get<std::int64_t>();
    // The payload is the one optional field; a missing one reads as empty.
    purchase.payload = data.value("payload", std::string());
  } catch (const json::exception&) {
    return Error{1, "the purchase data is incomplete"};
  }
  if (purchase.token.empty()) return Error{1, "the purchase has no token"};
  return purchase;
}

std::string WebPayment::signedRequest(const platform::cipher::Ed25519Signer& key) const {
  const json payload{{"algorithm", "ED25519"}, {"order_id", orderId},  {"request_id", requestId}, {"product", product},
                     {"amount", amount},       {"currency", currency}, {"issued_at", issuedAt}};
  // The signature covers the encoded text and not the JSON, so the receiver can check it before
  // decoding anything.
  const std::string encoded = Base64::encodeUrl(payload.dump());
  return Base64::encodeUrl(key.sign(encoded)) + "." + encoded;
}

Result<WebPayment> WebPayment::verify(std::string_view signedRequest, const platform::cipher::Ed25519Verifier& key) {
  if (signedRequest.empty()) return Error{1, "the payment is not signed"};
  if (signedRequest.size() > kMaxProof) return Error{1, "the signed request is too long"};
  // URL-safe base64 has no dot in its alphabet, so the first dot is the separator between
  // signature and payload.
  const auto dot = signedRequest.find('.');
  if (dot == std::string_view::npos) return Error{1, "the signed request is malformed"};
  const std::string_view encoded = signedRequest.substr(dot + 1);
  auto signature = Base64::decodeUrl(signedRequest.substr(0, dot));
  if (!signature || !key.verify(encoded, *signature))
    return Error{1, "the payment is not signed by the payment service"};
  auto text = Base64::decodeUrl(encoded);
  // A payload that does not decode becomes a null value; `at` throws on it just as on a missing
  // field.
  const json payload = text ? json::parse(*text, nullptr, false) : json();
  WebPayment payment;
  try {
    if (payload.at("algorithm").get<std::string>() != "ED25519") return Error{1, "the payment is signed another way"};
    payment.orderId = payload.at("order_id").get<std::string>();
    payment.requestId = payload.at("request_id").get<std::int64_t>();
    payment.product = payload.at("product").get<std::string>();
    payment.amount = payload.at("amount").get<std::string>();
    payment.currency = payload.at("currency").get<std::string>();
    payment.issuedAt = payload.at("issued_at").get<std::int64_t>();
  } catch (const json::exception&) {
    return Error{1, "the signed payment is incomplete"};
  }
  if (payment.orderId.empty()) return Error{1, "the payment has no order id"};
  return payment;
}

}  // namespace server::store
