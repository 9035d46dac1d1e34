// What finding a hand's prize costs: the table lookup the server deals with, the rule-based evaluator
// that fills it, and sorting five integers as a trivial reference, on the same dealt hands.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "server/game/Deck.hpp"
#include "server/game/HandEvaluator.hpp"
#include "server/game/PrizeLookup.hpp"
#include "server/game/SecureRandomSource.hpp"
#include "server/game/StagePayTables.hpp"

namespace {

using server::game::HandEvaluator;

constexpr std::size_t kDealt = 4096;  // a power of two, so picking the next hand costs a mask

/** Hands dealt from shuffled decks, as the server deals them. */
const std::vector<HandEvaluator::Hand>& dealtHands() {
  static const std::vector<HandEvaluator::Hand> hands = [] {
    server::game::SecureRandomSource random;
    std::vector<HandEvaluator::Hand> dealt(kDealt);
    for (auto& hand : dealt) {
      auto deck = server::game::Deck::shuffled(random).value();
      for (int& card : hand) card = deck.draw();
    }
    return dealt;
  }();
  return hands;
}

const server::game::PayTable& tableOf(const benchmark::State& state) {
  return *server::game::StagePayTables::find(static_cast<int>(state.range(0)));
}

void BM_SortFiveIntegers(benchmark::State& state) {
  const auto& hands = dealtHands();
  std::size_t i = 0;
  for (auto _ : state) {
    auto hand = hands[i++ & (kDealt - 1)];
    std::sort(hand.begin(), hand.end());
    benchmark::DoNotOptimize(hand);
  }
}
BENCHMARK(BM_SortFiveIntegers);

void BM_RuleBasedEvaluator(benchmark::State& state) {
  const auto& hands = dealtHands();
  const auto& table = tableOf(state);
  std::size_t i = 0;
  for (auto _ : state) {
    auto win = HandEvaluator::evaluate(hands[i++ & (kDealt - 1)], table, 4);
    benchmark::DoNotOptimize(win);
  }
}
BENCHMARK(BM_RuleBasedEvaluator)->DenseRange(1, 8);

/** The lookup's prize and slots, with every pattern of the hands filled before timing. */
void BM_PrizeLookup(benchmark::State& state) {
  const auto& hands = dealtHands();
  const server::game::PrizeLookup lookup(tableOf(state));
  for (const auto& hand : hands) (void)lookup.find(hand, 4);
  std::size_t i = 0;
  for (auto _ : state) {
    auto found = lookup.find(hands[i++ & (kDealt - 1)], 4);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_PrizeLookup)->DenseRange(1, 8);

/** The same with the prize's slot list built, as the hand engine takes it. */
void BM_PrizeLookupWin(benchmark::State& state) {
  const auto& hands = dealtHands();
  const server::game::PrizeLookup lookup(tableOf(state));
  for (const auto& hand : hands) (void)lookup.find(hand, 4);
  std::size_t i = 0;
  for (auto _ : state) {
    auto win = lookup.evaluate(hands[i++ & (kDealt - 1)], 4);
    benchmark::DoNotOptimize(win);
  }
}
BENCHMARK(BM_PrizeLookupWin)->DenseRange(1, 8);

}  // namespace
