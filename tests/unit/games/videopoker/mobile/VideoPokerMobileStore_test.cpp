// The phones' store engine over each wrapper and its fake plug-in: the catalogue rebuild, the
// purchase record of every origin and outcome, consuming after the server's credit, pending purchases
// found at start-up, load failures, the tracker's names, and one engine buying at a time.

#include "games/videopoker/mobile/VideoPokerMobileStore.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "fakes/platform/billing/FakeStores.hpp"
#include "framework/payment/GoogleKitPayment.hpp"
#include "framework/payment/ProductStorePayment.hpp"
#include "games/videopoker/model/serverdata/ShopData.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ProcessState.hpp"

namespace {

using framework::payment::PurchaseRecord;
using games::videopoker::mobile::VideoPokerMobileStore;
using games::videopoker::model::serverdata::ShopData;
using platform::billing::GooglePlayBilling;
using platform::billing::ProductStore;
using platform::billing::StoreKit;

// Items 1 and 3 share the product coins.small, so one store price has to reach both, and a lookup
// by product name finds item 1 first. Item 21 is of another type with a quantity of 0. The extra
// attributes and the extra element are there to show that the rebuilt catalogue leaves them out.
constexpr const char* CATALOGUE = R"(<shop>
  <item id="1" type="1" nameId="coins.small" shopmini="1" producturl="https://pay/1"><quantity>1000</quantity><prize_tag>1 EUR</prize_tag><sale>20</sale></item>
  <item id="2" type="1" nameId="coins.large" bestoffer="false"><quantity>5000</quantity><prize_tag>4 EUR</prize_tag><sale></sale><extra>x</extra></item>
  <item id="3" type="3" nameId="coins.small"><quantity>1500</quantity><sale>10</sale></item>
  <item id="21" type="2" nameId="unlock.stage"><quantity>0</quantity><sale/></item>
</shop>)";

// Raw output without a declaration puts the document in one line with no added indentation, so it
// can be compared as plain text.
std::string catalogueText() {
  std::ostringstream out;
  ShopData::result->save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

// Runs one engine at a time against fake stores and collects what the shop's signals deliver. The
// members are public because the case tables reach them through a MobileStoreTest reference, which
// protected access would refuse from the derived test classes.
class MobileStoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The engine remembers credited purchases on the device: in a folder of this test's own.
    platform::store::DataFolder::setPath(scratch);
    ASSERT_TRUE(ShopData::parse(CATALOGUE).ok());
    // The shop's state is static, so these listeners hear whichever engine is running, across
    // several start() calls in one test.
    ShopData::completed.add([this](const PurchaseRecord& r) { completed.push_back(r); });
    ShopData::error.add([this](const PurchaseRecord& r) { errors.push_back(r); });
    ShopData::refresh.add([this] { ++refreshes; });
  }
  void TearDown() override {
    // The engine goes first, while the fakes it points to and the trace list its callback writes
    // to still exist.
    engine.reset();
    processState.resetAll();  // the stores close before their folder goes
    std::filesystem::remove_all(scratch);
  }
  // Builds an engine for the platform over the fixture's fakes. The new engine is constructed
  // before the assignment destroys the old one, so for a moment both exist, and the old one's
  // destructor must leave its successor's registrations alone.
  void start(const std::string& platform, bool withStoreKit = true) {
    VideoPokerMobileStore::Stores stores;
    stores.platform = platform;
    stores.googlePlay = &google;
    stores.storeKit = withStoreKit ? &storeKit : nullptr;
    stores.productStore = &productStore;
    stores.publicKey = "KEY";
    stores.tracker = &tracker;
    stores.trace = [this](const std::string& line) { traces.push_back(line); };
    engine = std::make_unique<VideoPokerMobileStore>(stores);
  }
  // Selects an item as a buyer would, setting the item and its id together; a purchase needs the
  // item itself, not just the id.
  void select(int id) {
    ShopData::setItemData(ShopData::getItemById(id));
    ShopData::itemId = id;
  }

  // Records the names of tracked actions; clearing isStarted plays a tracker that was not started.
  struct Tracker final : platform::analytics::InstallTracker {
    platform::base::Status start(const std::string&, const std::string&) override { return platform::base::okStatus(); }
    bool started() const override { return isStarted; }
    platform::base::Status trackInstall() override { return platform::base::okStatus(); }
    platform::base::Status trackAction(const std::string& name) override {
      actions.push_back(name);
      return platform::base::okStatus();
    }
    bool isStarted = true;
    std::vector<std::string> actions;
  };

  // The process id keeps parallel runs apart. Tests within one process share the path, so a folder
  // left behind would hand its credited purchases to the next test.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("vp-mobile-store-" + std::to_string(::getpid()));
  testsupport::ProcessStateGuard processState;
  fakes::FakeGooglePlay google;
  fakes::FakeStoreKit storeKit;
  fakes::FakeProductStore productStore;
  Tracker tracker;
  // Declared after the fakes and the tracker, so it would also be destroyed before them if
  // TearDown had not released it already.
  std::unique_ptr<VideoPokerMobileStore> engine;
  std::vector<PurchaseRecord> completed, errors;
  std::vector<std::string> traces;
  int refreshes = 0;
};

// Product, token, the purchase data as the store wrote it, and its signature.
const GooglePlayBilling::Purchase PAID{"coins.large", "tok-1", R"({"token":"tok-1"})", "c2ln"};
// The purchase data travels as an escaped string inside the receipt, not as a nested object, so
// its text stays exactly as the signature covers it.
const std::string PAID_RECEIPT = R"({"purchaseData":"{\"token\":\"tok-1\"}","signature":"c2ln"})";

TEST_F(MobileStoreTest, EveryOriginAndOutcomeReachesTheControllerAsItsRecord) {
  // A purchase is recorded as origin, transaction, product, receipt and catalogue item, such as
  // {"android", "tok-1", "coins.large", PAID_RECEIPT, "2"}. A failure has the error text in the
  // receipt's place and no item; a cancellation has origin and transaction alone, and the
  // transaction is empty for Google Play.
  struct Case {
    const char* name;
    const char* platform;
    std::function<void(MobileStoreTest&)> act;
    std::vector<PurchaseRecord> completed;
    std::vector<PurchaseRecord> errors;
  };
  const std::vector<Case> cases{
      {"google play bought",
       "android",
       [](auto& t) { t.google.purchaseSucceeded.dispatch(PAID); },
       {{"android", "tok-1", "coins.large", PAID_RECEIPT, "2"}},
       {}},
      {"google play failed",
       "android",
       [](auto& t) { t.google.purchaseFailed.dispatch("coins.large", "declined"); },
       {},
       {{"android", "", "coins.large", "declined"}}},
      {"google play cancelled",
       "android",
       [](auto& t) { t.google.purchaseCancelled.dispatch("coins.large"); },
       {},
       {{"android", ""}}},
      {"app store bought",
       "ios",
       [](auto& t) {
         t.storeKit.purchaseSucceeded.dispatch({"tx-1", "coins.large", "R"});
       },
       {{"ios", "tx-1", "coins.large", "R", "2"}},
       {}},
      {"app store restored with a receipt",
       "ios",
       [](auto& t) {
         // A restored transaction counts as a purchase if it has a receipt. The product is sold as
         // items 1 and 3, and the record names the first, although item 2 is selected.
         t.storeKit.transactionsRestored.dispatch({"tx-2", "coins.small", "R2"});
       },
       {{"ios", "tx-2", "coins.small", "R2", "1"}},
       {}},
      {"app store restored without a receipt",
       "ios",
       [](auto& t) {
         // With no receipt there is nothing to hand in, so neither signal fires.
         t.storeKit.transactionsRestored.dispatch({"tx-3", "coins.small", ""});
       },
       {},
       {}},
      {"app store failed",
       "ios",
       [](auto& t) {
         t.storeKit.purchaseFailed.dispatch({"tx-4", "coins.large", ""}, "no funds");
       },
       {},
       {{"ios", "tx-4", "coins.large", "no funds"}}},
      {"app store restore failed",
       "ios",
       [](auto& t) {
         t.storeKit.restoreFailed.dispatch({"tx-5", "coins.large", ""}, "offline");
       },
       {},
       {{"ios", "tx-5", "coins.large", "offline"}}},
      {"app store cancelled",
       "ios",
       [](auto& t) { t.storeKit.purchaseCancelled.dispatch("tx-6"); },
       {},
       {{"ios", "tx-6"}}},
      {"ipad bought twice in one result",
       "ipad",
       [](auto& t) {
         // One result can hold several purchases, and each becomes a record of its own. The item
         // follows from the product: unlock.stage gives 21 while item 2 is the one selected. The
         // origin reads "ios" on the iPad too.
         t.productStore.purchaseTransactionSucceeded.dispatch(
             {{"p-1", "coins.large", "R1", ""}, {"p-2", "unlock.stage", "R2", ""}});
       },
       {{"ios", "p-1", "coins.large", "R1", "2"}, {"ios", "p-2", "unlock.stage", "R2", "21"}},
       {}},
      {"ipad failed: the error, not the receipt",
       "ipad",
       [](auto& t) {
         t.productStore.purchaseTransactionFailed.dispatch({{"p-3", "coins.large", "R3", "declined"}});
       },
       {},
       {{"ios", "p-3", "coins.large", "declined"}}},
      {"ipad cancelled",
       "ipad",
       [](auto& t) {
         t.productStore.purchaseTransactionCancelled.dispatch({{"p-4", "coins.large", "", ""}});
       },
       {},
       {{"ios", "p-4"}}},
      {"a product the catalogue does not sell",
       "ios",
       [](auto& t) {
         // An unknown product is still handed on, with -1 as its item, so a payment already made
         // is not dropped.
         t.storeKit.purchaseSucceeded.dispatch({"tx-7", "coins.gone", "R"});
       },
       {{"ios", "tx-7", "coins.gone", "R", "-1"}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    completed.clear();
    errors.clear();
    refreshes = 0;
    // The selection is static and would otherwise carry over from the previous case.
    ShopData::itemData.reset();
    ShopData::itemId = -1;
    start(c.platform);
    select(2);
    c.act(*this);
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(errors, c.errors);
    // The same check covers purchases: with no errors, no refresh is expected.
    EXPECT_EQ(refreshes, static_cast<int>(c.errors.size())) << "each failure is followed by a refresh";
    // Nothing may be listening to the fakes when the next case begins.
    engine.reset();
  }
}

// The missing store is passed as a null pointer. Buying has to end in the error signal, with a
// default record because no transaction ever existed.
TEST_F(MobileStoreTest, AnAppStorePurchaseWithoutStoreKitFailsWithTheEmptyRecord) {
  start("ios", false);
  select(1);
  ShopData::buy.dispatch();
  EXPECT_EQ(errors, std::vector<PurchaseRecord>{PurchaseRecord{}});
  EXPECT_TRUE(storeKit.calls.empty());
}

TEST_F(MobileStoreTest, TheCatalogueIsRebuiltWithTheStorePricesOnEveryServerCatalogue) {
  struct Case {
    const char* platform;
    std::function<void(MobileStoreTest&)> deliver;
    const char* catalogue;
  };
  // Taken from the catalogue SetUp parsed, before a case replaces it; the empty delivery at the
  // end is compared with it.
  const std::string server = catalogueText();
  const std::vector<Case> cases{
      {"ios",
       [](auto& t) {
         // The store knows two of the three products, so item 21 disappears from the result. The
         // markup characters in the second label must come out escaped, which shows that the price
         // is inserted as text.
         t.storeKit.productDetailsLoaded.dispatch(
             {{"coins.small", "Small", "", "0.99", "0,99 €"}, {"coins.large", "Large", "", "3.99", "3,99 € <&>"}});
       },
       R"(<xml><item id="1" type="1" nameId="coins.small"><quantity>1000</quantity><prize>0.99</prize><prize_tag>0,99 €</prize_tag><sale>20</sale></item>)"
       R"(<item id="2" type="1" nameId="coins.large" bestoffer="true"><quantity>5000</quantity><prize>3.99</prize><prize_tag>3,99 € &lt;&amp;&gt;</prize_tag><sale></sale></item>)"
       R"(<item id="3" type="3" nameId="coins.small"><quantity>1500</quantity><prize>0.99</prize><prize_tag>0,99 €</prize_tag><sale>10</sale></item></xml>)"},
      {"android",
       [](auto& t) {
         // No purchases and one product. Google Play delivers just a label here, so prize and
         // prize_tag both receive "1,99 €".
         t.google.inventoryLoaded.dispatch({}, {{"unlock.stage", "1,99 €"}});
       },
       R"(<xml><item id="21" type="2" nameId="unlock.stage"><quantity>0</quantity><prize>1,99 €</prize><prize_tag>1,99 €</prize_tag><sale></sale></item></xml>)"},
      {"ipad",
       [](auto& t) {
         // The iPad delivers a number and a locale instead of a label. The tag is composed from
         // them and is "2 " here, the currency having no symbol in the result.
         t.productStore.productDetailsSucceeded.dispatch({{"coins.large", "Large", "", 2, "ja_JP@currency=JPY"}});
       },
       R"(<xml><item id="2" type="1" nameId="coins.large" bestoffer="true"><quantity>5000</quantity><prize>2</prize><prize_tag>2 </prize_tag><sale></sale></item></xml>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    // The previous case left its merged catalogue behind, with items already removed.
    ASSERT_TRUE(ShopData::parse(CATALOGUE).ok());
    refreshes = 0;
    start(c.platform);
    c.deliver(*this);
    EXPECT_EQ(catalogueText(), c.catalogue);
    EXPECT_EQ(refreshes, 1);
    // The server sends its catalogue again: it is merged with the same prices.
    ASSERT_TRUE(ShopData::parse(CATALOGUE).ok());
    // The store delivers nothing this time: the engine has to merge the prices it kept from the
    // first delivery.
    ShopData::getStoreInfo.dispatch();
    EXPECT_EQ(catalogueText(), c.catalogue);
    EXPECT_EQ(refreshes, 2);
    engine.reset();
  }
  ASSERT_TRUE(ShopData::parse(CATALOGUE).ok());
  start("ios");
  storeKit.productDetailsLoaded.dispatch({});
  EXPECT_EQ(catalogueText(), server) << "no products: the server's catalogue stays";
}

TEST_F(MobileStoreTest, ProductsThatCannotBeLoadedKeepTheServerCatalogueAndFailNoPurchase) {
  const std::string server = catalogueText();
  start("ios");
  // With an item selected, a load failure mistaken for a failed purchase would show up in the
  // error list.
  select(1);
  storeKit.productDetailsFailed.dispatch("offline");
  start("ipad");
  productStore.productDetailsFailed.dispatch("offline");
  start("android");
  google.serviceNotSupported.dispatch("no billing");
  // One check after the three platforms is enough, since no step in between parses the catalogue
  // again.
  EXPECT_EQ(catalogueText(), server);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(refreshes, 0);
}

TEST_F(MobileStoreTest, GooglePlayRetriesTheInventoryThreeTimesAsLoadFailures) {
  start("android");
  // Constructing the engine already opens the billing service with the public key; products are
  // requested once the service is ready.
  ASSERT_EQ(google.calls, std::vector<std::string>{"start KEY"});
  google.serviceReady.dispatch();
  // Failures one to three each trigger another load and the fourth is given up, which makes 1 + 3
  // = 4 requests.
  for (int i = 0; i < 4; ++i) google.inventoryFailed.dispatch("timeout");
  int loads = 0;
  // The prefix also fixes the product list: coins.small is asked for once although two items sell
  // it.
  for (const auto& call : google.calls)
    loads += call.starts_with("inventory+details coins.small coins.large unlock.stage");
  EXPECT_EQ(loads, 4) << "the first load and three retries";
  EXPECT_TRUE(errors.empty()) << "no purchase failed";
  EXPECT_EQ(refreshes, 0);
}

TEST_F(MobileStoreTest, AStorePurchaseIsConsumedOnlyOnceTheServerHasCreditedIt) {
  start("android");
  select(2);
  ShopData::buy.dispatch();
  EXPECT_EQ(google.calls.back(), "purchase coins.large");
  google.purchaseSucceeded.dispatch(PAID);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(google.calls.back(), "purchase coins.large") << "nothing consumed before the server's answer";
  ShopData::credited.dispatch();
  EXPECT_EQ(google.calls.back(), "consume coins.large");

  // A refused purchase stays at the store for the next start.
  google.purchaseSucceeded.dispatch({"coins.large", "tok-2", R"({"token":"tok-2"})", "c2ln"});
  // The refusal takes tok-2 off the waiting list, so the credit that follows finds nothing to
  // consume and the count stays at the one consume of tok-1.
  ShopData::creditRefused.dispatch();
  ShopData::credited.dispatch();
  EXPECT_EQ(std::count(google.calls.begin(), google.calls.end(), "consume coins.large"), 1);

  start("ios");
  storeKit.purchaseSucceeded.dispatch({"tx-9", "coins.small", "R"});
  // The last call is still the product request from the start, so the transaction has not been
  // finished yet.
  EXPECT_EQ(storeKit.calls.back(), "details coins.small coins.large unlock.stage");
  ShopData::credited.dispatch();
  // The App Store is told the transaction, where Google Play is told the product.
  EXPECT_EQ(storeKit.calls.back(), "finish tx-9");
}

TEST_F(MobileStoreTest, APurchaseFoundPendingAtStartUpCompletesWithItsOwnProductsItem) {
  start("android");
  google.serviceReady.dispatch();
  // The inventory brings an unconsumed purchase along with the prices. Nothing was selected in
  // this test, so the item has to be found through the product.
  google.inventoryLoaded.dispatch({PAID}, {{"coins.large", "3,99 €"}});
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0], (PurchaseRecord{"android", "tok-1", "coins.large", PAID_RECEIPT, "2"}));
  ASSERT_TRUE(ShopData::itemData) << "its item is the one being completed";
  EXPECT_EQ(ShopData::itemId, 2);
  EXPECT_EQ(engine->pendingConsumables(), std::vector<std::string>{"coins.large"});
  // Being listed as pending is not enough: an explicit check must also hold back while the credit
  // is outstanding.
  engine->checkConsumables();
  EXPECT_EQ(std::count_if(google.calls.begin(), google.calls.end(), [](auto& c) { return c.starts_with("consume"); }),
            0)
      << "nothing consumed before its credit";
  ShopData::credited.dispatch();
  EXPECT_EQ(google.calls.back(), "consume coins.large");
}

// The consume of a credited purchase failed, so the store hands it out again at the next start: it is
// consumed then, and not handed to the server, whose answer would look like a first credit.
TEST_F(MobileStoreTest, APurchaseCreditedInAnEarlierRunIsConsumedAgainWithoutBeingHandedIn) {
  start("android");
  select(2);
  google.purchaseSucceeded.dispatch(PAID);
  ShopData::credited.dispatch();
  ASSERT_EQ(google.calls.back(), "consume coins.large");
  // Plays a restart: the engine is gone and the stores are closed, so the next engine can know of
  // the credit only from what was written to the device.
  engine.reset();
  platform::store::LocalStore::closeAll();  // the next run reads the device's store again
  completed.clear();
  // Without this the consume of the first run could satisfy the check below.
  google.calls.clear();

  start("android");
  google.serviceReady.dispatch();
  google.inventoryLoaded.dispatch({PAID}, {{"coins.large", "3,99 €"}});
  EXPECT_TRUE(completed.empty()) << "not handed to the server again";
  EXPECT_EQ(google.calls.back(), "consume coins.large");
  EXPECT_EQ(engine->awaitingCredit(), 0u);

  // A new purchase of the same product is handed in as ever.
  google.purchaseSucceeded.dispatch({"coins.large", "tok-3", R"({"token":"tok-3"})", "c2ln"});
  EXPECT_EQ(completed.size(), 1u);
  // The device keeps digests, never a token.
  std::ifstream file(platform::store::LocalStore::getLocal("vpCreditedPurchases").file());
  const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Guards the next check, which an empty or unreadable file would pass without proving anything.
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("tok-1"), std::string::npos) << stored;
}

TEST_F(MobileStoreTest, TheTrackerNamesAPurchaseByItsProductsPosition) {
  // Positions count from one: "d" has index 3 and becomes Pack4. Index 10 has a name of its own,
  // while index 11 and products not in the list keep their product name.
  EXPECT_EQ(VideoPokerMobileStore::trackerAction({"a", "b", "c", "d"}, "d"), "Pack4");
  std::vector<std::string> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back("p" + std::to_string(i));
  EXPECT_EQ(VideoPokerMobileStore::trackerAction(twelve, "p10"), "Daily Offer");
  EXPECT_EQ(VideoPokerMobileStore::trackerAction(twelve, "p11"), "p11");
  EXPECT_EQ(VideoPokerMobileStore::trackerAction(twelve, "other"), "other");

  start("android");
  // coins.large is the second product in the catalogue, hence the single Pack2 expected at the
  // end.
  google.purchaseSucceeded.dispatch(PAID);
  start("ipad");
  productStore.purchaseTransactionSucceeded.dispatch({{"p-1", "coins.large", "R", ""}});
  tracker.isStarted = false;
  start("android");
  google.purchaseSucceeded.dispatch(PAID);
  EXPECT_EQ(tracker.actions, std::vector<std::string>{"Pack2"}) << "the iPad and a tracker not started report nothing";
}

TEST_F(MobileStoreTest, AReplacedEngineNoLongerBuys) {
  start("android");
  // If the first engine were still connected to the shop, one buy would reach Google Play twice.
  start("android");
  select(1);
  ShopData::buy.dispatch();
  EXPECT_EQ(std::count(google.calls.begin(), google.calls.end(), "purchase coins.small"), 1);
  // The id stays at 1, so this shows that a buy without the item itself is ignored.
  ShopData::itemData.reset();
  ShopData::buy.dispatch();
  EXPECT_EQ(std::count(google.calls.begin(), google.calls.end(), "purchase coins.small"), 1) << "nothing selected";
}

// The price as its number's text whatever the locale's language, a blank and the symbol: every store and
// the server's catalogue write "99.99 €" alike.
TEST(ProductStorePriceTest, TheLabelIsThePriceNumberABlankAndTheCurrencySymbol) {
  using framework::payment::ProductStorePayment;
  struct Case {
    double price;
    const char* locale;
    const char* label;
  };
  // The decimal separator stays a point even for de_DE, and whole numbers get no decimals. Nothing
  // is rounded: 0.1 + 0.2 keeps the digits that identify the double. Where no symbol results, as
  // for JPY or a locale without a currency, the label still ends in the blank.
  for (const Case& c : std::vector<Case>{{0.99, "es_ES@currency=EUR", "0.99 €"},
                                         {99.99, "de_DE@currency=EUR", "99.99 €"},
                                         {0.99, "en_US@currency=EUR", "0.99 €"},
                                         {4.99, "en_US@currency=USD", "4.99 $"},
                                         {1.5, "en_GB@currency=GBP", "1.5 £"},
                                         {2, "ja_JP@currency=JPY", "2 "},
                                         {0.1 + 0.2, "en_US", "0.30000000000000004 "}}) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(ProductStorePayment::priceLabel(c.price, c.locale), c.label);
  }
}

}  // namespace
