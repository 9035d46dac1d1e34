#include "RankingPainter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tools::assetgen {

namespace {

const Color kGold = Color::rgb(0xD9B45A);
const Color kPaleGold = Color::rgb(0xF2D27A);
const Color kBurgundy = Color::rgb(0x5A1220);
const Color kDeep = Color::rgb(0x2A0810);

// A head and shoulders in `body`, inside a square picture of side s.
void silhouette(Canvas& c, float s, Color body) {
  c.fillCircle(s / 2, s * 0.38f, s * 0.19f, body);
  c.fill(0, s * 0.55f, s, s, body, [s](float x, float y) {
    const float dx = (x - s / 2) / (s * 0.38f), dy = (y - s * 1.02f) / (s * 0.44f);
    return dx * dx + dy * dy <= 1.0f;
  });
}

// A laurel branch of five leaves round the cup at (cx, cy), on its left or its right.
void laurel(Canvas& c, float cx, float cy, float radius, bool left) {
  for (int i = 0; i < 5; ++i) {
    const float a = (20.0f + i * 28.0f) * std::numbers::pi_v<float> / 180.0f;
    const float x = cx + (left ? -1.0f : 1.0f) * (radius + 18) * std::sin(a), y = cy + radius * std::cos(a);
    c.fill(x - 8, y - 5, x + 8, y + 5, kGold, [x, y](float px, float py) {
      const float dx = (px - x) / 7.5f, dy = (py - y) / 3.6f;
      return dx * dx + dy * dy <= 1.0f;
    });
  }
}

// A square picture of a head and shoulders on a background lit from above.
Canvas portrait(Color light, Color dark, Color body) {
  const float S = RankingPainter::kPicture;
  Canvas c(RankingPainter::kPicture, RankingPainter::kPicture, light);
  c.shade([&](float x, float y, Color px) {
    const float d = std::hypot((x - S / 2) / S, (y - S * 0.3f) / S) * 1.6f;
    return px.mix(dark, std::min(1.0f, d));
  });
  silhouette(c, S, body);
  return c;
}

}  // namespace

Canvas RankingPainter::window() {
  const float W = kWindowWidth, H = kWindowHeight;
  Canvas c(kWindowWidth, kWindowHeight);
  c.fillRoundedRect(0, 6, W, H - 6, 26, Color::rgb(0x000000, 0.45f));
  c.fillRoundedRect(0, 0, W, H - 8, 26, kBurgundy);
  c.shade([&](float x, float y, Color px) {
    if (px.a == 0) return px;
    const float d = std::hypot((x - W / 2) / W, (y - H * 0.35f) / H) * 1.8f;
    return px.mix(kDeep.withAlpha(px.a), std::min(1.0f, d));
  });
  c.strokeRoundedRect(2, 2, W - 4, H - 12, 24, 4, kGold);
  c.strokeRoundedRect(10, 10, W - 20, H - 28, 18, 1.5f, kPaleGold.withAlpha(0.4f));
  // The header band with the cup between two laurel branches.
  c.fillRoundedRect(24, 14, W - 48, 44, 16, Color::rgb(0x7A1526));
  c.fillRoundedRect(24, 14, W - 48, 16, 10, Color::rgb(0xFFFFFF, 0.08f));
  const float cx = W / 2;
  laurel(c, cx, 33, 17, true);
  laurel(c, cx, 33, 17, false);
  c.fill(cx - 22, 16, cx + 22, 46, kPaleGold, [cx](float x, float y) {
    const float dx = (x - cx) / 20.0f, dy = (y - 18) / 26.0f;
    return y >= 18 && dx * dx + dy * dy <= 1.0f;
  });
  c.fillRect(cx - 4, 42, 8, 8, kGold);
  c.fillRoundedRect(cx - 14, 49, 28, 6, 2, kGold);
  c.fillPolygon(star(cx, 29, 8), Color::rgb(0x7A1526));
  for (float x : {60.0f, W - 60}) c.fillPolygon(star(x, 36, 9), kPaleGold);
  return c;
}

Canvas RankingPainter::slot() {
  const float W = kSlotWidth, H = kSlotHeight;
  Canvas c(kSlotWidth, kSlotHeight);
  c.fillRoundedRect(0, 3, W, H - 3, 14, Color::rgb(0x000000, 0.4f));
  c.fillRoundedRect(0, 0, W, H - 4, 14, Color::rgb(0x3A0A12));
  c.shade([&](float, float y, Color px) {
    if (px.a == 0) return px;
    return px.mix(Color::rgb(0x1E060B, px.a), std::clamp(y / H, 0.0f, 1.0f) * 0.7f);
  });
  c.strokeRoundedRect(1, 1, W - 2, H - 6, 13, 2, kGold);
  // The plate under the picture that the name and the value stand on.
  c.fillRoundedRect(8, 164, W - 16, 66, 10, Color::rgb(0x000000, 0.35f));
  c.line(16, 196, W - 16, 196, 1, kGold.withAlpha(0.45f));
  return c;
}

Canvas RankingPainter::defaultProfile() {
  return portrait(Color::rgb(0x4A2A33), Color::rgb(0x24121A), Color::rgb(0x9C7A84));
}

Canvas RankingPainter::invite() {
  const float S = kPicture;
  Canvas c = portrait(Color::rgb(0x1E3A2A), Color::rgb(0x0C1C14), Color::rgb(0x3F6B52));
  // The "add a friend" mark over the shoulder.
  c.fillCircle(S * 0.74f, S * 0.3f, 19, Color::rgb(0x000000, 0.35f));
  c.fillCircle(S * 0.74f, S * 0.28f, 18, Color::rgb(0x2E9E5B));
  c.strokeCircle(S * 0.74f, S * 0.28f, 18, 2, kPaleGold);
  c.fillRoundedRect(S * 0.74f - 10, S * 0.28f - 2.5f, 20, 5, 2, Color::rgb(0xFFFFFF));
  c.fillRoundedRect(S * 0.74f - 2.5f, S * 0.28f - 10, 5, 20, 2, Color::rgb(0xFFFFFF));
  return c;
}

}  // namespace tools::assetgen
