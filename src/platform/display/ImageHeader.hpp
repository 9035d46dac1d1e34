#pragma once

#include <cstddef>
#include <optional>

namespace platform::display {

/** What a picture file tells before its pixels are decoded. */
struct ImageHeader {
  int width = 0, height = 0;
  bool transparent = false;  ///< decoded, it has alpha or a transparent colour
};

/**
 * The size of a PNG (from its header; transparent with an alpha channel or a transparency chunk before
 * its pixels) or of a JPEG (from its frame header; never transparent). Null for anything else, or a
 * header cut short.
 */
std::optional<ImageHeader> readImageHeader(const unsigned char* bytes, std::size_t size);

}  // namespace platform::display
