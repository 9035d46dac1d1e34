// What finding a hand's prize costs: the table lookup the server deals with, the rule-based evaluator
// that fills it, and sorting five integers as a trivial reference, on the same hands. The hands are the
// ones the server evaluates: dealt from a shuffled deck, then drawn holding the cards of what the dealt
// hand wins on the stage's table, a few thousand of them taken in turn, so neither the branch predictor
// nor the caches see one hand again and again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

#include "server/game/Deck.hpp"
#include "server/game/HandEvaluator.hpp"
#include "server/game/PrizeLookup.hpp"
#include "server/game/SecureRandomSource.hpp"
#include "server/game/StagePayTables.hpp"

namespace {

using server::game::HandEvaluator;
using server::game::PayTable;

constexpr std::size_t kHands = 4096;  // a power of two, so picking the next hand costs a mask
constexpr int kTopColumn = PayTable::COLUMNS - 1;

const PayTable& tableOf(const benchmark::State& state) {
  return *server::game::StagePayTables::find(static_cast<int>(state.range(0)));
}

/** A deal and its draw, holding the dealt prize's cards (none when the deal wins nothing). */
HandEvaluator::Hand playOne(server::game::RandomSource& random, const PayTable& table) {
  auto deck = server::game::Deck::shuffled(random).value();
  HandEvaluator::Hand hand{};
  for (int& card : hand) card = deck.draw();
  const auto dealtWin = HandEvaluator::evaluate(hand, table, kTopColumn);
  for (int slot = 0; slot < 5; ++slot) {
    const bool held = dealtWin && std::ranges::find(dealtWin->slots, slot) != dealtWin->slots.end();
    if (!held) hand[static_cast<std::size_t>(slot)] = deck.draw();
  }
  return hand;
}

/** The stage's final hands, played once per stage and kept for every benchmark of it. */
const std::vector<HandEvaluator::Hand>& handsOf(const benchmark::State& state) {
  static std::map<long, std::vector<HandEvaluator::Hand>> byStage;
  auto& hands = byStage[state.range(0)];
  if (hands.empty()) {
    server::game::SecureRandomSource random;
    hands.resize(kHands);
    for (auto& hand : hands) hand = playOne(random, tableOf(state));
  }
  return hands;
}

void BM_SortFiveIntegers(benchmark::State& state) {
  const auto& hands = handsOf(state);
  std::size_t i = 0;
  for (auto _ : state) {
    auto hand = hands[i++ & (kHands - 1)];
    std::sort(hand.begin(), hand.end());
    benchmark::DoNotOptimize(hand);
  }
}
BENCHMARK(BM_SortFiveIntegers)->DenseRange(1, 8);

void BM_RuleBasedEvaluator(benchmark::State& state) {
  const auto& hands = handsOf(state);
  const auto& table = tableOf(state);
  std::size_t i = 0;
  for (auto _ : state) {
    auto win = HandEvaluator::evaluate(hands[i++ & (kHands - 1)], table, kTopColumn);
    benchmark::DoNotOptimize(win);
  }
}
BENCHMARK(BM_RuleBasedEvaluator)->DenseRange(1, 8);

/** The lookup's prize and slots, with every pattern of the hands filled before timing. */
void BM_PrizeLookup(benchmark::State& state) {
  const auto& hands = handsOf(state);
  const server::game::PrizeLookup lookup(tableOf(state));
  for (const auto& hand : hands) (void)lookup.find(hand, kTopColumn);
  std::size_t i = 0;
  for (auto _ : state) {
    auto found = lookup.find(hands[i++ & (kHands - 1)], kTopColumn);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_PrizeLookup)->DenseRange(1, 8);

/** The same with the prize's `Win` built, as the hand engine takes it. */
void BM_PrizeLookupWin(benchmark::State& state) {
  const auto& hands = handsOf(state);
  const server::game::PrizeLookup lookup(tableOf(state));
  for (const auto& hand : hands) (void)lookup.find(hand, kTopColumn);
  std::size_t i = 0;
  for (auto _ : state) {
    auto win = lookup.evaluate(hands[i++ & (kHands - 1)], kTopColumn);
    benchmark::DoNotOptimize(win);
  }
}
BENCHMARK(BM_PrizeLookupWin)->DenseRange(1, 8);

}  // namespace
