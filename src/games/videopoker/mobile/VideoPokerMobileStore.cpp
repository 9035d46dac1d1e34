/*
 * Connects the static `ShopData` signals to one platform wrapper, chosen at construction. Prices
 * flow from the wrapper into the catalogue; a buy request flows the other way. A completed
 * purchase is queued in `_awaitingCredit`, passed on through `ShopData`, and consumed when the
 * credit signal comes back. That signal carries no id, so the queue's order is what ties an answer
 * to its purchase.
 */
#include "games/videopoker/mobile/VideoPokerMobileStore.hpp"

#include <algorithm>

#include "framework/payment/GoogleKitPayment.hpp"
#include "framework/payment/ProductStorePayment.hpp"
#include "framework/payment/StoreKitPayment.hpp"
#include "games/videopoker/mobile/CreditedPurchases.hpp"
#include "games/videopoker/model/entities/ServerXml.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"

namespace games::videopoker::mobile {

using framework::payment::PurchaseRecord;
using framework::payment::StoreProduct;
using model::entities::ServerXml;
using model::serverdata::ShopData;

namespace {

/** The shop id of the catalogue item that sells the product: the selected one when it does. */
int itemIdFor(const std::string& productId) {
  // Tested first so that the selected item's id wins if several catalogue items sell the same
  // product. With no match the result is -1.
  if (ShopData::itemData && productId == ShopData::itemData->document_element().attribute("nameId").value())
    return ShopData::itemId;
  for (auto item : ShopData::getItems())
    if (productId == item.attribute("nameId").value()) return ServerXml::intOf(item.attribute("id"));
  return -1;
}

}  // namespace

VideoPokerMobileStore::VideoPokerMobileStore(Stores stores) : _stores(std::move(stores)) {
  ShopData::platform = _stores.platform;
  const auto names = ShopData::getItemsName();
  const std::string& platform = _stores.platform;
  if (platform == "ipad" && _stores.productStore) {
    _wrapper = std::make_unique<framework::payment::ProductStorePayment>(*_stores.productStore, names);
  } else if (platform == "ios") {
    // Unlike the other two branches, this one builds its wrapper even when the plug-in pointer is
    // null.
    _wrapper = std::make_unique<framework::payment::StoreKitPayment>(_stores.storeKit, names, _stores.appStoreProducts);
  } else if (platform == "android" && _stores.googlePlay) {
    auto google = std::make_unique<framework::payment::GoogleKitPayment>(*_stores.googlePlay, names, _stores.publicKey);
    // These two signals are reached through the concrete type, before the move leaves only the
    // general interface.
    google->sigInventory().add(this, &VideoPokerMobileStore::onInventoryLoaded);
    google->sigTrace.add(this, &VideoPokerMobileStore::trace);
    _wrapper = std::move(google);
  }
  // Without a wrapper no signal is connected, which is why the handlers below use `_wrapper`
  // unchecked.
  if (!_wrapper) return;
  for (const auto& name : names) trace("PrQueue: " + name);
  _wrapper->sigLoaded().add(this, &VideoPokerMobileStore::onStoreLoaded);
  _wrapper->sigCompleted().add(this, &VideoPokerMobileStore::onMobileStoreBuyCompleted);
  _wrapper->sigError().add(this, &VideoPokerMobileStore::onMobileStoreBuyError);
  _wrapper->sigLoadError().add(this, &VideoPokerMobileStore::onMobileStoreLoadError);
  ShopData::buy.add(this, &VideoPokerMobileStore::onMobileStoreBuy);
  ShopData::getStoreInfo.add(this, &VideoPokerMobileStore::onStoreInfo);
  ShopData::credited.add(this, &VideoPokerMobileStore::onCredited);
  ShopData::creditRefused.add(this, &VideoPokerMobileStore::onCreditRefused);
}

// `ShopData`'s signals are static and outlive the engine, so a listener left behind would call a
// destroyed object.
VideoPokerMobileStore::~VideoPokerMobileStore() {
  ShopData::buy.removeAllOf(this);
  ShopData::getStoreInfo.removeAllOf(this);
  ShopData::credited.removeAllOf(this);
  ShopData::creditRefused.removeAllOf(this);
}

void VideoPokerMobileStore::trace(const std::string& text) const {
  if (_stores.trace) _stores.trace(text);
}

void VideoPokerMobileStore::checkConsumables() {
  for (const auto& productId : _pendingConsumables) trace("Pending: " + productId);
}

std::string VideoPokerMobileStore::trackerAction(const std::vector<std::string>& products,
                                                 const std::string& productId) {
  const auto it = std::find(products.begin(), products.end(), productId);
  const auto position = static_cast<std::size_t>(it - products.begin());
  // The third product gives "Pack3"; position 11, past the eleven names, gives the product id, as
  // does a product not in the list.
  if (it == products.end() || position >= std::size(TRACKER_ACTIONS)) return productId;
  return TRACKER_ACTIONS[position];
}

void VideoPokerMobileStore::onStoreLoaded(const std::vector<StoreProduct>& products) {
  if (_stores.platform == "android") {
    trace("Prods:" + std::to_string(products.size()));
    trace("FromServer:" + std::to_string(products.size()));
  }
  // An empty answer keeps the prices loaded before.
  if (products.empty()) return;
  _products = products;
  ShopData::rebuild(_products);
  ShopData::refresh.dispatch();
}

void VideoPokerMobileStore::onStoreInfo() {
  // A later catalogue of the server is merged with the prices the store gave.
  if (_products.empty()) return;
  ShopData::rebuild(_products);
  ShopData::refresh.dispatch();
}

void VideoPokerMobileStore::onInventoryLoaded(const std::vector<PurchaseRecord>& owned) {
  trace("Inventario:" + std::to_string(owned.size()));
  for (const auto& record : owned) {
    // Element 2 is the product id, so a shorter record cannot be used.
    if (record.size() < 3) continue;
    trace(" - " + record[2]);
    _pendingConsumables.push_back(record[2]);
  }
}

void VideoPokerMobileStore::onMobileStoreBuy() {
  if (!ShopData::itemData) return;
  _wrapper->purchaseProduct(ShopData::itemData->document_element().attribute("nameId").value());
}

void VideoPokerMobileStore::onMobileStoreBuyCompleted(const PurchaseRecord& completed) {
  if (completed.size() < 3) return;
  PurchaseRecord record = completed;
  const std::string productId = record[2];
  // Element 1 is the transaction id. This test comes before the queue and the dispatch, so a known
  // purchase reaches neither.
  if (CreditedPurchases::contains(record[1])) {
    // Credited in an earlier run whose consume failed: the store only needs to hear it is done.
    trace("Credited before: " + productId);
    _wrapper->consumeProduct(productId);
    return;
  }
  const int itemId = itemIdFor(productId);
  // A selection already made is left alone, even when it sells another product; the record still
  // carries the id found for this one.
  if (!ShopData::itemData && itemId != -1) {
    ShopData::setItemData(ShopData::getItemById(itemId));
    ShopData::itemId = itemId;
  }
  // Exactly four elements make the next push land at index 4: a record of three gains an empty
  // one, a record of six loses its last two.
  record.resize(4);
  record.push_back(std::to_string(itemId));
  // Queued before the dispatch, because a listener may answer during it and `onCredited` would
  // then find nothing to consume.
  _awaitingCredit.push_back({productId, record[1]});
  ShopData::completed.dispatch(record);
  if ((_stores.platform == "android" || _stores.platform == "ios") && _stores.tracker && _stores.tracker->started())
    (void)_stores.tracker->trackAction(trackerAction(_wrapper->products(), productId));
}

void VideoPokerMobileStore::onMobileStoreBuyError(const PurchaseRecord& record) {
  ShopData::error.dispatch(record);
  ShopData::refresh.dispatch();
}

void VideoPokerMobileStore::onMobileStoreLoadError(const std::string& error) {
  // The server's catalogue and its price labels stay; no purchase failed.
  trace("Prod processErrorData:" + error);
}

// Takes the oldest purchase: with A and B handed over in that order, the first credit consumes A.
// Answers must therefore come in the order of handing over.
void VideoPokerMobileStore::onCredited() {
  if (_awaitingCredit.empty()) return;
  // Copied, since `pop_front` destroys the element.
  const Handed credited = _awaitingCredit.front();
  _awaitingCredit.pop_front();
  // The consume goes ahead even when the digest could not be written.
  CreditedPurchases::remember(credited.transactionId);
  _wrapper->consumeProduct(credited.productId);
}

// A refusal must also take its entry off the front, or the next credit would consume the refused
// purchase.
void VideoPokerMobileStore::onCreditRefused() {
  // Left pending at the store: the next start hands it to the server again.
  if (!_awaitingCredit.empty()) _awaitingCredit.pop_front();
}

}  // namespace games::videopoker::mobile
