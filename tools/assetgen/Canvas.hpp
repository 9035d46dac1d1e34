#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace tools::assetgen {

/** A colour with straight alpha, each channel 0 to 1. */
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static Color rgb(unsigned hex, float alpha = 1.0f) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
  }
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  Color mix(const Color& other, float t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
  }
  Color scaled(float k) const { return {r * k, g * k, b * k, a}; }
};

/**
 * A picture being painted: shapes are filled with 4 x 4 samples per pixel so their edges are smooth,
 * whole-picture effects are shaded per pixel, and the result is saved through SDL_image.
 */
class Canvas {
 public:
  Canvas(int width, int height, Color background = {0, 0, 0, 0});

  int width() const { return _width; }
  int height() const { return _height; }

  /** Paints `color` over the pixel, weighted by coverage (0 to 1). */
  void blend(int x, int y, Color color, float coverage = 1.0f);
  /** Fills the points for which `inside` holds, within the box. */
  void fill(float x0, float y0, float x1, float y1, Color color, const std::function<bool(float, float)>& inside);
  /** Gives every pixel the colour `shader` computes from its centre and its current colour. */
  void shade(const std::function<Color(float x, float y, Color current)>& shader);

  void fillRect(float x, float y, float w, float h, Color color);
  void fillRoundedRect(float x, float y, float w, float h, float radius, Color color);
  void strokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Color color);
  void fillCircle(float cx, float cy, float radius, Color color);
  void strokeCircle(float cx, float cy, float radius, float thickness, Color color);
  void fillPolygon(const std::vector<SDL_FPoint>& points, Color color);
  void line(float x0, float y0, float x1, float y1, float thickness, Color color);

  /** Paints an SDL surface (text, another picture) with its own alpha, optionally turned half a turn. */
  void draw(SDL_Surface* surface, int x, int y, bool halfTurn = false, float opacity = 1.0f);
  void draw(const Canvas& other, int x, int y, bool halfTurn = false);

  /** A new 32-bit RGBA surface with the picture; the caller frees it. */
  SDL_Surface* toSurface() const;
  bool savePng(const std::string& file) const;
  bool saveJpg(const std::string& file, int quality) const;

 private:
  int _width;
  int _height;
  std::vector<Color> _pixels;
};

/** The ten corners of a five-pointed star of outer radius r around (cx, cy), pointing up. */
std::vector<SDL_FPoint> star(float cx, float cy, float r);

/** Whether (px, py) lies inside the rounded rectangle. */
bool insideRoundedRect(float px, float py, float x, float y, float w, float h, float radius);

}  // namespace tools::assetgen
