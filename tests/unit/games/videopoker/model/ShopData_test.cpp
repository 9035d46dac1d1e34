/*
 * Checks the shop catalogue, which ShopData keeps as static state shared by the whole process, and
 * the ShopItem records read from its nodes. The fixture parses the same catalogue before each
 * test. From there the tests read items, copy one out, rebuild the catalogue from the store's
 * products, or try to replace it with damaged text. Nodes belong to the current catalogue, so they
 * must be fetched again after a parse or rebuild.
 */
#include "games/videopoker/model/serverdata/ShopData.hpp"

#include <gtest/gtest.h>

#include "games/videopoker/model/serverdata/ShopItem.hpp"
#include "support/ProcessState.hpp"
#include "unit/games/videopoker/model/ModelFixtures.hpp"

namespace {

using games::videopoker::model::serverdata::ShopData;
using games::videopoker::model::serverdata::ShopItem;

framework::payment::StoreProduct product(const char* id, const char* price, const char* label) {
  return {.identifier = id, .price = price, .localizedPrice = label};
}

// The state is static, so a test could see what another one left behind. The rebuild test changes
// platform, for instance, and the malformed catalogue test counts on finding it at "web".
class ShopDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ShopData::parse(model_fixtures::text("shop_catalogue.xml")).ok()); }
  testsupport::ProcessStateGuard processState;
};

TEST_F(ShopDataTest, ReadsTheCatalogueItemsWhereverTheyStand) {
  const auto items = ShopData::getItems();
  ASSERT_EQ(items.size(), 4u);
  const ShopItem small = ShopItem::from(items[0]);
  EXPECT_EQ(small.id, 1);
  EXPECT_EQ(small.type, ShopData::TYPE_SHOP_PACK);
  EXPECT_EQ(small.nameId, "coins.small");
  EXPECT_EQ(small.quantity, 1000);
  EXPECT_EQ(small.prizeTag, "0,99 €");
  EXPECT_EQ(small.sale, 20);
  // A sale is a percentage of the quantity: 20 percent of 1000 coins gives 200 extra credits.
  EXPECT_EQ(small.saleCredits(), 200);
  EXPECT_EQ(small.producturl, "https://shop.example/1");
  EXPECT_FALSE(small.bestoffer);
  const ShopItem large = ShopItem::from(items[1]);
  EXPECT_TRUE(large.bestoffer) << "presence is enough, whatever the value";
  // The optional keeps an item without a sale apart from one with a number, and saleCredits turns
  // the missing sale into 0.
  EXPECT_FALSE(large.sale.has_value()) << "an empty sale is no sale";
  EXPECT_EQ(large.saleCredits(), 0);
  EXPECT_FALSE(ShopItem::from(items[2]).sale.has_value());
  EXPECT_TRUE(ShopItem::from(items[3]).shopmini);
  EXPECT_EQ(ShopItem::from(items[3]).type, ShopData::TYPE_DAILY_OFFER);

  EXPECT_EQ(ShopItem::from(ShopData::getItemById(21)).type, ShopData::TYPE_STAGE_UNLOCK);
  EXPECT_FALSE(ShopData::getItemById(99));
  EXPECT_EQ(ShopData::getItemsName(), (std::vector<std::string>{"coins.small", "coins.large", "unlock.stage"}));
}

TEST_F(ShopDataTest, ItemDataIsACopyThatOutlivesTheCatalogue) {
  ShopData::setItemData(ShopData::getItemById(2));
  // Parsing a new catalogue replaces the document that item 2 came from. The quantity can still be
  // read because itemData is a document of its own.
  ASSERT_TRUE(ShopData::parse("<shop/>").ok());
  ASSERT_TRUE(ShopData::itemData);
  EXPECT_EQ(ShopItem::from(ShopData::itemData->document_element()).quantity, 5000);
  // The catalogue is now empty, so the search gives a null node. Passing that on clears the
  // earlier copy and does not leave a stale item selected.
  ShopData::setItemData(ShopData::getItemById(2));
  EXPECT_FALSE(ShopData::itemData) << "an id the catalogue lacks leaves no item";
}

TEST_F(ShopDataTest, RebuildKeepsOnlyWhatTheStoreSellsWithItsPrices) {
  // The platform must be set before rebuild, which uses it to choose the price shown: the
  // localized label on iOS, the plain price on Android.
  ShopData::platform = "ios";
  ShopData::rebuild({product("coins.small", "0.99", "0,99 €"), product("unlock.stage", "1.99", "1,99 €")});
  const auto items = ShopData::getItems();
  // Two products leave three items, so products and items do not pair up one to one. The sale and
  // quantity still come from the old catalogue, while the prices come from the store.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_STREQ(ShopData::result->document_element().name(), "xml");
  const ShopItem first = ShopItem::from(items[0]);
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(first.prize, "0.99");
  EXPECT_EQ(first.prizeTag, "0,99 €");
  EXPECT_EQ(first.sale, 20);
  EXPECT_TRUE(first.producturl.empty());
  EXPECT_EQ(ShopItem::from(items[1]).id, 21);
  EXPECT_EQ(ShopItem::from(items[2]).id, 31);
  EXPECT_EQ(ShopItem::from(items[2]).quantity, 1500);

  ShopData::platform = "android";
  // The first rebuild removed coins.large, so the full catalogue has to be parsed again before
  // that item can be matched.
  ASSERT_TRUE(ShopData::parse(model_fixtures::text("shop_catalogue.xml")).ok());
  ShopData::rebuild({product("coins.large", "3.99", "3,99 €")});
  ASSERT_EQ(ShopData::getItems().size(), 1u);
  const ShopItem large = ShopItem::from(ShopData::getItems()[0]);
  EXPECT_EQ(large.prizeTag, "3.99") << "Android shows the store's price";
  EXPECT_TRUE(large.bestoffer);

  ShopData::rebuild({});
  EXPECT_EQ(ShopData::getItems().size(), 1u) << "no products leave the catalogue as it was";
}

TEST_F(ShopDataTest, MalformedCatalogueKeepsTheOldOne) {
  EXPECT_FALSE(ShopData::parse("<shop><item id='1'>").ok());
  EXPECT_EQ(ShopData::getItems().size(), 4u);
  // Without any document the readers return empty lists, so callers need no check of their own.
  ShopData::result.reset();
  EXPECT_TRUE(ShopData::getItems().empty());
  EXPECT_TRUE(ShopData::getItemsName().empty());
  EXPECT_EQ(ShopData::platform, "web");
}

}  // namespace
