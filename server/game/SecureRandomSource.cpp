#include "server/game/SecureRandomSource.hpp"

#include <openssl/rand.h>

#include <climits>

namespace server::game {

bool SecureRandomSource::fill(std::span<std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  return RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
}

}  // namespace server::game
