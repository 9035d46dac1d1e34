#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.hpp"
#include "platform/display/ResampledPictures.hpp"
#include "platform/display/SoftwareRaster.hpp"

using platform::display::BitmapData;
using platform::display::Point;
using platform::display::ResampledPictures;

namespace {

/** A 40 x 30 picture drawn at 0.75 with its top-left at `x`, 10.5 (on sub-pixels, so not a straight copy). */
ResampledPictures::Drawing drawingAt(const BitmapData& picture, double x) {
  return {picture.id(),   picture.version(),
          picture.rect(), {Point{x, 10.5}, {x + 30, 10.5}, {x + 30, 33}, {x, 33}},
          true,           false};
}

struct Sighting {
  std::uint64_t frame;
  double x;  ///< where the picture is drawn on that frame
  bool kept;
};

}  // namespace

// A drawing is kept once its picture stands where it stood the last frame it was drawn on, or whole
// pixels away, whether that frame came just before or earlier: not while the picture moves by
// fractions of a pixel, nor when it comes back to a place it left.
TEST(ResampledPictures, KeepsADrawingOnceItsPictureStandsStill) {
  struct Case {
    std::string name;
    std::vector<Sighting> sightings;
  };
  const std::vector<Case> cases = {
      {"standing", {{0, 5, false}, {1, 5, true}, {2, 5, true}}},
      {"drawn every other frame", {{0, 5, false}, {2, 5, true}, {4, 5, true}}},
      {"sliding by whole pixels", {{0, 5, false}, {1, 6, true}, {2, 30, true}, {3, -12, true}}},
      {"moving by fractions", {{0, 5, false}, {1, 5.5, false}, {2, 6.25, false}}},
      {"back and forth", {{0, 5, false}, {1, 5.5, false}, {2, 5, false}, {3, 5.5, false}}},
      {"stopped after moving", {{0, 5, false}, {1, 5.5, false}, {2, 5.5, true}}},
  };
  const BitmapData picture(40, 30, true, 0x80FF0000u);
  for (const auto& c : cases) {
    ResampledPictures kept;
    for (const auto& s : c.sightings) {
      const auto found = kept.find(drawingAt(picture, s.x), *picture.surface(), s.frame);
      EXPECT_EQ(found.texels != nullptr, s.kept) << c.name << ", frame " << s.frame;
      kept.endFrame(s.frame + 1);
    }
  }
}

// Kept texels stand for the picture's pixels as they were: changed pixels make a new drawing, and what
// is not drawn for a while is let go; a drawing larger than a share of the budget is never kept.
TEST(ResampledPictures, LetsGoOfWhatIsNoLongerDrawnAndKeepsNoHugeDrawing) {
  BitmapData picture(40, 30, true, 0x80FF0000u);
  ResampledPictures kept;
  kept.find(drawingAt(picture, 5), *picture.surface(), 0);
  ASSERT_TRUE(kept.find(drawingAt(picture, 5), *picture.surface(), 1).texels);
  EXPECT_GT(kept.keptPixels(), 0u);
  picture.touch();
  EXPECT_FALSE(kept.find(drawingAt(picture, 5), *picture.surface(), 2).texels) << "pixels changed";
  for (std::uint64_t frame = 3; frame < 3 + 2 * ResampledPictures::kIdleFrames; ++frame) kept.endFrame(frame);
  EXPECT_EQ(kept.keptPixels(), 0u);

  const auto across = [&](std::uint64_t frame) {
    return kept.find({picture.id(),
                      picture.version(),
                      picture.rect(),
                      {Point{0.5, 0.5}, {3999, 0.5}, {3999, 1999}, {0.5, 1999}},
                      false,
                      false},
                     *picture.surface(), frame);
  };
  across(1000);
  EXPECT_FALSE(across(1001).texels);
  EXPECT_EQ(kept.keptPixels(), 0u);
}

// Texels kept of a drawing serve it wherever it slides by whole pixels, past the target's edge too: blended
// where they are found, they make the pixels of drawing it there.
TEST(ResampledPictures, KeptTexelsServeADrawingSlidByWholePixels) {
  BitmapData picture(40, 30, true, 0);
  auto* texels = static_cast<std::uint32_t*>(picture.surface()->pixels);
  for (int i = 0; i < 40 * 30; ++i) texels[i] = std::uint32_t(i * 2654435761u) | (i % 3 == 0 ? 0xFF000000u : 0u);
  const auto pixels = [](const SDL_Surface* s) {
    const auto* p = static_cast<const std::uint32_t*>(s->pixels);
    return std::vector<std::uint32_t>(p, p + s->w * s->h);
  };
  ResampledPictures kept;
  std::uint64_t frame = 0;
  for (const double x : {5.3, 6.3, 30.3, -12.7, 71.3}) {
    const auto drawing = drawingAt(picture, x);
    const auto found = kept.find(drawing, *picture.surface(), frame);
    kept.endFrame(++frame);
    if (x == 5.3) continue;  // first seen, not kept yet
    ASSERT_TRUE(found.texels) << x;
    SDL_Surface* direct = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* blended = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(direct, nullptr, 0xFF336699u);
    SDL_FillRect(blended, nullptr, 0xFF336699u);
    platform::display::raster::drawQuad(direct, picture.surface(), drawing.src, drawing.corners.data(), 200, true,
                                        false);
    const double w = found.texels->width(), h = found.texels->height(), left = found.x, top = found.y;
    const Point at[4] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
    platform::display::raster::drawQuad(blended, found.texels->surface(), found.texels->rect(), at, 200, false, false);
    EXPECT_EQ(pixels(blended), pixels(direct)) << "drawn at " << x;
    SDL_FreeSurface(direct);
    SDL_FreeSurface(blended);
  }
}
