#pragma once

#include <array>
#include <cstddef>

#include "server/game/RandomSource.hpp"

namespace server::game {

/**
 * Random bytes from OpenSSL's cryptographically secure generator. A call of the generator costs about as
 * much as thousands of its bytes, so small draws (a shuffle's) are served from a block drawn at once;
 * each byte is given out once. One thread uses it.
 */
class SecureRandomSource final : public RandomSource {
 public:
  bool fill(std::span<std::uint8_t> bytes) override;

 private:
  static constexpr std::size_t kBlock = 4096;
  std::array<std::uint8_t, kBlock> _block{};
  /** Bytes of the block given out already; all of it before the first draw. */
  std::size_t _used = kBlock;
};

}  // namespace server::game
