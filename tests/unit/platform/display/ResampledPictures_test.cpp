#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.hpp"
#include "platform/display/ResampledPictures.hpp"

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

// A drawing is kept once its picture stands where it stood the last frame it was drawn on, whether that
// frame came just before or earlier: not while the picture moves, nor when it comes back to a place it
// left.
TEST(ResampledPictures, KeepsADrawingOnceItsPictureStandsStill) {
  struct Case {
    std::string name;
    std::vector<Sighting> sightings;
  };
  const std::vector<Case> cases = {
      {"standing", {{0, 5, false}, {1, 5, true}, {2, 5, true}}},
      {"drawn every other frame", {{0, 5, false}, {2, 5, true}, {4, 5, true}}},
      {"moving", {{0, 5, false}, {1, 6, false}, {2, 7, false}}},
      {"back and forth", {{0, 5, false}, {1, 6, false}, {2, 5, false}, {3, 6, false}}},
      {"stopped after moving", {{0, 5, false}, {1, 6, false}, {2, 6, true}}},
  };
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888);
  const BitmapData picture(40, 30, true, 0x80FF0000u);
  for (const auto& c : cases) {
    ResampledPictures kept;
    for (const auto& s : c.sightings) {
      const auto found = kept.find(drawingAt(picture, s.x), *picture.surface(), *target, s.frame);
      EXPECT_EQ(found.texels != nullptr, s.kept) << c.name << ", frame " << s.frame;
      kept.endFrame(s.frame + 1);
    }
  }
  SDL_FreeSurface(target);
}

// Kept texels stand for the picture's pixels as they were: changed pixels make a new drawing, and what
// is not drawn for a while is let go; a drawing larger than a share of the budget is never kept.
TEST(ResampledPictures, LetsGoOfWhatIsNoLongerDrawnAndKeepsNoHugeDrawing) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888);
  BitmapData picture(40, 30, true, 0x80FF0000u);
  ResampledPictures kept;
  kept.find(drawingAt(picture, 5), *picture.surface(), *target, 0);
  ASSERT_TRUE(kept.find(drawingAt(picture, 5), *picture.surface(), *target, 1).texels);
  EXPECT_GT(kept.keptPixels(), 0u);
  picture.touch();
  EXPECT_FALSE(kept.find(drawingAt(picture, 5), *picture.surface(), *target, 2).texels) << "pixels changed";
  for (std::uint64_t frame = 3; frame < 3 + 2 * ResampledPictures::kIdleFrames; ++frame) kept.endFrame(frame);
  EXPECT_EQ(kept.keptPixels(), 0u);

  SDL_Surface* huge = SDL_CreateRGBSurfaceWithFormat(0, 4000, 2000, 32, SDL_PIXELFORMAT_ARGB8888);
  const auto across = [&](std::uint64_t frame) {
    return kept.find({picture.id(),
                      picture.version(),
                      picture.rect(),
                      {Point{0.5, 0.5}, {3999, 0.5}, {3999, 1999}, {0.5, 1999}},
                      false,
                      false},
                     *picture.surface(), *huge, frame);
  };
  across(1000);
  EXPECT_FALSE(across(1001).texels);
  EXPECT_EQ(kept.keptPixels(), 0u);
  SDL_FreeSurface(huge);
  SDL_FreeSurface(target);
}
