/*
 * Paints the alerts' pictures from plain shapes, without any image files. Each public method makes
 * a canvas of its own, lays the shapes on it from back to front and returns it, so the order of
 * the drawing calls decides what covers what. The notification picture is put together from the
 * others: it starts from a window panel and stamps coins and a chip on it, or draws a podium. The
 * methods share no state but the text drawer, and can be called in any order.
 */
#include "AlertPainter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tools::assetgen {

namespace {

constexpr float kPi = 3.14159265f;
const Color kGold = Color::rgb(0xD9B45A);
const Color kLightGold = Color::rgb(0xF2D27A);

// The inner line lies 6 px further in than the outer one and its radius is 6 smaller, so the two
// corners stay concentric: 24 outside gives 18 inside.
void frame(Canvas& canvas, float radius) {
  const float w = canvas.width(), h = canvas.height();
  canvas.strokeRoundedRect(3, 3, w - 6, h - 6, radius, 4, kGold);
  canvas.strokeRoundedRect(9, 9, w - 18, h - 18, radius - 6, 1.5f, kLightGold.withAlpha(0.6f));
}

}  // namespace

// The body is blended pixel by pixel because its colour changes with the row. Pixels are tested at
// their centres, hence the 0.5, and y is cast to float since an integer division would give 0 in
// every row.
Canvas AlertPainter::toastPanel(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (insideRoundedRect(x + 0.5f, y + 0.5f, 3, 3, width - 6, height - 6, height / 2.5f))
        canvas.blend(x, y, Color::rgb(0x2B1150).mix(Color::rgb(0x0C0420), float(y) / height).withAlpha(0.93f));
  // A faint shine across the upper part, its radius half its height so that the ends are round: a
  // strip 60 high gets a shine 20 high with radius 10. The rim comes last and stays clear of it.
  canvas.fillRoundedRect(16, 8, width - 32, height / 3.0f, height / 6.0f, Color::rgb(0xFFFFFF, 0.08f));
  canvas.strokeRoundedRect(3, 3, width - 6, height - 6, height / 2.5f, 3, kLightGold);
  return canvas;
}

Canvas AlertPainter::windowPanel(int width, int height, Color top, Color bottom) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (insideRoundedRect(x + 0.5f, y + 0.5f, 3, 3, width - 6, height - 6, 24))
        canvas.blend(x, y, top.mix(bottom, float(y) / height));
  // Light falling from the title band.
  for (int i = 0; i < 14; ++i) {
    // Fourteen thin rays, 9 degrees apart, from 27 to 144 degrees. As y grows downwards, these
    // angles point down into the window. A length of 900 carries them past the edges of a 600 x
    // 360 window.
    const float a0 = kPi * (0.15f + i * 0.05f), a1 = a0 + 0.02f, cx = width / 2.0f;
    canvas.fillPolygon({{cx, 40},
                        {cx + 900 * std::cos(a0), 40 + 900 * std::sin(a0)},
                        {cx + 900 * std::cos(a1), 40 + 900 * std::sin(a1)}},
                       Color::rgb(0xFFE7A0, 0.035f));
  }
  // Drawn after the rays, so it dims their starting point at y 40; the frame follows last and
  // keeps its gold unbroken.
  canvas.fillRoundedRect(16, 16, width - 32, 62, 14, Color::rgb(0x000000, 0.28f));
  canvas.strokeRoundedRect(16, 16, width - 32, 62, 14, 1.5f, kGold.withAlpha(0.7f));
  frame(canvas, 24);
  return canvas;
}

// Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it. The first is at
// -90 degrees, straight up: with outer 20 around (30, 30) it falls on (30, 10).
void AlertPainter::starShape(Canvas& canvas, float cx, float cy, float outer, Color color) {
  std::vector<SDL_FPoint> points;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? outer * 0.45f : outer, a = -kPi / 2 + i * kPi / 5;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  canvas.fillPolygon(points, color);
}

// Shadow, dark edge, face and highlight are the same star in shrinking sizes. For size 48 the
// radii are 22, 22, 17 and 8.4. The face's radius is size / 2 - 7, so the size must be above 14.
Canvas AlertPainter::star(bool earned, int size) {
  Canvas canvas(size, size);
  const float c = size / 2.0f;
  starShape(canvas, c + 1, c + 3, c - 2, Color::rgb(0x000000, 0.35f));
  starShape(canvas, c, c + 1, c - 2, earned ? Color::rgb(0xB8860B) : Color::rgb(0x45454F));
  starShape(canvas, c, c + 1, c - 7, earned ? Color::rgb(0xFFD84A) : Color::rgb(0x77778A));
  starShape(canvas, c - 2, c - 2, c * 0.35f, earned ? Color::rgb(0xFFF4B8, 0.8f) : Color::rgb(0x9A9AAA, 0.6f));
  return canvas;
}

Canvas AlertPainter::levelBadge() {
  Canvas canvas(96, 96);
  // The shadow sits 3 px lower than the badge and ends at 51 + 44 = 95, just inside the canvas.
  canvas.fillCircle(48, 51, 44, Color::rgb(0x000000, 0.35f));
  canvas.fillCircle(48, 48, 44, Color::rgb(0x1F7A3A));
  canvas.strokeCircle(48, 48, 44, 4, kLightGold);
  canvas.fillPolygon({{48, 16}, {76, 46}, {60, 46}, {60, 76}, {36, 76}, {36, 46}, {20, 46}}, Color::rgb(0xFFFFFF));
  return canvas;
}

Canvas AlertPainter::cardsIcon() {
  Canvas canvas(100, 100);
  canvas.fillRoundedRect(14, 18, 50, 72, 7, Color::rgb(0x1B2F8A));
  canvas.strokeRoundedRect(14, 18, 50, 72, 7, 2, Color::rgb(0xFFFFFF));
  canvas.fillRoundedRect(38, 8, 50, 72, 7, Color::rgb(0xFFFDF6));
  canvas.strokeRoundedRect(38, 8, 50, 72, 7, 2, Color::rgb(0xC9B78A));
  // Centred on the front card: 38 + 25 = 63 across and 8 + 36 = 44 down.
  _text.drawCentred(canvas, "DejaVuSans-Bold", 30, "2\u00D7", Color::rgb(0xC8102E), 63, 44);
  return canvas;
}

Canvas AlertPainter::coinsIcon() {
  Canvas canvas(100, 100);
  for (int i = 0; i < 4; ++i) {
    // Built from the bottom coin up, at y 64, 52, 40 and 28, so each covers most of the one below.
    // The darker circle 3 px lower shows as the coin's edge, and the sign goes on the top coin at
    // y 28.
    const float y = 64 - i * 12.0f;
    canvas.fillCircle(50, y + 3, 30, Color::rgb(0x7A5A10));
    canvas.fillCircle(50, y, 30, Color::rgb(0xE8B830));
    canvas.strokeCircle(50, y, 30, 2, Color::rgb(0xFFF0A0));
  }
  _text.drawCentred(canvas, "DejaVuSans-Bold", 26, "$", Color::rgb(0x7A5A10), 50, 28);
  return canvas;
}

Canvas AlertPainter::chip() {
  Canvas canvas(72, 72);
  canvas.fillCircle(36, 38, 33, Color::rgb(0x000000, 0.35f));
  canvas.fillCircle(36, 36, 33, Color::rgb(0xC8102E));
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    // The marks run from radius 22 to 32, every 45 degrees; the rim drawn at 33 afterwards trims
    // their outer ends.
    canvas.line(36 + 22 * std::cos(a), 36 + 22 * std::sin(a), 36 + 32 * std::cos(a), 36 + 32 * std::sin(a), 7,
                Color::rgb(0xFFFFFF));
  }
  canvas.fillCircle(36, 36, 18, Color::rgb(0xFFFFFF));
  canvas.fillCircle(36, 36, 14, Color::rgb(0xD9B45A));
  canvas.strokeCircle(36, 36, 33, 2, kLightGold);
  return canvas;
}

Canvas AlertPainter::socialMark() {
  Canvas canvas(34, 34);
  canvas.fillRoundedRect(1, 1, 32, 32, 6, Color::rgb(0xFFFFFF));
  _text.drawCentred(canvas, "DejaVuSans-Bold", 26, "f", Color::rgb(0x3B5998), 19, 19);
  return canvas;
}

Canvas AlertPainter::notification(const std::string& kind, const std::string& headline, const std::string& line) {
  const int w = 600, h = 360;
  // Every kind other than "shop" gets the ranking picture, an unknown or empty one included.
  const bool shop = kind == "shop";
  Canvas canvas = windowPanel(w, h, shop ? Color::rgb(0x0E4D2A) : Color::rgb(0x1B2F8A),
                              shop ? Color::rgb(0x03170C) : Color::rgb(0x070C2A));
  // y 47 is the middle of the panel's title band, 16 + 62 / 2.
  _text.drawCentred(canvas, "DejaVuSans-Bold", 34, headline, kLightGold, w / 2.0f, 47);
  if (shop) {
    Canvas coins = coinsIcon();
    canvas.draw(coins, 70, 120);
    canvas.draw(coins, 430, 120);
    Canvas token = chip();
    // The chip is 72 wide, so 264 puts its centre at 300, the middle of the picture.
    canvas.draw(token, 264, 110);
  } else {
    for (int i = 0; i < 3; ++i) {
      // Columns stand at x 180, 300 and 420 in the order 2, 1, 3. All end at y 230; the winner's
      // starts at 110 and is 120 high, the others are 80.
      const float x = 180 + i * 120.0f, top = i == 1 ? 110.0f : 150.0f;
      canvas.fillRoundedRect(x - 45, top, 90, 230 - top, 8, Color::rgb(0xD9B45A, 0.85f));
      _text.drawCentred(canvas, "DejaVuSans-Bold", 40,
                        i == 1   ? "1"
                        : i == 0 ? "2"
                                 : "3",
                        Color::rgb(0x2A1A05), x, top + 35);
    }
  }
  _text.drawCentred(canvas, "DejaVuSans-Bold", 24, line, Color::rgb(0xFFFFFF), w / 2.0f, 270);
  canvas.fillRoundedRect(w / 2.0f - 110, 298, 220, 44, 12, Color::rgb(0xE0A020));
  canvas.strokeRoundedRect(w / 2.0f - 110, 298, 220, 44, 12, 2, Color::rgb(0xFFF0A0));
  _text.drawCentred(canvas, "DejaVuSans-Bold", 22, shop ? "\u25B6 SHOP" : "\u25B6 TOP 8", Color::rgb(0x2A1A05),
                    w / 2.0f, 320);
  return canvas;
}

}  // namespace tools::assetgen
