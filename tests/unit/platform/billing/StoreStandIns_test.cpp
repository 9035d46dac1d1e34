// The store stand-ins over the store's server: the player's confirmation, the signature check of
// Google Play, the inventory, consuming and finishing, the App Store's unfinished transactions.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fakes/platform/billing/TestStoreKey.hpp"
#include "fakes/platform/net/FakeLoader.hpp"
#include "platform/billing/HostedGooglePlayBilling.hpp"
#include "platform/billing/HostedProductStore.hpp"
#include "platform/billing/HostedStoreKit.hpp"
#include "platform/billing/PurchaseSignature.hpp"
#include "platform/native/ScriptedNativeAlert.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace {

using nlohmann::json;
using platform::billing::GooglePlayBilling;
using platform::billing::HostedGooglePlayBilling;
using platform::billing::HostedProductStore;
using platform::billing::HostedStore;
using platform::billing::HostedStoreKit;
using platform::billing::ProductStore;
using platform::billing::StoreKit;

// Answers are registered under full URLs that begin with this host, so the stores have to be given
// the same one.
constexpr const char* HOST = "http://store.test";

// Holds everything a hosted store needs, so that a test decides when time, loads and the player's
// answers move on. Stores are locals of the tests and are destroyed before the fixture they were
// given.
class StoreStandInTest : public ::testing::Test {
 protected:
  // The last entry records each purchase sheet as text, such as "show Google Play: coins.small",
  // so a test can compare the whole sequence at once.
  HostedStore::Services services() {
    return {loop.scheduler(), loader, HOST, alert, [this](const std::string& store, const auto& offer, bool shown) {
              sheets.push_back((shown ? "show " : "hide ") + store + ": " + offer.productId);
            }};
  }
  /** Runs the loop and the loads until nothing is left to do. */
  void settle() {
    // Queued tasks may start loads and finished loads may queue tasks, so the two alternate. The
    // limit of 20 rounds keeps a chain of loads that never ends from looping forever.
    for (int i = 0; i < 20; ++i) {
      while (loop.runOnce()) {}
      if (!loader.pending()) return;
      loader.finishAll();
    }
  }
  // Without a forger the purchase is signed with the fixture's key. With one, the answer still
  // says ok, so only checking the signature can tell the difference.
  void answerCharge(const std::string& store, const std::string& productId, const std::string& token,
                    const fakes::TestStoreKey* forger = nullptr) {
    auto signedPurchase = key.signedPurchase(fakes::TestStoreKey::purchaseData(store, productId, token), forger);
    signedPurchase["ok"] = true;
    loader.answer(std::string(HOST) + "/store/charge", signedPurchase.dump());
  }
  void answerPending(const std::string& store, const json& purchases) {
    loader.answer(std::string(HOST) + "/store/pending?store=" + store, json{{"purchases", purchases}}.dump());
  }
  // Compares the full URL, so a path that is requested with a query has to be passed with that
  // query.
  std::size_t posts(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& r : loader.requested) n += r == std::string(HOST) + path;
    return n;
  }

  // The order of these members matters: the loop is built on the clock and the alert on the loop,
  // and members are initialised in the order they are declared.
  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  fakes::FakeLoader loader;
  platform::native::ScriptedNativeAlert alert{loop};
  fakes::TestStoreKey key;
  std::vector<std::string> sheets;
};

// The same object is started twice, first with an unusable key and then with the real one, so a
// rejected start does not rule out a later good one.
TEST_F(StoreStandInTest, GooglePlayStartsOnlyWithAValidStoreKey) {
  HostedGooglePlayBilling billing(services());
  int ready = 0;
  std::vector<std::string> unsupported;
  billing.serviceReady.add([&] { ++ready; });
  billing.serviceNotSupported.add([&](const std::string& why) { unsupported.push_back(why); });
  billing.startBillingService("not a key");
  // Runs before settle(), so it would catch a signal raised from inside startBillingService
  // itself.
  EXPECT_TRUE(unsupported.empty()) << "answered later, never inside the call";
  settle();
  ASSERT_EQ(unsupported.size(), 1u);
  billing.startBillingService(key.publicKey());
  settle();
  // The counter covers both starts, so 1 also shows that the rejected key never reported ready.
  EXPECT_EQ(ready, 1);
}

TEST_F(StoreStandInTest, GooglePlayBelievesAChargeOnlyWhenItsSignatureVerifies) {
  const fakes::TestStoreKey forger;
  struct Case {
    const char* name;
    const char* button;
    bool forged;
    bool storeAnswers;
    // When the store does not answer, only "failed" is compared, because the reason is not
    // something this test fixes.
    const char* outcome;
  };
  for (const Case& c :
       std::vector<Case>{{"bought", "Buy", false, true, "succeeded"},
                         {"forged signature", "Buy", true, true, "failed: Signature verification failed"},
                         {"store unreachable", "Buy", false, false, "failed"},
                         {"cancelled", "Cancel", false, true, "cancelled"}}) {
    SCOPED_TRACE(c.name);
    // Drops the answers and the request log of the previous row; otherwise the unreachable row
    // would still find a charge answer and the post counts would add up. It is done before
    // services() hands out the loader.
    loader = fakes::FakeLoader();
    sheets.clear();
    HostedGooglePlayBilling billing(services());
    billing.startBillingService(key.publicKey());
    // Leaving the answer unregistered is what makes the store unreachable.
    if (c.storeAnswers) answerCharge("googleplay", "coins.small", "tok-1", c.forged ? &forger : nullptr);
    std::string outcome;
    billing.purchaseSucceeded.add([&](const GooglePlayBilling::Purchase& p) {
      outcome = "succeeded";
      EXPECT_EQ(p.token, "tok-1");
      EXPECT_EQ(p.productId, "coins.small");
      // The listener gets the data and signature as a matching pair, so game code can repeat the
      // check with the public key alone.
      EXPECT_TRUE(
          platform::billing::PurchaseSignature::fromBase64(key.publicKey())->verify(p.purchaseData, p.signature));
    });
    billing.purchaseFailed.add([&](const std::string& product, const std::string& why) {
      EXPECT_EQ(product, "coins.small");
      outcome = c.storeAnswers ? "failed: " + why : "failed";
    });
    billing.purchaseCancelled.add([&](const std::string&) { outcome = "cancelled"; });
    // Lets the start finish first, so that the purchase meets a running service.
    settle();
    billing.purchaseItem("coins.small");
    settle();
    // Exactly one open alert in each row also shows that the answered alert of the row before is
    // gone.
    ASSERT_EQ(alert.open().size(), 1u) << "the player is asked before anything is charged";
    EXPECT_EQ(alert.open()[0].title, "Google Play");
    EXPECT_EQ(posts("/store/charge"), 0u);
    ASSERT_TRUE(alert.answer(c.button).ok());
    settle();
    EXPECT_EQ(outcome, c.outcome);
    // The forged row posts once as well: the charge is sent and it is the answer that gets
    // refused. Cancelling sends nothing.
    EXPECT_EQ(posts("/store/charge"), std::string(c.button) == "Buy" ? 1u : 0u);
    // The sheet is hidden again after every outcome, failures included.
    EXPECT_EQ(sheets, (std::vector<std::string>{"show Google Play: coins.small", "hide Google Play: coins.small"}));
  }
}

TEST_F(StoreStandInTest, GooglePlayInventoryLeavesOutForgedPurchasesAndConsumesByToken) {
  const fakes::TestStoreKey forger;
  // Both purchases are pending at the store, but "tok-f" is signed with another key and must not
  // reach the inventory.
  answerPending(
      "googleplay",
      json::array(
          {key.signedPurchase(fakes::TestStoreKey::purchaseData("googleplay", "coins.small", "tok-a")),
           key.signedPurchase(fakes::TestStoreKey::purchaseData("googleplay", "coins.large", "tok-f"), &forger)}));
  // Two ids are asked for and one is listed, so a single entry in details is the expected result.
  loader.answer(
      std::string(HOST) + "/store/products?store=googleplay&ids=coins.small,coins.large",
      R"({"products":[{"productId":"coins.small","title":"Small","price":"0.99","currency":"EUR","localizedPrice":"0,99 €"}]})");
  loader.answer(std::string(HOST) + "/store/consume", R"({"ok":true})");
  HostedGooglePlayBilling billing(services());
  billing.startBillingService(key.publicKey());
  std::vector<GooglePlayBilling::Purchase> owned;
  std::vector<GooglePlayBilling::ItemDetails> details;
  billing.inventoryLoaded.add([&](const auto& o, const auto& d) {
    owned = o;
    details = d;
  });
  std::vector<std::string> consumed, failed;
  billing.consumeSucceeded.add([&](const GooglePlayBilling::Purchase& p) { consumed.push_back(p.token); });
  billing.consumeFailed.add([&](const std::string& why) { failed.push_back(why); });
  settle();
  billing.loadInventory({"coins.small", "coins.large"}, true);
  settle();
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0].token, "tok-a");
  ASSERT_EQ(details.size(), 1u);
  // The price shown is the localized text, not the plain "0.99" of the same listing.
  EXPECT_EQ(details[0].price, "0,99 €");

  // Consuming takes a product id, and the token comes from the loaded inventory: coins.small posts
  // "tok-a". The forged coins.large is not in there, so it fails without a request.
  billing.consumeItem("coins.small");
  billing.consumeItem("coins.large");
  settle();
  EXPECT_EQ(consumed, std::vector<std::string>{"tok-a"});
  EXPECT_EQ(failed.size(), 1u) << "a forged purchase is not owned";
  ASSERT_EQ(loader.posted.size(), 1u);
  EXPECT_EQ(loader.posted[0], (platform::net::FormFields{{"token", "tok-a"}}));
}

TEST_F(StoreStandInTest, AppStoreHandsOutUnfinishedTransactionsOnceAndFinishesThemByConsuming) {
  answerPending(
      "appstore",
      json::array({key.signedPurchase(fakes::TestStoreKey::purchaseData("appstore", "coins.small", "tok-u"))}));
  loader.answer(
      std::string(HOST) + "/store/products?store=appstore&ids=coins.small",
      R"({"products":[{"productId":"coins.small","title":"Small","description":"1000 credits","price":"0.99","currency":"EUR","localizedPrice":"0,99 €"}]})");
  loader.answer(std::string(HOST) + "/store/consume", R"({"ok":true})");
  HostedStoreKit storeKit(services());
  std::vector<StoreKit::Product> products;
  std::vector<StoreKit::Transaction> delivered;
  storeKit.productDetailsLoaded.add([&](const auto& p) { products = p; });
  storeKit.purchaseSucceeded.add([&](const StoreKit::Transaction& t) { delivered.push_back(t); });
  // Details are asked for twice on purpose. Listings may arrive again, but delivered collects
  // every transaction, so handing out the queue a second time would make its size 2.
  storeKit.requestProductDetails({"coins.small"});
  settle();
  storeKit.requestProductDetails({"coins.small"});
  settle();
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0].localizedPrice, "0,99 €");
  ASSERT_EQ(delivered.size(), 1u) << "the queue is handed out once a run";
  EXPECT_EQ(delivered[0].transactionId, "GPA.tok-u");
  const auto receipt = json::parse(delivered[0].receipt);
  // The receipt is JSON that carries the purchase data as a string, so it takes two parses.
  // Keeping it as text preserves the exact characters that were signed.
  EXPECT_EQ(json::parse(receipt["purchaseData"].get<std::string>())["token"], "tok-u");
  EXPECT_FALSE(receipt["signature"].get<std::string>().empty());

  storeKit.purchase("coins.small", 1);
  settle();
  // The title and price in the question come from the listing loaded before, so product details
  // have to be requested ahead of the purchase.
  EXPECT_NE(alert.open().at(0).text.find("Small for 0,99 €"), std::string::npos) << alert.open()[0].text;
  answerCharge("appstore", "coins.small", "tok-n");
  ASSERT_TRUE(alert.answer("Buy").ok());
  settle();
  ASSERT_EQ(delivered.size(), 2u);
  // Finishing takes the transaction id and posts the token that belongs to it. The unknown id
  // posts nothing, which is why the total stays at the charge and one consume.
  storeKit.finishTransaction(delivered[1].transactionId);
  storeKit.finishTransaction("unknown");
  settle();
  ASSERT_EQ(loader.posted.size(), 2u) << "the charge and one consume";
  EXPECT_EQ(loader.posted[1], (platform::net::FormFields{{"token", "tok-n"}}));
}

// The queue's answer can overtake the answer of the charge that put the transaction in it: the
// transaction is still delivered once.
TEST_F(StoreStandInTest, AnAppStoreTransactionTheQueueHandsOutFirstIsNotDeliveredAgainByItsCharge) {
  loader.answer(
      std::string(HOST) + "/store/products?store=appstore&ids=coins.small",
      R"({"products":[{"productId":"coins.small","title":"Small","price":"0.99","currency":"EUR","localizedPrice":"0,99 €"}]})");
  HostedStoreKit storeKit(services());
  std::vector<StoreKit::Transaction> delivered;
  storeKit.purchaseSucceeded.add([&](const StoreKit::Transaction& t) { delivered.push_back(t); });
  storeKit.requestProductDetails({"coins.small"});
  // settle() would also answer the queue, so the loop and the loads are driven by hand to keep
  // that request open while the purchase goes ahead.
  while (loop.runOnce()) {}
  loader.finishAll();  // the listings; the queue is asked and not answered yet
  storeKit.purchase("coins.small", 1);
  while (loop.runOnce()) {}
  ASSERT_TRUE(alert.answer("Buy").ok());
  // Sends the charge without finishing it. Now both requests are waiting, and the two answers
  // registered below carry the same token, "tok-n".
  while (loop.runOnce()) {}
  answerPending(
      "appstore",
      json::array({key.signedPurchase(fakes::TestStoreKey::purchaseData("appstore", "coins.small", "tok-n"))}));
  answerCharge("appstore", "coins.small", "tok-n");
  settle();  // the queue first, then the charge
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].transactionId, "GPA.tok-n");
}

TEST_F(StoreStandInTest, ProductStoreGivesNumericPricesWithTheirLocaleAndListsOfTransactions) {
  loader.answer(
      std::string(HOST) + "/store/products?store=productstore&ids=coins.small",
      R"({"products":[{"productId":"coins.small","title":"Small","price":"0.99","currency":"USD","localizedPrice":"$0.99"}]})");
  // An empty queue, so no leftover transaction mixes with the purchase made below.
  answerPending("productstore", json::array());
  HostedProductStore store(services());
  std::vector<ProductStore::Product> products;
  std::vector<std::vector<ProductStore::Transaction>> cancelled;
  store.productDetailsSucceeded.add([&](const auto& p) { products = p; });
  store.purchaseTransactionCancelled.add([&](const auto& list) { cancelled.push_back(list); });
  store.requestProductInfo({"coins.small"});
  settle();
  ASSERT_EQ(products.size(), 1u);
  EXPECT_DOUBLE_EQ(products[0].price, 0.99);
  // The currency in the locale follows the listing's USD, while the price itself is turned from
  // the text "0.99" into a number.
  EXPECT_EQ(products[0].priceLocale, "es_ES@currency=USD");
  store.makePurchaseTransaction("coins.small", 1);
  settle();
  ASSERT_TRUE(alert.answer("Cancel").ok());
  settle();
  // This store reports transactions in lists, so one cancelled purchase arrives as one list with
  // its product in the first entry.
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].at(0).productIdentifier, "coins.small");
}

}  // namespace
