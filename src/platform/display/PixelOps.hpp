#pragma once

#include <cstdint>

#include "platform/display/BitmapFilter.hpp"

struct SDL_Surface;

namespace platform::display::pixelops {

/** In place, on an ARGB8888 surface. */
void premultiply(SDL_Surface* s);
void unpremultiply(SDL_Surface* s);

/** A premultiplied copy of an ARGB8888 surface that already holds premultiplied pixels. */
BitmapFilter::Pixels read(const SDL_Surface* s);
/** Turns an area of premultiplied pixels of an ARGB8888 surface into straight alpha, in place. */
void straightenArea(SDL_Surface* s, int x, int y, int w, int h);
/** Writes premultiplied pixels back as straight alpha. */
void writeStraight(const BitmapFilter::Pixels& p, SDL_Surface* s);

std::uint32_t premultiplied(std::uint32_t argb);
std::uint32_t straight(std::uint32_t premultipliedArgb);

/** Box blur of the alpha channel only, `passes` times; radius in pixels per axis. */
void blurAlpha(std::uint8_t* alpha, int w, int h, double radiusX, double radiusY, int passes);

}  // namespace platform::display::pixelops
