/*
 * Maps one engine's output onto 0 to bound - 1 through the library's distribution, avoiding modulo
 * bias.
 */
#include "platform/random/SystemRandomSource.hpp"

namespace platform::random {

SystemRandomSource::SystemRandomSource() : _engine(std::random_device{}()) {}

int SystemRandomSource::below(int bound) {
  if (bound <= 1) return 0;
  return std::uniform_int_distribution<int>(0, bound - 1)(_engine);
}

}  // namespace platform::random
