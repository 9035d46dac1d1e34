/*
 * Paints the lobby and HUD pictures, one public method for each, and returns every one as a new
 * canvas. The methods don't depend on each other and can be called in any order; they share only
 * the text renderer, held by reference, and the file's colours and helpers. Within a method the
 * calls go from back to front, so moving one changes what is hidden. The scattered details of the
 * lobby come from a hash instead of a random generator, so repeated runs place them alike.
 */
#include "HudPainter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tools::assetgen {

namespace {

const Color kGold = Color::rgb(0xD4AF37);
const Color kLightGold = Color::rgb(0xF2D27A);

// Turns a cell and a seed into a repeatable value from 0 to 1, both ends included. The sums are
// unsigned so that overflow wraps in a defined way; negative input is fine too, such as the first
// tower's windows, which start at x -5.
float hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h) / 4294967295.0f;
}

// A soft round light whose strength falls with the square of the distance left to the rim: full in
// the middle, a quarter at half the radius, nothing at the rim. The lobby's first light, at x 60
// with radius 90, asks for pixels from x -30, so blend has to cope with positions off the canvas.
void glow(Canvas& canvas, float cx, float cy, float radius, Color color) {
  for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
    for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      if (d < 1.0f) canvas.blend(x, y, color, (1.0f - d) * (1.0f - d));
    }
}

}  // namespace

Canvas HudPainter::lobbyBackground() {
  Canvas canvas(kWidth, kHeight);
  const Color sky = Color::rgb(0x0B0A24), horizon = Color::rgb(0x3A1248), street = Color::rgb(0x140A12);
  // Row 430 is the horizon: the sky blends down to it, and the street darkens from there to the
  // foot. Dividing the position by 4 gives each 4 by 4 block one brightness between 0.9 and 1, a
  // coarse grain.
  canvas.shade([&](float x, float y, Color) {
    if (y < 430) return sky.mix(horizon, y / 430.0f);
    const float t = (y - 430) / (kHeight - 430.0f);
    return street.mix(Color::rgb(0x05030A), t).scaled(0.9f + 0.1f * hash(int(x) / 4, int(y) / 4, 7));
  });
  // The second argument of the hash separates a star's x, y and radius. Stars reach down to row
  // 300 and the tallest towers up to row 200, so the towers must come later to hide the stars
  // behind them.
  for (int i = 0; i < 120; ++i)
    canvas.fillCircle(hash(i, 1, 3) * kWidth, hash(i, 2, 3) * 300, 0.6f + hash(i, 3, 3) * 1.2f,
                      Color::rgb(0xFFFFFF, 0.7f));
  // Far towers with lit windows along the horizon.
  for (int b = 0; b < 22; ++b) {
    // Towers start every 48 pixels but are 30 to 70 wide, so some overlap and others leave gaps.
    // The first starts at -10 and the last at 998, which takes the row past both sides of the
    // canvas.
    const float w = 30 + hash(b, 4, 5) * 40, h = 60 + hash(b, 5, 5) * 170, x = b * 48.0f - 10;
    canvas.fillRect(x, 430 - h, w, h, Color::rgb(0x1A1530));
    // The limits keep each 4 by 6 window inside its tower and above the horizon. The tower's
    // number is the seed, so that towers get different patterns, and the 0.55 threshold leaves
    // rather less than half the windows lit.
    for (float wy = 438 - h; wy < 420; wy += 12)
      for (float wx = x + 5; wx < x + w - 6; wx += 9)
        if (hash(int(wx), int(wy), b) > 0.55f) canvas.fillRect(wx, wy, 4, 6, Color::rgb(0xFFD27A, 0.8f));
  }
  // With centres on row 520 and a radius of 90, the lights begin at the horizon and leave the sky
  // and towers untouched. They stand 115 apart, so neighbours overlap.
  for (int i = 0; i < 9; ++i) glow(canvas, 60 + i * 115.0f, 520, 90, Color::rgb(i % 2 ? 0xFF3CAC : 0x2BD2FF, 0.25f));
  return canvas;
}

Canvas HudPainter::zoneBackdrop(int zone, const std::string& name) {
  const int w = kZoneWidth, h = 430;
  Canvas canvas(w, h);
  const Color tints[] = {Color::rgb(0x1E5A3A), Color::rgb(0x5A1E3A), Color::rgb(0x1E3A6A)};
  // Zones count from 1, so zone must be at least 1 to give a valid index; zone 4 would take the
  // first tint again.
  const Color tint = tints[(zone - 1) % 3];
  for (int y = 0; y < h; ++y)
    for (int x = 20; x < w - 20; ++x) {
      // The distance to the nearest side fades the plaza in over 30 pixels: opacity is 0 at the
      // side, 0.275 at 15 pixels and 0.55 from 30 inwards.
      const float edge = std::min({float(x - 20), float(w - 20 - x), float(y), float(h - y)});
      if (edge < 0) continue;
      canvas.blend(x, y, tint.mix(Color::rgb(0x000000), 0.35f + 0.4f * y / h), std::min(1.0f, edge / 30.0f) * 0.55f);
    }
  canvas.strokeRoundedRect(24, 4, w - 48, h - 8, 26, 3, kGold.withAlpha(0.7f));
  canvas.fillRoundedRect(w / 2 - 150, 8, 300, 44, 14, Color::rgb(0x000000, 0.55f));
  canvas.strokeRoundedRect(w / 2 - 150, 8, 300, 44, 14, 2, kLightGold);
  if (!name.empty()) _text.drawCentred(canvas, "DejaVuSans-Bold", 24, name, kLightGold, w / 2.0f, 30);
  return canvas;
}

Canvas HudPainter::stageFrame() {
  const int w = 250, h = 300;
  Canvas canvas(w, h);
  // Only outlines are drawn here, which leaves the middle open for the stage's picture.
  canvas.strokeRoundedRect(3, 3, w - 6, 196, 14, 6, kGold);
  canvas.strokeRoundedRect(9, 9, w - 18, 184, 10, 1.5f, kLightGold.withAlpha(0.7f));
  // The marquee under the picture.
  canvas.fillRoundedRect(6, 206, w - 12, 86, 16, Color::rgb(0x2A0A12));
  canvas.strokeRoundedRect(6, 206, w - 12, 86, 16, 3, kGold);
  for (int i = 0; i < 14; ++i) {
    canvas.fillCircle(22 + i * 16.0f, 214, 3, Color::rgb(0xFFE9A0));
    canvas.fillCircle(22 + i * 16.0f, 284, 3, Color::rgb(0xFFE9A0));
  }
  return canvas;
}

Canvas HudPainter::lock() {
  Canvas canvas(40, 52);
  // The corner radius is half the width, so the shackle's top is a half circle. The body, painted
  // next, covers its lower end.
  canvas.strokeRoundedRect(9, 2, 22, 30, 11, 5, Color::rgb(0xC8C8D0));
  canvas.fillRoundedRect(2, 20, 36, 30, 6, Color::rgb(0xB8860B));
  canvas.strokeRoundedRect(2, 20, 36, 30, 6, 2, kLightGold);
  canvas.fillCircle(20, 32, 4.5f, Color::rgb(0x2A1A05));
  canvas.fillRect(18, 33, 4, 9, Color::rgb(0x2A1A05));
  return canvas;
}

Canvas HudPainter::arrow(bool lit) {
  Canvas canvas(64, 64);
  canvas.fillCircle(32, 32, 30, Color::rgb(0x000000, 0.5f));
  canvas.strokeCircle(32, 32, 29, 3, lit ? kLightGold : kGold);
  canvas.fillPolygon({{32, 12}, {52, 38}, {40, 38}, {40, 52}, {24, 52}, {24, 38}, {12, 38}},
                     lit ? Color::rgb(0xFFE680) : Color::rgb(0xF2D27A));
  return canvas;
}

Canvas HudPainter::topBar() {
  Canvas canvas(kWidth, 64);
  canvas.shade([](float, float y, Color) { return Color::rgb(0x3A0A14).mix(Color::rgb(0x12030A), y / 64.0f); });
  canvas.fillRect(0, 58, kWidth, 3, kGold);
  canvas.fillRect(0, 61, kWidth, 3, Color::rgb(0x000000, 0.6f));
  for (float x : {300.0f, 688.0f}) canvas.fillRect(x, 8, 2, 44, kGold.withAlpha(0.5f));
  return canvas;
}

Canvas HudPainter::coin() {
  Canvas canvas(34, 34);
  canvas.fillCircle(17, 18, 15, Color::rgb(0x8A6A10));
  canvas.fillCircle(17, 16, 15, Color::rgb(0xE8B923));
  canvas.strokeCircle(17, 16, 11, 2, Color::rgb(0xFFF0A0));
  _text.drawCentred(canvas, "DejaVuSans-Bold", 14, "$", Color::rgb(0x7A5A00), 17, 16);
  return canvas;
}

Canvas HudPainter::backButton(bool lit) {
  Canvas canvas(150, 48);
  canvas.fillRoundedRect(2, 2, 146, 44, 14, lit ? Color::rgb(0x5A1526) : Color::rgb(0x3A0A14));
  canvas.strokeRoundedRect(2, 2, 146, 44, 14, 3, lit ? kLightGold : kGold);
  canvas.fillPolygon({{16, 24}, {32, 12}, {32, 36}}, kLightGold);
  // Centred on 88 instead of the button's middle at 75, to make room for the arrow on the left.
  _text.drawCentred(canvas, "DejaVuSans-Bold", 18, "Lobby", Color::rgb(0xFFFFFF), 88, 24);
  return canvas;
}

Canvas HudPainter::tutorialBubble() {
  Canvas canvas(250, 134);
  const Color cream = Color::rgb(0xFFF8E1);
  const Color shadow = Color::rgb(0x000000, 0.35f);
  // The tail stands right of the middle, so that it points past the padlock of a locked first stage.
  canvas.fillRoundedRect(4, 6, 242, 100, 18, shadow);
  canvas.fillPolygon({{180, 104}, {228, 104}, {206, 134}}, shadow);
  // Gold goes over both shadows, then cream goes 3 pixels inside the gold. The cream tail starts
  // at row 94, above the cream body's foot at 97, and so paints over the gold edge between them.
  canvas.fillPolygon({{176, 96}, {224, 96}, {202, 130}}, kGold);
  canvas.fillRoundedRect(0, 0, 246, 100, 18, kGold);
  canvas.fillRoundedRect(3, 3, 240, 94, 15, cream);
  // The tail joins the body with no border between them.
  canvas.fillPolygon({{181, 94}, {219, 94}, {202, 124}}, cream);
  canvas.fillRoundedRect(10, 6, 226, 22, 11, Color::rgb(0xFFFFFF, 0.55f));
  return canvas;
}

Canvas HudPainter::miniSlot() {
  Canvas canvas(96, 88);
  // The lever on the right, behind the cabinet.
  canvas.line(84, 56, 88, 18, 4, Color::rgb(0xC8C8D0));
  canvas.fillCircle(88, 15, 7, Color::rgb(0xE0303A));
  canvas.fillCircle(86, 13, 2.5f, Color::rgb(0xFFFFFF, 0.7f));
  canvas.fillRoundedRect(2, 6, 80, 80, 14, Color::rgb(0x8A0E22));
  canvas.fillRoundedRect(6, 10, 72, 14, 7, Color::rgb(0xFFFFFF, 0.16f));
  canvas.strokeRoundedRect(2, 6, 80, 80, 14, 3, kGold);
  // Three reels, each showing a seven.
  canvas.fillRoundedRect(9, 24, 66, 34, 6, Color::rgb(0x2A0810));
  for (int reel = 0; reel < 3; ++reel) {
    // Reels start at 12, 33 and 54, leaving 3 pixels between them and at both ends of the window.
    const float x = 12 + reel * 21.0f;
    canvas.fillRoundedRect(x, 27, 18, 28, 3, Color::rgb(0xFFF8E6));
    _text.drawCentred(canvas, "DejaVuSans-Bold", 20, "7", Color::rgb(0xD01830), x + 9, 41);
  }
  canvas.strokeRoundedRect(9, 24, 66, 34, 6, 2, kLightGold);
  // The tray at the foot.
  canvas.fillRoundedRect(14, 66, 56, 12, 5, Color::rgb(0x2A0810));
  canvas.strokeRoundedRect(14, 66, 56, 12, 5, 1.5f, kGold);
  return canvas;
}

}  // namespace tools::assetgen
