/*
 * Recognises a picture by its leading bytes and walks its chunks or segments just far enough to
 * learn the size, without decoding pixels. The public entry checks the signature and hands the
 * whole buffer to the PNG or JPEG walker. Both walkers check an offset against the buffer size
 * before reading there, and both reject a zero or negative dimension.
 */
#include "platform/display/ImageHeader.hpp"

#include <cstdint>
#include <cstring>

namespace platform::display {

namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
int bigEndian16(const unsigned char* p) { return p[0] << 8 | p[1]; }

// The 33 bytes are the 8-byte signature plus the whole IHDR chunk, so the fixed offsets up to 25
// can be read. A dimension of 2^31 or more turns negative as an int and is rejected at the end.
std::optional<ImageHeader> pngHeader(const unsigned char* bytes, std::size_t size) {
  // The signature, then IHDR: length, type, width, height, bit depth, colour type.
  if (size < 33 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return std::nullopt;
  ImageHeader header{int(bigEndian32(bytes + 16)), int(bigEndian32(bytes + 20)), false};
  const unsigned colourType = bytes[25];
  header.transparent = colourType == 4 || colourType == 6;
  // A transparency chunk comes before the first pixels.
  for (std::size_t at = 8; !header.transparent && at + 8 <= size;) {
    const std::uint32_t length = bigEndian32(bytes + at);
    if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0 || std::memcmp(bytes + at + 4, "IEND", 4) == 0) break;
    if (std::memcmp(bytes + at + 4, "tRNS", 4) == 0) header.transparent = true;
    // Ends the walk but keeps the size already read, since a cut-off chunk does not spoil the
    // header.
    if (length > size) break;
    // The 12 bytes are length, type and checksum, which the length field leaves out: IHDR, with
    // 13, leads from 8 to 33.
    at += 12 + std::size_t(length);
  }
  if (header.width <= 0 || header.height <= 0) return std::nullopt;
  return header;
}

std::optional<ImageHeader> jpegHeader(const unsigned char* bytes, std::size_t size) {
  // Segments after the start marker, each FF, a marker and a length, up to a frame header (SOFn).
  for (std::size_t at = 2; at + 4 <= size;) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const unsigned marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
      at += 2;
      continue;
    }
    const int length = bigEndian16(bytes + at + 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > size) return std::nullopt;
      const ImageHeader header{bigEndian16(bytes + at + 7), bigEndian16(bytes + at + 5), false};
      if (header.width <= 0 || header.height <= 0) return std::nullopt;
      return header;
    }
    if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;  // pixels before any frame
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 is
    // followed by one at 20.
    at += 2 + std::size_t(length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const unsigned char* bytes, std::size_t size) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!bytes) return std::nullopt;
  if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) return pngHeader(bytes, size);
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return jpegHeader(bytes, size);
  return std::nullopt;
}

}  // namespace platform::display
