/*
 * Checks what the container's data model holds on a first run, what it brings back after a restart
 * and what it derives from the settings. Each test points the local store at a folder of its own
 * before it first asks for the model through me(). Values written through the model go to that
 * store, and a restart or reset() makes the next me() read them again. The model and the
 * configuration are shared by the whole process, so teardown resets them between tests.
 */
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "framework/config/ConfigData.hpp"
#include "platform/store/DataFolder.hpp"
#include "platform/store/LocalStore.hpp"
#include "support/ProcessState.hpp"

namespace {

using framework::config::ConfigData;
using framework::config::ConfigValue;
using games::videopokercontainer::model::VideoPokerNorvelDataModel;
using nlohmann::json;
using platform::display::Point;
using platform::display::Rectangle;

class DataModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _folder = std::filesystem::temp_directory_path() /
              ("vp-model-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run with the same seed builds the same path, so what an interrupted run left there must
    // go, or a first-run test would find old values.
    std::filesystem::remove_all(_folder);
    platform::store::DataFolder::setPath(_folder);
  }
  void TearDown() override {
    processState.resetAll();  // the stores close before their folder goes
    std::filesystem::remove_all(_folder);
  }

  testsupport::ProcessStateGuard processState;
  std::filesystem::path _folder;
};

TEST_F(DataModelTest, FirstRunStartsEmpty) {
  auto& model = VideoPokerNorvelDataModel::me();
  EXPECT_EQ(&model, &VideoPokerNorvelDataModel::me());
  EXPECT_FALSE(model.lastMapPosition().has_value());
  EXPECT_FALSE(model.lastMapZoom().has_value());
  EXPECT_EQ(model.pendingNotifications().length(), 0);
  EXPECT_EQ(model.originalSize(), (Rectangle{0, 0, 1024, 768}));
  EXPECT_FALSE(model.canvasSize().has_value());
  EXPECT_EQ(model.currency(), "EUR");
  EXPECT_FALSE(model.appOnBackground());
  EXPECT_FALSE(model.getFromSO("tmp_uid").has_value());
}

TEST_F(DataModelTest, StoredValuesSurviveTheNextRun) {
  auto& model = VideoPokerNorvelDataModel::me();
  ASSERT_TRUE(model.saveToSO("tmp_uid", "4711").ok());
  ASSERT_TRUE(model.saveToSO("voted", true).ok());
  model.setLastMapPosition({120.5, -40});
  model.setLastMapZoom(1.25);
  processState.restartProgram();  // only what was flushed to the device stays
  // The model is fetched again because the restart ends the life of the one behind the first
  // reference.
  auto& again = VideoPokerNorvelDataModel::me();
  EXPECT_EQ(again.getFromSO("tmp_uid"), json("4711"));
  EXPECT_EQ(again.getFromSO("voted"), json(true));
  EXPECT_EQ(again.lastMapPosition(), (Point{120.5, -40}));
  EXPECT_EQ(again.lastMapZoom(), 1.25);
}

TEST_F(DataModelTest, SettingNoneKeepsTheRectangles) {
  auto& model = VideoPokerNorvelDataModel::me();
  model.setCanvasSize(Rectangle{0, 0, 960, 640});
  // None does not clear a rectangle that is already set: the 960 by 640 one stays. The same holds
  // for the original size, which does not fall back to its 1024 by 768 default.
  model.setCanvasSize(std::nullopt);
  model.setOriginalSize(Rectangle{0, 0, 960, 640});
  model.setOriginalSize(std::nullopt);
  EXPECT_EQ(model.canvasSize(), (Rectangle{0, 0, 960, 640}));
  EXPECT_EQ(model.originalSize(), (Rectangle{0, 0, 960, 640}));
}

TEST_F(DataModelTest, MessageOfTheDayTakesTheFirstTwoParts) {
  auto& model = VideoPokerNorvelDataModel::me();
  model.setMotd(std::string_view("https://img.example/motd.png,action:shop,extra"));
  EXPECT_EQ(model.motd()->url, "https://img.example/motd.png");
  EXPECT_EQ(model.motd()->href, "action:shop");
  // Without a comma there is no second part. The href must come back empty instead of keeping
  // "action:shop" from the message before.
  model.setMotd(std::string_view("https://img.example/only.png"));
  EXPECT_EQ(model.motd()->href, "");
}

TEST_F(DataModelTest, PurchasePermissionAndMobileByPlatform) {
  // ConfigValue() is a null id and differs from an empty text: on "web" the null blocks buying
  // while "" allows it. The other platforms can buy even with a null id, and "web-external" counts
  // as mobile although it starts with "web".
  const struct {
    const char* platform;
    ConfigValue idFacebook;
    bool canBuy;
    bool isMobile;
  } cases[] = {
      {"web", "", true, false},
      {"web", "fb_100004567890123456", true, false},
      {"web", ConfigValue(), false, false},
      {"web-external", ConfigValue(), true, true},
      {"android", ConfigValue(), true, true},
      {"ios", "", true, true},
      {"ipad", ConfigValue(), true, true},
      {"desktop", ConfigValue(), true, true},
  };
  for (const auto& c : cases) {
    // Settings are process-wide, so each row starts from an empty configuration.
    ConfigData::unload();
    ConfigData::me().setValue("platform", c.platform);
    ConfigData::me().setValue("idFacebook", c.idFacebook);
    EXPECT_EQ(VideoPokerNorvelDataModel::me().canBuy(), c.canBuy) << c.platform << " " << c.idFacebook.text();
    EXPECT_EQ(VideoPokerNorvelDataModel::me().isMobile(), c.isMobile) << c.platform;
  }
}

// Here idFacebook is never set at all, which counts like the empty text and not like the explicit
// null of the table above.
TEST_F(DataModelTest, UnsetSocialIdDoesNotBlockBuyingOnTheWeb) {
  ConfigData::me().setValue("platform", "web");
  EXPECT_TRUE(VideoPokerNorvelDataModel::me().canBuy());
}

TEST_F(DataModelTest, UnreadableStoredPositionIsIgnored) {
  // The text goes into the store behind the model's back, under the key the model reads. reset()
  // then drops the current model, so that the next me() has to parse the stored text and ends up
  // with no position instead of failing.
  platform::store::LocalStore::getLocal(VideoPokerNorvelDataModel::SO_NAME).set("_lastMapPosition", "garbage");
  VideoPokerNorvelDataModel::reset();
  EXPECT_FALSE(VideoPokerNorvelDataModel::me().lastMapPosition().has_value());
}

}  // namespace
