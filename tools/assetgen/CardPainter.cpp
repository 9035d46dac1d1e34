/*
 * Draws playing cards in a fixed pixel grid, with glyphs for suits, ranks and court emblems. face
 * splits a code into suit and rank, lays down the blank card, adds the middle (a large suit sign,
 * pips or a court frame) and finishes with the corners. The blank must come first, since its fill
 * and shading cover the whole card and would hide or tint any ink. back builds its own layers and
 * shares just the measures and colours. The Text reference is used by both and must outlive the
 * painter.
 */
#include "CardPainter.hpp"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace tools::assetgen {

namespace {

// The index is code / 13 in face, whose tests for red suits and for the special ace use the same
// positions.
const std::array<const char*, 4> kSuits = {"\u2663", "\u2666", "\u2665", "\u2660"};  // clubs, diamonds, hearts, spades
const std::array<const char*, 13> kRanks = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
// Indexed by rank index minus 10, so the order must follow that of kRanks.
const std::array<const char*, 3> kCourtEmblems = {"\u265E", "\u265B", "\u265A"};  // knight, queen, king

const Color kRed = Color::rgb(0xC0122C);
const Color kBlack = Color::rgb(0x16161C);
const Color kGold = Color::rgb(0xC9A23A);

constexpr float W = CardPainter::kWidth;
constexpr float H = CardPainter::kHeight;

// Pip centres of the number cards, in card pixels.
std::vector<std::pair<float, float>> pipLayout(int count) {
  // Nine and ten move their side columns outwards, to x = 56 and 114 instead of 62 and 108, to
  // make room for the middle pips.
  const float l = count >= 9 ? 56 : 62, c = W / 2, r = W - l;
  const float top = 48, bottom = H - 48, mid = H / 2;
  // Nine and ten use four rows instead of three: with a height of 240 they stand at 48, 96, 144
  // and 192.
  const float q1 = top + (bottom - top) / 3, q2 = top + 2 * (bottom - top) / 3;
  switch (count) {
    case 2: return {{c, top}, {c, bottom}};
    case 3: return {{c, top}, {c, mid}, {c, bottom}};
    case 4: return {{l, top}, {r, top}, {l, bottom}, {r, bottom}};
    case 5: return {{l, top}, {r, top}, {c, mid}, {l, bottom}, {r, bottom}};
    case 6: return {{l, top}, {r, top}, {l, mid}, {r, mid}, {l, bottom}, {r, bottom}};
    // The seventh pip sits in the upper half alone, at y = 84, midway between the rows at 48 and
    // 120.
    case 7: return {{l, top}, {r, top}, {c, (top + mid) / 2}, {l, mid}, {r, mid}, {l, bottom}, {r, bottom}};
    case 8:
      return {{l, top},    {r, top},   {c, (top + mid) / 2}, {l, mid}, {r, mid}, {c, (mid + bottom) / 2},
              {l, bottom}, {r, bottom}};
    case 9: return {{l, top}, {r, top}, {l, q1}, {r, q1}, {c, mid}, {l, q2}, {r, q2}, {l, bottom}, {r, bottom}};
    case 10:
      return {{l, top}, {r, top}, {c, (top + q1) / 2},    {l, q1},     {r, q1},
              {l, q2},  {r, q2},  {c, (q2 + bottom) / 2}, {l, bottom}, {r, bottom}};
    // Counts without a layout give an empty list, so pips paints nothing for them.
    default: return {};
  }
}

}  // namespace

void CardPainter::blank(Canvas& card) {
  card.fillRoundedRect(0, 0, W, H, 12, Color::rgb(0xFFFFFF));
  // A faint warm shading towards the bottom, inside the card only.
  const Color warm = Color::rgb(0xF1ECE2);
  card.shade([&](float, float y, Color px) {
    // Clear pixels outside the rounded corners stay clear.
    if (px.a <= 0) return px;
    Color shaded = px.mix(warm, y / H * 0.8f);
    // mix also pulls alpha towards the opaque warm colour, which would harden the smooth corner
    // edge, so the old alpha is put back.
    shaded.a = px.a;
    return shaded;
  });
  // Stroked after the shading, so the outline keeps an even grey.
  card.strokeRoundedRect(0.5f, 0.5f, W - 1, H - 1, 12, 2, Color::rgb(0x9C9C9C));
}

void CardPainter::corners(Canvas& card, const std::string& rank, const std::string& suit, Color ink) {
  const std::string face = "DejaVuSansCondensed-Bold";
  const auto [rw, rh] = _text.inkSize(face, 34, rank);
  const auto [sw, sh] = _text.inkSize("DejaVuSans", 26, suit);
  (void)rw, (void)sw;
  const float cx = 25;
  // Stacks by measured ink height: the rank starts 12 pixels from the top and the suit 7 below it.
  // With ink heights of 24 and 20, the centres fall at 24 and 53.
  const float rankCy = 12 + rh / 2.0f;
  const float suitCy = 12 + rh + 7 + sh / 2.0f;
  _text.drawCentred(card, face, 34, rank, ink, cx, rankCy);
  _text.drawCentred(card, "DejaVuSans", 26, suit, ink, cx, suitCy);
  // The opposite corner uses the same centres reflected through the middle of the card, with the
  // signs turned, so the card reads the same either way up.
  _text.drawCentred(card, face, 34, rank, ink, W - cx, H - rankCy, true);
  _text.drawCentred(card, "DejaVuSans", 26, suit, ink, W - cx, H - suitCy, true);
}

void CardPainter::pips(Canvas& card, int count, const std::string& suit, Color ink) {
  // The crowded layouts take smaller pips, so the middle ones never touch their neighbours.
  const int size = count >= 9 ? 36 : count >= 7 ? 42 : 46;
  // Pips below the middle are turned. The extra pixel keeps the middle row at y = 120 upright.
  for (const auto& [x, y] : pipLayout(count))
    _text.drawCentred(card, "DejaVuSans", size, suit, ink, x, y, y > H / 2 + 1);
}

// rankIndex must be 10 to 12, because it picks one of three emblems after subtracting 10.
void CardPainter::court(Canvas& card, int rankIndex, const std::string& suit, Color ink, bool red) {
  // An 82 x 180 frame that leaves 44 pixels on either side for the corner signs.
  const float fx = 44, fy = 30, fw = W - 88, fh = H - 60;
  const Color paper = red ? Color::rgb(0xFBE6DA) : Color::rgb(0xE2E8F3);
  card.fillRoundedRect(fx, fy, fw, fh, 6, paper);
  card.strokeRoundedRect(fx, fy, fw, fh, 6, 2, ink);
  card.strokeRoundedRect(fx + 4, fy + 4, fw - 8, fh - 8, 4, 1, kGold);
  card.line(fx + 6, H / 2, fx + fw - 6, H / 2, 1.5f, kGold);

  // A double-ended figure: the emblem and a pip in each half, the lower half turned.
  const std::string emblem = kCourtEmblems[static_cast<std::size_t>(rankIndex - 10)];
  for (bool turned : {false, true}) {
    const float ey = turned ? H - 80 : 80;
    const float py = turned ? H - 44 : 44;
    const float px = turned ? W - 58 : 58;
    // The shift of 4 changes sign with the turn, so centres 89 and 81 mirror each other about x =
    // 85.
    _text.drawCentred(card, "DejaVuSans", 64, emblem, ink, W / 2 + (turned ? -4 : 4), ey, turned);
    _text.drawCentred(card, "DejaVuSans", 22, suit, ink, px, py, turned);
  }
}

Canvas CardPainter::face(int code) {
  // code must be 0 to 51, as both results index tables. Code 38 gives suit 2 and rank index 12,
  // the king of hearts.
  const int suitIndex = code / 13;
  const int rankIndex = code % 13;
  const std::string suit = kSuits[static_cast<std::size_t>(suitIndex)];
  const bool red = suitIndex == 1 || suitIndex == 2;
  const Color ink = red ? kRed : kBlack;

  Canvas card(kWidth, kHeight);
  blank(card);
  if (rankIndex == 0) {
    // The ace of spades gets a gold ring and a smaller sign that leaves room for it.
    if (suitIndex == 3) card.strokeCircle(W / 2, H / 2, 56, 2, kGold);
    _text.drawCentred(card, "DejaVuSans", suitIndex == 3 ? 96 : 110, suit, ink, W / 2, H / 2);
  } else if (rankIndex >= 10) {
    court(card, rankIndex, suit, ink, red);
  } else {
    // Rank indices 1 to 9 stand for two to ten, hence the + 1.
    pips(card, rankIndex + 1, suit, ink);
  }
  corners(card, kRanks[static_cast<std::size_t>(rankIndex)], suit, ink);
  return card;
}

Canvas CardPainter::back() {
  Canvas card(kWidth, kHeight);
  card.fillRoundedRect(0, 0, W, H, 12, Color::rgb(0xFFFFFF));
  card.strokeRoundedRect(0.5f, 0.5f, W - 1, H - 1, 12, 2, Color::rgb(0x9C9C9C));
  const float inset = 9;
  card.fillRoundedRect(inset, inset, W - 2 * inset, H - 2 * inset, 7, Color::rgb(0x8E1426));
  // Shading and a lattice of fine gold lines over the red field.
  const Color deep = Color::rgb(0x4E0812);
  card.shade([&](float x, float y, Color px) {
    // Leaves the white border and the outline as they are.
    if (!insideRoundedRect(x, y, inset, inset, W - 2 * inset, H - 2 * inset, 7)) return px;
    const float dx = (x - W / 2) / W, dy = (y - H / 2) / H;
    // Darkens with the distance from the centre, measured in fractions of the card's sides: about
    // 0.63 of the way at the middle of the field's left edge.
    Color c = px.mix(deep, std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 1.4f));
    // x - y can be negative and fmod keeps the sign. Adding 1600, a multiple of 16, makes it
    // positive without moving the lattice.
    const float u = std::fmod(x + y, 16.0f), v = std::fmod(x - y + 1600.0f, 16.0f);
    // x and y are pixel centres, so their sum and difference are whole numbers: line is 1 on
    // multiples of 16 and 0 or less elsewhere. That gives diagonals one pixel wide in both
    // directions.
    const float line = std::max(1.0f - std::min(u, 16.0f - u), 1.0f - std::min(v, 16.0f - v));
    if (line > 0) c = c.mix(kGold, 0.45f * line);
    c.a = px.a;
    return c;
  });
  card.strokeRoundedRect(inset + 5, inset + 5, W - 2 * inset - 10, H - 2 * inset - 10, 5, 2, kGold);
  // The medallion goes on after the shader, so it covers the lattice and keeps a flat colour.
  card.fillCircle(W / 2, H / 2, 34, Color::rgb(0x6A0E1C));
  card.strokeCircle(W / 2, H / 2, 34, 3, kGold);
  _text.drawCentred(card, "DejaVuSans", 40, kSuits[3], kGold, W / 2, H / 2);
  return card;
}

}  // namespace tools::assetgen
