#include "server/game/RandomSource.hpp"

#include <array>
#include <cassert>

namespace server::game {

std::optional<std::uint32_t> RandomSource::below(std::uint32_t bound) {
  assert(bound > 0);
  // The largest multiple of bound that fits in 2^32; draws at or above it are rejected.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % bound);
  for (;;) {
    std::array<std::uint8_t, 4> bytes{};
    if (!fill(bytes)) return std::nullopt;
    const std::uint32_t x = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    if (x < limit) return x % bound;
  }
}

}  // namespace server::game
