#pragma once

#include <memory>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace platform::ads {

/** The rewarded video as it plays: the sponsor's clip and the seconds left until the reward. */
class VideoScreen final : public display::Sprite {
 public:
  static constexpr const char* SYMBOL = "RewardedVideoScreen";
  static constexpr const char* TXT_COUNTDOWN = "txtCountdown";
  static constexpr assets::ChildSpec CHILDREN[] = {{TXT_COUNTDOWN, assets::ChildKind::Text}};
  static constexpr assets::ScreenSpec SCREEN{"VideoScreen", SYMBOL, CHILDREN};

  /** @throws AssetError when the library's symbol lacks a child. */
  explicit VideoScreen(const assets::AssetLibrary& library);

  /** "Your reward in 5 s". */
  void setSecondsLeft(int seconds);

 private:
  std::shared_ptr<display::TextField> _countdown;
};

}  // namespace platform::ads
