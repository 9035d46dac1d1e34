#pragma once

#include <cstdint>
#include <optional>

namespace framework::buttons {

/** The colours (0xRRGGBB) of a button's "label" field; an empty slot leaves the colour as it is. */
struct ButtonizeColors {
  std::optional<std::uint32_t> rollOver;  ///< while hovered
  std::optional<std::uint32_t> rollOut;   ///< while idle
};

}  // namespace framework::buttons
