#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace server::game {

/** Where the game's chance comes from; the program uses a secure source, tests a scripted one. */
class RandomSource {
 public:
  virtual ~RandomSource() = default;

  /** Fills `bytes` with random bytes; false when the source failed (nothing may then be dealt). */
  virtual bool fill(std::span<std::uint8_t> bytes) = 0;

  /**
   * A whole number from 0 to bound - 1, each equally likely: draws that would favour the low numbers
   * are thrown away and drawn again. None when the source failed. `bound` must be above 0.
   */
  std::optional<std::uint32_t> below(std::uint32_t bound);

  /**
   * Several such numbers from one call to the source: the i-th below `bounds[i]`. Only a rare
   * rejected draw costs another call. False when the source failed.
   */
  bool belowEach(std::span<const std::uint32_t> bounds, std::span<std::uint32_t> out);

 private:
  /** The word reduced below `bound`, or none when it falls in the range that would favour low numbers. */
  static std::optional<std::uint32_t> reduce(std::uint32_t word, std::uint32_t bound);
};

}  // namespace server::game
