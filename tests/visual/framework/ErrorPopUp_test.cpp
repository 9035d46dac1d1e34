/*
 * Builds the error pop-up from the real UI layout, draws it straight into a bitmap and checks by
 * colour that its parts appear. Text is not compared with a stored picture: the test counts pixels
 * near the ink's colour inside the box where each text belongs, so small differences in glyph
 * edges do not matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/error/view/MainPopUpError.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ErrorPopUpLookTest, TitleMessageAndTheOneButtonAreDrawnInTheirBoxes) {
  std::ifstream in(fs::path(VP_SOURCE_DIR) / "assets/ui/framework.xml");
  std::stringstream text;
  // A file that cannot be opened raises no error here; the text just stays empty.
  text << in.rdbuf();
  auto library = platform::assets::AssetLibrary::fromSources({{"ui/framework.xml", text.str()}}, VP_APP_DIR);
  // This has to stop the test, because the result is dereferenced below.
  ASSERT_TRUE(library) << library.error().message;

  platform::runtime::VirtualClock clock;
  platform::runtime::EventLoop loop{clock};
  auto stage = std::make_shared<platform::display::Stage>(loop, 440, 260);
  auto popup = std::make_shared<framework::error::view::MainPopUpError>(**library, "", 4, "(4) Conexión perdida",
                                                                        "Se ha perdido la conexión con el servidor.");
  stage->addChild(popup);

  // Opaque black passes the alpha check below but is far from the colours counted: against
  // 0x1F6B2E its distance is 31 + 107 + 46 = 184.
  platform::display::BitmapData picture(440, 260, true, 0xFF000000);
  picture.draw(*stage);
  const auto folder = fs::path(VP_BINARY_DIR) / "visual" / "framework";
  fs::create_directories(folder);
  EXPECT_TRUE(picture.savePng((folder / "error_popup_reconnect.png").string()).ok());

  // Counts the opaque pixels of a box that are near a colour: the ink of a text drawn in it.
  auto near = [&](int x0, int y0, int x1, int y1, std::uint32_t colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = picture.getPixel32(x, y);
        int distance = 0;
        for (int shift : {0, 8, 16}) distance += std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF));
        // Adds 1 for a match. For the title's 0xF2D27A, a pixel 0xFFE0C070 differs by 18 + 18 + 10
        // = 46 and counts.
        n += (p >> 24) == 0xFF && distance < 60;
      }
    return n;
  };
  EXPECT_GT(near(20, 16, 420, 48, 0xF2D27A), 50) << "title";
  EXPECT_GT(near(30, 66, 410, 176, 0xFFFFFF), 50) << "message";
  EXPECT_EQ(near(0, 180, 440, 260, 0x1F6B2E), 0) << "the reload button stays hidden";
  EXPECT_EQ(picture.getPixel32(150, 230) & 0xFFFFFF, 0x7A1526u) << "the reconnect button's face";
  EXPECT_GT(near(130, 202, 310, 228, 0xFFFFFF), 20) << "its caption";
}

}  // namespace
