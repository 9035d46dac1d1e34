/*
 * Converts between 3 bytes and 4 characters through a 24-bit block. The URL-safe pair wraps the
 * standard pair: it swaps two characters and drops or restores the padding, so decode() does the
 * strict checking for both.
 */
#include "platform/cipher/Base64.hpp"

#include <array>
#include <cstdint>

namespace platform::cipher {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// "=" also gives -1; decode() handles valid padding before it asks here.
int valueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string toUrl(std::string text) {
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return text;
}

}  // namespace

std::string Base64::encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t block = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      block = (block << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      // n bytes fill n + 1 characters. The single byte 0x4D makes the block 0x4D0000, whose first
      // two 6-bit groups are 19 and 16, giving "TQ==".
      out += k <= n ? kAlphabet[(block >> (18 - 6 * k)) & 0x3f] : '=';
    }
  }
  return out;
}

base::Result<std::string> Base64::decode(std::string_view text) {
  if (text.size() % 4 != 0) return base::Error{1, "base64 text of a wrong length"};
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    std::size_t padding = 0;
    std::uint32_t block = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only in the last two places of the last group. Elsewhere "=" fails in
      // valueOf(), and a character after it, as in "TQ=A", fails on the padding count.
      if (c == '=' && last && k >= 2) {
        ++padding;
        block <<= 6;
        continue;
      }
      const int v = valueOf(c);
      if (v < 0 || padding > 0) return base::Error{1, "not base64 text"};
      block = (block << 6) | static_cast<std::uint32_t>(v);
    }
    // Each "=" takes one byte off the group, so "TQ==" gives back only 0x4D.
    for (std::size_t k = 0; k < 3 - padding; ++k) out += static_cast<char>((block >> (16 - 8 * k)) & 0xff);
  }
  return out;
}

std::string Base64::encodeUrl(std::string_view bytes) { return toUrl(encode(bytes)); }

base::Result<std::string> Base64::decodeUrl(std::string_view text) {
  std::string standard(text);
  for (char& c : standard) {
    // Without this check decode() would accept the standard alphabet here as well.
    if (c == '+' || c == '/' || c == '=') return base::Error{1, "not URL-safe base64 text"};
    c = c == '-' ? '+' : c == '_' ? '/' : c;
  }
  while (standard.size() % 4 != 0) standard += '=';
  // "TQ" arrives as "TQ==". A text with one character over gets three "=" and is refused, since
  // the second place cannot be padding.
  return decode(standard);
}

}  // namespace platform::cipher
