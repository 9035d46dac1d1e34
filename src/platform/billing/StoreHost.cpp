/*
 * Sends the store's four requests through the loader and turns each JSON answer into a typed
 * result for the caller's callback. Every answer first passes object(), which forwards a loader
 * error or rejects text that is not a JSON object; charge and consume then also ask refusal()
 * whether the store agreed. The callbacks hold no pointer to the host, only a shared flag that
 * tells them whether it still exists. The host also keeps the request ids, so that its destructor
 * can cancel them.
 */
#include "platform/billing/StoreHost.hpp"

#include <nlohmann/json.hpp>

namespace platform::billing {

namespace {

using nlohmann::json;

// A failed request keeps its own error; code 10 is only for an answer that arrived but is not an
// object.
base::Result<json> object(const base::Result<std::string>& answer) {
  if (!answer) return answer.error();
  auto parsed = json::parse(*answer, nullptr, false);
  if (!parsed.is_object()) return base::Error{10, "the store's answer is not a JSON object"};
  return parsed;
}

/** The store's own refusal ({"ok":false,"error":..}), or none. */
std::optional<base::Error> refusal(const json& answer) {
  // Only a boolean true counts as agreement: a missing "ok" or the text "true" is a refusal.
  const auto ok = answer.find("ok");
  if (ok != answer.end() && ok->is_boolean() && ok->get<bool>()) return std::nullopt;
  const auto why = answer.find("error");
  return base::Error{11, why != answer.end() && why->is_string() ? why->get<std::string>() : "the store refused"};
}

// Unlike the helper of the same kind in SignedPurchase.cpp, this one does not accept numbers: a
// price sent as 4.99 without quotes reads as empty.
std::string text(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

StoreHost::StoreHost(net::Loader& loader, std::string webHost, std::string store)
    : _loader(loader), _webHost(std::move(webHost)), _store(std::move(store)) {}

// The flag is cleared before the cancelling, so a callback that runs during or after it returns
// without calling `done`. Each callback shares ownership of the flag, which therefore outlives the
// host.
StoreHost::~StoreHost() {
  *_alive = false;
  for (const auto id : _requests) _loader.cancel(id);
}

std::string StoreHost::encode(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned because a negative char would index outside the hex table.
  // Each byte is written on its own: a space (0x20) becomes "%20", and a two-byte UTF-8 letter
  // such as C3 A9 becomes "%C3%A9".
  for (const unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void StoreHost::products(const std::vector<std::string>& ids, Done<std::vector<StoreListing>> done) {
  std::string list;
  // Each id is encoded but the separating comma is not, so a comma inside an id stays distinct:
  // "a" and "b,c" give "a,b%2Cc".
  for (const auto& id : ids) list += (list.empty() ? "" : ",") + encode(id);
  auto alive = _alive;
  track(_loader.loadText(url("/store/products?store=" + encode(_store) + "&ids=" + list),
                         [alive, done = std::move(done)](base::Result<std::string> answer) {
                           if (!*alive) return;
                           auto read = object(answer);
                           if (!read) return done(read.error());
                           const auto products = read->find("products");
                           if (products == read->end() || !products->is_array())
                             return done(base::Error{12, "the store's answer has no product list"});
                           std::vector<StoreListing> listings;
                           for (const auto& p : *products) {
                             // An entry without a product id is passed over and the rest of the
                             // list is kept; other missing texts are just empty. The result can
                             // therefore be shorter than the request.
                             if (!p.is_object() || text(p, "productId").empty()) continue;
                             listings.push_back({text(p, "productId"), text(p, "title"), text(p, "description"),
                                                 text(p, "price"), text(p, "currency"), text(p, "localizedPrice")});
                           }
                           done(std::move(listings));
                         }));
}

// The answer is a single object that holds both "ok" and the signed purchase, so the same JSON
// goes to refusal() and then to SignedPurchase::read(). Errors from read() reach `done` unchanged.
void StoreHost::charge(const std::string& productId, int quantity, const std::string& payload,
                       Done<SignedPurchase> done) {
  auto alive = _alive;
  const net::FormFields fields{
      {"store", _store}, {"productId", productId}, {"quantity", std::to_string(quantity)}, {"payload", payload}};
  track(_loader.post(url("/store/charge"), fields, [alive, done = std::move(done)](base::Result<std::string> answer) {
    if (!*alive) return;
    auto read = object(answer);
    if (!read) return done(read.error());
    if (auto refused = refusal(*read)) return done(*refused);
    done(SignedPurchase::read(*read));
  }));
}

void StoreHost::pending(Done<std::vector<SignedPurchase>> done) {
  auto alive = _alive;
  track(_loader.loadText(url("/store/pending?store=" + encode(_store)),
                         [alive, done = std::move(done)](base::Result<std::string> answer) {
                           if (!*alive) return;
                           auto read = object(answer);
                           if (!read) return done(read.error());
                           const auto list = read->find("purchases");
                           if (list == read->end() || !list->is_array())
                             return done(base::Error{12, "the store's answer has no purchase list"});
                           std::vector<SignedPurchase> purchases;
                           for (const auto& entry : *list) {
                             auto purchase = SignedPurchase::read(entry);
                             // One unreadable purchase fails the whole list, unlike in products(),
                             // so a charged purchase is never dropped silently.
                             if (!purchase) return done(purchase.error());
                             purchases.push_back(std::move(*purchase));
                           }
                           done(std::move(purchases));
                         }));
}

// Success needs "ok": true in the answer; the rest of the object is ignored.
void StoreHost::consume(const std::string& token, Done<base::Nothing> done) {
  auto alive = _alive;
  track(_loader.post(url("/store/consume"), {{"token", token}},
                     [alive, done = std::move(done)](base::Result<std::string> answer) {
                       if (!*alive) return;
                       auto read = object(answer);
                       if (!read) return done(read.error());
                       if (auto refused = refusal(*read)) return done(*refused);
                       done(base::Nothing{});
                     }));
}

}  // namespace platform::billing
