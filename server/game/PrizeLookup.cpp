#include "server/game/PrizeLookup.hpp"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace server::game {

namespace {

/**
 * A pattern's index, without sorting its cards. The ranks form two groups, ace to seven and eight to
 * king; a group's cards are told apart by the sum of their ranks' keys, which differs for every multiset
 * of up to five of its ranks. Two small tables turn the two sums into one index: the high group's
 * multisets are numbered by size, so those of up to n cards come first, and each low multiset of k cards
 * starts a run of as many numbers as there are high multisets of up to 5 - k cards.
 */
constexpr int kLowRanks = 7;
constexpr int kHighRanks = Card::RANKS - kLowRanks;
constexpr int kHandSize = 5;

/** The smallest increasing keys under which different multisets of at most five cards (at most four of
 *  a rank) of seven ranks sum differently (a greedy search's); the high group takes the first six. */
constexpr std::array<std::uint32_t, kLowRanks> kRankKey = {1, 5, 22, 94, 312, 992, 2422};

/** Calls `visit(sum)` for every multiset of `size` cards of the first `ranks` ranks of a group. */
template <typename Visit>
constexpr void forEachMultiset(int ranks, int size, Visit&& visit, int first = 0, std::uint32_t sum = 0) {
  if (size == 0) return visit(sum);
  if (first == ranks) return;
  for (int count = 0; count <= std::min(size, Card::SUITS); ++count)
    forEachMultiset(ranks, size - count, visit, first + 1, sum + static_cast<std::uint32_t>(count) * kRankKey[first]);
}

constexpr std::uint32_t maxSum(int ranks) {
  return Card::SUITS * kRankKey[static_cast<std::size_t>(ranks - 1)] + kRankKey[static_cast<std::size_t>(ranks - 2)];
}

/** How many multisets of `size` cards the first `ranks` ranks of a group have. */
constexpr std::uint32_t multisets(int ranks, int size) {
  std::uint32_t n = 0;
  forEachMultiset(ranks, size, [&](std::uint32_t) { ++n; });
  return n;
}

constexpr std::uint16_t kNoMultiset = 0xFFFF;

/**
 * A number for each multiset of a group, by its sum (`kNoMultiset` where no multiset sums to it): the
 * multisets by size, each one `width(size)` past the one before. Fails to compile where two sums meet.
 */
template <int Ranks, typename Width>
constexpr auto numberBySum(Width width) {
  std::array<std::uint16_t, maxSum(Ranks) + 1> number{};
  number.fill(kNoMultiset);
  std::uint32_t next = 0;
  for (int size = 0; size <= kHandSize; ++size)
    forEachMultiset(Ranks, size, [&](std::uint32_t sum) {
      if (number[sum] != kNoMultiset) throw std::logic_error("two multisets share a sum");
      number[sum] = static_cast<std::uint16_t>(next);
      next += width(size);
    });
  return number;
}

/** How many high multisets hold at most n cards. */
constexpr auto kHighUpTo = [] {
  std::array<std::uint32_t, kHandSize + 1> upTo{};
  for (int n = 0; n <= kHandSize; ++n)
    for (int size = 0; size <= n; ++size) upTo[static_cast<std::size_t>(n)] += multisets(kHighRanks, size);
  return upTo;
}();

/** How many high multisets a low multiset of `size` cards goes with. */
constexpr std::uint32_t highPartners(int size) { return kHighUpTo[static_cast<std::size_t>(kHandSize - size)]; }

constexpr auto kHighNumber = numberBySum<kHighRanks>([](int) { return 1u; });
/** Where each low multiset's run of numbers starts. */
constexpr auto kLowStart = numberBySum<kLowRanks>(highPartners);

static_assert([] {
  std::uint32_t patterns = 0;
  for (int size = 0; size <= kHandSize; ++size) patterns += multisets(kLowRanks, size) * highPartners(size);
  return 2 * patterns == PrizeLookup::kKeys;
}());

/** The high group's sum sits above the low group's in a card's term, so one addition carries both. */
constexpr int kHighShift = 32;

constexpr std::uint64_t patternTerm(int rank) {
  return rank < kLowRanks ? kRankKey[static_cast<std::size_t>(rank)]
                          : std::uint64_t{kRankKey[static_cast<std::size_t>(rank - kLowRanks)]} << kHighShift;
}

/** The wild cards' bit among the rank bits. */
constexpr std::uint16_t kWildBit = 1u << Card::RANKS;

/** The key of a hand whose cards' pattern terms add up to `sums` and whose natural cards' suits are `suitsSeen`. */
std::size_t keyOf(std::uint64_t sums, unsigned suitsSeen) {
  const std::size_t pattern = std::size_t{kLowStart[sums & 0xFFFFFFFFu]} + kHighNumber[sums >> kHighShift];
  const bool oneSuit = (suitsSeen & (suitsSeen - 1)) == 0;
  return pattern * 2 + (oneSuit ? 1 : 0);
}

}  // namespace

PrizeLookup::PrizeLookup(const PayTable& table) : _table(table) {
  for (auto& column : _answers) column.resize(kKeys);
  assert(table.prizes().size() < 127);
  for (int code = 0; code < Card::COUNT; ++code) {
    const int rank = Card::rank(code);
    CardFacts& facts = _cards[static_cast<std::size_t>(code)];
    if (table.wildRanks().contains(rank)) {
      facts = CardFacts{0, kWildBit, 0};
      continue;
    }
    facts = CardFacts{patternTerm(rank), static_cast<std::uint16_t>(1u << rank),
                      static_cast<std::uint8_t>(1u << Card::suit(code))};
  }
}

void PrizeLookup::fill(std::size_t key, const HandEvaluator::Hand& hand, int column) const {
  // Any hand of the pattern stands for all of them: the same prize, made by the cards of the same ranks.
  // Only the column asked for: the rule-based evaluator is slow, and a player's hands mostly keep one bet.
  Answer& answer = _answers[static_cast<std::size_t>(column)][key];
  answer.known = true;
  const auto win = HandEvaluator::evaluate(hand, _table, column);
  if (!win) return;
  answer.prize = static_cast<std::int8_t>(win->prizeIndex);
  for (int slot : win->slots) answer.makers |= rankBitOf(hand[static_cast<std::size_t>(slot)]);
  const auto made = std::count_if(hand.begin(), hand.end(), [&](int code) { return rankBitOf(code) & answer.makers; });
  if (made != std::ssize(win->slots)) answer.makers = kByRules;
}

PrizeLookup::Found PrizeLookup::byRules(const HandEvaluator::Hand& hand, int column) const {
  const auto win = HandEvaluator::evaluate(hand, _table, column);
  Found found{static_cast<int>(win->prizeIndex), 0};
  for (int slot : win->slots) found.slotMask = static_cast<std::uint8_t>(found.slotMask | (1u << slot));
  return found;
}

PrizeLookup::Found PrizeLookup::find(const HandEvaluator::Hand& hand, int column) const {
  assert(column >= 0 && column < PayTable::COLUMNS);
  std::uint64_t sums = 0;
  unsigned suitsSeen = 0;
  std::array<unsigned, 5> rankBits{};
  // Unrolled, so the five cards' loads go out together.
#pragma GCC unroll 5
  for (std::size_t slot = 0; slot < 5; ++slot) {
    const CardFacts& card = _cards[static_cast<std::size_t>(hand[slot])];
    sums += card.patternTerm;
    suitsSeen |= card.suitBit;
    rankBits[slot] = card.rankBit;
  }
  const std::size_t key = keyOf(sums, suitsSeen);
  const Answer& answer = _answers[static_cast<std::size_t>(column)][key];
  if (!answer.known) [[unlikely]]
    fill(key, hand, column);
  const unsigned makers = answer.makers;
  if (makers == kByRules) [[unlikely]]
    return byRules(hand, column);
  // Without branches on the cards, which are mispredicted half the time.
  unsigned mask = 0;
#pragma GCC unroll 5
  for (std::size_t slot = 0; slot < 5; ++slot) mask |= ((rankBits[slot] & makers) != 0 ? 1u : 0u) << slot;
  return Found{answer.prize, static_cast<std::uint8_t>(mask)};
}

std::optional<HandEvaluator::Win> PrizeLookup::evaluate(const HandEvaluator::Hand& hand, int column) const {
  const Found found = find(hand, column);
  if (found.prizeIndex < 0) return std::nullopt;
  const auto index = static_cast<std::size_t>(found.prizeIndex);
  const PayTable::Prize& prize = _table.prizes()[index];
  return HandEvaluator::Win{prize.id, index, prize.payouts[static_cast<std::size_t>(column)],
                            SlotList::ofMask(found.slotMask)};
}

std::size_t PrizeLookup::filled() const {
  std::size_t n = 0;
  for (std::size_t key = 0; key < kKeys; ++key)
    n += std::any_of(_answers.begin(), _answers.end(), [key](const auto& column) { return column[key].known; }) ? 1 : 0;
  return n;
}

}  // namespace server::game
