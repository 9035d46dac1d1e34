// Purchases on the zone: store receipts and page payments are credited once, at the catalogue's price,
// only under the store key; every refusal leaves the account as it was.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>

#include "server/ext/ServerErrors.hpp"
#include "server/store/PurchaseProofs.hpp"
#include "unit/server/zone/ZoneFixture.hpp"

namespace {

using nlohmann::json;
using platform::cipher::Ed25519Signer;
using server::store::ProductCatalogue;
using server::store::SignedPurchase;
using server::store::StorePurchase;
using server::store::WebPayment;
using server::zone::ZoneExtension;

// The product address that purchasePack gives for item 1 on the web, and that a page payment must
// name in return.
constexpr const char* kWebChips1 = "/tombolix/videopoker/vendrake/products/chips1";

// Removes a key left by an earlier run, so that loadOrCreate has to make a new one. Separate
// directories therefore give separate keys.
Ed25519Signer keyIn(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::filesystem::remove(dir / "key.pem");
  return Ed25519Signer::loadOrCreate(dir / "key.pem").value();
}

// A purchase that matches the catalogue and isn't signed yet. Tests spoil one field of a copy and
// then sign it, so that the field is the one thing wrong with it.
StorePurchase chips2(std::string token = "token-1") {
  StorePurchase p;
  p.orderId = "order-1";
  p.token = std::move(token);
  p.productId = "videopoker.chips2";
  p.store = "googleplay";
  p.price = "4.99";
  p.currency = "EUR";
  p.purchaseTime = 1;
  return p;
}

// Holds two signing keys, of which the zone knows just storeKey's verifier. A purchase signed with
// otherKey is thus well formed but signed by a stranger.
class ZonePurchases : public server::test::ZoneFixture {
 protected:
  // The directory carries the running test's name, so tests run side by side don't delete each
  // other's keys.
  ZonePurchases()
      : dir(std::filesystem::path(testing::TempDir()) /
            ("zone-purchases-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))),
        storeKey(keyIn(dir / "store")),
        otherKey(keyIn(dir / "other")) {
    zone.setStore(ProductCatalogue::defaults(), storeKey.verifier());
    // The buyer is a guest of his own, apart from the guest the base fixture made.
    player = newGuest();
  }
  ~ZonePurchases() override { std::filesystem::remove_all(dir); }

  // Hides both ok() overloads of the base fixture, so a request here is made as player. For
  // another session the tests use call().
  server::ext::Answer ok(const std::string& command, std::vector<std::string> params) {
    return ZoneFixture::ok(command, std::move(params), player);
  }
  server::ext::Session newPlayer() { return newGuest(); }

  /** What a purchase may change: the credits and the unlocked stages. */
  std::pair<std::int64_t, std::size_t> holdings(const server::ext::Session& s) {
    return {accounts.find(s.accountId).value()->fichas, accounts.stages(s.accountId)->size()};
  }
  // The fields are platform, token, product, receipt and shop item. Token and product stay fixed
  // whatever the receipt says, so a changed purchase can disagree with its own record.
  std::vector<std::string> storeRecord(const SignedPurchase& proof, std::string item = "2",
                                       std::string platform = "android") {
    return {std::move(platform), "token-1", "videopoker.chips2", proof.receipt(), std::move(item)};
  }
  // The field must be there as an integer, since the pointer from find() is used unchecked.
  std::int64_t requestIdOf(const server::ext::Answer& answer) {
    return std::get<std::int64_t>(*answer.find("_requestId"));
  }
  // The defaults fit item 1 at 0.99 EUR. The order id is the same each time, so a test that needs
  // a second order must change it.
  WebPayment paymentFor(std::int64_t requestId, std::string product = kWebChips1, std::string amount = "0.99") {
    return WebPayment{"web-order-1", requestId, std::move(product), std::move(amount), "EUR", 1};
  }

  // dir comes before the keys because they are made from it while the members are being built.
  std::filesystem::path dir;
  Ed25519Signer storeKey;
  Ed25519Signer otherKey;
  server::ext::Session player;
};

TEST_F(ZonePurchases, AStorePurchaseIsCreditedOnceWithItsSaleAndAnsweredWithTheNewUser) {
  const auto [before, stages] = holdings(player);
  auto answer = ok("purchaseCompleted", storeRecord(SignedPurchase::sign(chips2(), storeKey)));
  EXPECT_EQ(answer.command(), "purchaseCompleted");
  EXPECT_EQ(std::get<std::int64_t>(*answer.find("type")), 1);
  const auto user = json::parse(std::get<std::string>(*answer.find("user")));
  // 5500 credits and 10 % of them, 550, make 6050.
  EXPECT_EQ(holdings(player).first, before + 5500 + 550) << "the pack and its 10 % sale";
  EXPECT_EQ(user["userStateData"]["fichas"], before + 6050);

  // The answer was lost, so the store hands the purchase in again: answered as credited, given once.
  auto replay = ok("purchaseCompleted", storeRecord(SignedPurchase::sign(chips2(), storeKey)));
  EXPECT_EQ(std::get<std::int64_t>(*replay.find("type")), 1);
  EXPECT_EQ(json::parse(std::get<std::string>(*replay.find("user")))["userStateData"]["fichas"], before + 6050);
  EXPECT_EQ(holdings(player), std::make_pair(before + 6050, stages)) << "a token is credited once";

  const auto other = newPlayer();
  const auto otherHoldings = holdings(other);
  // The owner's repeated purchase is answered as done, but the same signed purchase sent by
  // another account is an error.
  auto stolen = call("purchaseCompleted", storeRecord(SignedPurchase::sign(chips2(), storeKey)), other);
  ASSERT_FALSE(stolen) << "nor once more to somebody else";
  EXPECT_EQ(stolen.error().code, server::ext::GENERAL_ERROR);
  EXPECT_EQ(holdings(other), otherHoldings);
}

TEST_F(ZonePurchases, ForgedWrongOrMismatchedStorePurchasesAreRefusedAndChangeNothing) {
  // The signature covers the old text. The replacement has the same length and leaves the JSON
  // readable, so the signature is what no longer fits.
  auto forged = SignedPurchase::sign(chips2(), storeKey);
  forged.purchaseData.replace(forged.purchaseData.find("chips2"), 6, "chips6");
  // The purchases from here on are signed with the zone's own key after the change, so their
  // contents must get them refused.
  auto cheap = chips2();
  cheap.price = "0.01";
  auto unknown = chips2();
  unknown.productId = "videopoker.gold";
  auto twice = chips2();
  twice.quantity = 2;
  auto otherStore = chips2();
  otherStore.store = "appstore";
  const struct {
    const char* why;
    std::vector<std::string> record;
  } cases[] = {
      {"signed by another key", storeRecord(SignedPurchase::sign(chips2(), otherKey))},
      {"data changed after signing", storeRecord(forged)},
      {"unsigned", {"android", "token-1", "videopoker.chips2", "", "2"}},
      {"receipt not JSON", {"android", "token-1", "videopoker.chips2", "{not", "2"}},
      {"wrong price", storeRecord(SignedPurchase::sign(cheap, storeKey))},
      {"unknown product", storeRecord(SignedPurchase::sign(unknown, storeKey))},
      {"two units", storeRecord(SignedPurchase::sign(twice, storeKey))},
      {"another store's purchase", storeRecord(SignedPurchase::sign(otherStore, storeKey))},
      {"another shop item", storeRecord(SignedPurchase::sign(chips2(), storeKey), "3")},
      {"record cut short", {"android", "token-1", "videopoker.chips2"}},
      {"unknown platform", storeRecord(SignedPurchase::sign(chips2(), storeKey), "2", "amiga")},
  };
  // Taken once for the whole loop: the cases share one player, so a credit slipped in by any of
  // them shows at once.
  const auto before = holdings(player);
  for (const auto& c : cases) {
    auto answer = call("purchaseCompleted", c.record, player);
    ASSERT_FALSE(answer) << c.why;
    EXPECT_EQ(answer.error().code, server::ext::GENERAL_ERROR) << c.why;
    EXPECT_EQ(holdings(player), before) << c.why;
  }
  // None of the refusals spent the token: the genuine purchase still goes through.
  EXPECT_TRUE(call("purchaseCompleted", storeRecord(SignedPurchase::sign(chips2(), storeKey)), player));
}

TEST_F(ZonePurchases, StoresMatchTheirPlatformsAndAStageUnlockUnlocksItsStage) {
  auto unlock = chips2("token-unlock");
  unlock.productId = "videopoker.unlock2";
  unlock.price = "1.99";
  unlock.store = "productstore";  // the iPad's wrapper reports its purchases as "ios"
  const auto [credits, stages] = holdings(player);
  // The record's transaction "tx", its empty product and its item -1 don't match the signed
  // purchase, and it is still accepted: the receipt says what was bought.
  auto answer = ok("purchaseCompleted", {"ios", "tx", "", SignedPurchase::sign(unlock, storeKey).receipt(), "-1"});
  EXPECT_EQ(std::get<std::int64_t>(*answer.find("type")), 2);
  // An unlock adds one stage and no credits, and is answered as type 2 where a credit pack is type
  // 1.
  EXPECT_EQ(holdings(player), std::make_pair(credits, stages + 1));
  EXPECT_TRUE(accounts.stage(player.accountId, 2).value()) << "stage 1's unlock pack opens stage 2";
}

TEST_F(ZonePurchases, APagePaymentIsCreditedOnceForItsOwnRequestOnly) {
  // Choosing a pack opens a payment request tied to that item. The answer carries the item as XML
  // and the request's id, which the signed payment has to repeat.
  auto pack = ok("purchasePack", {"1", "EUR"});
  pugi::xml_document item;
  ASSERT_TRUE(item.load_string(std::get<std::string>(*pack.find("_pack")).c_str()));
  EXPECT_STREQ(item.child("item").attribute("producturl").value(), kWebChips1);
  const std::int64_t requestId = requestIdOf(pack);
  ASSERT_GT(requestId, 0);
  const auto before = holdings(player);

  auto stranger = newPlayer();
  // A request opened by someone else: the id is real, but it doesn't belong to player.
  const std::int64_t strangersId = requestIdOf(*call("getTransactionId", {}, stranger));
  const struct {
    const char* why;
    std::string signedRequest;
  } refusals[] = {
      {"unsigned", ""},
      {"signed by another key", paymentFor(requestId).signedRequest(otherKey)},
      {"another product",
       paymentFor(requestId, "/tombolix/videopoker/vendrake/products/chips6", "99.99").signedRequest(storeKey)},
      {"wrong amount", paymentFor(requestId, kWebChips1, "0.01").signedRequest(storeKey)},
      {"another player's request", paymentFor(strangersId).signedRequest(storeKey)},
      {"a request never given", paymentFor(requestId + 1).signedRequest(storeKey)},
      {"no signature part", "eyJhIjoxfQ"},
  };
  // These refusals must not use up the request either, since the correct payment for the same id
  // follows.
  for (const auto& r : refusals) {
    EXPECT_FALSE(call("purchaseCompleted", {"web", r.signedRequest}, player)) << r.why;
    EXPECT_EQ(holdings(player), before) << r.why;
  }
  EXPECT_EQ(std::get<std::int64_t>(
                *ok("purchaseCompleted", {"web", paymentFor(requestId).signedRequest(storeKey)}).find("type")),
            1);
  // Item 1 has no sale on it, so exactly 1000 credits are added.
  EXPECT_EQ(holdings(player).first, before.first + 1000);
  EXPECT_FALSE(call("purchaseCompleted", {"web", paymentFor(requestId).signedRequest(storeKey)}, player)) << "replay";
  auto again = paymentFor(requestId);
  // A new order id rules out that the order alone is remembered: the request itself is spent.
  again.orderId = "web-order-2";
  EXPECT_FALSE(call("purchaseCompleted", {"web", again.signedRequest(storeKey)}, player)) << "a request is paid once";
  EXPECT_EQ(holdings(player).first, before.first + 1000);
}

TEST_F(ZonePurchases, ThePagesOwnShopChoosesTheItemOfAnOpenRequest) {
  // This request is opened without naming an item, so the signed payment decides it. For chips3
  // that is 12000 credits and a sale of 2400, together 14400.
  const std::int64_t requestId = requestIdOf(ok("getTransactionId", {}));
  const auto before = holdings(player).first;
  ok("purchaseCompleted",
     {"web", paymentFor(requestId, "/tombolix/videopoker/vendrake/products/chips3", "9.99").signedRequest(storeKey)});
  EXPECT_EQ(holdings(player).first, before + 12000 + 2400);
}

TEST_F(ZonePurchases, BadRequestsAreRefusedAndFailuresAreLogged) {
  EXPECT_FALSE(call("purchasePack", {"999", "EUR"}, player)) << "unknown item";
  EXPECT_FALSE(call("purchasePack", {"1", "eur<"}, player)) << "bad currency";
  // getTransactionId takes no parameters, and one too many is refused.
  EXPECT_FALSE(call("getTransactionId", {"1"}, player));
  EXPECT_EQ(ok("purchaseError", {"ios", "tx-9", "videopoker.chips2", "cancelled"}).command(), "purchaseError");
  // The log line lists the parameters in the order they were sent.
  EXPECT_NE(logText.str().find("failed purchase [ios, tx-9, videopoker.chips2, cancelled]"), std::string::npos);

  // This zone never gets setStore(), so it has no key to check with. It is called directly because
  // call() serves the fixture's own zone. The purchase is the one the other tests see accepted.
  ZoneExtension keyless(cipher);
  server::ext::Request request{std::string(ZoneExtension::NAME), "purchaseCompleted", 1,
                               storeRecord(SignedPurchase::sign(chips2(), storeKey))};
  server::test::TestContext ctx(request, player, accounts, clock, log);
  EXPECT_FALSE(database.transaction([&] { return keyless.handle(ctx); })) << "no key, no purchase";
}

}  // namespace
