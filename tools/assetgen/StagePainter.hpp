#pragma once

#include "Canvas.hpp"

namespace tools::assetgen {

/** The eight stage backgrounds, each a casino room of its own mood. */
class StagePainter {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
  static constexpr int kStages = 8;

  /** The background of stage `id`, 1 to 8. */
  Canvas paint(int id);
};

}  // namespace tools::assetgen
