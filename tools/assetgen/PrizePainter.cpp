/*
 * Paints the win pop-up's coin, rays and level badges, each on a new canvas from the sizes in the
 * class. The methods keep no state and draw no text, so they can be called in any order. Shapes
 * are layered from back to front, while the coin's light and the rays are computed pixel by pixel.
 */
#include "PrizePainter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tools::assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Ten corners 36 degrees apart, alternating between the two radii and starting straight up, make a
// star of five points.
std::vector<SDL_FPoint> star(float cx, float cy, float outer, float inner) {
  std::vector<SDL_FPoint> points;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return points;
}

// Ribbon colours from the smallest win to the top prize: bronze, silver, gold, emerald, sapphire,
// ruby, and a violet for the best.
constexpr std::array<unsigned, PrizePainter::kLevels> kRibbon{0xA0602A, 0x8E9AA6, 0xC99A1E, 0x1E8E4E,
                                                              0x1F5FB8, 0xB3122E, 0x6A1FA8};

}  // namespace

Canvas PrizePainter::coin() {
  const float s = kCoinSize, c = s / 2;
  Canvas canvas(kCoinSize, kCoinSize);
  canvas.fillCircle(c + 1, c + 2, c - 2, Color::rgb(0x000000, 0.35f));
  canvas.fillCircle(c, c, c - 2, Color::rgb(0xB8860B));
  // Lights the coin by how far a pixel lies towards the upper left: at (8, 8) t is about 0.89 and
  // the mix about 0.53, while the opposite side gets none. It has to run before the inner disc is
  // painted, which leaves the light on the rim alone. Giving the light the pixel's own alpha keeps
  // the smooth edge.
  canvas.shade([&](float x, float y, Color px) {
    if (px.a == 0) return px;
    // Light from the upper left over the rim.
    const float t = std::clamp(((x - c) * -0.7f + (y - c) * -0.7f) / c, -1.0f, 1.0f);
    return px.mix(Color::rgb(0xFFE38A, px.a), std::max(0.0f, t) * 0.6f);
  });
  canvas.fillCircle(c, c, c - 7, Color::rgb(0xE9B949));
  canvas.strokeCircle(c, c, c - 7, 1.5f, Color::rgb(0x8A6212));
  canvas.fillPolygon(star(c, c + 1, c - 11, (c - 11) * 0.45f), Color::rgb(0xFFF3C4));
  canvas.fillCircle(c - 7, c - 8, 3, Color::rgb(0xFFFFFF, 0.7f));
  return canvas;
}

Canvas PrizePainter::rays() {
  Canvas canvas(kRaysWidth, kRaysHeight);
  const float cx = kRaysWidth / 2.0f, cy = kRaysHeight / 2.0f;
  canvas.shade([&](float x, float y, Color) {
    // Stretching dy by 1.5 flattens the glow into an ellipse. It reaches zero at the left and
    // right sides and is nearly gone, with d about 0.91, at the top and bottom.
    const float dx = x - cx, dy = (y - cy) * 1.5f;
    const float d = std::hypot(dx, dy) / cx;
    if (d >= 1.0f) return Color{0, 0, 0, 0};
    const float angle = std::atan2(dy, dx);
    // Sixteen rays go round the circle. The factor must be a whole number, or a seam would show
    // where atan2 jumps from pi to -pi.
    const float ray = 0.5f + 0.5f * std::cos(angle * 16);
    const float fade = (1.0f - d) * (1.0f - d);
    return Color::rgb(0xFFD54A, fade * (0.15f + 0.45f * ray));
  });
  return canvas;
}

Canvas PrizePainter::badge(int level) {
  // Levels outside 0 to 6 take the nearest badge, which also keeps the colour lookup in range.
  const int k = std::clamp(level, 0, kLevels - 1);
  const float w = kBadgeWidth, h = kBadgeHeight;
  Canvas canvas(kBadgeWidth, kBadgeHeight);
  const Color ribbon = Color::rgb(kRibbon[static_cast<std::size_t>(k)]);
  const Color dark = ribbon.scaled(0.55f);
  // The ribbon's tails behind, folded back.
  canvas.fillPolygon({{0, 22}, {40, 22}, {40, h - 8}, {0, h - 8}, {14, (22 + h - 8) / 2}}, dark);
  canvas.fillPolygon({{w, 22}, {w - 40, 22}, {w - 40, h - 8}, {w, h - 8}, {w - 14, (22 + h - 8) / 2}}, dark);
  canvas.fillRoundedRect(26, 10, w - 52, h - 24, 12, Color::rgb(0x000000, 0.35f));
  canvas.fillRoundedRect(24, 6, w - 48, h - 24, 12, ribbon);
  canvas.fillRoundedRect(30, 10, w - 60, 14, 7, Color::rgb(0xFFFFFF, 0.25f));
  canvas.strokeRoundedRect(24, 6, w - 48, h - 24, 12, 2.5f, Color::rgb(0xF2D27A));
  // One star more for each level, centred on the ribbon.
  const int stars = k + 1;
  // Half the row's length is taken off the middle: level 2 puts three stars at 112, 140 and 168.
  // The seven of level 6 run from 56 to 224 and still fit on the ribbon.
  const float spacing = 28, first = w / 2 - spacing * static_cast<float>(stars - 1) / 2;
  for (int i = 0; i < stars; ++i) {
    const float x = first + spacing * static_cast<float>(i), y = 6 + (h - 24) / 2;
    canvas.fillPolygon(star(x + 1, y + 2, 12, 5), Color::rgb(0x000000, 0.35f));
    canvas.fillPolygon(star(x, y, 12, 5), Color::rgb(0xFFE082));
    canvas.fillPolygon(star(x, y - 1, 7, 3), Color::rgb(0xFFFFFF, 0.6f));
  }
  return canvas;
}

}  // namespace tools::assetgen
