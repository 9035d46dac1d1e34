#include "BonusPainter.hpp"

#include <cmath>

namespace tools::assetgen {

namespace {

const Color kGold = Color::rgb(0xD9B45A);
const Color kLightGold = Color::rgb(0xF2D27A);

}  // namespace

std::vector<std::pair<std::string, Canvas>> BonusPainter::paintAll() {
  std::vector<std::pair<std::string, Canvas>> all;
  all.emplace_back("cabinet.png", cabinet());
  for (int i = 0; i < kFigures; ++i) all.emplace_back("figure" + std::to_string(i) + ".png", figure(i));
  all.emplace_back("spin_strip.png", spinStrip());
  return all;
}

Canvas BonusPainter::cabinet() {
  Canvas c(960, 620);
  c.fillRoundedRect(0, 0, 960, 620, 28, Color::rgb(0x3A0A12));
  c.shade([](float, float y, Color current) {
    if (current.a == 0) return current;
    return current.mix(Color::rgb(0x7A1526), 0.6f * (1.0f - y / 620.0f));
  });
  c.strokeRoundedRect(4, 4, 952, 612, 26, 6, kGold);
  c.strokeRoundedRect(14, 14, 932, 592, 20, 2, kLightGold);
  _text.drawCentred(c, "DejaVuSans-Bold", 34, "BONUS SLOT", kLightGold, 333, 52);
  // The reels' window, the prize table's panel and the displays' wells.
  c.fillRoundedRect(34, 96, 598, 424, 14, Color::rgb(0x000000, 0.55f));
  c.fillRect(40, 102, 586, 412, Color::rgb(0xF7F1E1));
  for (int i = 1; i < 3; ++i) c.fillRect(40.0f + 200.0f * i - 14.0f, 102, 14, 412, Color::rgb(0x2A0A10));
  c.fillRect(40, 300, 586, 3, Color::rgb(0xC8102E, 0.6f));  // the pay line
  c.fillRoundedRect(646, 96, 240, 304, 12, Color::rgb(0x000000, 0.5f));
  c.strokeRoundedRect(646, 96, 240, 304, 12, 2, kGold);
  c.fillRoundedRect(646, 414, 240, 46, 8, Color::rgb(0x101010));
  c.fillRoundedRect(34, 532, 598, 56, 10, Color::rgb(0x101010));
  c.strokeRoundedRect(34, 532, 598, 56, 10, 2, kGold);
  // The lever's slot.
  c.fillRoundedRect(905, 110, 30, 380, 14, Color::rgb(0x1A0508));
  return c;
}

Canvas BonusPainter::figure(int index) {
  Canvas c(kFigureWidth, kFigureHeight);
  const float cx = kFigureWidth / 2.0f, cy = kFigureHeight / 2.0f;
  switch (index) {
    case 0:
      _text.drawCentred(c, "DejaVuSans-Bold", 104, "7", Color::rgb(0x8A0A1A), cx + 3, cy + 3);
      _text.drawCentred(c, "DejaVuSans-Bold", 104, "7", Color::rgb(0xE3192F), cx, cy);
      break;
    case 1:
      c.fillRoundedRect(10, 35, 130, 60, 10, Color::rgb(0x14141C));
      c.strokeRoundedRect(10, 35, 130, 60, 10, 3, kGold);
      _text.drawCentred(c, "DejaVuSans-Bold", 40, "BAR", Color::rgb(0xFFFFFF), cx, cy);
      break;
    case 2:
      c.fillPolygon({{cx - 42, cy + 34},
                     {cx - 30, cy - 10},
                     {cx - 16, cy - 42},
                     {cx + 16, cy - 42},
                     {cx + 30, cy - 10},
                     {cx + 42, cy + 34}},
                    Color::rgb(0xF2B705));
      c.fillRoundedRect(cx - 48, cy + 28, 96, 12, 6, Color::rgb(0xC98F00));
      c.fillCircle(cx, cy + 46, 10, Color::rgb(0xC98F00));
      break;
    case 3:
      c.line(cx - 22, cy + 18, cx + 6, cy - 44, 5, Color::rgb(0x2F7D1F));
      c.line(cx + 26, cy + 22, cx + 6, cy - 44, 5, Color::rgb(0x2F7D1F));
      c.fillCircle(cx - 24, cy + 24, 26, Color::rgb(0xC8102E));
      c.fillCircle(cx + 26, cy + 28, 26, Color::rgb(0xA50D26));
      c.fillCircle(cx - 32, cy + 16, 7, Color::rgb(0xFFFFFF, 0.6f));
      break;
    case 4:
      c.fill(cx - 56, cy - 36, cx + 56, cy + 36, Color::rgb(0xF5E32B), [cx, cy](float x, float y) {
        const float dx = (x - cx) / 56.0f, dy = (y - cy) / 36.0f;
        return dx * dx + dy * dy <= 1.0f;
      });
      c.fillCircle(cx - 52, cy, 8, Color::rgb(0xD9C51F));
      c.fillCircle(cx + 52, cy, 8, Color::rgb(0xD9C51F));
      break;
    case 5:
      c.fillCircle(cx, cy + 4, 46, Color::rgb(0xF28C1B));
      c.fillCircle(cx - 14, cy - 10, 10, Color::rgb(0xFFFFFF, 0.35f));
      c.fillPolygon({{cx, cy - 42}, {cx + 26, cy - 56}, {cx + 10, cy - 36}}, Color::rgb(0x2F7D1F));
      break;
    default:
      c.fill(cx - 44, cy - 50, cx + 44, cy + 50, Color::rgb(0x6B2A8C), [cx, cy](float x, float y) {
        const float dx = (x - cx) / 42.0f, dy = (y - cy - 4) / 48.0f;
        return dx * dx + dy * dy <= 1.0f;
      });
      c.line(cx, cy - 44, cx + 8, cy - 58, 4, Color::rgb(0x4A3018));
      c.fillCircle(cx - 14, cy - 12, 9, Color::rgb(0xFFFFFF, 0.3f));
      break;
  }
  return c;
}

Canvas BonusPainter::spinStrip() {
  // Streaks of colour that move down a turning reel; the clip scrolls it a frame at a time.
  Canvas c(kFigureWidth, 120);
  const unsigned colours[] = {0xE3192F, 0x14141C, 0xF2B705, 0xC8102E, 0xF5E32B, 0xF28C1B, 0x6B2A8C};
  for (int i = 0; i < 4; ++i) {
    const float y = 4.0f + 29.0f * i;
    c.fillRoundedRect(30, y, 90, 22, 10, Color::rgb(colours[i % 7], 0.55f));
    c.fillRoundedRect(45, y + 4, 60, 14, 7, Color::rgb(colours[(i + 3) % 7], 0.35f));
  }
  return c;
}

}  // namespace tools::assetgen
