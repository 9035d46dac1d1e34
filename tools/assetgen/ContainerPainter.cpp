/*
 * Paints start-up pictures: a load screen, text strips, framed panels, chip piles and round icons.
 * Each public method builds a new canvas and returns it, and the methods share no state but the
 * Text reference. The three panel methods differ in size and colours and leave the frame to panel,
 * which takes its measures from the canvas. loadBackground works from back to front, and its cards
 * come from card, which paints one upright on a canvas of its own and copies it over turned.
 */
#include "ContainerPainter.hpp"

#include <algorithm>
#include <cmath>

namespace tools::assetgen {

namespace {

constexpr float kPi = 3.14159265f;
const Color kGold = Color::rgb(0xD9B45A);
const Color kLightGold = Color::rgb(0xF2D27A);

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void ContainerPainter::card(Canvas& canvas, float cx, float cy, float angleDeg, const std::string& rank,
                            const std::string& suit, bool red) {
  constexpr int w = 150, h = 210;
  // The 8 spare pixels hold the shadow, which is offset to (6, 8) and ends at 156 x 218 on the 158
  // x 218 canvas.
  Canvas face(w + 8, h + 8);
  face.fillRoundedRect(6, 8, w, h, 14, Color::rgb(0x000000, 0.35f));
  face.fillRoundedRect(2, 2, w, h, 14, Color::rgb(0xFFFDF6));
  face.strokeRoundedRect(2, 2, w, h, 14, 2, Color::rgb(0xC9B78A));
  const Color ink = red ? Color::rgb(0xC8102E) : Color::rgb(0x14141C);
  _text.drawAt(face, "DejaVuSans-Bold", 34, rank, ink, 14, 14);
  _text.drawCentred(face, "DejaVuSans", 86, suit, ink, w / 2.0f + 2, h / 2.0f + 12);
  // Turn the card about its centre and paint it, one sample per pixel of the target.
  const float a = angleDeg * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
  // Half the side of the square to scan. It must reach the face's corners at any angle: 163.5
  // here, against a half diagonal of about 135.
  const float half = std::max(face.width(), face.height()) * 0.75f;
  SDL_Surface* surface = face.toSurface();
  const auto* pixels = static_cast<const Uint32*>(surface->pixels);
  for (int y = int(cy - half); y < int(cy + half); ++y)
    for (int x = int(cx - half); x < int(cx + half); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // Applies the inverse turn to find the source point of each target pixel; mapping source to
      // target instead would leave holes. The card's centre lands on (79, 109), and a positive
      // angle turns the card clockwise, since y grows downwards.
      const float u = c * dx + s * dy + face.width() / 2.0f, v = -s * dx + c * dy + face.height() / 2.0f;
      if (u < 0 || v < 0 || u >= face.width() || v >= face.height()) continue;
      Uint8 r, g, b, al;
      // pitch is in bytes while pixels counts 32-bit values, hence the division by 4.
      SDL_GetRGBA(pixels[int(v) * (surface->pitch / 4) + int(u)], surface->format, &r, &g, &b, &al);
      // The alpha goes in as coverage with an opaque colour, so it is applied once and not
      // squared.
      if (al) canvas.blend(x, y, {r / 255.0f, g / 255.0f, b / 255.0f, 1}, al / 255.0f);
    }
  // toSurface hands over ownership, so the copy is freed here.
  SDL_FreeSurface(surface);
}

Canvas ContainerPainter::loadBackground() {
  Canvas canvas(kLoadWidth, kLoadHeight, Color::rgb(0x000000));
  const float cx = kLoadWidth / 2.0f, cy = kLoadHeight / 2.0f;
  canvas.shade([&](float x, float y, Color) {
    // Each axis is measured in its own canvas size, so the glow is an oval. The dark colour is
    // reached at d = 0.53, before the corners at 0.71.
    const float d = std::hypot((x - cx) / kLoadWidth, (y - cy) / kLoadHeight);
    return Color::rgb(0x8A1020).mix(Color::rgb(0x1A0308), clamp01(d * 1.9f));
  });
  // Rays of light behind the cards.
  for (int i = 0; i < 18; ++i) {
    // Rays start every 20 degrees and are 5 degrees wide. Their length of 900 passes the farthest
    // corner, about 652 away, so their ends stay out of sight.
    const float a0 = i * 2 * kPi / 18, a1 = a0 + kPi / 36;
    canvas.fillPolygon({{cx, cy + 20},
                        {cx + 900 * std::cos(a0), cy + 20 + 900 * std::sin(a0)},
                        {cx + 900 * std::cos(a1), cy + 20 + 900 * std::sin(a1)}},
                       Color::rgb(0xFFD36B, 0.06f));
  }
  // The felt table.
  canvas.fillCircle(cx, cy + 560, 620, Color::rgb(0x0E4D2A));
  // The circle's centre is at y = 944, below the canvas, so just its upper arc from y = 324 shows.
  // Strokes grow inwards: the rail fills radii 606 to 620 and the gold line begins where it ends.
  canvas.strokeCircle(cx, cy + 560, 620, 14, Color::rgb(0x5A3312));
  canvas.strokeCircle(cx, cy + 560, 606, 3, kGold);
  // A royal flush fanned out.
  const char* ranks[] = {"10", "J", "Q", "K", "A"};
  for (int i = 0; i < 5; ++i) {
    // t runs from -1 to 1 in steps of 0.5. The outer cards stand 120 pixels to the side, 24 lower
    // and tilted by 14 degrees, and each card overlaps the one to its left.
    const float t = (i - 2) / 2.0f;
    card(canvas, cx + t * 120, cy - 20 + std::abs(t) * 24, t * 14, ranks[i], "\u2660", false);
  }
  // The game's name over the fan.
  _text.drawCentred(canvas, "DejaVuSans-Bold", 78, "VIDEO POKER", Color::rgb(0x000000, 0.5f), cx + 4, 150);
  // Painted over the half-transparent black copy, which is 4 pixels to the right and below and
  // serves as its shadow.
  _text.drawCentred(canvas, "DejaVuSans-Bold", 78, "VIDEO POKER", kLightGold, cx, 146);
  _text.drawCentred(canvas, "DejaVuSans", 26, "\u2660  \u2665  \u2663  \u2666", kGold, cx, 204);
  return canvas;
}

Canvas ContainerPainter::preloaderText(const std::string& text) {
  Canvas canvas(400, 40);
  // The ink starts at the left: the indicator stands to the right of the strip's first half.
  const auto [width, h] = _text.inkSize("DejaVuSans-Bold", 24, text);
  // Centres the ink vertically in the strip by its measured height: 18 pixels of ink start at y =
  // 11.
  _text.drawAt(canvas, "DejaVuSans-Bold", 24, text, Color::rgb(0xFFFFFF), 6, (40.0f - h) / 2);
  (void)width;
  return canvas;
}

// The canvas must be at least 52 pixels each way, or the corner radii no longer fit their boxes;
// shopPanel passes its caller's size on unchecked.
void ContainerPainter::panel(Canvas& canvas, Color top, Color bottom) {
  const float w = canvas.width(), h = canvas.height();
  // Filled pixel by pixel because the colour changes with each row. One test per pixel leaves a
  // stepped edge, and the gold stroke follows the same outline over it.
  for (int y = 0; y < int(h); ++y)
    for (int x = 0; x < int(w); ++x)
      if (insideRoundedRect(x + 0.5f, y + 0.5f, 3, 3, w - 6, h - 6, 22)) canvas.blend(x, y, top.mix(bottom, y / h));
  canvas.strokeRoundedRect(3, 3, w - 6, h - 6, 22, 4, kGold);
  canvas.strokeRoundedRect(10, 10, w - 20, h - 20, 16, 1.5f, kLightGold.withAlpha(0.6f));
  // A faint white band over the top 40 pixels, painted last so that it lightens the gradient like
  // a gloss.
  canvas.fillRoundedRect(14, 14, w - 28, 40, 12, Color::rgb(0xFFFFFF, 0.07f));
}

Canvas ContainerPainter::loginPanel() {
  Canvas canvas(460, 250);
  panel(canvas, Color::rgb(0x3A0A14), Color::rgb(0x14040A));
  for (int i = 0; i < 4; ++i) {
    const char* suits[] = {"\u2660", "\u2665", "\u2663", "\u2666"};
    _text.drawCentred(canvas, "DejaVuSans", 22, suits[i], i % 2 ? Color::rgb(0xC8102E) : kGold, 36 + i * 24.0f, 34);
    // The right-hand row mirrors the left: the suits run backwards and end at x = 424, as far from
    // the right edge as 36 is from the left. Counting backwards flips odd and even, so the colours
    // are swapped to keep hearts and diamonds red.
    _text.drawCentred(canvas, "DejaVuSans", 22, suits[3 - i], i % 2 ? kGold : Color::rgb(0xC8102E), 352 + i * 24.0f,
                      34);
  }
  return canvas;
}

Canvas ContainerPainter::alertPanel() {
  Canvas canvas(560, 340);
  panel(canvas, Color::rgb(0x2A0A12), Color::rgb(0x100308));
  return canvas;
}

Canvas ContainerPainter::shopPanel(int width, int height) {
  Canvas canvas(width, height);
  panel(canvas, Color::rgb(0x123A22), Color::rgb(0x06160C));
  return canvas;
}

Canvas ContainerPainter::coinPile(int coins) {
  Canvas canvas(90, 80);
  // Columns of chips side by side, the middle one the highest.
  const int columns = coins >= 3 ? 3 : coins;
  for (int column = 0; column < columns; ++column) {
    // A single column is centred apart, as the spacing would divide by zero; otherwise the columns
    // spread from x = 20 to 70.
    const float cx = columns == 1 ? 45.0f : 20.0f + column * (50.0f / float(columns - 1));
    // For 5 coins the sides hold 7 chips and the middle 12. With two columns, columns / 2 picks
    // the right one as the higher.
    const int height = 2 + coins + (column == columns / 2 ? coins : 0);
    // Stacks from the bottom up, so each chip covers the one below except for a 5-pixel rim.
    for (int chip = 0; chip < height; ++chip) {
      const float cy = 68.0f - chip * 5.0f;
      // A darker disc 2 pixels lower shows as the chip's edge.
      canvas.fillCircle(cx, cy + 2, 15, Color::rgb(0x6A4E08));
      canvas.fillCircle(cx, cy, 15, chip % 2 ? Color::rgb(0xE8B923) : Color::rgb(0xF5CF4A));
      canvas.strokeCircle(cx, cy, 15, 1.5f, Color::rgb(0x8A6A10));
    }
  }
  return canvas;
}

Canvas ContainerPainter::alertIcon(const std::string& kind) {
  Canvas canvas(72, 72);
  // Any other kind, "info" included, gets the amber disc and, below, the exclamation mark.
  const Color disc = kind == "success" ? Color::rgb(0x2E9E4F)
                     : kind == "lock"  ? Color::rgb(0x6B6B7A)
                                       : Color::rgb(0xE0A020);
  canvas.fillCircle(36, 38, 33, Color::rgb(0x000000, 0.35f));
  canvas.fillCircle(36, 36, 33, disc);
  canvas.strokeCircle(36, 36, 33, 3, kLightGold);
  const Color white = Color::rgb(0xFFFFFF);
  if (kind == "success") {
    canvas.line(20, 37, 31, 49, 7, white);
    // Starts where the first stroke ends; the round ends of line join the two without a notch.
    canvas.line(31, 49, 53, 24, 7, white);
  } else if (kind == "lock") {
    // The shackle is a full ring from y = 14 to 44. The body, painted next from y = 32, hides its
    // lower part.
    canvas.strokeRoundedRect(25, 14, 22, 30, 11, 5, white);
    canvas.fillRoundedRect(18, 32, 36, 26, 5, white);
    // The keyhole takes the disc's colour, so it looks cut through the body.
    canvas.fillCircle(36, 43, 4, disc);
    canvas.fillRect(34.5f, 44, 3, 8, disc);
  } else {
    canvas.fillRoundedRect(32, 14, 8, 30, 4, white);
    canvas.fillCircle(36, 54, 5, white);
  }
  return canvas;
}

}  // namespace tools::assetgen
