/*
 * Builds the video's display from the library's symbol and keeps its countdown field, so that each
 * later update only rewrites that one text.
 */
#include "platform/ads/VideoScreen.hpp"

#include <string>

#include "platform/assets/ScreenBinding.hpp"

namespace platform::ads {

VideoScreen::VideoScreen(const assets::AssetLibrary& library) {
  auto view = library.create(SYMBOL);
  const assets::ScreenBinding bind(SCREEN, *view);
  _countdown = bind.child<display::TextField>(TXT_COUNTDOWN);
  addChild(view);
}

void VideoScreen::setSecondsLeft(int seconds) {
  _countdown->setText("Your reward in " + std::to_string(seconds) + " s");
}

}  // namespace platform::ads
