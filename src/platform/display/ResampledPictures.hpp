#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

struct SDL_Surface;

namespace platform::display {

class BitmapData;

/**
 * Pictures drawn scaled, turned or on sub-pixels, kept as the texels their drawing blends
 * (raster::sampleQuad), so that drawing one again at the same place, or moved by whole pixels, costs a
 * blend of whole pixels: the same pixels for a fraction of the sampling. A drawing is known by its
 * picture (id and version), the part drawn, the corners it lands on up to whole pixels
 * (raster::placeOf), its smoothing and its opacity, not by the object drawing it, so the objects of a
 * window made anew from the library's symbols find what the last window kept. A drawing is kept once
 * its picture is drawn so twice running: the last frame it was drawn on, it stood where it stands or
 * whole pixels away (what moves by fractions, or comes back to a place it once stood, is drawn
 * straight). Kept drawings not drawn for a while, and the least recently drawn past a budget of
 * pixels, are let go.
 */
class ResampledPictures {
 public:
  struct Drawing {
    std::uint64_t picture = 0, version = 0;
    Rectangle src;
    std::array<Point, 4> corners;
    bool smoothing = false, opaque = false;
  };
  /** Kept texels and the target pixel their top-left stands for. */
  struct Kept {
    const BitmapData* texels = nullptr;
    int x = 0, y = 0;
  };

  /** Kept pixels past this are let go, least recently drawn first. */
  static constexpr std::size_t kBudgetPixels = std::size_t(1) << 22;
  /** Frames a kept drawing stays without being drawn. */
  static constexpr std::uint64_t kIdleFrames = 600;

  /**
   * The kept texels of the drawing of `picture` on `frame`: found, or sampled now (its whole reach, on
   * the target or not) when the picture was drawn so the last frame it was drawn on; none (draw it
   * straight) otherwise.
   */
  Kept find(const Drawing& drawing, const SDL_Surface& picture, std::uint64_t frame);
  /** Lets go of what was not drawn for a while, and of the least recently drawn past the budget. */
  void endFrame(std::uint64_t frame);
  std::size_t keptPixels() const { return _pixels; }

 private:
  struct DrawingHash {
    std::size_t operator()(const Drawing& d) const;
  };
  struct SameDrawing {
    bool operator()(const Drawing& a, const Drawing& b) const;
  };
  struct Entry {
    std::shared_ptr<BitmapData> texels;  ///< none until its picture stands still
    int x = 0, y = 0;  ///< its top-left, in the drawing's own pixels
    std::uint64_t lastUsed = 0;
    bool straight = false;  ///< always drawn straight (too large)
  };
  /** The last two frames a picture was drawn on. */
  struct Shown {
    std::uint64_t frame, before;
  };
  void letGo(std::unordered_map<Drawing, Entry, DrawingHash, SameDrawing>::iterator it);

  std::unordered_map<Drawing, Entry, DrawingHash, SameDrawing> _drawings;
  std::unordered_map<std::uint64_t, Shown> _shown;  // by picture id
  std::size_t _pixels = 0;
};

}  // namespace platform::display
