/*
 * Finds the best-paying prize of a five-card hand, with some ranks acting as wild cards.
 * `evaluate` goes through the pay table and asks `match` whether the hand meets a prize's rule;
 * `match` sorts the hand into `Facts` once per call and answers with the slots that make the
 * prize. Rules do not exclude one another: a straight flush also matches a straight and a flush,
 * and the payout decides between them. The helpers work on slot numbers, not card codes, so the
 * result says which cards to light.
 */
#include "server/game/HandEvaluator.hpp"

#include <algorithm>
#include <cassert>

#include "server/game/Card.hpp"

namespace server::game {

namespace {

using Slots = std::vector<int>;
using Kind = PrizeRule::Kind;

/** Aces rank above kings when choosing which rank makes a prize. */
int highValue(int rank) { return rank == Card::ACE ? 14 : rank + 1; }

/** The hand split into natural cards by rank and wild cards. */
struct Facts {
  // Holds slots from 0 to 4, not codes. Wild cards are left out, so the counts below speak of
  // natural cards alone.
  std::array<Slots, Card::RANKS> byRank;
  Slots wilds;
  int suitsSeen = 0;  // bit mask over the natural cards' suits
  int distinctRanks = 0;
  int maxCount = 0;

  Facts(const HandEvaluator::Hand& hand, RankSet wildRanks) {
    for (int slot = 0; slot < 5; ++slot) {
      const int code = hand[static_cast<std::size_t>(slot)];
      // A wild card loses its own rank and suit altogether; it adds nothing to `byRank` or
      // `suitsSeen`.
      if (wildRanks.contains(Card::rank(code))) {
        wilds.push_back(slot);
        continue;
      }
      byRank[static_cast<std::size_t>(Card::rank(code))].push_back(slot);
      suitsSeen |= 1 << Card::suit(code);
    }
    for (const auto& slots : byRank) {
      if (slots.empty()) continue;
      ++distinctRanks;
      maxCount = std::max(maxCount, static_cast<int>(slots.size()));
    }
  }

  int w() const { return static_cast<int>(wilds.size()); }
  int count(int rank) const { return static_cast<int>(byRank[static_cast<std::size_t>(rank)].size()); }
  // Clearing the lowest bit leaves zero when at most one suit was seen: 0100 & 0011 is 0, while
  // 0110 & 0101 is 0100. A hand of wilds alone has an empty mask and passes too.
  bool oneSuit() const { return (suitsSeen & (suitsSeen - 1)) == 0; }

  /** Whether the natural ranks, all different, fit the five values from `low` up (ace is 1 or 14). */
  bool fitsStraight(int low) const {
    // A repeated natural rank rules a straight out. Otherwise it is enough that the naturals fall
    // within the five values, since the wilds, exactly as many as the gaps, fill the rest.
    if (maxCount > 1) return false;
    for (int r = 0; r < Card::RANKS; ++r) {
      if (count(r) == 0) continue;
      // With low 1 the ace counts as 1 and fits 1 to 5; with another low it is 14, which fits only
      // from 10 up. So an ace cannot sit in the middle, as in queen, king, ace, 2, 3.
      const int v = r == Card::ACE ? (low == 1 ? 1 : 14) : r + 1;
      if (v < low || v > low + 4) return false;
    }
    return true;
  }
  bool anyStraight() const {
    for (int low = 1; low <= 10; ++low)
      if (fitsStraight(low)) return true;
    return false;
  }

  /** The rank of `ranks` with the most natural cards (the higher on ties) that reaches n with wilds. */
  std::optional<int> bestRank(RankSet ranks, int n) const {
    std::optional<int> best;
    for (int r = 0; r < Card::RANKS; ++r) {
      // A rank without a natural card is passed over, even where wilds alone would reach n;
      // `nOfKind` handles that case.
      if (!ranks.contains(r) || count(r) == 0 || count(r) + w() < n) continue;
      // For a pair from ace, king and a wild both ranks count 1, so the ace wins with 14 against
      // 13.
      if (!best || count(r) > count(*best) || (count(r) == count(*best) && highValue(r) > highValue(*best))) best = r;
    }
    return best;
  }

  /** Up to `n` natural cards of the rank and as many wilds as it takes to make n. */
  Slots ofKind(int rank, int n) const {
    const auto& naturals = byRank[static_cast<std::size_t>(rank)];
    // Takes no more than n naturals, so a pair out of three of a rank uses the first two. The
    // caller must make sure that naturals and wilds together reach n, or the loop below runs past
    // the wilds.
    Slots slots(naturals.begin(), naturals.begin() + std::min<std::ptrdiff_t>(n, std::ssize(naturals)));
    for (int i = 0; static_cast<int>(slots.size()) < n; ++i) slots.push_back(wilds[static_cast<std::size_t>(i)]);
    return slots;
  }
  Slots firstWilds(int n) const { return Slots(wilds.begin(), wilds.begin() + n); }
};

Slots allSlots() { return {0, 1, 2, 3, 4}; }

std::optional<Slots> nOfKind(const Facts& f, RankSet ranks, int n) {
  // A natural rank is preferred, so that the lit slots show a real card where there is one; one 9
  // and two wilds make three of a kind as the 9 and both wilds.
  if (auto r = f.bestRank(ranks, n)) return f.ofKind(*r, n);
  if (f.w() >= n) return f.firstWilds(n);  // wilds alone stand for any rank of the set
  return std::nullopt;
}

// Takes natural pairs first, then singles with one wild each, then two wilds as a pair, the higher
// ranks first. Four natural cards of one rank count as one pair, not two.
std::optional<Slots> twoPair(const Facts& f) {
  std::vector<int> pairRanks, singleRanks;
  for (int r = 0; r < Card::RANKS; ++r) {
    if (f.count(r) >= 2) pairRanks.push_back(r);
    if (f.count(r) == 1) singleRanks.push_back(r);
  }
  auto byValue = [](int a, int b) { return highValue(a) > highValue(b); };
  std::sort(pairRanks.begin(), pairRanks.end(), byValue);
  std::sort(singleRanks.begin(), singleRanks.end(), byValue);
  Slots slots;
  int wildsLeft = f.w();
  int made = 0;
  for (int r : pairRanks) {
    if (made == 2) break;
    auto two = f.ofKind(r, 2);
    slots.insert(slots.end(), two.begin(), two.end());
    ++made;
  }
  for (int r : singleRanks) {
    if (made == 2 || wildsLeft == 0) break;
    slots.push_back(f.byRank[static_cast<std::size_t>(r)].front());
    // Indexes the next unused wild: with two wilds, the first single takes wild 0 and the second
    // wild 1.
    slots.push_back(f.wilds[static_cast<std::size_t>(f.w() - wildsLeft)]);
    --wildsLeft;
    ++made;
  }
  for (; made < 2 && wildsLeft >= 2; ++made, wildsLeft -= 2) {  // two wilds pair up by themselves
    slots.push_back(f.wilds[static_cast<std::size_t>(f.w() - wildsLeft)]);
    slots.push_back(f.wilds[static_cast<std::size_t>(f.w() - wildsLeft + 1)]);
  }
  if (made < 2) return std::nullopt;
  return slots;
}

// Tries the ranks of the rule for a four completed with wilds, and then checks the fifth card.
// Three of a rank and one wild need 1 and leave none over, so the remaining natural card has to be
// a kicker.
std::optional<Slots> fourWithKicker(const Facts& f, const PrizeRule& rule) {
  for (int r = 0; r < Card::RANKS; ++r) {
    if (!rule.ranks.contains(r)) continue;
    const int need = 4 - f.count(r);
    if (need < 0 || need > f.w()) continue;
    const int leftoverWilds = f.w() - need;
    // The one card beside the four: a natural kicker, or a spare wild standing for one.
    bool kickerOk = false;
    if (leftoverWilds == 0) {
      for (int k = 0; k < Card::RANKS; ++k)
        if (k != r && f.count(k) == 1 && rule.kickers.contains(k)) kickerOk = true;
    } else {
      // A spare wild can be any kicker except the rank of the four itself, so the kicker set must
      // hold some other rank.
      kickerOk = (rule.kickers.bits() & ~(1u << r)) != 0;
    }
    if (kickerOk) return allSlots();
  }
  return std::nullopt;
}

}  // namespace

// Kinds made of part of the hand return the slots they use, the others all five. `nullopt` means
// that the rule is not met.
std::optional<std::vector<int>> HandEvaluator::match(const Hand& hand, const PrizeRule& rule, RankSet wildRanks) {
  const Facts f(hand, wildRanks);
  auto whole = [](bool ok) -> std::optional<Slots> { return ok ? std::optional<Slots>(allSlots()) : std::nullopt; };
  switch (rule.kind) {
    case Kind::PairOf: return nOfKind(f, rule.ranks, 2);
    case Kind::TwoPair: return twoPair(f);
    case Kind::ThreeOfAKind: return nOfKind(f, RankSet::all(), 3);
    case Kind::FourOfAKind: return nOfKind(f, rule.ranks, 4);
    // At least one wild is required, as one rank has just four natural cards.
    case Kind::FiveOfAKind: return whole(f.w() >= 1 && f.distinctRanks <= 1);
    case Kind::FourWithKicker: return fourWithKicker(f, rule);
    case Kind::Straight: return whole(f.anyStraight());
    case Kind::Flush: return whole(f.oneSuit());
    // Two ranks at most, neither above three: 3+1 and a wild or 2+2 and a wild can be filled up to
    // 3+2, while 4+1 cannot.
    case Kind::FullHouse: return whole(f.distinctRanks <= 2 && f.maxCount <= 3);
    case Kind::StraightFlush: return whole(f.oneSuit() && f.anyStraight());
    // The two royal kinds share the window 10 to ace and split on the wilds, so a hand matches one
    // of them at most.
    case Kind::RoyalFlush: return whole(f.w() == 0 && f.oneSuit() && f.fitsStraight(10));
    case Kind::WildRoyalFlush: return whole(f.w() >= 1 && f.oneSuit() && f.fitsStraight(10));
    case Kind::FourWilds:
      if (f.w() >= 4) return f.firstWilds(4);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<HandEvaluator::Win> HandEvaluator::evaluate(const Hand& hand, const PayTable& table, int column) {
  assert(column >= 0 && column < PayTable::COLUMNS);
  std::optional<Win> best;
  const auto& prizes = table.prizes();
  for (std::size_t i = 0; i < prizes.size(); ++i) {
    const int credits = prizes[i].payouts[static_cast<std::size_t>(column)];
    // Prizes that pay nothing in this column, or less than the best so far, are skipped before the
    // costlier match. An equal payout is not skipped, so of two matching prizes paying 50 the
    // later in the table wins.
    if (credits <= 0 || (best && credits < best->credits)) continue;
    auto slots = match(hand, prizes[i].rule, table.wildRanks());
    if (!slots) continue;
    // Matching lists naturals before wilds or by rank, so the slots are put in ascending order
    // here.
    std::sort(slots->begin(), slots->end());
    best = Win{prizes[i].id, i, credits, SlotList(*slots)};
  }
  return best;
}

}  // namespace server::game
