#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/components/IncrementalDisplay.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::hud::topbar {

/** A signed amount floating up from the credits and fading out: yellow for a gain, dark grey for a loss. */
class CreditsUpdatedAnim {
 public:
  static constexpr std::uint32_t GAIN_COLOR = 0xFFFF00;
  static constexpr std::uint32_t LOSS_COLOR = 0x333333;
  static constexpr double SECONDS = 1;

  CreditsUpdatedAnim(std::shared_ptr<platform::display::Sprite> clip, platform::tween::Tweener& tweener);
  CreditsUpdatedAnim& withData(int delta);
  /** Shows nothing for a zero delta. */
  void execute();

  const std::string& text() const { return _text; }
  std::uint32_t color() const { return _color; }

 private:
  std::shared_ptr<platform::display::Sprite> _clip;
  platform::tween::Tweener& _tweener;
  std::string _text;
  std::uint32_t _color = GAIN_COLOR;
};

/** The credits of the top bar: a counting number, its buy button, and the whole clip one shop button. */
class TopBarCreditsController {
 public:
  static constexpr const char* TXT_VALUE = "txt_value";
  static constexpr const char* BTN_BUY = "btnBuy";

  TopBarCreditsController(std::shared_ptr<platform::display::Sprite> clip, platform::runtime::EventLoop& loop,
                          platform::tween::Tweener& tweener);

  /** Shows the credits at once. */
  void initialize(int credits);
  /** Counts to the new balance, with the floating difference against what is on screen now. */
  void setCredits(int credits);
  /** What the display shows now (while counting, the number on screen). */
  int shown() const { return _display->value(); }
  int target() const { return _target; }

  platform::signals::Signal<> sigShop;

 private:
  std::shared_ptr<platform::display::Sprite> _clip;
  platform::runtime::EventLoop& _loop;
  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::TextField> _txtValue;
  std::unique_ptr<framework::components::IncrementalDisplay> _display;
  int _target = 0;
};

}  // namespace games::videopokercontainer::view::hud::topbar
