#pragma once

namespace games::videopokercontainer::settings {

/**
 * The container's settings: four flags in which the web build and the phone builds differ, read by the
 * container's screens. A platform that runs no settings (the desktop) keeps the values below.
 */
class VideoPokerNorvelSettings {
 public:
  static VideoPokerNorvelSettings& me();

  /**
   * The web branch's settings, run once when the web container is put on stage, before any machine:
   * a hover drop shadow and yellow-on-hover labels for the buttons, the web ranking pop-up layout
   * without achievements, and the web values of the four flags.
   */
  static void run();

  VideoPokerNorvelSettings(const VideoPokerNorvelSettings&) = delete;
  VideoPokerNorvelSettings& operator=(const VideoPokerNorvelSettings&) = delete;

  /** The top bar's credits display shows its buy button (read once, when that display is built). */
  bool _showShopButton = false;
  /** Read by the login screen when it shows. */
  bool _autoLoginWithFacebook = false;
  /** While true the menu's Facebook button follows the link state and takes clicks. */
  bool _menuFacebookLoginEnabled = false;
  /** The frame the menu's Facebook button shows when built and at each change of the link state. */
  int _menuFacebookButtonFrame = 0;

  /** Back to the values before any settings run; for tests, which need a fresh process state. */
  static void resetForTests();

 private:
  VideoPokerNorvelSettings() = default;
};

}  // namespace games::videopokercontainer::settings
