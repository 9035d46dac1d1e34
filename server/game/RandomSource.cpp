/*
 * Turns raw bytes from `fill` into evenly spread numbers below a bound, by rejecting and redrawing
 * the words that would skew the result.
 */
#include "server/game/RandomSource.hpp"

#include <array>
#include <cassert>
#include <vector>

namespace server::game {

namespace {

// Reads four bytes lowest first, so scripted bytes give the same word on any machine.
std::uint32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t index) {
  const std::size_t at = index * 4;
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

// For bound 52, 2^32 leaves remainder 48, so words from 4294967248 up give none. A power of two
// rejects nothing; its limit is 2^32 itself, hence the 64 bits.
std::optional<std::uint32_t> RandomSource::reduce(std::uint32_t word, std::uint32_t bound) {
  assert(bound > 0);
  // The largest multiple of bound that fits in 2^32; draws at or above it are rejected.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % bound);
  if (word < limit) return word % bound;
  return std::nullopt;
}

std::optional<std::uint32_t> RandomSource::below(std::uint32_t bound) {
  for (;;) {
    std::array<std::uint8_t, 4> bytes{};
    if (!fill(bytes)) return std::nullopt;
    if (auto number = reduce(wordAt(bytes, 0), bound)) return number;
  }
}

bool RandomSource::belowEach(std::span<const std::uint32_t> bounds, std::span<std::uint32_t> out) {
  assert(bounds.size() == out.size());
  std::vector<std::uint8_t> bytes(bounds.size() * 4);
  if (!fill(bytes)) return false;
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    auto number = reduce(wordAt(bytes, i), bounds[i]);
    // Only this number is redrawn. If that fails, `out` keeps the numbers already written.
    if (!number) number = below(bounds[i]);
    if (!number) return false;
    out[i] = *number;
  }
  return true;
}

}  // namespace server::game
