#pragma once

#include "server/game/RandomSource.hpp"

namespace server::game {

/** Random bytes from OpenSSL's cryptographically secure generator. */
class SecureRandomSource final : public RandomSource {
 public:
  bool fill(std::span<std::uint8_t> bytes) override;
};

}  // namespace server::game
