/*
 * Paints the daily bonus pictures and returns them as pairs of file name and canvas, writing
 * nothing to disk itself. The day tiles share one method that is given different colours, and the
 * window is borrowed from AlertPainter. Each method starts a fresh canvas and paints from back to
 * front, so the order of calls decides what covers what. The text renderer is held by reference
 * and must outlive the painter.
 */
#include "DailyBonusPainter.hpp"

#include <cmath>

#include "AlertPainter.hpp"

namespace tools::assetgen {

namespace {

constexpr float kPi = 3.14159265f;
const Color kGold = Color::rgb(0xD9B45A);
const Color kLightGold = Color::rgb(0xF2D27A);

/** A rounded box shaded from `top` to `bottom`. */
void gradientBox(Canvas& canvas, float x, float y, float w, float h, float radius, Color top, Color bottom) {
  // Tests each pixel at its centre, hence the 0.5, and picks the shade from its row: for y 2 and h
  // 250 the mix runs from 0 on row 2 to 249/250 on row 251. A height of 0 or less paints nothing,
  // as the loop never starts.
  for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py)
    for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px)
      if (insideRoundedRect(px + 0.5f, py + 0.5f, x, y, w, h, radius))
        canvas.blend(px, py, top.mix(bottom, (py - y) / h));
}

}  // namespace

std::vector<std::pair<std::string, Canvas>> DailyBonusPainter::paintAll() {
  std::vector<std::pair<std::string, Canvas>> all;
  all.emplace_back("window.png", AlertPainter(_text).windowPanel(880, 450, Color::rgb(0x3A0A14), Color::rgb(0x12030A)));
  all.emplace_back("day_to_come.png", tile(Color::rgb(0x3B2466), Color::rgb(0x160A2E), kGold.withAlpha(0.7f)));
  all.emplace_back("day_today.png", tile(Color::rgb(0xFFE58A), Color::rgb(0xE0A020), Color::rgb(0xFFFFFF)));
  all.emplace_back("day_collected.png", tile(Color::rgb(0x1E5A34), Color::rgb(0x0A2414), kGold.withAlpha(0.5f)));
  all.emplace_back("gift.png", gift());
  all.emplace_back("spins.png", spins());
  all.emplace_back("check.png", check());
  all.emplace_back("offer_panel.png", offerPanel());
  all.emplace_back("badge.png", badge());
  return all;
}

Canvas DailyBonusPainter::tile(Color top, Color bottom, Color edge) {
  Canvas c(kTileWidth, kTileHeight);
  // The shadow ends at row 256 and the box over it at row 252, so only a strip of 4 rows shows
  // below the tile.
  c.fillRoundedRect(2, 4, kTileWidth - 4, kTileHeight - 4, 14, Color::rgb(0x000000, 0.35f));
  gradientBox(c, 2, 2, kTileWidth - 4, kTileHeight - 6, 14, top, bottom);
  // The caption's band and a soft light behind the gift.
  c.fillRoundedRect(8, 8, kTileWidth - 16, 32, 8, Color::rgb(0x000000, 0.18f));
  c.fillCircle(kTileWidth / 2.0f, 104, 44, Color::rgb(0xFFFFFF, 0.10f));
  c.strokeRoundedRect(2, 2, kTileWidth - 4, kTileHeight - 6, 14, 3, edge);
  return c;
}

Canvas DailyBonusPainter::gift() {
  Canvas c(68, 68);
  c.fillRoundedRect(8, 28, 52, 36, 4, Color::rgb(0xC8102E));
  c.fillRoundedRect(4, 18, 60, 14, 4, Color::rgb(0xE3223F));
  c.fillRect(29, 18, 10, 46, Color::rgb(0xF2D27A));
  c.fillRect(8, 40, 52, 8, Color::rgb(0xF2D27A));
  // The bow.
  c.fillPolygon({{34, 18}, {14, 4}, {12, 16}}, Color::rgb(0xF2D27A));
  // Mirrors the left loop about x 34, the middle of the picture: 14 becomes 54 and 12 becomes 56.
  c.fillPolygon({{34, 18}, {54, 4}, {56, 16}}, Color::rgb(0xF2D27A));
  c.fillCircle(34, 17, 5, Color::rgb(0xD9B45A));
  c.strokeRoundedRect(8, 28, 52, 36, 4, 1.5f, Color::rgb(0x7A0A1A));
  return c;
}

Canvas DailyBonusPainter::spins() {
  Canvas c(68, 68);
  c.fillRoundedRect(4, 6, 60, 56, 10, Color::rgb(0x14141C));
  c.fillRoundedRect(10, 12, 48, 44, 6, Color::rgb(0xF7F1E1));
  c.strokeRoundedRect(4, 6, 60, 56, 10, 3, kGold);
  _text.drawCentred(c, "DejaVuSans-Bold", 34, "7", Color::rgb(0xE3192F), 34, 34);
  return c;
}

Canvas DailyBonusPainter::check() {
  Canvas c(64, 64);
  c.fillCircle(32, 34, 28, Color::rgb(0x000000, 0.3f));
  c.fillCircle(32, 32, 28, Color::rgb(0x2ECC55));
  c.strokeCircle(32, 32, 28, 3, Color::rgb(0xFFFFFF));
  c.line(18, 33, 28, 43, 7, Color::rgb(0xFFFFFF));
  // Starts where the first stroke ended, at (28, 43), so that the two join into one tick.
  c.line(28, 43, 47, 22, 7, Color::rgb(0xFFFFFF));
  return c;
}

Canvas DailyBonusPainter::offerPanel() {
  const int w = 214, h = 330;
  Canvas c(w, h);
  c.fillRoundedRect(2, 5, w - 4, h - 5, 18, Color::rgb(0x000000, 0.35f));
  gradientBox(c, 2, 2, w - 4, h - 6, 18, Color::rgb(0x0E4D2A), Color::rgb(0x03170C));
  c.fillRoundedRect(10, 8, w - 20, 34, 10, Color::rgb(0x000000, 0.28f));
  for (int i = 0; i < 10; ++i) {
    // Ten thin wedges fan out below the centre: they start at 18 degrees, step by 14.4 and are
    // about 2 degrees wide. Their length of 300 carries them past the panel's edge, and the
    // borders are stroked afterwards so the rays don't tint them.
    const float a0 = kPi * (0.1f + i * 0.08f), a1 = a0 + 0.035f, cx = w / 2.0f, cy = 150;
    c.fillPolygon({{cx, cy},
                   {cx + 300 * std::cos(a0), cy + 300 * std::sin(a0)},
                   {cx + 300 * std::cos(a1), cy + 300 * std::sin(a1)}},
                  Color::rgb(0xFFE7A0, 0.05f));
  }
  c.strokeRoundedRect(2, 2, w - 4, h - 6, 18, 4, kGold);
  c.strokeRoundedRect(8, 8, w - 16, h - 18, 13, 1.5f, kLightGold.withAlpha(0.6f));
  return c;
}

Canvas DailyBonusPainter::badge() {
  Canvas c(88, 88);
  std::vector<SDL_FPoint> burst;
  for (int i = 0; i < 24; ++i) {
    // Points 15 degrees apart alternate between radius 43 and 34, starting at the top, which gives
    // twelve spikes. The disc of radius 31 stays inside the notches.
    const float r = i % 2 ? 34.0f : 43.0f, a = -kPi / 2 + i * kPi / 12;
    burst.push_back({44 + r * std::cos(a), 44 + r * std::sin(a)});
  }
  c.fillPolygon(burst, Color::rgb(0xE3192F));
  c.fillCircle(44, 44, 31, Color::rgb(0xB80F26));
  c.strokeCircle(44, 44, 31, 2, Color::rgb(0xFFF0A0));
  return c;
}

}  // namespace tools::assetgen
