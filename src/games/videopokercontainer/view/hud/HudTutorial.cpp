#include "games/videopokercontainer/view/hud/HudTutorial.hpp"

#include "platform/display/MouseEvent.hpp"
#include "platform/display/MovieClip.hpp"

namespace games::videopokercontainer::view::hud {

std::shared_ptr<videopoker::view::tutorial::VideoPokerTutorial> HudTutorial::create(
    const platform::assets::AssetLibrary& library) {
  auto clip = library.create<platform::display::MovieClip>(SYMBOL);
  // The whole clip is the button: its text takes no touch of its own.
  clip->setButtonMode(true);
  clip->setUseHandCursor(true);
  clip->setMouseChildren(false);
  // The listener lives in the clip, so the clip outlives every call of it.
  clip->addEventListener(platform::display::MouseEvent::CLICK,
                         [touched = clip.get()](platform::display::Event&) { touched->play(); });
  return std::make_shared<videopoker::view::tutorial::VideoPokerTutorial>(library, std::move(clip), TEXT_ROOT);
}

}  // namespace games::videopokercontainer::view::hud
