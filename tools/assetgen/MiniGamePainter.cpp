#include "MiniGamePainter.hpp"

#include <algorithm>
#include <cmath>

namespace tools::assetgen {

namespace {

const Color kGold = Color::rgb(0xF2D27A);
const Color kDeepGold = Color::rgb(0xB8862E);
const Color kWine = Color::rgb(0x7A1526);
const Color kNight = Color::rgb(0x2A0810);

bool insideRounded(float x, float y, float x0, float y0, float w, float h, float r) {
  const float cx = std::clamp(x, x0 + r, x0 + w - r), cy = std::clamp(y, y0 + r, y0 + h - r);
  const float dx = x - cx, dy = y - cy;
  return x >= x0 && x <= x0 + w && y >= y0 && y <= y0 + h && dx * dx + dy * dy <= r * r;
}

// A vertical sheen over a rounded box: lighter at the top, deeper at the bottom.
void sheen(Canvas& c, float x0, float y0, float w, float h, float r, Color top, Color bottom) {
  c.shade([&](float x, float y, Color px) {
    if (!insideRounded(x, y, x0, y0, w, h, r)) return px;
    Color shade = top.mix(bottom, std::clamp((y - y0) / h, 0.0f, 1.0f));
    shade.a = px.a;
    return px.a > 0 ? shade : px;
  });
}

}  // namespace

std::vector<std::pair<std::string, Canvas>> MiniGamePainter::paintAll() {
  std::vector<std::pair<std::string, Canvas>> all;
  all.emplace_back("back.png", cardBack());
  all.emplace_back("pile.png", pile());
  all.emplace_back("holder.png", holder());
  all.emplace_back("glow.png", glow());
  all.emplace_back("higher_on.png", arrowButton(true, true));
  all.emplace_back("higher_off.png", arrowButton(true, false));
  all.emplace_back("lower_on.png", arrowButton(false, true));
  all.emplace_back("lower_off.png", arrowButton(false, false));
  all.emplace_back("stand_on.png", standButton(true));
  all.emplace_back("stand_off.png", standButton(false));
  all.emplace_back("shine.png", shine());
  all.emplace_back("sparkle.png", sparkle());
  all.emplace_back("strip.png", stripColumn());
  return all;
}

// A face-down card of the game: gold rim, a lattice over a wine field and a question mark medallion.
Canvas MiniGamePainter::cardBack() {
  const float W = kCardWidth, H = kCardHeight;
  Canvas card(kCardWidth, kCardHeight);
  card.fillRoundedRect(0, 0, W, H, 9, Color::rgb(0xFFF6DC));
  card.strokeRoundedRect(0.5f, 0.5f, W - 1, H - 1, 9, 1.5f, kDeepGold);
  const float inset = 6;
  card.fillRoundedRect(inset, inset, W - 2 * inset, H - 2 * inset, 6, kWine);
  card.shade([&](float x, float y, Color px) {
    if (!insideRounded(x, y, inset, inset, W - 2 * inset, H - 2 * inset, 6)) return px;
    const float u = std::fmod(x + 2 * y, 14.0f), v = std::fmod(2 * y - x + 1400.0f, 14.0f);
    const float line = std::max(1.0f - std::min(u, 14.0f - u), 1.0f - std::min(v, 14.0f - v));
    Color c = px.mix(kNight, std::clamp(std::fabs(y - H / 2) / H, 0.0f, 0.5f));
    if (line > 0) c = c.mix(kGold, 0.4f * line);
    c.a = px.a;
    return c;
  });
  card.strokeRoundedRect(inset + 4, inset + 4, W - 2 * inset - 8, H - 2 * inset - 8, 4, 1.5f, kGold);
  card.fillCircle(W / 2, H / 2, 24, Color::rgb(0x4E0812));
  card.strokeCircle(W / 2, H / 2, 24, 2.5f, kGold);
  _text.drawCentred(card, "DejaVuSans-Bold", 30, "?", kGold, W / 2, H / 2);
  return card;
}

// Four backs stacked with a little drift, the top one straight.
Canvas MiniGamePainter::pile() {
  Canvas pile(kCardWidth + 24, kCardHeight + 20);
  const Canvas back = cardBack();
  for (int i = 3; i >= 0; --i) {
    pile.fillRoundedRect(static_cast<float>(i * 6 + 2), static_cast<float>(18 - i * 5 + 3), kCardWidth, kCardHeight, 9,
                         Color::rgb(0x000000, 0.25f));
    pile.draw(back, i * 6, 18 - i * 5);
  }
  return pile;
}

// The reference card's place: a dark well with a double gold rim and a soft halo.
Canvas MiniGamePainter::holder() {
  const float W = 179, H = 233;
  Canvas holder(179, 233);
  for (int ring = 10; ring > 0; --ring)
    holder.strokeRoundedRect(10.0f - ring, 10.0f - ring, W - 20 + 2 * ring, H - 20 + 2 * ring, 14.0f + ring, 1.5f,
                             kGold.withAlpha(0.05f * (11 - ring) / 2));
  holder.fillRoundedRect(10, 10, W - 20, H - 20, 12, kNight.withAlpha(0.9f));
  holder.strokeRoundedRect(10, 10, W - 20, H - 20, 12, 3, kGold);
  holder.strokeRoundedRect(16, 16, W - 32, H - 32, 8, 1, kGold.withAlpha(0.5f));
  _text.drawCentred(holder, "DejaVuSans-Bold", 54, "?", kGold.withAlpha(0.25f), W / 2, H / 2);
  return holder;
}

// The highlight laid over a face-down card: a warm glow ring open in the middle.
Canvas MiniGamePainter::glow() {
  const int W = kCardWidth + 24, H = kCardHeight + 24;
  Canvas glow(W, H);
  glow.shade([&](float x, float y, Color) {
    const float cx = std::clamp(x, 12.0f + 9, W - 12.0f - 9), cy = std::clamp(y, 12.0f + 9, H - 12.0f - 9);
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    const float inside = (x > 21 && x < W - 21 && y > 21 && y < H - 21) ? 1.0f : 0.0f;
    const float edge = std::fabs(d - 9);
    float a = inside > 0 ? 0.0f : std::max(0.0f, 1.0f - edge / 12.0f);
    return Color::rgb(0xFFE27A, a * 0.9f);
  });
  glow.strokeRoundedRect(11, 11, W - 22, H - 22, 10, 2.5f, Color::rgb(0xFFF4C2));
  return glow;
}

// Higher is green with an arrow up, lower red with an arrow down; inactive looks are greyed.
Canvas MiniGamePainter::arrowButton(bool up, bool active) {
  const float W = 170, H = 60;
  Canvas b(170, 60);
  const Color face = active ? (up ? Color::rgb(0x1F8A4C) : Color::rgb(0xB0283A)) : Color::rgb(0x5A4A4E);
  const Color low = active ? (up ? Color::rgb(0x0E4A2A) : Color::rgb(0x5E0F1C)) : Color::rgb(0x2E2629);
  b.fillRoundedRect(2, 5, W - 4, H - 6, 16, Color::rgb(0x000000, 0.35f));
  b.fillRoundedRect(2, 2, W - 4, H - 6, 16, face);
  sheen(b, 2, 2, W - 4, H - 6, 16, face.mix(Color::rgb(0xFFFFFF), 0.25f), low);
  b.strokeRoundedRect(2, 2, W - 4, H - 6, 16, 2.5f, active ? kGold : Color::rgb(0x9A8A7A));
  const Color arrow = active ? kGold : Color::rgb(0xB8ABA0);
  const float ax = 26, ay = (H - 4) / 2;
  if (up)
    b.fillPolygon({{ax - 13, ay + 8}, {ax, ay - 11}, {ax + 13, ay + 8}}, arrow);
  else
    b.fillPolygon({{ax - 13, ay - 8}, {ax, ay + 11}, {ax + 13, ay - 8}}, arrow);
  return b;
}

Canvas MiniGamePainter::standButton(bool active) {
  const float W = 170, H = 52;
  Canvas b(170, 52);
  const Color face = active ? Color::rgb(0xD9B45A) : Color::rgb(0x6E6256);
  const Color low = active ? Color::rgb(0x8A5E1A) : Color::rgb(0x3A322C);
  b.fillRoundedRect(2, 5, W - 4, H - 6, 14, Color::rgb(0x000000, 0.35f));
  b.fillRoundedRect(2, 2, W - 4, H - 6, 14, face);
  sheen(b, 2, 2, W - 4, H - 6, 14, face.mix(Color::rgb(0xFFFFFF), 0.3f), low);
  b.strokeRoundedRect(2, 2, W - 4, H - 6, 14, 2, active ? Color::rgb(0xFFF1C4) : Color::rgb(0x9A8A7A));
  // A little hand raised to stop, drawn as a palm and four fingers.
  const Color mark = active ? kNight : Color::rgb(0x2A2420);
  b.fillRoundedRect(17, 21, 16, 16, 5, mark);
  for (int f = 0; f < 4; ++f) b.fillRoundedRect(17.0f + f * 4.2f, 11, 3.4f, 14, 1.7f, mark);
  return b;
}

// The attract animation's shine: a soft white band that the clip sweeps across the button.
Canvas MiniGamePainter::shine() {
  Canvas s(40, 56);
  s.shade([](float x, float, Color) {
    const float t = 1.0f - std::fabs(x - 20) / 20;
    return Color::rgb(0xFFFFFF, 0.45f * t * t);
  });
  return s;
}

Canvas MiniGamePainter::sparkle() {
  Canvas s(40, 40);
  const Color star = Color::rgb(0xFFF1B0);
  s.fillPolygon({{20, 0}, {24, 16}, {40, 20}, {24, 24}, {20, 40}, {16, 24}, {0, 20}, {16, 16}}, star);
  s.fillCircle(20, 20, 5, Color::rgb(0xFFFFFF));
  return s;
}

// One column of the strip: clear above the band, then a gold rim, the wine band and a rim below.
Canvas MiniGamePainter::stripColumn() {
  Canvas col(4, kStripHeight);
  const float top = kStripClear, bottom = kStripHeight;
  col.shade([&](float, float y, Color) {
    if (y < top) return Color{0, 0, 0, 0};
    if (y < top + 3 || y > bottom - 3) return kGold;
    const float t = (y - top) / (bottom - top);
    Color band = Color::rgb(0x3A0A16).mix(kNight, t);
    band.a = 0.94f;
    if (y < top + 8) band = band.mix(kGold, 0.25f * (top + 8 - y) / 5);
    return band;
  });
  return col;
}

}  // namespace tools::assetgen
