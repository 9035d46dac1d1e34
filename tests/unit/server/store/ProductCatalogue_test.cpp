// The shop's catalogue file: written with the defaults on first start, read back as the operator left
// it, and refused with a clear error when it cannot be sold from.

#include <gtest/gtest.h>

#include <fstream>

#include "server/store/ProductCatalogue.hpp"

namespace {

using server::store::CatalogueItem;
using server::store::ProductCatalogue;

TEST(ProductCatalogue, FirstStartWritesTheDefaultsAndAnOperatorsEditIsReadBack) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "catalogue";
  // A catalogue left by an earlier run would be read back in place of the defaults.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto written = ProductCatalogue::loadOrCreate(dir);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->items().size(), ProductCatalogue::defaults().items().size());
  const CatalogueItem* unlock = written->byProduct("googleplay", "videopoker.unlock2");
  ASSERT_TRUE(unlock);
  EXPECT_EQ(unlock->stageId, 2);
  EXPECT_EQ(written->byId(2)->credits(), 6050);

  std::string text = written->toJson();
  // Both ids are 17 characters long, and only the first occurrence is replaced, so the item's ids
  // for other shops stay as they were.
  text.replace(text.find("videopoker.chips1"), 17, "com.example.small");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded again.
  std::ofstream(dir / ProductCatalogue::FILE_NAME, std::ios::trunc) << text;
  auto edited = ProductCatalogue::loadOrCreate(dir);
  ASSERT_TRUE(edited);
  // Compares addresses: both lookups must lead to the same item of the same catalogue, not just to
  // equal ones.
  EXPECT_EQ(edited->byProduct("appstore", "com.example.small"), edited->byId(1)) << "the first product id of item 1";
}

TEST(ProductCatalogue, ACatalogueThatCannotBeSoldFromIsRefused) {
  const char* item = R"({"id":1,"type":1,"quantity":10,"cents":99,"products":{"googleplay":"a"}})";
  // The last two entries are about clashes between items: the first repeats a whole item, the
  // second gives item 2 the product id "a" that item 1 already has.
  const std::string broken[] = {
      "not json",
      R"({"items":{}})",
      R"({"items":[{"id":1,"type":4,"cents":99,"products":{}}]})",
      R"({"items":[{"id":1,"type":1,"cents":0,"products":{}}]})",
      R"({"items":[{"id":1,"type":2,"cents":99,"products":{}}]})",
      R"({"items":[{"id":1,"type":1,"cents":99,"products":{"nowhere":"a"}}]})",
      R"({"items":[{"id":1,"type":1,"cents":99,"products":{"googleplay":"a\"b"}}]})",
      std::string(R"({"items":[)") + item + "," + item + "]}",
      std::string(R"({"items":[)") + item + R"(,{"id":2,"type":1,"cents":99,"products":{"googleplay":"a"}}]})",
  };
  for (const std::string& text : broken) EXPECT_FALSE(ProductCatalogue::parse(text)) << text;
  // The same item is accepted on its own, so the doubled list above is refused for the repetition
  // and not for the item's contents.
  EXPECT_TRUE(ProductCatalogue::parse(std::string(R"({"items":[)") + item + "]}"));
}

}  // namespace
