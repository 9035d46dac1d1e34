#include "server/game/PrizeLookup.hpp"

#include <algorithm>
#include <cassert>

#include "server/game/Card.hpp"

namespace server::game {

namespace {

constexpr int kRanks = Card::RANKS;

/** C(n, k) for n < 18, k <= 5: the combinatorial number system over multisets of ranks. */
constexpr auto kChoose = [] {
  std::array<std::array<std::uint32_t, 6>, 18> c{};
  for (std::size_t n = 0; n < c.size(); ++n) {
    c[n][0] = 1;
    for (std::size_t k = 1; k < 6 && k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k < n ? c[n - 1][k] : 0);
  }
  return c;
}();

/** Where the multisets of each size start: all smaller sizes come first. */
constexpr auto kSizeOffset = [] {
  std::array<std::uint32_t, 6> offset{};
  for (std::size_t k = 1; k < offset.size(); ++k) offset[k] = offset[k - 1] + kChoose[kRanks + k - 2][k - 1];
  return offset;
}();
static_assert(kSizeOffset[5] + kChoose[kRanks + 4][5] == PrizeLookup::kKeys / 2);

/** Where wild cards sort: after every natural rank. */
constexpr std::uint32_t kWildSortRank = 15;

/**
 * What a card of sorted rank r at canonical place i adds to its pattern's index: the sorted ranks
 * r0 <= r1 <= ... become the distinct numbers r_i + i, indexed by the number system; wilds add nothing.
 */
constexpr auto kPlaceTerm = [] {
  std::array<std::array<std::uint32_t, kWildSortRank + 1>, 5> term{};
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRanks); ++r) term[i][r] = kChoose[r + i][i + 1];
  return term;
}();

}  // namespace

PrizeLookup::PrizeLookup(const PayTable& table) : _table(table), _entries(kKeys) {
  assert(table.prizes().size() < 127);
  for (int code = 0; code < Card::COUNT; ++code) {
    const bool wild = table.wildRanks().contains(Card::rank(code));
    _cards[static_cast<std::size_t>(code)] =
        CardFacts{static_cast<std::uint8_t>(wild ? kWildSortRank : static_cast<std::uint32_t>(Card::rank(code))),
                  static_cast<std::uint8_t>(wild ? 0 : 1 << Card::suit(code))};
  }
}

PrizeLookup::Pattern PrizeLookup::patternOf(const HandEvaluator::Hand& hand) const {
  // Each card as (rank, slot) in one number, wilds given a rank past the king: sorted, the naturals come
  // by rank and the wilds after them, each group in the hand's order (the slot breaks ties).
  std::array<std::uint32_t, 5> v{};
  std::uint32_t suitsSeen = 0;
  for (std::uint32_t slot = 0; slot < 5; ++slot) {
    const CardFacts facts = _cards[static_cast<std::size_t>(hand[slot])];
    v[slot] = static_cast<std::uint32_t>(facts.sortRank) << 3 | slot;
    suitsSeen |= facts.suitBit;
  }
  // A sorting network for five, on values in registers: each exchange is a pair of conditional moves,
  // since branches on dealt cards are mispredicted half the time.
  auto [a, b, c, d, e] = v;
  const auto exchange = [](std::uint32_t& x, std::uint32_t& y) {
    const std::uint32_t low = x < y ? x : y;
    y = x < y ? y : x;
    x = low;
  };
  exchange(a, b), exchange(d, e), exchange(c, e), exchange(c, d), exchange(a, d);
  exchange(a, c), exchange(b, e), exchange(b, d), exchange(b, c);
  v = {a, b, c, d, e};
  Pattern pattern;
  std::uint32_t index = 0;
  std::uint32_t naturals = 0;
  for (std::size_t place = 0; place < 5; ++place) {
    pattern.slotAt[place] = static_cast<std::uint8_t>(v[place] & 7u);
    const std::uint32_t rank = v[place] >> 3;
    index += kPlaceTerm[place][rank];
    naturals += rank < kWildSortRank ? 1u : 0u;
  }
  index += kSizeOffset[naturals];
  const bool oneSuit = (suitsSeen & (suitsSeen - 1)) == 0;
  pattern.key = index * 2 + (oneSuit ? 1 : 0);
  return pattern;
}

const PrizeLookup::Entry& PrizeLookup::entry(const Pattern& pattern, const HandEvaluator::Hand& hand) const {
  Entry& e = _entries[pattern.key];
  if (e.known) return e;
  // The hand in canonical order stands for every hand of its pattern.
  HandEvaluator::Hand canonical{};
  for (std::size_t place = 0; place < 5; ++place) canonical[place] = hand[pattern.slotAt[place]];
  for (int column = 0; column < PayTable::COLUMNS; ++column) {
    const auto win = HandEvaluator::evaluate(canonical, _table, column);
    const auto c = static_cast<std::size_t>(column);
    e.prize[c] = static_cast<std::int8_t>(win ? static_cast<int>(win->prizeIndex) : -1);
    e.canonicalSlots[c] = 0;
    if (win) {
      for (int place : win->slots) e.canonicalSlots[c] = static_cast<std::uint8_t>(e.canonicalSlots[c] | (1u << place));
    }
  }
  e.known = true;
  return e;
}

PrizeLookup::Found PrizeLookup::find(const HandEvaluator::Hand& hand, int column) const {
  assert(column >= 0 && column < PayTable::COLUMNS);
  const Pattern pattern = patternOf(hand);
  const Entry& e = entry(pattern, hand);
  const auto c = static_cast<std::size_t>(column);
  // Without branches, as above: each canonical place's bit moves to its slot.
  const unsigned canonical = e.canonicalSlots[c];
  unsigned mask = 0;
  for (std::size_t place = 0; place < 5; ++place) mask |= ((canonical >> place) & 1u) << pattern.slotAt[place];
  return Found{e.prize[c], static_cast<std::uint8_t>(mask)};
}

std::optional<HandEvaluator::Win> PrizeLookup::evaluate(const HandEvaluator::Hand& hand, int column) const {
  const Found found = find(hand, column);
  if (found.prizeIndex < 0) return std::nullopt;
  const auto index = static_cast<std::size_t>(found.prizeIndex);
  const PayTable::Prize& prize = _table.prizes()[index];
  HandEvaluator::Win win{prize.id, index, prize.payouts[static_cast<std::size_t>(column)], {}};
  for (int slot = 0; slot < 5; ++slot) {
    if ((found.slotMask >> slot) & 1u) win.slots.push_back(slot);
  }
  return win;
}

std::size_t PrizeLookup::filled() const {
  std::size_t n = 0;
  for (const Entry& e : _entries) n += e.known ? 1 : 0;
  return n;
}

}  // namespace server::game
