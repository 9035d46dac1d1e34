#pragma once

#include <deque>
#include <random>

#include "platform/random/RandomSource.hpp"

namespace testfakes {

/** Answers the values pushed, in order (each kept below the bound asked); then draws from a fixed seed. */
class ScriptedRandom : public platform::random::RandomSource {
 public:
  explicit ScriptedRandom(unsigned seed = 7) : _engine(seed) {}

  void push(std::initializer_list<int> values) { _values.insert(_values.end(), values); }

  int below(int bound) override {
    if (bound <= 1) return 0;
    if (!_values.empty()) {
      const int v = _values.front();
      _values.pop_front();
      return v % bound;
    }
    return std::uniform_int_distribution<int>(0, bound - 1)(_engine);
  }

 private:
  std::deque<int> _values;
  std::mt19937 _engine;
};

}  // namespace testfakes
