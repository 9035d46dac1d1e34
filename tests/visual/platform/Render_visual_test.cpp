#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/ColorMatrixFilter.hpp"
#include "platform/display/DropShadowFilter.hpp"
#include "platform/display/GlowFilter.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "support/PixelDifference.hpp"

using namespace platform::display;
using platform::render::Renderer;
using platform::runtime::EventLoop;
using platform::runtime::VirtualClock;

namespace {

std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }
int channel(std::uint32_t argb, int shift) { return int((argb >> shift) & 255); }

std::shared_ptr<Sprite> rect(std::uint32_t color, double x, double y, double w, double h, double alpha = 1) {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(color, alpha);
  s->graphics().drawRect(0, 0, w, h);
  s->setPosition(x, y);
  return s;
}

struct Headless : ::testing::Test {
  VirtualClock clock;
  EventLoop loop{clock};
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop, 960, 640);
  std::unique_ptr<Renderer> renderer;

  void SetUp() override {
    auto r = Renderer::create(*stage, {.headless = true});
    ASSERT_TRUE(r.ok()) << r.error().message;
    renderer = std::move(*r);
  }
  /** Renders and saves the frame for a person to look at. */
  std::shared_ptr<BitmapData> frame(const std::string& name) {
    auto f = renderer->capture();
    const std::filesystem::path dir = std::filesystem::path(VP_BINARY_DIR) / "visual" / "platform";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(f->savePng((dir / (name + ".png")).string()).ok());
    return f;
  }
};

}  // namespace

TEST_F(Headless, FilledShapeAndStrokeHaveTheirColours) {
  auto box = rect(0xFF0000, 100, 100, 200, 100);
  box->graphics().endFill();
  box->graphics().lineStyle(4, 0x00FF00);
  box->graphics().drawRoundRect(300, 0, 120, 100, 30);
  stage->addChild(box);
  auto f = frame("filled-shape");
  EXPECT_EQ(rgb(f->getPixel32(150, 150)), 0xFF0000u);
  EXPECT_EQ(rgb(f->getPixel32(50, 50)), 0x000000u);
  EXPECT_EQ(rgb(f->getPixel32(299, 199)), 0xFF0000u);
  EXPECT_EQ(rgb(f->getPixel32(300, 200)), 0x000000u);
  EXPECT_EQ(rgb(f->getPixel32(460, 150)), 0x000000u);  // inside the stroked frame: not filled
  EXPECT_EQ(rgb(f->getPixel32(460, 101)), 0x00FF00u);  // on its top edge
}

TEST_F(Headless, GreyColourMatrixAveragesTheChannels) {
  auto button = rect(0x3366CC, 100, 100, 100, 60);
  const double third = 1.0 / 3;
  button->setFilters({std::make_shared<ColorMatrixFilter>(ColorMatrixFilter::Matrix{
      third, third, third, 0, 0, third, third, third, 0, 0, third, third, third, 0, 0, 0, 0, 0, 1, 0})});
  stage->addChild(button);
  auto f = frame("grey-matrix");
  const std::uint32_t p = f->getPixel32(150, 130);
  for (int shift : {16, 8, 0}) EXPECT_NEAR(channel(p, shift), (0x33 + 0x66 + 0xCC) / 3, 1);
}

TEST_F(Headless, TextIsDrawnInsideItsBox) {
  auto field = std::make_shared<TextField>();
  field->setDefaultTextFormat({.size = 24.0, .color = 0xFFFFFFu});
  field->setText("You won 250 credits!");
  field->setAutoSize(TextFieldAutoSize::Left);
  field->setPosition(200, 300);
  stage->addChild(field);
  auto f = frame("text-in-box");
  const Rectangle box = field->getBounds(nullptr);
  int inside = 0, outside = 0;
  for (int y = 250; y < 400; ++y)
    for (int x = 150; x < 700; ++x) {
      const bool lit = channel(f->getPixel32(x, y), 8) > 128;
      if (!lit) continue;
      if (box.contains(x, y))
        ++inside;
      else
        ++outside;
    }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(Headless, BitmapIsDrawnInPlaceAndScaled) {
  auto data = std::make_shared<BitmapData>(40, 60, false, 0xFF2080F0);
  data->fillRect({0, 0, 10, 10}, 0xFFFFFF00);
  auto a = std::make_shared<Bitmap>(data);
  a->setPosition(500, 100);
  auto b = std::make_shared<Bitmap>(data);  // the same pixels, shown twice as large
  b->setPosition(600, 100);
  b->setScale(2);
  stage->addChild(a);
  stage->addChild(b);
  auto f = frame("bitmap-in-place");
  EXPECT_EQ(rgb(f->getPixel32(505, 105)), 0xFFFF00u);
  EXPECT_EQ(rgb(f->getPixel32(520, 140)), 0x2080F0u);
  EXPECT_EQ(rgb(f->getPixel32(499, 140)), 0x000000u);
  EXPECT_EQ(rgb(f->getPixel32(618, 118)), 0xFFFF00u);
  EXPECT_EQ(rgb(f->getPixel32(679, 219)), 0x2080F0u);
  EXPECT_EQ(rgb(f->getPixel32(681, 221)), 0x000000u);
  // Changing the shared pixels redraws both.
  data->fillRect({0, 0, 40, 60}, 0xFFFF0000);
  auto g = frame("bitmap-changed");
  EXPECT_EQ(rgb(g->getPixel32(520, 140)), 0xFF0000u);
  EXPECT_EQ(rgb(g->getPixel32(650, 200)), 0xFF0000u);
}

TEST_F(Headless, CardTurnedAboutTheVerticalAxisIsNarrowerAndAlphaBlends) {
  auto card = std::make_shared<Sprite>();
  card->graphics().beginFill(0xFFFFFF);
  card->graphics().drawRect(-50, -70, 100, 140);  // origin at the centre, as a card flips
  card->setPosition(480, 320);
  card->setRotationY(60);
  stage->addChild(card);
  auto veil = rect(0x0000FF, 0, 600, 960, 40, 0.5);
  stage->addChild(veil);
  auto f = frame("card-turned");
  int lit = 0;
  for (int x = 380; x < 580; ++x)
    if (channel(f->getPixel32(x, 320), 16) > 200) ++lit;
  EXPECT_NEAR(lit, 50, 4);  // cos 60 = 0.5 of its width, a little perspective either way
  EXPECT_NEAR(channel(f->getPixel32(10, 620), 0), 128, 2);
}

TEST_F(Headless, DropShadowAndGlowDrawAroundTheShape) {
  auto lit = rect(0xFFFFFF, 100, 100, 100, 100);
  lit->setFilters({std::make_shared<DropShadowFilter>(10, 90, 0xFF0000, 1, 4, 4)});
  auto glowing = rect(0x000000, 400, 100, 100, 100);
  glowing->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 8, 8, 2)});
  stage->addChild(lit);
  stage->addChild(glowing);
  auto f = frame("shadow-and-glow");
  EXPECT_EQ(rgb(f->getPixel32(150, 150)), 0xFFFFFFu);    // the shape itself
  EXPECT_GT(channel(f->getPixel32(150, 205), 16), 150);  // its shadow 10 px below
  EXPECT_EQ(rgb(f->getPixel32(150, 95)), 0x000000u);     // nothing above
  EXPECT_GT(channel(f->getPixel32(450, 98), 8), 60);     // glow just outside the black square
  EXPECT_EQ(rgb(f->getPixel32(450, 150)), 0x000000u);
}

TEST_F(Headless, SnapshotKeepsTransparencyAndIgnoresTheSourcePlacement) {
  auto source = rect(0xFF0000, 300, 300, 20, 20, 0.5);
  source->setRotation(45);
  auto inner = rect(0x00FF00, 20, 0, 10, 10);
  source->addChild(inner);
  BitmapData snap(40, 20, true, 0);
  snap.draw(*source);
  const std::uint32_t half = snap.getPixel32(5, 5);
  EXPECT_NEAR(int(half >> 24), 128, 2);
  EXPECT_EQ(rgb(half), 0xFF0000u);
  EXPECT_EQ(rgb(snap.getPixel32(25, 5)), 0x00FF00u);
  EXPECT_EQ(snap.getPixel32(35, 15), 0u);
  snap.draw(*source, Matrix::translation(10, 0));
  EXPECT_EQ(rgb(snap.getPixel32(35, 5)), 0x00FF00u);
}

TEST_F(Headless, DrawsOnlyWhenSomethingChanged) {
  auto box = rect(0xFF0000, 0, 0, 10, 10);
  stage->addChild(box);
  EXPECT_TRUE(renderer->render());
  EXPECT_FALSE(renderer->render());
  clock.advance(1000);  // frames pass: nothing new to draw
  const auto drawn = renderer->framesDrawn();
  box->setX(5);
  clock.advance(100);
  EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
}

TEST_F(Headless, ScreenshotOptionSavesAFrameOnTheClock) {
  const auto path = (std::filesystem::path(VP_BINARY_DIR) / "visual" / "platform" / "scheduled.png").string();
  std::filesystem::remove(path);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  auto r = Renderer::create(*stage, {.headless = true, .screenshot = path, .screenshotAfterMs = 500});
  ASSERT_TRUE(r.ok());
  stage->addChild(rect(0x00FF00, 0, 0, 960, 640));
  clock.advance(499);
  EXPECT_FALSE(std::filesystem::exists(path));
  clock.advance(1);
  ASSERT_TRUE(std::filesystem::exists(path));
  auto saved = BitmapData::load(path);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(rgb((*saved)->getPixel32(10, 10)), 0x00FF00u);
}

TEST(BitmapData, BrokenImageFilesAreErrorsNamingThem) {
  const char junk[] = "not an image";
  auto r = BitmapData::decode(junk, sizeof junk, "cards/0.png");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().message.find("cards/0.png"), std::string::npos);
  EXPECT_FALSE(BitmapData::load("/nonexistent/stage1.jpg").ok());
}

TEST_F(Headless, CachedAndFilteredPicturesFollowChangesInside) {
  auto holder = std::make_shared<Sprite>();
  holder->setPosition(100, 100);
  auto inner = rect(0xFF0000, 0, 0, 50, 50);
  holder->addChild(inner);
  holder->setCacheAsBitmap(true);
  auto card = std::make_shared<Sprite>();  // a held card: tinted and turned in depth
  auto face = rect(0xFFFFFF, -40, -55, 80, 110);
  card->addChild(face);
  face->setFilters({std::make_shared<ColorMatrixFilter>(
      ColorMatrixFilter::Matrix{1, 0.47, 0.35, 1, 0, 0.3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0})});
  card->setPosition(500, 300);
  card->setRotationY(30);
  card->setZ(-30);
  stage->addChild(holder);
  stage->addChild(card);
  auto f = frame("cached-before");
  EXPECT_EQ(rgb(f->getPixel32(125, 125)), 0xFF0000u);
  EXPECT_EQ(rgb(f->getPixel32(500, 300)), 0xFFFF00u);  // red and green saturate, blue is dropped
  inner->graphics().clear();
  inner->graphics().beginFill(0x0000FF);
  inner->graphics().drawRect(0, 0, 50, 50);
  holder->setX(200);
  auto g = frame("cached-after");
  EXPECT_EQ(rgb(g->getPixel32(225, 125)), 0x0000FFu);
  EXPECT_EQ(rgb(g->getPixel32(125, 125)), 0x000000u);
}

namespace {

/**
 * A bitmap cache standing still, as the lobby's world does, with what may change inside: a ground, a
 * translucent panel, a dot that moves, a part past the stage's right edge, a filtered child.
 */
struct CachedWorld {
  VirtualClock clock;
  EventLoop loop{clock};
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop, 960, 640);
  std::shared_ptr<Sprite> world = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> dot = rect(0xFFFF00, 40, 40, 12, 12, 0.7);
  std::shared_ptr<Sprite> panel = rect(0x3366FF, 60, 30, 120, 80, 0.5);
  std::shared_ptr<Sprite> beyond = rect(0x00FF00, 780, 60, 200, 40);
  std::shared_ptr<Sprite> glowing = rect(0xFF00FF, 220, 150, 40, 30);
  std::shared_ptr<Sprite> extra = rect(0xFFFFFF, 300, 40, 30, 30, 0.4);

  explicit CachedWorld(double y) {
    world->addChild(rect(0x202020, 0, 0, 1000, 400));
    for (const auto& part : {panel, dot, beyond, glowing}) world->addChild(part);
    glowing->setFilters({std::make_shared<GlowFilter>(0x00FFFF, 1, 6, 6, 2, 1)});
    world->setPosition(30, y);
    world->setCacheAsBitmap(true);
    stage->addChild(world);
  }
  /** The scene at frame `i`: the dot moves every frame; other changes now and then. */
  void at(int i) {
    dot->setPosition(40 + 9 * i, 40 + 4 * i + (i % 7 == 3 ? 0.5 : 0));
    if (i == 8) panel->setAlpha(0.8);
    if (i == 10) world->addChild(extra);
    if (i == 14) world->removeChild(extra.get());
    if (i >= 16 && i < 19) beyond->setX(780 + 5 * (i - 15));  // its part past the edge changes too
    if (i == 20) glowing->setY(170);
    if (i == 24) world->setX(-90);  // what was past the edge comes on
    if (i == 27) world->setAlpha(0.6);
  }
  static bool onlyTheDotMoved(int i) { return i >= 4 && i != 8 && i != 10 && i != 14 && i != 20 && i < 24; }
};

}  // namespace

// A bitmap cache whose parts change is drawn again only where they changed, on the screen and in its
// picture, and every frame equals, pixel for pixel, the same scene drawn whole from a picture drawn
// whole: a moving part, a fading one, parts added and taken away, a part changing off the screen and then
// brought on, a filtered part moving, the cache moving and fading; on whole pixels and between them
// (drawn texel for texel there too, as the lobby's world below the top bar is).
TEST(CachedPicture, IsDrawnAgainOnlyWhereItsPartsChangedWithTheSamePixels) {
  for (const double y : {100.0, 100.25, 100.5, 100.75}) {
    CachedWorld tracked(y), whole(y);
    auto made = Renderer::create(*tracked.stage, {.headless = true});
    ASSERT_TRUE(made.ok()) << made.error().message;
    auto mine = std::move(*made);
    made = Renderer::create(*whole.stage, {.headless = true});
    ASSERT_TRUE(made.ok()) << made.error().message;
    auto full = std::move(*made);
    const double worldArea = 930.0 * 400;
    for (int i = 0; i < 30; ++i) {
      tracked.at(i);
      whole.at(i);
      const auto before = mine->pixelsDrawn();
      auto drawn = mine->capture();
      const double redrawn = double(mine->pixelsDrawn() - before);
      full->render(true);
      auto reference = full->capture();
      ASSERT_EQ(testsupport::pixelDifference(*drawn, *reference).count, 0) << "at y " << y << ", frame " << i;
      // Once the picture is watched part by part, a frame where only the dot moves redraws a small area.
      if (CachedWorld::onlyTheDotMoved(i)) {
        EXPECT_LT(redrawn, worldArea / 20) << "at y " << y << ", frame " << i;
      }
    }
  }
}

// Draws root into a fresh surface, through our rasterizer (target given) or SDL's own renderer.
std::shared_ptr<BitmapData> drawn(const DisplayObject& root, int w, int h, bool ours, const Projection& proj) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
  SDL_SetRenderDrawColor(soft, 0, 0, 0, 255);
  SDL_RenderClear(soft);
  {
    RenderContext ctx(soft, proj, {}, ours ? surface : nullptr);
    ctx.drawTree(root);
    ctx.endFrame();
  }
  SDL_RenderFlush(soft);
  SDL_DestroyRenderer(soft);
  return BitmapData::adopt(surface, false);
}

// The headless rasterizer draws multi-line text as SDL's own renderer (the window's) draws the same
// glyph picture: every row of every line, wherever the field stands, half pixels included (where
// centred labels land). A sampling rule that fetched a row twice and dropped the next one showed here.
TEST_F(Headless, MultiLineTextMatchesAReferenceRenderOfTheSameGlyphs) {
  auto field = std::make_shared<TextField>();
  field->setDefaultTextFormat({.size = 16.0, .color = 0xFFFFFFu});
  field->setMultiline(true);
  field->setWordWrap(true);
  field->setWidth(300);
  field->setHeight(120);
  field->setText("Touch the cards you want to keep. Held cards stay on the table; touch a card again to release it.");
  ASSERT_GE(field->numLines(), 3);
  stage->addChild(field);
  for (double dy : {0.0, 0.25, 0.5, 0.75})
    for (double dx : {0.0, 0.5}) {
      SCOPED_TRACE(testing::Message() << "at +" << dx << ", +" << dy);
      field->setPosition(40 + dx, 30 + dy);
      auto ours = drawn(*stage, 400, 200, true, stage->stageProjection());
      auto reference = drawn(*stage, 400, 200, false, stage->stageProjection());
      // The two may round a fractional place to different whole pixels: the whole text may sit one
      // pixel apart, but row for row it must be the same.
      int fewest = 400 * 200;
      for (int sy = -1; sy <= 1; ++sy)
        for (int sx = -1; sx <= 1; ++sx) {
          int differing = 0;
          for (int y = 1; y < 199; ++y)
            for (int x = 1; x < 399; ++x)
              differing +=
                  std::abs(channel(ours->getPixel32(x, y), 8) - channel(reference->getPixel32(x + sx, y + sy), 8)) > 24;
          fewest = std::min(fewest, differing);
        }
      EXPECT_EQ(fewest, 0);
    }
  frame("multi-line-text");
}

TEST(Window, WithoutADisplayTheProgramSaysToRunHeadless) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "SDL's video drivers leak what they load; the release build runs this test";
#endif
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is there";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string kept = asked ? asked : "";
  unsetenv("SDL_VIDEODRIVER");
  VirtualClock clock;
  EventLoop loop{clock};
  auto stage = std::make_shared<Stage>(loop, 320, 240);
  auto window = Renderer::create(*stage, {.headless = false});
  ASSERT_FALSE(window.ok()) << "a window nobody can see was opened";
  EXPECT_NE(window.error().message.find("--headless"), std::string::npos) << window.error().message;

  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // asked for by name: taken
  EXPECT_TRUE(Renderer::create(*stage, {.headless = false}).ok());
  if (asked)
    setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

namespace {

/** The one window the program has open, or null. */
SDL_Window* openWindow() {
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

std::uint32_t windowPixel(SDL_Surface* screen, int x, int y) {
  std::uint32_t p = 0;
  SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect from{x, y, 1, 1};
  SDL_BlitSurface(screen, &from, one, nullptr);
  p = *static_cast<std::uint32_t*>(one->pixels) & 0xFFFFFFu;
  SDL_FreeSurface(one);
  return p;
}

}  // namespace

// SDL's offscreen driver has no graphics card behind it, as a desktop without one: the stage is drawn as
// headless, the window shows the same frame, and a later frame copies only what it drew again; a window
// of another size shows it scaled, and its pointer positions are taken back to the stage.
TEST(Window, WithoutAGraphicsCardTheWindowShowsTheFrameAndTakesOnlyTheAreasDrawnAgain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "SDL's video drivers leak what they load; the release build runs this test";
#endif
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string kept = asked ? asked : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  {
    VirtualClock clock;
    EventLoop loop{clock};
    auto stage = std::make_shared<Stage>(loop, 320, 240);
    stage->addChild(rect(0x2040A0, 0, 0, 320, 240));
    auto mover = rect(0xE0C020, 10, 10, 20, 20);
    stage->addChild(mover);
    auto window = Renderer::create(*stage, {.headless = false});
    ASSERT_TRUE(window.ok()) << window.error().message;
    auto& renderer = **window;
    ASSERT_TRUE(renderer.render(true));
    SDL_Window* shown = openWindow();
    ASSERT_TRUE(shown);
    SDL_Surface* screen = SDL_GetWindowSurface(shown);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->w, 320);
    auto frame = renderer.capture();
    for (const auto& [x, y] : {std::pair{15, 15}, std::pair{200, 100}, std::pair{0, 239}})
      EXPECT_EQ(windowPixel(screen, x, y), frame->getPixel32(x, y) & 0xFFFFFFu) << x << "," << y;

    // A mark on the window far from the change stays: the next frame copies only the mover's areas.
    SDL_Rect mark{300, 220, 4, 4};
    SDL_FillRect(screen, &mark, SDL_MapRGB(screen->format, 255, 0, 0));
    mover->setPosition(100, 50);
    ASSERT_TRUE(renderer.render());
    EXPECT_EQ(windowPixel(screen, 110, 60), 0xE0C020u) << "the mover where it went";
    EXPECT_EQ(windowPixel(screen, 15, 15), 0x2040A0u) << "the ground where it was";
    EXPECT_EQ(windowPixel(screen, 301, 221), 0xFF0000u) << "copied although not drawn again";
  }
  {
    // A window of another shape shows the whole stage scaled to fit, with bars where the shapes differ.
    VirtualClock clock;
    EventLoop loop{clock};
    auto stage = std::make_shared<Stage>(loop, 320, 240);
    stage->addChild(rect(0x2040A0, 0, 0, 320, 240));
    stage->addChild(rect(0xE0C020, 100, 50, 20, 20));
    auto window = Renderer::create(*stage, {.headless = false, .windowWidth = 640, .windowHeight = 600});
    ASSERT_TRUE(window.ok()) << window.error().message;
    ASSERT_TRUE((*window)->render(true));
    SDL_Surface* screen = SDL_GetWindowSurface(openWindow());
    ASSERT_TRUE(screen);
    EXPECT_EQ(windowPixel(screen, 320, 30), 0x000000u) << "the bar above";
    EXPECT_EQ(windowPixel(screen, 10, 70), 0x2040A0u);
    EXPECT_EQ(windowPixel(screen, 2 * 110, 60 + 2 * 60), 0xE0C020u) << "the square, twice as large";

    // The pointer over the square's middle in the window is over its middle on the stage.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(openWindow());
    motion.motion.x = 2 * 110;
    motion.motion.y = 60 + 2 * 60;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    loop.runOnce();
    EXPECT_DOUBLE_EQ(stage->pointer().x, 110);
    EXPECT_DOUBLE_EQ(stage->pointer().y, 60);
  }
  if (asked)
    setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}
