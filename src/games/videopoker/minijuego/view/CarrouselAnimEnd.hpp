#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "games/videopoker/view/anims/IVideoPokerAnim.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::minijuego::view {

/** Stops the carousel: every tween of every card of its list, the cards staying where they are; then ends once. */
class CarrouselAnimEnd : public ::games::videopoker::view::anims::IVideoPokerAnim {
 public:
  using Cards = std::vector<std::shared_ptr<platform::display::Sprite>>;
  using Callback = std::function<void(CarrouselAnimEnd&)>;

  CarrouselAnimEnd(platform::tween::Tweener& tweener, platform::display::DisplayObjectPtr clip, Cards cards);
  CarrouselAnimEnd& withCallback(Callback callback);
  void execute() override;

 private:
  platform::tween::Tweener& _tweener;
  platform::display::DisplayObjectPtr _clip;
  Cards _cards;
  Callback _callback;
  bool _ended = false;
};

}  // namespace games::videopoker::minijuego::view
