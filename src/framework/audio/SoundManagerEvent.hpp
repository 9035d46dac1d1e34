#pragma once

#include <any>
#include <string>
#include <utility>

#include "platform/display/Event.hpp"

namespace framework::audio {

/** An effect of `SoundManager` has ended (or could not start); not bubbling, not cancellable. */
class SoundManagerEvent : public platform::display::Event {
 public:
  static constexpr const char* ON_SOUND_IS_COMPLETE = "onSoundIsComplete";

  struct Params {
    /** The asset name the effect was played by. */
    std::string soundName;
    /** Whatever the caller of `playFX` passed; handed back unread. */
    std::any caller;
  };

  SoundManagerEvent(std::string type, Params params) : Event(std::move(type)), params(std::move(params)) {}

  Params params;
};

}  // namespace framework::audio
