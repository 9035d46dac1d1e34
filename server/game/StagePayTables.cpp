/*
 * Builds the eight stage pay tables from a few helpers and hands them out by stage id. Each
 * builder takes the stage's base stake, lists its prizes as pay per unit, and lets pays and ladder
 * multiply them out over the bet columns. The tables are built together on the first call of find
 * with a known id and kept for the life of the program, so the returned pointers stay valid.
 */
#include "server/game/StagePayTables.hpp"

#include <array>

#include "server/game/Card.hpp"
#include "server/game/PrizeId.hpp"

namespace server::game {

namespace {

using Kind = PrizeRule::Kind;
using Prize = PayTable::Prize;

constexpr int ROYAL_TOP_BET_PAY = 800;

/** A prize paying `pay` per unit staked in every column. */
Prize pays(int id, PrizeRule rule, int pay, int base) {
  // Payouts are in credits, not units: with pay 9 and base 10 the five columns hold 90, 180, 270,
  // 360 and 450.
  Prize prize{id, rule, {}};
  for (int k = 0; k < PayTable::COLUMNS; ++k) prize.payouts[static_cast<std::size_t>(k)] = pay * base * (k + 1);
  return prize;
}

Prize royal(int base) {
  Prize prize = pays(PrizeId::ROYAL_FLUSH, PrizeRule::of(Kind::RoyalFlush), 250, base);
  // The last column breaks the even rise: at base 2 the first four pay 500, 1000, 1500 and 2000,
  // and the fifth 8000 where 250 per unit would give 2500.
  prize.payouts.back() = ROYAL_TOP_BET_PAY * base * PayTable::COLUMNS;
  return prize;
}

std::array<int, PayTable::COLUMNS> ladder(int base) {
  std::array<int, PayTable::COLUMNS> bets{};
  // Uses the same base * (k + 1) as pays, so payout column k belongs to bet k; at base 25 the bets
  // are 25, 50, 75, 100 and 125.
  for (int k = 0; k < PayTable::COLUMNS; ++k) bets[static_cast<std::size_t>(k)] = base * (k + 1);
  return bets;
}

// The builders read these sets when the tables are first made, so find must not run before this
// unit's static initialisation.
const RankSet JACKS_UP{Card::JACK, Card::QUEEN, Card::KING, Card::ACE};
const RankSet TENS_UP{Card::TEN, Card::JACK, Card::QUEEN, Card::KING, Card::ACE};
const RankSet ACES{Card::ACE};
const RankSet TWOS_TO_FOURS = RankSet::range(Card::TWO, Card::FOUR);
const RankSet ACE_TO_FOURS = RankSet::range(Card::ACE, Card::FOUR);
const RankSet FIVES_TO_KINGS = RankSet::range(Card::FIVE, Card::KING);
const RankSet FIVES_TO_TENS = RankSet::range(Card::FIVE, Card::TEN);
const RankSet JACKS_TO_KINGS = RankSet::range(Card::JACK, Card::KING);

/** The hands every "or better" table starts with, up to the full house. */
std::vector<Prize> lowHands(int pair, int twoPair, int trips, int straight, int flush, int full, int base,
                            int pairId = PrizeId::JACKS_OR_BETTER, RankSet pairRanks = JACKS_UP) {
  // The arguments are pays per unit from the lowest hand up. pairId and pairRanks belong together:
  // a table that pays from another rank, like Tens or Better, replaces both.
  return {pays(pairId, PrizeRule::pairOf(pairRanks), pair, base),
          pays(PrizeId::TWO_PAIR, PrizeRule::of(Kind::TwoPair), twoPair, base),
          pays(PrizeId::THREE_OF_A_KIND, PrizeRule::of(Kind::ThreeOfAKind), trips, base),
          pays(PrizeId::STRAIGHT, PrizeRule::of(Kind::Straight), straight, base),
          pays(PrizeId::FLUSH, PrizeRule::of(Kind::Flush), flush, base),
          pays(PrizeId::FULL_HOUSE, PrizeRule::of(Kind::FullHouse), full, base)};
}

std::vector<Prize> with(std::vector<Prize> prizes, std::initializer_list<Prize> more) {
  prizes.insert(prizes.end(), more);
  return prizes;
}

Prize straightFlush(int pay, int base) {
  return pays(PrizeId::STRAIGHT_FLUSH, PrizeRule::of(Kind::StraightFlush), pay, base);
}

// In these notes the first figure is the full house pay and the second the flush pay, so 9/6
// appears in the call as 6, 9.
PayTable jacksOrBetter(int base) {  // 9/6
  return {"Jacks or Better",
          with(lowHands(1, 2, 3, 4, 6, 9, base),
               {pays(PrizeId::FOUR_OF_A_KIND, PrizeRule::fourOf(RankSet::all()), 25, base), straightFlush(50, base),
                royal(base)}),
          ladder(base)};
}

PayTable tensOrBetter(int base) {  // 6/5
  return {"Tens or Better",
          with(lowHands(1, 2, 3, 4, 5, 6, base, PrizeId::TENS_OR_BETTER, TENS_UP),
               {pays(PrizeId::FOUR_OF_A_KIND, PrizeRule::fourOf(RankSet::all()), 25, base), straightFlush(50, base),
                royal(base)}),
          ladder(base)};
}

// Four of a kind is split by rank here; fives to kings, twos to fours and aces cover the thirteen
// ranks without overlap, so every four of a kind has exactly one prize.
PayTable bonusPoker(int base) {  // 8/5
  return {"Bonus Poker",
          with(lowHands(1, 2, 3, 4, 5, 8, base),
               {pays(PrizeId::FOUR_FIVES_TO_KINGS, PrizeRule::fourOf(FIVES_TO_KINGS), 25, base),
                pays(PrizeId::FOUR_TWOS_TO_FOURS, PrizeRule::fourOf(TWOS_TO_FOURS), 40, base), straightFlush(50, base),
                pays(PrizeId::FOUR_ACES, PrizeRule::fourOf(ACES), 80, base), royal(base)}),
          ladder(base)};
}

PayTable doubleBonus(int base) {  // 9/7
  return {"Double Bonus",
          with(lowHands(1, 1, 3, 5, 7, 9, base),
               {pays(PrizeId::FOUR_FIVES_TO_KINGS, PrizeRule::fourOf(FIVES_TO_KINGS), 50, base),
                straightFlush(50, base), pays(PrizeId::FOUR_TWOS_TO_FOURS, PrizeRule::fourOf(TWOS_TO_FOURS), 80, base),
                pays(PrizeId::FOUR_ACES, PrizeRule::fourOf(ACES), 160, base), royal(base)}),
          ladder(base)};
}

// Starts at three of a kind, with no prize for pairs. The RankSet at the end names the twos as
// wild; the other tables leave that field out.
PayTable deucesWild(int base) {  // the 25/16/10/4/4/3/2/1 schedule
  return {"Deuces Wild",
          {pays(PrizeId::THREE_OF_A_KIND, PrizeRule::of(Kind::ThreeOfAKind), 1, base),
           pays(PrizeId::STRAIGHT, PrizeRule::of(Kind::Straight), 2, base),
           pays(PrizeId::FLUSH, PrizeRule::of(Kind::Flush), 3, base),
           pays(PrizeId::FULL_HOUSE, PrizeRule::of(Kind::FullHouse), 4, base),
           pays(PrizeId::FOUR_OF_A_KIND, PrizeRule::fourOf(RankSet::all()), 4, base), straightFlush(10, base),
           pays(PrizeId::FIVE_OF_A_KIND, PrizeRule::of(Kind::FiveOfAKind), 16, base),
           pays(PrizeId::WILD_ROYAL_FLUSH, PrizeRule::of(Kind::WildRoyalFlush), 25, base),
           pays(PrizeId::FOUR_DEUCES, PrizeRule::of(Kind::FourWilds), 200, base), royal(base)},
          ladder(base),
          RankSet{Card::TWO}};
}

/** The four-of-a-kind prizes of the kicker games, in increasing value. */
std::vector<Prize> kickerFours(int fivesToKings, int low, int aces, int lowKicker, int acesKicker, int sf, int base) {
  // The kicker is the fifth card. Low fours accept an ace to a four, and the fours' own rank in
  // that set never applies, since no fifth card of it exists; aces accept a two to a four.
  return {pays(PrizeId::FOUR_FIVES_TO_KINGS, PrizeRule::fourOf(FIVES_TO_KINGS), fivesToKings, base),
          straightFlush(sf, base),
          pays(PrizeId::FOUR_LOW, PrizeRule::fourOf(TWOS_TO_FOURS), low, base),
          pays(PrizeId::FOUR_ACES, PrizeRule::fourOf(ACES), aces, base),
          pays(PrizeId::FOUR_LOW_WITH_KICKER, PrizeRule::fourWithKicker(TWOS_TO_FOURS, ACE_TO_FOURS), lowKicker, base),
          pays(PrizeId::FOUR_ACES_WITH_KICKER, PrizeRule::fourWithKicker(ACES, TWOS_TO_FOURS), acesKicker, base),
          royal(base)};
}

std::vector<Prize> concat(std::vector<Prize> a, const std::vector<Prize>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

PayTable doubleDoubleBonus(int base) {  // 9/6
  return {"Double Double Bonus", concat(lowHands(1, 1, 3, 4, 6, 9, base), kickerFours(50, 80, 160, 160, 400, 50, base)),
          ladder(base)};
}

PayTable superDoubleBonus(int base) {  // 9/5
  return {"Super Double Bonus",
          with(lowHands(1, 1, 3, 4, 5, 9, base),
               {pays(PrizeId::FOUR_FIVES_TO_TENS, PrizeRule::fourOf(FIVES_TO_TENS), 50, base),
                pays(PrizeId::FOUR_TWOS_TO_FOURS, PrizeRule::fourOf(TWOS_TO_FOURS), 80, base), straightFlush(80, base),
                pays(PrizeId::FOUR_JACKS_TO_KINGS, PrizeRule::fourOf(JACKS_TO_KINGS), 120, base),
                pays(PrizeId::FOUR_ACES, PrizeRule::fourOf(ACES), 160, base), royal(base)}),
          ladder(base)};
}

PayTable tripleDoubleBonus(int base) {  // 9/7
  return {"Triple Double Bonus", concat(lowHands(1, 1, 2, 4, 7, 9, base), kickerFours(50, 80, 160, 400, 800, 50, base)),
          ladder(base)};
}

const std::array<PayTable, StagePayTables::LAST_STAGE>& tables() {
  // The position decides the stage and the argument is its base stake: stage 4 is entry 3, Double
  // Bonus with bets of 10 to 50.
  static const std::array<PayTable, StagePayTables::LAST_STAGE> all{
      jacksOrBetter(1), tensOrBetter(2),       bonusPoker(5),        doubleBonus(10),
      deucesWild(20),   doubleDoubleBonus(25), superDoubleBonus(50), tripleDoubleBonus(100)};
  return all;
}

}  // namespace

const PayTable* StagePayTables::find(int stageId) {
  if (stageId < FIRST_STAGE || stageId > LAST_STAGE) return nullptr;
  return &tables()[static_cast<std::size_t>(stageId - FIRST_STAGE)];
}

}  // namespace server::game
