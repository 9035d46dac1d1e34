#include "StagePainter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tools::assetgen {

namespace {

constexpr float W = StagePainter::kWidth;
constexpr float H = StagePainter::kHeight;
constexpr float kPi = std::numbers::pi_v<float>;

// Deterministic pseudo-random values, so every build draws the same rooms.
float hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h) / 4294967295.0f;
}

float smoothNoise(float x, float y, int seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
  const float c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

Color vertical(Color top, Color bottom, float y) { return top.mix(bottom, std::clamp(y / H, 0.0f, 1.0f)); }

Color vignette(Color c, float x, float y, float strength) {
  const float dx = (x - W / 2) / (W / 2), dy = (y - H / 2) / (H / 2);
  return c.scaled(1.0f - strength * std::min(1.0f, (dx * dx + dy * dy) * 0.5f));
}

// A soft disc of light added over the picture.
void glowDisc(Canvas& canvas, float cx, float cy, float radius, Color color) {
  for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
    for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      if (d < 1.0f) canvas.blend(x, y, color, std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f));
    }
}

void classicGreen(Canvas& c) {
  const Color centre = Color::rgb(0x2F8F4C), edge = Color::rgb(0x0A3016);
  c.shade([&](float x, float y, Color) {
    const float d = std::hypot((x - W / 2) / W, (y - 300) / H) * 1.6f;
    Color felt = centre.mix(edge, std::min(1.0f, d));
    return felt.scaled(0.96f + 0.08f * hash(static_cast<int>(x), static_cast<int>(y), 1));
  });
  // The table's rail: a dark wooden rim with a gold inlay.
  const Color wood = Color::rgb(0x3B1F0E), gold = Color::rgb(0xD4AF37);
  c.shade([&](float x, float y, Color px) {
    const float e = std::hypot((x - W / 2) / 820.0f, (y - 1130.0f) / 560.0f);
    if (e < 0.985f) return wood.scaled((0.55f + 0.35f * smoothNoise(x / 9, y / 90, 2)) * (1.2f - 0.4f * e));
    if (e < 1.0f) return gold;
    return px;
  });
}

void royalBlue(Canvas& c) {
  const Color top = Color::rgb(0x10256B), bottom = Color::rgb(0x040920), line = Color::rgb(0x3A5CC0);
  c.shade([&](float x, float y, Color) {
    Color base = vertical(top, bottom, y);
    const float u = std::fmod(x + y * 0.6f, 64.0f), v = std::fmod(x - y * 0.6f + 6400.0f, 64.0f);
    const float onLine = std::max(1.0f - std::min(u, 64 - u) / 1.2f, 1.0f - std::min(v, 64 - v) / 1.2f);
    if (onLine > 0) base = base.mix(line, 0.25f * onLine);
    const float spot = std::exp(-std::pow((x - W / 2) / (180 + y * 0.5f), 2.0f)) * (1.0f - y / H);
    return base.mix(Color::rgb(0xB8C8FF), 0.35f * spot);
  });
}

void crimsonLounge(Canvas& c) {
  const Color velvet = Color::rgb(0x8A0F22), gold = Color::rgb(0xC89B3C);
  c.shade([&](float x, float y, Color) {
    const float fold = 0.7f + 0.3f * std::sin(x * 2 * kPi / 70 + 0.8f * std::sin(y / 110));
    Color base = velvet.scaled(fold * (0.75f + 0.25f * std::sin(y / H * kPi)));
    // The pelmet: a gold band with scalloped fringe along the top.
    const float scallop = 46 + 10 * std::fabs(std::sin(x * kPi / 48));
    if (y < 34)
      base = gold.scaled(0.75f + 0.25f * std::sin(y / 34 * kPi));
    else if (y < scallop)
      base = gold.scaled(0.55f);
    if (y > H - 88)
      base = Color::rgb(0x2A0508);
    else if (y > H - 92)
      base = gold;
    return base;
  });
}

void neonPurple(Canvas& c) {
  c.shade([&](float, float y, Color) { return vertical(Color::rgb(0x1A0530), Color::rgb(0x420C66), y); });
  const Color tones[] = {Color::rgb(0xFF3FA4), Color::rgb(0x3FE0FF), Color::rgb(0xB46BFF)};
  for (int i = 0; i < 70; ++i) {
    const float x = hash(i, 0, 4) * W, y = hash(i, 1, 4) * H, r = 12 + hash(i, 2, 4) * 55;
    glowDisc(c, x, y, r, tones[i % 3].withAlpha(0.06f + 0.16f * hash(i, 3, 4)));
  }
  c.shade([&](float, float y, Color px) {
    for (float lineY : {H - 150.0f, H - 120.0f}) {
      const float glow = std::exp(-std::pow((y - lineY) / 5.0f, 2.0f));
      px = px.mix(lineY < H - 130 ? Color::rgb(0xFF5FC0) : Color::rgb(0x5FE8FF), 0.8f * glow);
    }
    return px;
  });
}

void artDecoGold(Canvas& c) {
  const Color gold = Color::rgb(0xC08E2E);
  c.shade([&](float x, float y, Color) {
    Color base = vertical(Color::rgb(0x0B0906), Color::rgb(0x221808), y);
    const float dx = x - W / 2, dy = y - 840;
    const float angle = std::atan2(dy, dx), dist = std::hypot(dx, dy);
    if (std::fmod(angle + 4 * kPi, kPi / 14) < kPi / 28) base = base.mix(gold, 0.22f * std::max(0.0f, 1 - dist / 900));
    for (float ring : {330.0f, 360.0f, 520.0f})
      if (std::fabs(dist - ring) < 2.0f) base = base.mix(gold, 0.8f);
    return base;
  });
  for (float inset : {16.0f, 26.0f}) c.strokeRoundedRect(inset, inset, W - 2 * inset, H - 2 * inset, 4, 2, gold);
}

void oceanTeal(Canvas& c) {
  c.shade([&](float x, float y, Color) {
    Color base = vertical(Color::rgb(0x0C6A72), Color::rgb(0x02242C), y);
    const float caustic =
        std::pow(std::fabs(std::sin(x / 37 + std::sin(y / 53)) * std::sin(y / 41 + std::sin(x / 61))), 6.0f);
    return base.mix(Color::rgb(0x9FF6F0), 0.35f * caustic * (1.0f - y / H));
  });
  for (int i = 0; i < 40; ++i) {
    const float x = hash(i, 0, 6) * W, y = hash(i, 1, 6) * H, r = 3 + hash(i, 2, 6) * 9;
    c.strokeCircle(x, y, r, 1.2f, Color::rgb(0xCFFFFA, 0.35f));
  }
}

void midnightCity(Canvas& c) {
  const float horizon = 560;
  c.shade([&](float x, float y, Color) {
    if (y < horizon) {
      Color sky = Color::rgb(0x070B24).mix(Color::rgb(0x27386E), std::pow(y / horizon, 2.0f));
      if (hash(static_cast<int>(x), static_cast<int>(y), 7) > 0.9985f) sky = Color::rgb(0xFFFFFF);
      return sky;
    }
    const float t = (y - horizon) / (H - horizon);
    return Color::rgb(0x10172E).mix(Color::rgb(0x03040A), t);
  });
  // Buildings with lit windows, and their blurred reflection below the horizon.
  float x = 0;
  for (int i = 0; x < W; ++i) {
    const float w = 40 + hash(i, 0, 8) * 60, h = 80 + hash(i, 1, 8) * 260;
    c.fillRect(x, horizon - h, w - 4, h, Color::rgb(0x05070F));
    for (float wy = horizon - h + 10; wy < horizon - 10; wy += 16)
      for (float wx = x + 6; wx < x + w - 12; wx += 12)
        if (hash(static_cast<int>(wx), static_cast<int>(wy), 9) > 0.55f) {
          c.fillRect(wx, wy, 5, 8, Color::rgb(0xFFD27A, 0.85f));
          c.fillRect(wx, 2 * horizon - wy - 8, 5, 8, Color::rgb(0xFFD27A, 0.12f));
        }
    x += w;
  }
}

void desertSunset(Canvas& c) {
  const float horizon = 470;
  c.shade([&](float, float y, Color) {
    if (y < horizon * 0.55f) return Color::rgb(0x2B0B3F).mix(Color::rgb(0xA02C55), y / (horizon * 0.55f));
    return Color::rgb(0xA02C55).mix(Color::rgb(0xFF9A3C), std::min(1.0f, (y - horizon * 0.55f) / (horizon * 0.45f)));
  });
  glowDisc(c, W / 2, horizon, 260, Color::rgb(0xFFB35C, 0.35f));
  c.fillCircle(W / 2, horizon, 110, Color::rgb(0xFFD68A));
  c.shade([&](float x, float y, Color px) {
    const float far = horizon - 10 + 30 * std::sin(x / 160) + 14 * std::sin(x / 53 + 1);
    const float near = horizon + 90 + 50 * std::sin(x / 210 + 2) + 18 * std::sin(x / 71);
    if (y > near) return Color::rgb(0x1E0A22).mix(Color::rgb(0x0A0310), (y - near) / (H - near));
    if (y > far) return Color::rgb(0x4A1640).mix(Color::rgb(0x2A0C2C), (y - far) / std::max(1.0f, near - far));
    return px;
  });
}

}  // namespace

Canvas StagePainter::paint(int id) {
  Canvas canvas(kWidth, kHeight, Color::rgb(0x000000));
  switch (id) {
    case 1: classicGreen(canvas); break;
    case 2: royalBlue(canvas); break;
    case 3: crimsonLounge(canvas); break;
    case 4: neonPurple(canvas); break;
    case 5: artDecoGold(canvas); break;
    case 6: oceanTeal(canvas); break;
    case 7: midnightCity(canvas); break;
    default: desertSunset(canvas); break;
  }
  canvas.shade([](float x, float y, Color px) { return vignette(px, x, y, 0.5f); });
  return canvas;
}

}  // namespace tools::assetgen
