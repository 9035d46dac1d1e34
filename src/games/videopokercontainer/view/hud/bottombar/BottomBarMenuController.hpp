#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/runtime/Scheduler.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopokercontainer::view::hud::bottombar {

/**
 * The pop-up main menu of the bottom bar: its button stays on the bar, its panel holds help, sound
 * and the social network. A choice leaves as a code on `sigSelect` ("1" help, "2" sound, "4" social
 * network) and closes the panel; an open panel closes by itself after `AUTO_CLOSE_MS`.
 *
 * Sound: the icon shows whether sound plays; a click turns it over, stores the new state under
 * "audio" in "sovideopokernorvel" and sends "2", on which the HUD turns the global mute over once.
 * `applyStoredSound` gives the global mute the stored state at start-up.
 *
 * The social-network button takes one click at a time: after a click it waits (frame 3) until
 * `setFBConnected` brings the link state back, which the HUD does after a login, a logout, and a
 * social login that was cancelled or failed.
 */
class BottomBarMenuController final : public platform::display::Sprite {
 public:
  static constexpr const char* SYMBOL = "MainMenuView";
  static constexpr const char* MC_BUTTON = "mcButton";
  static constexpr const char* HOLDER = "holder";
  static constexpr const char* BTN_HELP = "holder/btnHelp";
  static constexpr const char* BTN_AUDIO = "holder/btnAudio";
  static constexpr const char* BTN_FACEBOOK = "holder/btnFacebook";
  static constexpr const char* BTN_CLOSE = "holder/btnClose";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {MC_BUTTON, platform::assets::ChildKind::Clip},    {HOLDER, platform::assets::ChildKind::Clip},
      {BTN_HELP, platform::assets::ChildKind::Clip},     {BTN_AUDIO, platform::assets::ChildKind::Clip},
      {BTN_FACEBOOK, platform::assets::ChildKind::Clip}, {BTN_CLOSE, platform::assets::ChildKind::Clip},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"BottomBarMenuController", SYMBOL, CHILDREN};

  static constexpr std::int64_t AUTO_CLOSE_MS = 5000;
  static constexpr const char* AUDIO_KEY = "audio";
  static constexpr int AUDIO_ON_FRAME = 1, AUDIO_OFF_FRAME = 2;
  static constexpr int FACEBOOK_LINKED_FRAME = 1, FACEBOOK_UNLINKED_FRAME = 2, FACEBOOK_WAITING_FRAME = 3;
  static constexpr const char* HELP = "1";
  static constexpr const char* SOUND = "2";
  static constexpr const char* FACEBOOK = "4";

  /** Calls a function of the hosting page (name, arguments). */
  using PageCall = std::function<void(const std::string& function, const std::vector<std::string>& arguments)>;

  /** `pageCall` is empty where no hosting page can be called. */
  BottomBarMenuController(const platform::assets::AssetLibrary& library, platform::runtime::Scheduler& scheduler,
                          PageCall pageCall = {});
  ~BottomBarMenuController() override;

  /** Whether sound is to play, as stored: true unless "audio" holds false. */
  static bool storedSoundOn();
  /** Mutes or unmutes the program's sound as stored. */
  static void applyStoredSound();

  /** Sets the social-network button for a linked or unlinked player. */
  void setFBConnected(bool linked);
  /** Opens a closed panel, closes an open one. */
  void toggle();
  bool shown() const { return _shown; }

  const std::shared_ptr<platform::display::MovieClip>& holder() const { return _holder; }
  const std::shared_ptr<platform::display::MovieClip>& button() const { return _mcButton; }
  const std::shared_ptr<platform::display::MovieClip>& helpButton() const { return _buttons[0]; }
  const std::shared_ptr<platform::display::MovieClip>& audioButton() const { return _buttons[1]; }
  const std::shared_ptr<platform::display::MovieClip>& facebookButton() const { return _buttons[2]; }
  const std::shared_ptr<platform::display::MovieClip>& closeButton() const { return _btnClose; }

  platform::signals::Signal<const std::string&>& sigSelect() { return _sigSelect; }

 private:
  void onItemClick(const platform::display::MovieClip& button);
  void enableFacebook();
  void report() const;

  std::shared_ptr<platform::display::Sprite> _view;
  std::shared_ptr<platform::display::MovieClip> _mcButton, _holder, _btnClose;
  /** The item buttons: help, audio, social network. */
  std::array<std::shared_ptr<platform::display::MovieClip>, 3> _buttons;
  PageCall _pageCall;
  platform::runtime::Timer _autoClose;
  bool _shown = false;
  platform::signals::Signal<const std::string&> _sigSelect;
};

}  // namespace games::videopokercontainer::view::hud::bottombar
