/*
 * Draws the spins of the bonus slot, judges them and turns them into the JSON the client reads. A
 * spin starts in `draw`, which picks one stop per reel, reads the pay line through `figureAt` and
 * stores the row found by `prizeRow`. The caller then passes that spin to `resultRecord` together
 * with a prize amount, as nothing here multiplies the stake. Figures, prize rows, row texts and
 * multipliers are tied together by their order, so they must be changed together.
 */
#include "server/zone/BonusSlot.hpp"

#include <algorithm>

namespace server::zone {

using nlohmann::json;

namespace {

// Seven 0, bar 1, bell 2, cherry 3, lemon 4, orange 5, plum 6.
constexpr BonusSlot::Strip kStripA{6, 5, 4, 3, 6, 2, 5, 4, 6, 0, 5, 3, 6, 4, 5, 2,
                                   6, 3, 4, 5, 6, 1, 4, 3, 5, 6, 2, 4, 5, 6, 3, 2};
constexpr BonusSlot::Strip kStripB{5, 6, 3, 4, 2, 6, 5, 3, 4, 6, 1, 5, 6, 4, 2, 5,
                                   3, 6, 4, 5, 2, 6, 0, 4, 5, 3, 6, 4, 2, 5, 6, 3};
constexpr BonusSlot::Strip kStripC{4, 6, 5, 2, 3, 6, 4, 5, 0, 6, 3, 5, 4, 2, 6, 5,
                                   4, 3, 6, 1, 5, 2, 6, 4, 3, 5, 6, 4, 2, 5, 3, 6};

// Entry n describes prize row n, and its "x" figure must equal entry n of `multipliers`.
constexpr std::array<const char*, BonusSlot::PRIZE_ROWS> kRowTexts{
    "7 7 7  x500",    "BAR BAR BAR  x100", "BELL BELL BELL  x50", "CHERRY x3  x25", "LEMON x3  x15",
    "ORANGE x3  x10", "PLUM x3  x5",       "CHERRY x2  x2",       "CHERRY x1  x1"};

// A reel's stop time after the pull, in seconds: the reels stop left to right.
constexpr std::array<double, BonusSlot::REELS> kSpinTimes{1.0, 1.5, 2.0};

}  // namespace

const std::array<BonusSlot::Strip, BonusSlot::REELS>& BonusSlot::strips() {
  static constexpr std::array<Strip, REELS> kStrips{kStripA, kStripB, kStripC};
  return kStrips;
}

const std::array<int, 5>& BonusSlot::costs() {
  static constexpr std::array<int, 5> kCosts{100, 200, 500, 1000, 2000};
  return kCosts;
}

// These values and the strips fix the stated return. Three of a kind adds 500 + 100 + 3200 + 3125
// + 3240 + 3430 + 2560 = 16155, two cherries 2025 × 2 = 4050 and one cherry 10935 × 1, which makes
// 31140 over the 32768 stops.
const std::array<int, BonusSlot::PRIZE_ROWS>& BonusSlot::multipliers() {
  static constexpr std::array<int, PRIZE_ROWS> kMultipliers{500, 100, 50, 25, 15, 10, 5, 2, 1};
  return kMultipliers;
}

// Level 9 gives bet 0 and level 25 bet 2 (500 credits); level 50 would give 5 and is held at the
// last bet, 4.
int BonusSlot::betFor(int level) {
  const int last = static_cast<int>(costs().size()) - 1;
  return std::clamp(level / LEVELS_PER_BET, 0, last);
}

// The second modulo keeps the index in range when the offset is negative: stop 0 with offset -1
// gives -1 + 32 = 31, the strip's last figure.
int BonusSlot::figureAt(int reel, int stop, int offset) {
  return strips()[static_cast<std::size_t>(reel)][static_cast<std::size_t>(((stop + offset) % STOPS + STOPS) % STOPS)];
}

std::optional<BonusSlot::Spin> BonusSlot::draw(game::RandomSource& random) {
  constexpr std::array<std::uint32_t, REELS> kBounds{STOPS, STOPS, STOPS};
  std::array<std::uint32_t, REELS> drawn{};
  // A failed source yields no spin at all, rather than one made of the zeros in `drawn`.
  if (!random.belowEach(kBounds, drawn)) return std::nullopt;
  Spin spin;
  std::array<int, REELS> line{};
  for (int reel = 0; reel < REELS; ++reel) {
    spin.stops[static_cast<std::size_t>(reel)] = static_cast<int>(drawn[static_cast<std::size_t>(reel)]);
    line[static_cast<std::size_t>(reel)] = figureAt(reel, spin.stops[static_cast<std::size_t>(reel)]);
  }
  spin.row = prizeRow(line);
  return spin;
}

std::optional<int> BonusSlot::prizeRow(const std::array<int, REELS>& line) {
  // Must come before the cherry count, which has no case for three cherries; they win row 3 here.
  if (line[0] == line[1] && line[1] == line[2]) {
    // Rows 0 to 6 are the three-of-a-kind rows, in figure order.
    return line[0];
  }
  // Cherries count on any reel: cherry, orange, cherry wins row 7.
  int cherries = 0;
  for (int figure : line) cherries += figure == CHERRY ? 1 : 0;
  if (cherries == 2) return 7;
  if (cherries == 1) return 8;
  return std::nullopt;
}

json BonusSlot::resultRecord(const Spin& spin, int bet, int lines, std::int64_t prize) {
  json reels = json::array();
  for (int reel = 0; reel < REELS; ++reel) {
    const int stop = spin.stops[static_cast<std::size_t>(reel)];
    reels.push_back({{"figurasVisibles", {figureAt(reel, stop, -1), figureAt(reel, stop), figureAt(reel, stop, 1)}},
                     {"spinTime", kSpinTimes[static_cast<std::size_t>(reel)]}});
  }
  // Stays null, not an empty array, when the spin won nothing.
  json prizes = nullptr;
  if (spin.row) prizes = json::array({{{"idCombi", *spin.row}, {"premio", prize}}});
  return json{{"parameters", {{"apuesta", bet}, {"lineasApostadas", lines}}},
              {"data", {{"estadoRodillos", reels}, {"premios", prizes}}}};
}

json BonusSlot::gameRecord(int bet) {
  Spin first;
  // The pay line reads seven, lemon, orange: no three alike and no cherry.
  first.stops = {9, 3, 7};  // a still line of no prize
  first.row = std::nullopt;
  return json{{"type", "BonusTimeGame_Slot"},
              {"data", {{"coste", costs()}, {"tablaPremios", kRowTexts}}},
              {"result", resultRecord(first, bet, 1, 0)}};
}

}  // namespace server::zone
