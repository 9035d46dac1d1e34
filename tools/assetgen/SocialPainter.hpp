#pragma once

#include "Canvas.hpp"

namespace tools::assetgen {

/**
 * The social network's profile pictures the local stand-in serves: one face per member of its default
 * community ("avatar1.png" to "avatar4.png") and the silhouette of a member without a picture.
 */
class SocialPainter {
 public:
  static constexpr int kSize = 100;
  static constexpr int kAvatars = 4;

  /** Member 1 to kAvatars. */
  Canvas avatar(int member);
  Canvas silhouette();
};

}  // namespace tools::assetgen
