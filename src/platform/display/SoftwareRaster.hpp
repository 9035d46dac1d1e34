#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

struct SDL_Surface;

namespace platform::display::raster {

/**
 * Draws part `src` of a picture over the convex quad `corners` (the images of src's top-left,
 * top-right, bottom-right and bottom-left, in target pixels), with the same blending as SDL's
 * SDL_BLENDMODE_BLEND. Both surfaces are ARGB8888. `alpha` (0..255) scales the picture's alpha.
 * SDL's software renderer draws turned or faded pictures pixel by pixel through a generic path; this
 * one maps each target row straight back into the picture.
 */
void drawQuad(SDL_Surface* target, const SDL_Surface* picture, const Rectangle& src, const Point corners[4],
              int alpha, bool smoothing, bool opaquePicture);

/**
 * Fills a triangle list (3 points each, target pixels) with one colour, `rgb` with `alpha` 0..255,
 * blended as SDL_BLENDMODE_BLEND. Pixel centres on an edge shared by two triangles are filled once.
 */
void fillTriangles(SDL_Surface* target, const Point* points, std::size_t count, std::uint32_t rgb, int alpha);

}  // namespace platform::display::raster
