#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/display/BitmapData.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/Shape.hpp"

using namespace platform::display;

namespace {

using Draw = std::function<void(Graphics&)>;

struct Case {
  const char* name;
  Draw draw;  // a translucent white shape over the middle of the red ground
};

const Case kCases[] = {
    {"rect", [](Graphics& g) { g.drawRect(20, 10, 60, 40); }},
    {"round rect", [](Graphics& g) { g.drawRoundRect(20, 10, 60, 40, 16); }},
    {"circle", [](Graphics& g) { g.drawCircle(50, 30, 20); }},
    {"ellipse", [](Graphics& g) { g.drawEllipse(20, 10, 60, 40); }},
};

/** SDL's BLEND of 0.12 white (alpha 31) over opaque red. */
constexpr std::uint32_t kBlended = 0xFFFF1F1F;

/** Equal up to rounding: SDL's software triangles round each channel down, a step or two off the exact blend. */
void expectColour(std::uint32_t got, std::uint32_t want, const char* what) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)));
  EXPECT_LE(worst, 3) << what << ": got " << std::hex << got << ", want " << want;
}

/** Draws the shapes on an opaque black surface through a renderer of SDL's own (as in a window) or our rasterizer. */
std::uint32_t centreAfterDrawing(const std::vector<const Shape*>& shapes, bool ownRasterizer) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface, nullptr, 0xFF000000);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    RenderContext ctx(renderer, {50, 30, 500}, {}, ownRasterizer ? surface : nullptr);
    for (const Shape* s : shapes) ctx.drawObject(*s, Transform3D::fromMatrix({}), 1.0);
    ctx.endFrame();
  }
  const std::uint32_t centre = static_cast<const std::uint32_t*>(surface->pixels)[30 * surface->pitch / 4 + 50];
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return centre;
}

std::unique_ptr<Shape> redGround() {
  auto s = std::make_unique<Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 100, 60);
  return s;
}

}  // namespace

// Regression: SDL draws colour geometry with the renderer's draw blend mode, which starts as NONE, so a
// translucent rounded rectangle or circle in a window replaced the pixels under it.
TEST(RenderContext, TranslucentShapesBlendTheSameInAWindowAndHeadless) {
  for (const Case& c : kCases)
    for (bool ownRasterizer : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (ownRasterizer ? ", own rasterizer" : ", SDL geometry"));
      auto same = redGround();  // over an earlier item of the same drawing
      same->graphics().beginFill(0xFFFFFF, 0.12);
      c.draw(same->graphics());
      expectColour(centreAfterDrawing({same.get()}, ownRasterizer), kBlended, "same shape");

      auto ground = redGround();  // over another shape
      Shape over;
      over.graphics().beginFill(0xFFFFFF, 0.12);
      c.draw(over.graphics());
      expectColour(centreAfterDrawing({ground.get(), &over}, ownRasterizer), kBlended, "separate shapes");
    }
}

TEST(RenderContext, SnapshotOfTranslucentShapesBlendsOverEarlierItems) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto shape = redGround();
    shape->graphics().beginFill(0xFFFFFF, 0.12);
    c.draw(shape->graphics());
    for (bool transparent : {true, false}) {
      BitmapData snap(100, 60, transparent, transparent ? 0 : 0xFF000000);
      snap.draw(*shape);
      expectColour(snap.getPixel32(50, 30), kBlended, transparent ? "transparent picture" : "opaque picture");
    }
  }
}
