/*
 * Converts between bytes and hex text with a digit table one way and range checks the other, the
 * high half of a byte coming first.
 */
#include "platform/cipher/Hex.hpp"

namespace platform::cipher {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

// Gives -1 for a non-digit, which decode tests before it combines the two halves.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Hex::encode(std::string_view bytes) {
  std::string out(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Goes through unsigned char because a byte from 0x80 up may be negative as char, and b >> 4
    // would then index before the table.
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = kDigits[b >> 4];
    out[2 * i + 1] = kDigits[b & 0x0f];
  }
  return out;
}

base::Result<std::string> Hex::decode(std::string_view hex) {
  if (hex.size() % 2 != 0) return base::Error{1, "hex text of odd length"};
  std::string out(hex.size() / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = digitValue(hex[2 * i]);
    const int lo = digitValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return base::Error{1, "not a hex digit"};
    // "4a" gives hi 4 and lo 10, so (4 << 4) | 10 = 74.
    out[i] = static_cast<char>((hi << 4) | lo);
  }
  return out;
}

}  // namespace platform::cipher
