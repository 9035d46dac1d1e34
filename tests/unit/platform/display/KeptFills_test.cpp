/*
 * Compares two canvases drawing the same shape, one keeping fills as layers and one filling
 * afresh, and demands equal pixels. Every frame starts from the same computed background, so
 * differences can come from the drawing alone. The counter of kept fills drawn shows which path
 * was taken, since equal pixels can't tell that. One test covers reuse, one the changes that must
 * discard a layer, and one a shape that never rests long enough to get one.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/RenderContext.hpp"
#include "platform/display/Shape.hpp"

// A shape drawn from its kept layer must show, pixel for pixel, what filling it again shows: over a
// background that is translucent and differs everywhere, for opaque, translucent and overlapping fills,
// strokes, turned and scaled shapes on sub-pixel positions, and after moves by whole pixels.

using namespace platform::display;

namespace {

constexpr int kW = 120, kH = 90;

/** A surface and a context drawing into it, keeping fills or not. */
class Canvas {
 public:
  // Surface, renderer and context each need the one before, and members are initialised in the
  // order they are declared, so that order must stay.
  explicit Canvas(bool keep)
      : _surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)),
        _renderer(SDL_CreateSoftwareRenderer(_surface)),
        _ctx(std::make_unique<RenderContext>(_renderer, Projection{kW / 2.0, kH / 2.0, 500}, Matrix{}, _surface)) {
    _ctx->setKeepFills(keep);
  }
  ~Canvas() {
    // The context goes first because it works with the renderer and the surface, and the renderer
    // before the surface it draws into.
    _ctx.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
  }
  /** One frame over the background, optionally clipped; the frame's pixels. */
  std::vector<std::uint32_t> frame(const DisplayObject& object, const PixelBox* clip = nullptr) {
    auto* px = static_cast<std::uint32_t*>(_surface->pixels);
    // Wipes the previous frame. Alpha runs from 40 to 239, so no pixel is opaque or empty: at 1,1
    // it is 40 + 4 = 44, with red, green and blue at 2. The pitch is in bytes, hence the division
    // by 4 for an index in pixels.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        px[y * _surface->pitch / 4 + x] = (std::uint32_t(40 + (x * 3 + y) % 200) << 24) | std::uint32_t(x * 2) << 16 |
                                          std::uint32_t(y * 2) << 8 | std::uint32_t((x + y) & 255);
    _ctx->setClip(clip);
    _ctx->drawTree(object);
    _ctx->setClip(nullptr);
    // Ends the frame before the pixels are read, so that they are copied once the drawing is
    // complete.
    _ctx->endFrame();
    std::vector<std::uint32_t> out;
    // Takes kW pixels of each row and leaves out whatever the pitch adds behind them.
    for (int y = 0; y < kH; ++y) out.insert(out.end(), px + y * _surface->pitch / 4, px + y * _surface->pitch / 4 + kW);
    return out;
  }
  RenderContext& context() { return *_ctx; }

 private:
  SDL_Surface* _surface;
  SDL_Renderer* _renderer;
  std::unique_ptr<RenderContext> _ctx;
};

struct Case {
  const char* name;
  std::function<void(Shape&)> make;
};

// Drawings whose layers are hard to get right: strokes over fills, and translucent parts that
// blend with each other before they meet the background.
const Case kCases[] = {
    {"opaque round rect with a stroke",
     [](Shape& s) {
       s.graphics().lineStyle(2, 0x112233);
       s.graphics().beginFill(0xCC8844);
       s.graphics().drawRoundRect(10, 10, 70, 45, 18);
     }},
    {"translucent circles over each other",
     [](Shape& s) {
       s.graphics().beginFill(0x3366FF, 0.5);
       s.graphics().drawCircle(35, 35, 22);
       s.graphics().beginFill(0xFF3300, 0.3);
       s.graphics().drawCircle(55, 40, 22);
       s.graphics().beginFill(0x00FF00, 0.7);
       s.graphics().drawEllipse(30, 20, 40, 30);
     }},
    {"translucent over opaque, a translucent stroke",
     [](Shape& s) {
       s.graphics().beginFill(0x202020);
       s.graphics().drawRect(5, 5, 80, 60);
       s.graphics().beginFill(0xFFFFFF, 0.25);
       s.graphics().drawRoundRect(10, 8, 70, 20, 10);
       s.graphics().endFill();
       s.graphics().lineStyle(3, 0xFFEE00, 0.6);
       s.graphics().drawCircle(45, 40, 18);
     }},
};

// Scale applies to both axes; rotation is in degrees.
struct Placement {
  const char* name;
  double x, y, scale, rotation, alpha;
};

const Placement kPlacements[] = {
    {"on whole pixels", 10, 12, 1, 0, 1},
    {"on sub-pixels, scaled", 10.3, 7.71, 1.17, 0, 1},
    {"turned and faded", 30.5, 4.25, 0.9, 23, 0.6},
};

TEST(KeptFills, ShowTheVeryPixelsOfAFreshFillAlsoAfterWholePixelMoves) {
  for (const auto& c : kCases)
    for (const auto& p : kPlacements) {
      SCOPED_TRACE(std::string(c.name) + ", " + p.name);
      auto shape = std::make_shared<Shape>();
      c.make(*shape);
      shape->setPosition(p.x, p.y);
      shape->setScaleX(p.scale);
      shape->setScaleY(p.scale);
      shape->setRotation(p.rotation);
      shape->setAlpha(p.alpha);
      // New canvases for each pair, so the counter starts at 0 and no layer is carried over from
      // another case.
      Canvas kept(true), filled(false);
      const auto first = filled.frame(*shape);
      EXPECT_EQ(kept.frame(*shape), first);  // filled, and seen
      EXPECT_EQ(kept.frame(*shape), first);  // the layer made and drawn
      EXPECT_EQ(kept.frame(*shape), first);  // the layer drawn
      // The first frame was filled straight; the second and the third drew the layer.
      EXPECT_EQ(kept.context().keptFillsDrawn(), 2u);
      const PixelBox clip{17, 9, 61, 50};
      EXPECT_EQ(kept.frame(*shape, &clip), filled.frame(*shape, &clip)) << "clipped";
      // Whole steps leave the fraction as it was, 10.3 to 17.3, so the same layer fits at the new
      // place.
      shape->setPosition(p.x + 7, p.y - 3);
      EXPECT_EQ(kept.frame(*shape), filled.frame(*shape)) << "moved by whole pixels";
      // The clipped frame and the moved one add one each: a clip doesn't make the layer useless.
      EXPECT_EQ(kept.context().keptFillsDrawn(), 4u);
    }
}

TEST(KeptFills, AreFilledAgainWhenTheDrawingScaleRotationOrAlphaChange) {
  auto shape = std::make_shared<Shape>();
  kCases[1].make(*shape);
  shape->setPosition(20, 10);
  Canvas kept(true), filled(false);
  // The changes build on each other, and every one alters something the layer depends on. The last
  // moves by half a pixel, which shifts the edges' coverage, unlike a whole step.
  const std::vector<std::function<void()>> changes = {
      [&] {
        shape->graphics().beginFill(0xABCDEF);
        shape->graphics().drawRect(0, 0, 30, 12);
      },
      [&] { shape->setScaleX(1.5); },
      [&] { shape->setRotation(40); },
      [&] { shape->setAlpha(0.4); },
      [&] { shape->setPosition(20.5, 10); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE("change " + std::to_string(i));
    // Two frames with nothing changed, so that a layer for the present state exists before the
    // change.
    kept.frame(*shape);
    kept.frame(*shape);
    const auto drawn = kept.context().keptFillsDrawn();
    changes[i]();
    EXPECT_EQ(kept.frame(*shape), filled.frame(*shape));
    // An unchanged count means this frame was filled anew.
    EXPECT_EQ(kept.context().keptFillsDrawn(), drawn) << "the old layer was drawn";
  }
}

TEST(KeptFills, AShapeThatChangesEveryFrameIsFilledStraight) {
  auto shape = std::make_shared<Shape>();
  kCases[0].make(*shape);
  Canvas kept(true);
  for (int i = 0; i < 5; ++i) {
    // The fractions run 0, .25, .5, .75 and 0 again, so no frame can reuse what the one before it
    // drew.
    shape->setX(3.25 * i);
    kept.frame(*shape);
  }
  EXPECT_EQ(kept.context().keptFillsDrawn(), 0u);
}

}  // namespace
