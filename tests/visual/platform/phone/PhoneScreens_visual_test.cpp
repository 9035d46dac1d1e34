// The phone's own screens over the game at both screen sizes: the store's purchase sheet and the
// rewarded video. Saved for a person to look at; the texts must have ink inside their boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ads/VideoScreen.hpp"
#include "platform/billing/StoreSheet.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/Stage.hpp"
#include "platform/native/DrawnToast.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace {

namespace fs = std::filesystem;

// Each TEST_P runs once per width and height pair, with a fresh clock, loop and library, so no
// timer or picture carries over from one size to the other.
class PhoneScreensTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    std::ifstream in(fs::path(VP_SOURCE_DIR) / "assets/ui/phone.xml");
    std::stringstream text;
    text << in.rdbuf();
    auto loaded = platform::assets::AssetLibrary::fromSources({{"ui/phone.xml", text.str()}}, VP_APP_DIR);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can dereference
    // `library` without checking it.
    ASSERT_TRUE(loaded) << loaded.error().message;
    library = *loaded;
  }
  /** The screen centred on a stage of the size, over a light game-coloured background; saved as PNG. */
  std::shared_ptr<platform::display::BitmapData> shoot(std::shared_ptr<platform::display::Sprite> screen,
                                                       const std::string& name) {
    const auto [w, h] = GetParam();
    auto stage = std::make_shared<platform::display::Stage>(loop, w, h);
    // The screen's origin goes to the middle of the stage. The tests count on this when they work
    // out a panel's corner from w / 2 and h / 2.
    screen->setX(w / 2.0);
    screen->setY(h / 2.0);
    stage->addChild(screen);
    auto picture = std::make_shared<platform::display::BitmapData>(w, h, true, 0xFF2E6B3A);
    picture->draw(*stage);
    const auto folder = fs::path(VP_BINARY_DIR) / "visual" / "phone";
    fs::create_directories(folder);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value; a failed save is reported and the pixel checks still run. A file name comes
    // out like purchase_sheet_960x640.png.
    EXPECT_TRUE(
        picture->savePng((folder / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string()).ok());
    return picture;
  }
  /** Pixels of the box near the colour: the ink of a text drawn there. */
  static int ink(const platform::display::BitmapData& p, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t c = p.getPixel32(x, y);
        int d = 0;
        // Sums the differences of blue, green and red and ignores alpha. Against white, 0xF0F0F0
        // differs by 3 x 15 = 45 and counts as ink, while 0xEBEBEB reaches 3 x 20 = 60 and
        // doesn't, so only the fainter edges of smoothed letters drop out.
        for (int shift : {0, 8, 16}) d += std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF));
        n += d < 60;
      }
    return n;
  }

  platform::runtime::VirtualClock clock;
  // Must stay below `clock`: members are constructed in the order of declaration, and the loop is
  // built from the clock.
  platform::runtime::EventLoop loop{clock};
  std::shared_ptr<platform::assets::AssetLibrary> library;
};

TEST_P(PhoneScreensTest, ThePurchaseSheetShowsTheStoreTheProductAndItsPriceOverAVeil) {
  const auto [w, h] = GetParam();
  platform::billing::StoreListing offer{"coins.pack3", "Pile of credits", "25,000 credits for the tables", "9.99",
                                        "EUR",         "9,99 €"};
  const auto shot =
      shoot(std::make_shared<platform::billing::StoreSheet>(*library, "Google Play", offer), "purchase_sheet");
  const auto& picture = *shot;
  // Top left corner of a 460 x 300 panel centred on the stage, (250, 170) at 960 x 640. The boxes
  // below are offsets from it, so they hold at both sizes.
  const int left = w / 2 - 230, top = h / 2 - 150;
  EXPECT_GT(ink(picture, left + 20, top + 14, left + 440, top + 44, 0x1C1C1E), 40) << "store";
  EXPECT_GT(ink(picture, left + 104, top + 82, left + 440, top + 112, 0x1C1C1E), 40) << "title";
  EXPECT_GT(ink(picture, left + 24, top + 170, left + 436, top + 214, 0x0A64D6), 80) << "price";
  // The last 20 px of the panel's width, in the rows of the price: a price that ran too wide would
  // leave its blue here.
  EXPECT_EQ(ink(picture, left + 440, top + 170, left + 460, top + 214, 0x0A64D6), 0)
      << "the price stays inside the panel";
  // Compares the green channel alone. The bare background has 0x6B there, which is over the limit
  // of 0x60, so the check fails unless something darkens the corner.
  EXPECT_LT(picture.getPixel32(5, 5) & 0xFF00, 0x6000u) << "the game is veiled";
}

TEST_P(PhoneScreensTest, TheRewardedVideoCoversTheGameAndCountsDown) {
  const auto [w, h] = GetParam();
  auto screen = std::make_shared<platform::ads::VideoScreen>(*library);
  screen->setSecondsLeft(4);
  const auto shot = shoot(screen, "rewarded_video");
  const auto& picture = *shot;
  const int left = w / 2 - 400, top = h / 2 - 260;
  EXPECT_GT(ink(picture, left + 200, top + 466, left + 600, top + 506, 0xFFFFFF), 80) << "countdown";
  EXPECT_GT(ink(picture, left + 30, top + 30, left + 530, top + 74, 0xF2D27A), 80) << "title";
  // This corner lies outside the 800 x 520 area measured above, so the black has to reach the
  // stage's edge, and be exact: a trace of the green background would fail.
  EXPECT_EQ(picture.getPixel32(2, 2) & 0xFFFFFF, 0u) << "the game is hidden";
}

// The loader's greeting low on the screen, over what the application put there after it, gone after
// its 1.8 s on the virtual clock.
TEST_P(PhoneScreensTest, TheToastStandsOverTheApplicationForItsDuration) {
  const auto [w, h] = GetParam();
  auto stage = std::make_shared<platform::display::Stage>(loop, w, h);
  platform::native::DrawnToast toast(*stage, *library, loop.scheduler());
  toast.show("Get ready to play!", 1.8);
  auto application = std::make_shared<platform::display::Sprite>();
  application->graphics().beginFill(0x2E6B3A);
  application->graphics().drawRect(0, 0, w, h);
  // Covers the whole stage and is added after the toast, so by order of adding alone it would hide
  // the greeting.
  stage->addChild(application);  // the container comes after the greeting
  stage->stepFrame();
  auto picture = std::make_shared<platform::display::BitmapData>(w, h, true, 0xFF000000);
  picture->draw(*stage);
  const auto folder = fs::path(VP_BINARY_DIR) / "visual" / "phone";
  fs::create_directories(folder);
  EXPECT_TRUE(
      picture->savePng((folder / ("native_toast_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string())
          .ok());
  // The toast's middle row less 30, which puts that row at the centre of the text box from top +
  // 14 to top + 46.
  const int top = static_cast<int>(h * platform::native::DrawnToast::HEIGHT_SHARE) - 30;
  EXPECT_GT(ink(*picture, w / 2 - 200, top + 14, w / 2 + 200, top + 46, 0xFFFFFF), 80) << "the text over the game";
  EXPECT_EQ(ink(*picture, w / 2 - 300, top - 40, w / 2 + 300, top - 2, 0xFFFFFF), 0) << "nothing but the pill";

  // The clock counts milliseconds: 1799 is one short of the 1.8 s, and the single step below
  // reaches it. The loop runs after each step so that what has come due is carried out before the
  // check.
  clock.advance(1799);
  loop.runOnce();
  EXPECT_TRUE(toast.view()) << "still showing";
  clock.advance(1);
  loop.runOnce();
  EXPECT_FALSE(toast.view());
  EXPECT_EQ(stage->numChildren(), 1) << "taken off the stage";
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PhoneScreensTest, ::testing::Values(std::pair{960, 640}, std::pair{1024, 768}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, and they must differ, hence 960x640 and 1024x768.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
