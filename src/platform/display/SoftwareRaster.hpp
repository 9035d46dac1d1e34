#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

struct SDL_Surface;

namespace platform::display::raster {

/** Pixels of one value along a row, [from, to). */
struct Run {
  int from = 0, to = 0;
  std::uint32_t argb = 0;
};

/** A picture kept as its rows' runs of equal pixels (transparent ones left out), top-left at (x, y). */
struct Runs {
  int x = 0, y = 0;
  std::vector<std::uint32_t> rowStart;  ///< each row's first run in `runs`, and the end
  std::vector<Run> runs;
  int rows() const { return rowStart.empty() ? 0 : int(rowStart.size()) - 1; }
};

/**
 * Draws part `src` of a picture over the convex quad `corners` (the images of src's top-left,
 * top-right, bottom-right and bottom-left, in target pixels), with the same blending as SDL's
 * SDL_BLENDMODE_BLEND. Both surfaces are ARGB8888. `alpha` (0..255) scales the picture's alpha.
 * SDL's software renderer draws turned or faded pictures pixel by pixel through a generic path; this
 * one maps each target row straight back into the picture. `pictureRuns`, when given, are the
 * translucent picture's runsOf(picture, 0, 0): rows scaled without smoothing, turn or mirroring then
 * blend each run of equal texels over the pixels it covers at once, the same pixels from far fewer reads.
 */
void drawQuad(SDL_Surface* target, const SDL_Surface* picture, const Rectangle& src, const Point corners[4], int alpha,
              bool smoothing, bool opaquePicture, const Runs* pictureRuns = nullptr);

/** Whether the quad's sides run along the target's rows and columns (not turned, no perspective). */
bool unturned(const Point corners[4]);
/** Whether drawQuad draws part `src` over the quad as a straight copy, one texel a whole pixel. */
bool copiesStraight(const Rectangle& src, const Point corners[4]);

/**
 * Where drawQuad samples a quad from: its corners on a grid of 1/1024 of a pixel, less the whole pixel
 * `x`, `y` at or before the first corner. A quad moved by whole pixels keeps its `corners` and so
 * samples the very same texels, only `x`, `y` moved. Corners past a billion pixels are left as they
 * are, from pixel 0.
 */
struct QuadPlace {
  int x = 0, y = 0;
  Point corners[4];
};
QuadPlace placeOf(const Point corners[4]);

/**
 * The texels drawQuad would blend, kept: `out`, a transparent ARGB8888 picture standing for the target's
 * pixels from (outX, outY) on (anywhere, on the target or past its edges), receives at each pixel the
 * texel drawQuad would blend there (an opaque picture's with its alpha made opaque), and keeps what it
 * held where drawQuad would draw nothing. Drawn one texel a pixel at (outX, outY) as a translucent
 * picture with drawQuad's `alpha`, it makes the very pixels drawQuad makes there; moved by whole pixels
 * with the quad (see placeOf), the pixels drawQuad makes at the quad's new place.
 */
void sampleQuad(SDL_Surface* out, int outX, int outY, const SDL_Surface* picture, const Rectangle& src,
                const Point corners[4], bool smoothing, bool opaquePicture);

/**
 * Fills a triangle list (3 points each, target pixels) with one colour, `rgb` with `alpha` 0..255,
 * blended as SDL_BLENDMODE_BLEND. Pixel centres on an edge shared by two triangles are filled once.
 */
void fillTriangles(SDL_Surface* target, const Point* points, std::size_t count, std::uint32_t rgb, int alpha);

/**
 * Fills a convex polygon (corners in order, target pixels) as fillTriangles fills the fan of triangles
 * from its first corner, pixel for pixel, one run a row.
 */
void fillConvex(SDL_Surface* target, const Point* corners, std::size_t count, std::uint32_t rgb, int alpha);

/**
 * Records the fill fillConvex (`convex`) or fillTriangles would make into `layer`, a transparent ARGB8888 picture, so that
 * blitLayer later makes the very pixels the fills would have made over any background: opaque pixels
 * hold their final colour, pixels under one translucent colour hold that colour and alpha. `clash`, with
 * the layer left as it was, when a translucent colour would fall on a translucent pixel of the layer
 * (no single pixel stands for both: the fill goes into a layer of its own); `spoilt` when a translucent
 * fill covers one of its own pixels twice (the layer is then of no use). The layer's clip is ignored.
 */
enum class Recorded { yes, clash, spoilt };
Recorded record(SDL_Surface* layer, const Point* points, std::size_t count, bool convex, std::uint32_t rgb, int alpha);

/** The runs of a picture (a layer made by record, say), its top-left placed at (x, y). */
Runs runsOf(const SDL_Surface* picture, int x, int y);

/**
 * Blends runs over the target moved by (dx, dy), within its clip: the very pixels the fills recorded
 * into their layer would have made there.
 */
void drawRuns(SDL_Surface* target, const Runs& runs, int dx, int dy);

}  // namespace platform::display::raster
