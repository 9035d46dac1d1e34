// The zone's purchases: the web road's request ids ("purchasePack", "getTransactionId"), the completion
// of a store purchase or a page payment ("purchaseCompleted") and the client's failure reports
// ("purchaseError"). A purchase is credited only from proof the store key signed, at the catalogue's
// price, and each store token or page order once, in the transaction that gives the credits.

#include <algorithm>

#include "platform/base/Text.hpp"
#include "server/accounts/UserRecord.hpp"
#include "server/ext/ServerErrors.hpp"
#include "server/store/PurchaseProofs.hpp"
#include "server/zone/PurchaseLedger.hpp"
#include "server/zone/ShopCatalogue.hpp"
#include "server/zone/ZoneExtension.hpp"

namespace server::zone {

using platform::base::Error;
using platform::base::Result;
using platform::base::Status;
using store::CatalogueItem;
using store::ProductCatalogue;

namespace {

// Also the value of a purchase record's first item that selects the page payment check.
constexpr std::string_view kWeb = "web";
// By index: 0 is the platform, 2 the product id, 3 the receipt and 4 the shop item id. Item 1 is
// not read here.
constexpr std::size_t kStoreRecordSize = 5;
// The platform, then the signed payment.
constexpr std::size_t kWebRecordSize = 2;
// With each item cut to 48 characters, a report adds at most 8 * 48 = 384 characters plus
// separators to the log line.
constexpr std::size_t kMaxReportedItems = 8;

Error refused(const std::string& why) { return Error{ext::GENERAL_ERROR, why}; }

/** The stores whose purchases a record of the platform may carry (the iPad's wrapper reports "ios"). */
bool storeServes(std::string_view platform, std::string_view storeName) {
  if (platform == "android") return storeName == store::GOOGLE_PLAY;
  if (platform == "ios") return storeName == store::APP_STORE || storeName == store::PRODUCT_STORE;
  if (platform == "ipad") return storeName == store::PRODUCT_STORE;
  return false;
}

// Compares text, not numbers: the price must be spelled exactly as priceText writes it, and the
// currency must be the catalogue's own.
bool priceMatches(const CatalogueItem& item, std::string_view price, std::string_view currency) {
  return price == ProductCatalogue::priceText(item.cents) && currency == ProductCatalogue::CURRENCY;
}

}  // namespace

// Opens an order bound to one item and returns its request id with the item's element. The
// requested currency affects only the label shown; the payment is later compared with the price in
// the catalogue's currency.
Status ZoneExtension::purchasePack(ext::Context& ctx) {
  const ext::Request& request = ctx.request();
  if (request.params.size() != 2) return refused("purchasePack takes a shop item and a currency");
  const auto id = platform::base::parseNumber<int>(request.params[0]);
  // Text that is not a number gives a null item too, so it gets the same refusal as an unknown id.
  const CatalogueItem* item = id ? _catalogue.byId(*id) : nullptr;
  if (!item) return refused("no such shop item");
  if (!ShopCatalogue::validCurrency(request.params[1])) return refused("unknown currency");
  auto account = ctx.account();
  if (!account) return account.error();
  auto requestId = PurchaseLedger(ctx.database()).openWebOrder(account->id, item->id, ctx.clock().nowSeconds());
  if (!requestId) return requestId.error();
  ext::Answer answer("purchasePack");
  answer.number("_requestId", *requestId).text("_pack", ShopCatalogue::item(*item, kWeb, request.params[1]));
  ctx.answer(std::move(answer));
  return platform::base::okStatus();
}

Status ZoneExtension::getTransactionId(ext::Context& ctx) {
  if (!ctx.request().params.empty()) return refused("getTransactionId takes no parameters");
  auto account = ctx.account();
  if (!account) return account.error();
  // The page's own shop chooses the item; its signed payment names it.
  auto requestId = PurchaseLedger(ctx.database()).openWebOrder(account->id, std::nullopt, ctx.clock().nowSeconds());
  if (!requestId) return requestId.error();
  ctx.answer(std::move(ext::Answer("getTransactionId").number("_requestId", *requestId)));
  return platform::base::okStatus();
}

// Needs _storeKey to be set, which purchaseCompleted checks first. The signed purchase decides
// store, product and price, while the client's own fields can only contradict it. The ledger is
// written after all these checks, and the returned item points into _catalogue.
Result<ZoneExtension::VerifiedPurchase> ZoneExtension::verifyStorePurchase(ext::Context& ctx) {
  const auto& record = ctx.request().params;
  if (record.size() != kStoreRecordSize) return refused("a store purchase record has five items");
  auto proof = store::SignedPurchase::fromReceipt(record[3]);
  if (!proof) return refused(proof.error().message);
  auto purchase = proof->verify(*_storeKey);
  if (!purchase) return refused(purchase.error().message);
  if (!storeServes(record[0], purchase->store)) return refused("the purchase was made at another store");
  // An empty product id is accepted, because the signed purchase names the product anyway.
  if (!record[2].empty() && record[2] != purchase->productId) return refused("the record names another product");
  const CatalogueItem* item = _catalogue.byProduct(purchase->store, purchase->productId);
  if (!item) return refused("the shop does not sell that product");
  const auto itemId = platform::base::parseNumber<int>(record[4]);
  // If the signed product is item 3, then "3", "-1" and text that is not a number pass, while "4"
  // is refused.
  if (itemId && *itemId != -1 && *itemId != item->id) return refused("the purchase paid for another shop item");
  if (!priceMatches(*item, purchase->price, purchase->currency))
    return refused("the purchase was not paid at the shop's price");
  if (purchase->quantity != 1) return refused("a purchase buys one unit of its product");
  PurchaseLedger ledger(ctx.database());
  // Recording the token is also the test for a repeat: false means it was in the ledger already.
  auto fresh = ledger.credit(purchase->token, ctx.session().accountId, purchase->store, purchase->productId, item->id,
                             ctx.clock().nowSeconds());
  if (!fresh) return fresh.error();
  if (*fresh) return VerifiedPurchase{item, false};
  // A credit whose answer was lost stays pending at the store, which hands it over again until the
  // client consumes it: its own account is answered as credited, anybody else is refused.
  auto owner = ledger.creditedTo(purchase->token);
  if (!owner) return owner.error();
  // An owner of none differs from every account id, so it is refused here too.
  if (*owner != ctx.session().accountId) return refused("the purchase was credited before");
  return VerifiedPurchase{item, true};
}

// Also needs _storeKey. The signed payment names a request id, and that order must belong to the
// session's account before the item, price and repeats are looked at.
Result<ZoneExtension::VerifiedPurchase> ZoneExtension::verifyWebPayment(ext::Context& ctx) {
  const auto& record = ctx.request().params;
  if (record.size() != kWebRecordSize) return refused("a page payment record has two items");
  auto payment = store::WebPayment::verify(record[1], *_storeKey);
  if (!payment) return refused(payment.error().message);
  PurchaseLedger ledger(ctx.database());
  auto order = ledger.webOrder(payment->requestId);
  if (!order) return order.error();
  // An unknown request and another account's request get the same answer.
  if (!*order || (*order)->accountId != ctx.session().accountId) return refused("the payment is for another request");
  // An order from purchasePack has its item fixed; one from getTransactionId has none, so the
  // signed product selects it.
  const CatalogueItem* item =
      (*order)->itemId ? _catalogue.byId(*(*order)->itemId) : _catalogue.byProduct(store::WEB, payment->product);
  // For a fixed item this is what ties the payment to it: paying for a different product does not
  // complete the order.
  if (!item || item->productIn(store::WEB) != payment->product) return refused("the payment is for another product");
  if (!priceMatches(*item, payment->amount, payment->currency))
    return refused("the payment was not made at the shop's price");
  auto completed = ledger.completeWebOrder(payment->requestId);
  if (!completed) return completed.error();
  // The prefix keeps page orders apart from store tokens in the shared ledger: order 123 is
  // recorded as "web:123".
  auto fresh = ledger.credit("web:" + payment->orderId, ctx.session().accountId, store::WEB, payment->product, item->id,
                             ctx.clock().nowSeconds());
  if (!fresh) return fresh.error();
  // Two separate guards: a request is paid once, and a page order is credited once even if it
  // arrives under another request id.
  if (!*completed || !*fresh) return refused("the payment was credited before");
  return VerifiedPurchase{item, false};
}

Status ZoneExtension::purchaseCompleted(ext::Context& ctx) {
  const auto& record = ctx.request().params;
  if (record.empty()) return refused("purchaseCompleted takes the purchase record");
  // Must stay ahead of the two verify methods, since both dereference the key.
  if (!_storeKey) return refused("purchases cannot be checked on this server: it has no store key");
  auto purchase = record[0] == kWeb ? verifyWebPayment(ctx) : verifyStorePurchase(ctx);
  if (!purchase) {
    ctx.log().warn("connection " + std::to_string(ctx.session().connectionId) +
                   ": purchase refused: " + purchase.error().message);
    return purchase.error();
  }
  return deliver(ctx, *purchase);
}

Status ZoneExtension::deliver(ext::Context& ctx, const VerifiedPurchase& purchase) {
  const CatalogueItem& item = *purchase.item;
  auto account = ctx.account();
  if (!account) return account.error();
  if (purchase.creditedBefore) {
    // Answered as credited so the client consumes it at its store; nothing is given twice.
  } else if (item.type == CatalogueItem::STAGE_UNLOCK) {
    // The unlock is stored as a stage, not in the account, so this branch saves no account.
    if (auto unlocked = ctx.accounts().unlockStage(account->id, item.stageId, accounts::UNLOCK_PURCHASE); !unlocked) {
      return unlocked;
    }
  } else {
    // The balance stops at the maximum and the excess is dropped: 100 below the limit, a pack of
    // 500 adds only 100.
    account->fichas = std::min<std::int64_t>(account->fichas + item.credits(), accounts::Account::MAX_CREDITS);
    if (auto saved = ctx.accounts().save(*account); !saved) return saved;
  }
  // Read after the unlock, so the answer already shows a stage just bought.
  auto stages = ctx.accounts().stages(account->id);
  if (!stages) return stages.error();
  ctx.log().info("connection " + std::to_string(ctx.session().connectionId) + ": user " + std::to_string(account->id) +
                 (purchase.creditedBefore ? " handed in again shop item " : " bought shop item ") +
                 std::to_string(item.id));
  ext::Answer answer("purchaseCompleted");
  answer
      .json("user", accounts::UserRecord::user(*account, *stages, static_cast<std::int64_t>(ctx.session().connectionId),
                                               ctx.clock().nowSeconds()))
      .number("type", item.type);
  ctx.answer(std::move(answer));
  return platform::base::okStatus();
}

// Only logs the report and acknowledges it; no order, ledger entry or account is changed, and any
// number of parameters is accepted.
Status ZoneExtension::purchaseError(ext::Context& ctx) {
  const auto& record = ctx.request().params;
  std::string items;
  // Items past the eighth are left out of the log, and an empty report gives empty brackets.
  for (std::size_t i = 0; i < std::min(record.size(), kMaxReportedItems); ++i) {
    items += (i ? ", " : "") + record[i].substr(0, 48);
  }
  ctx.log().warn("connection " + std::to_string(ctx.session().connectionId) +
                 ": the client reports a failed purchase [" + items + "]");
  ctx.answer(ext::Answer("purchaseError"));
  return platform::base::okStatus();
}

}  // namespace server::zone
