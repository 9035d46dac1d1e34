/*
 * Serves small requests from a buffered block of generator output and passes requests above half a
 * block straight to OpenSSL, leaving the block untouched.
 */
#include "server/game/SecureRandomSource.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace server::game {

namespace {

bool draw(std::span<std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  return RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
}

}  // namespace

bool SecureRandomSource::fill(std::span<std::uint8_t> bytes) {
  if (bytes.size() > kBlock / 2) return draw(bytes);
  while (!bytes.empty()) {
    if (_used == kBlock) {
      if (!draw(_block)) return false;
      _used = 0;
    }
    // A request may span two blocks: with 4050 bytes used, 100 bytes take the last 46, then 54
    // from a new block.
    const std::size_t n = std::min(bytes.size(), kBlock - _used);
    std::copy_n(_block.begin() + static_cast<std::ptrdiff_t>(_used), n, bytes.begin());
    // What was given out is not kept.
    OPENSSL_cleanse(_block.data() + _used, n);
    _used += n;
    bytes = bytes.subspan(n);
  }
  return true;
}

}  // namespace server::game
