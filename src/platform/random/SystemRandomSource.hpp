#pragma once

#include <random>

#include "platform/random/RandomSource.hpp"

namespace platform::random {

/** Draws from a generator seeded by the system's random device once, when made. */
class SystemRandomSource : public RandomSource {
 public:
  SystemRandomSource();
  int below(int bound) override;

 private:
  std::mt19937 _engine;
};

}  // namespace platform::random
