/*
 * Paints the art of the bottom bar, its menu, the ranking window and the podium at fixed pixel
 * sizes. Two helpers give the common bases: the panel, the strip and the ranking window start from
 * a gilded board, the menu's button and item icons from a round disc, and each method then adds
 * its own marks on top. The bar, the kind icons and the podium are drawn on bare canvases. Apart
 * from the text drawer the methods share no state, so the order of calls doesn't matter.
 */
#include "BarPainter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tools::assetgen {

namespace {

const Color kGold = Color::rgb(0xD4AF37);
const Color kLightGold = Color::rgb(0xF2D27A);
const Color kWine = Color::rgb(0x3A0A14);
const Color kDeepWine = Color::rgb(0x12030A);

/** A board of wine red with a gilded rim, shaded from the top. */
Canvas board(int width, int height, float radius) {
  Canvas canvas(width, height);
  // The shadow reaches the canvas's lower edge while the face stops 4 px above it, which leaves a
  // dark lip under the board.
  canvas.fillRoundedRect(2, 4, width - 4.0f, height - 4.0f, radius, Color::rgb(0x000000, 0.5f));
  canvas.fillRoundedRect(2, 2, width - 4.0f, height - 6.0f, radius, kWine);
  canvas.shade([height](float, float y, Color current) {
    if (current.a == 0) return current;
    // The deep colour takes the pixel's own alpha, so the mix darkens without making the shadow or
    // the smoothed edges more opaque. Halfway down the share is 0.35, at the bottom nearly 0.7.
    // The rim is stroked afterwards and keeps its full gold.
    return current.mix(kDeepWine.withAlpha(current.a), std::clamp(y / height, 0.0f, 1.0f) * 0.7f);
  });
  canvas.strokeRoundedRect(3, 3, width - 6.0f, height - 8.0f, radius, 3, kGold);
  return canvas;
}

/** A round button face of 52 px with its colour. */
Canvas disc(Color face) {
  Canvas canvas(56, 56);
  canvas.fillCircle(28, 30, 25, Color::rgb(0x000000, 0.5f));
  canvas.fillCircle(28, 27, 25, face);
  // The highlight stays within the face: its centre is 7 px higher and 7 + 17 = 24 is less than
  // the face's radius of 25.
  canvas.fillCircle(28, 20, 17, Color::rgb(0xFFFFFF, 0.12f));
  canvas.strokeCircle(28, 27, 24, 3, kLightGold);
  return canvas;
}

}  // namespace

Canvas BarPainter::bottomBar() {
  Canvas canvas(1024, 64);
  // Ignores the current colour and so fills the whole canvas; the later shapes must come after it
  // or be wiped out.
  canvas.shade([](float, float y, Color) { return kDeepWine.mix(kWine, y / 64.0f); });
  canvas.fillRect(0, 0, 1024, 3, Color::rgb(0x000000, 0.6f));
  canvas.fillRect(0, 3, 1024, 3, kGold);
  // Studs at x 120, 300 and so on up to 1020, the last one ending at 1023, within the bar.
  for (float x = 120; x < 1024; x += 180) canvas.fillCircle(x, 36, 3, kGold.withAlpha(0.5f));
  return canvas;
}

Canvas BarPainter::menuButton(bool lit) {
  Canvas canvas = disc(lit ? Color::rgb(0x5A1526) : Color::rgb(0x7A1526));
  for (int i = 0; i < 3; ++i)
    canvas.fillRoundedRect(15, 16.0f + i * 9, 26, 5, 2, lit ? Color::rgb(0xFFFFFF) : kLightGold);
  return canvas;
}

Canvas BarPainter::menuPanel() { return board(84, 236, 16); }

// Tests run from the exact name to the prefix: what is neither "help" nor begins with "sound" gets
// the letter, and its face is blue only when the kind begins with "social".
Canvas BarPainter::menuIcon(const std::string& kind) {
  const bool off = kind == "soundOff" || kind == "socialOff";
  const bool idle = kind == "socialIdle";
  Canvas canvas = disc(idle                         ? Color::rgb(0x555555)
                       : kind.starts_with("social") ? Color::rgb(0x2C4A8A)
                                                    : Color::rgb(0x1F7A3A));
  const Color ink = idle ? Color::rgb(0xAAAAAA) : Color::rgb(0xFFFFFF);
  if (kind == "help") {
    _text.drawCentred(canvas, "DejaVuSans-Bold", 30, "?", ink, 28, 27);
  } else if (kind.starts_with("sound")) {
    canvas.fillRect(14, 21, 8, 12, ink);
    // The cone overlaps the box by 2 px so that no seam shows between them. To its right goes
    // either a red cross or two waves that point outwards at y 27, the face's centre.
    canvas.fillPolygon({{20, 21}, {31, 13}, {31, 41}, {20, 33}}, ink);
    if (off) {
      canvas.line(34, 19, 44, 35, 3, Color::rgb(0xFF5050));
      canvas.line(44, 19, 34, 35, 3, Color::rgb(0xFF5050));
    } else {
      canvas.line(35, 21, 38, 27, 2.5f, ink);
      canvas.line(38, 27, 35, 33, 2.5f, ink);
      canvas.line(40, 17, 44, 27, 2.5f, ink);
      canvas.line(44, 27, 40, 37, 2.5f, ink);
    }
  } else {
    _text.drawCentred(canvas, "DejaVuSans-Bold", 30, "f", ink, 28, 28);
    // Tells switched off from idle: off keeps the blue face and gains a yellow dot, idle is grey
    // without one.
    if (off) canvas.fillCircle(42, 40, 7, Color::rgb(0xE8B923));
  }
  return canvas;
}

Canvas BarPainter::stripBoard() {
  Canvas canvas = board(880, 116, 14);
  canvas.fillRoundedRect(10, 24, 860, 84, 10, Color::rgb(0x000000, 0.3f));
  return canvas;
}

Canvas BarPainter::rankingWindow() {
  Canvas canvas = board(900, 620, 24);
  canvas.strokeRoundedRect(14, 14, 872, 588, 16, 1.5f, kLightGold.withAlpha(0.5f));
  for (int i = 0; i < 40; ++i) {
    // Fixed steps wrapped by fmod scatter the specks alike on every run. For i = 4, 844 wraps to 4
    // and gives x 34, while y is 30 + 548 = 578. The ranges keep them inside the inner rim.
    const float x = 30 + std::fmod(i * 211.0f, 840.0f), y = 30 + std::fmod(i * 137.0f, 560.0f);
    canvas.fillCircle(x, y, 1.2f, kLightGold.withAlpha(0.25f));
  }
  return canvas;
}

Canvas BarPainter::kindIcon(int kind) {
  static const unsigned faces[kKinds] = {0xC8102E, 0x1F7A3A, 0x2C4A8A, 0x8A2C8A,
                                         0xC87A10, 0x107A7A, 0x6A6A10, 0x4A2A10};
  Canvas canvas(64, 64);
  canvas.fillCircle(32, 34, 29, Color::rgb(0x000000, 0.5f));
  // Kinds count from 1, and a smaller one would index before the table. Past 8 the colours repeat:
  // 9 takes the first face but still shows its own number.
  canvas.fillCircle(32, 31, 29, Color::rgb(faces[(kind - 1) % kKinds]));
  canvas.strokeCircle(32, 31, 28, 3, kLightGold);
  canvas.fillPolygon(star(32, 31, 22), kLightGold.withAlpha(0.35f));
  _text.drawCentred(canvas, "DejaVuSans-Bold", 26, std::to_string(kind), Color::rgb(0xFFFFFF), 32, 31);
  return canvas;
}

Canvas BarPainter::podium() {
  Canvas canvas(600, 120);
  const struct Step {
    float x, top;
    unsigned face;
    const char* place;
  } steps[] = {{0, 50, 0xB0B0B8, "2"}, {200, 10, 0xE8B923, "1"}, {400, 70, 0xC07A40, "3"}};
  for (const auto& s : steps) {
    canvas.fillRoundedRect(s.x + 4, s.top, 192, 120 - s.top, 8, Color::rgb(s.face));
    canvas.fillRect(s.x + 4, s.top, 192, 8, Color::rgb(0xFFFFFF, 0.3f));
    // The extra 4 px centre the number on the face below the 8 px light band: the first place,
    // with top 10, gets 10 + 55 + 4 = 69.
    _text.drawCentred(canvas, "DejaVuSans-Bold", 30, s.place, kWine, s.x + 100, s.top + (120 - s.top) / 2 + 4);
  }
  return canvas;
}

}  // namespace tools::assetgen
