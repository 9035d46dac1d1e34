#pragma once

#include "Canvas.hpp"

namespace tools::assetgen {

/**
 * The social network's profile pictures the local stand-in serves: one face per member of its default
 * community ("avatar1.png" to "avatar4.png") and the silhouette of a member without a picture, large
 * (the stage ranking's picture) and small ("_small").
 */
class SocialPainter {
 public:
  static constexpr int kSize = 120;
  /** The "small" picture, as the machine's ranking button shows it. */
  static constexpr int kSmallSize = 50;
  static constexpr int kAvatars = 4;

  /** Member 1 to kAvatars, `size` pixels square. */
  Canvas avatar(int member, int size = kSize);
  Canvas silhouette(int size = kSize);
};

}  // namespace tools::assetgen
