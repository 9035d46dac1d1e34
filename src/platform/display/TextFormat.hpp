#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::display {

enum class TextFormatAlign { Left, Center, Right, Justify };

/**
 * Character and paragraph format of text. An unset field means "as it is" when applied and "mixed"
 * when read from a range whose characters differ.
 */
struct TextFormat {
  std::optional<std::string> font;     ///< face name; unknown faces fall back to a sans face
  std::optional<double> size;          ///< pixels
  std::optional<std::uint32_t> color;  ///< 0xRRGGBB
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<TextFormatAlign> align;
  std::optional<double> leading;  ///< extra pixels between lines

  /** This format with every field set in `over` replacing its own. */
  TextFormat mergedWith(const TextFormat& over) const {
    TextFormat r = *this;
    if (over.font) r.font = over.font;
    if (over.size) r.size = over.size;
    if (over.color) r.color = over.color;
    if (over.bold) r.bold = over.bold;
    if (over.italic) r.italic = over.italic;
    if (over.align) r.align = over.align;
    if (over.leading) r.leading = over.leading;
    return r;
  }
  friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

}  // namespace platform::display
