#pragma once

namespace games::videopokercontainer::settings {

/**
 * The Android and iOS settings, run once at start-up before any machine exists: the phone card slots,
 * label colours, ranking pop-up, shop grid and ranking pictures, and the phone values of the container
 * flags. Every step is unconditional; the machines' own runs then keep these values.
 */
class VideoPokerNorvelSmartPhoneSettings {
 public:
  VideoPokerNorvelSmartPhoneSettings() = delete;

  static void run();
};

}  // namespace games::videopokercontainer::settings
