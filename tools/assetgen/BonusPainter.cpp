#include "BonusPainter.hpp"

#include <algorithm>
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
  all.emplace_back("prize_table.png", prizeTable());
  for (int row = 0; row < 3; ++row)
    for (int frame = 0; frame < kSpinFrames; ++frame)
      all.emplace_back("spin_row" + std::to_string(row + 1) + "_" + std::to_string(frame + 1) + ".png",
                       spinFrame(row, frame));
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
  // Figures, not words: the title reads alike in every language.
  _text.drawCentred(c, "DejaVuSans-Bold", 30, "★ 7 7 7 ★", kLightGold, 333, 38);
  // The reels' window holds the whole height of the reels' rows, still or turning (reel y -27 to 421
  // under the reel holder at y 104), so nothing of a reel shows on the cabinet around it.
  c.fillRoundedRect(34, 70, 598, 464, 14, Color::rgb(0x000000, 0.55f));
  c.fillRect(40, 76, 586, 452, Color::rgb(0xF7F1E1));
  for (int i = 1; i < 3; ++i) c.fillRect(40.0f + 200.0f * i - 14.0f, 76, 14, 452, Color::rgb(0x2A0A10));
  c.fillRect(40, 303, 586, 3, Color::rgb(0xC8102E, 0.6f));  // the pay line, through the middle row
  c.fillRoundedRect(646, 414, 240, 46, 8, Color::rgb(0x101010));
  c.fillRoundedRect(34, 544, 598, 52, 10, Color::rgb(0x101010));
  c.strokeRoundedRect(34, 544, 598, 52, 10, 2, kGold);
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
      c.fill(cx - 44, cy - 46, cx + 44, cy + 54, Color::rgb(0x6B2A8C), [cx, cy](float x, float y) {
        const float dx = (x - cx) / 42.0f, dy = (y - cy - 4) / 48.0f;
        return dx * dx + dy * dy <= 1.0f;
      });
      c.line(cx, cy - 44, cx + 8, cy - 58, 4, Color::rgb(0x4A3018));
      c.fillCircle(cx - 14, cy - 12, 9, Color::rgb(0xFFFFFF, 0.3f));
      break;
  }
  return c;
}

Canvas BonusPainter::prizeTable() {
  Canvas c(kPrizeTableWidth, kPrizeTableHeight);
  c.fillRoundedRect(0, 0, kPrizeTableWidth, kPrizeTableHeight, 12, Color::rgb(0x000000, 0.5f));
  c.strokeRoundedRect(0, 0, kPrizeTableWidth, kPrizeTableHeight, 12, 2, kGold);
  return c;
}

Canvas BonusPainter::spinFrame(int row, int frame) {
  // Two figures of the row's strip, a figure's height apart, run down the row's box and wrap around it;
  // each frame moves them by a quarter of the strip, so the four frames loop. Each figure is smeared
  // downwards as a turning reel blurs it. The box is the still figures' own, so a turning reel covers
  // no more than a standing one.
  Canvas c(kFigureWidth, kFigureHeight);
  constexpr int kPeriod = 2 * kFigureHeight;
  constexpr int kSmear = 40;
  for (int j = 0; j < 2; ++j) {
    SDL_Surface* picture = figure((row + 3 * j) % kFigures).toSurface();
    const int top = (j * kFigureHeight + frame * kPeriod / kSpinFrames) % kPeriod - kFigureHeight;
    for (int d = 0; d < kSmear; d += 4)
      for (int wrap : {-kPeriod, 0, kPeriod}) c.draw(picture, 0, top + d + wrap, false, 0.16f);
    SDL_FreeSurface(picture);
  }
  // The strip fades out towards the box's top and bottom, as the reel's curve turns it away.
  constexpr float kFade = 24.0f;
  c.shade([](float, float y, Color current) {
    const float edge = std::min(y, kFigureHeight - y) / kFade;
    return current.withAlpha(current.a * std::clamp(edge, 0.0f, 1.0f));
  });
  return c;
}

}  // namespace tools::assetgen
