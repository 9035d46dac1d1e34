#pragma once

namespace platform::random {

/** Where the client's game code draws its chances from; tests hand in a scripted source. */
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  /** A whole number drawn uniformly from 0 to bound - 1; 0 when bound is 1 or less. */
  virtual int below(int bound) = 0;
};

}  // namespace platform::random
