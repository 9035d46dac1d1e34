#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "games/videopoker/view/anims/IVideoPokerAnim.hpp"
#include "platform/display/Sprite.hpp"

namespace games::videopoker::minijuego::view {

class MiniGameViewController;

/**
 * Runs the face-down cards past as a carousel: the k-th card of the list (from 0) starts at the panel's
 * `anchorFrom` and travels to `anchorTo` in 5 s, setting off k seconds after the first; when the last
 * arrives every card goes back to `anchorFrom` and the run starts again.
 *
 * @warning Never ends by itself: it runs until the cards' tweens are stopped (`CarrouselAnimEnd`), and
 * `withCallback` registers a callback that is never called.
 */
class CarrouselAnimStart : public ::games::videopoker::view::anims::IVideoPokerAnim,
                           public std::enable_shared_from_this<CarrouselAnimStart> {
 public:
  using Cards = std::vector<std::shared_ptr<platform::display::Sprite>>;
  using Callback = std::function<void(CarrouselAnimStart&)>;
  static constexpr double TRAVEL_SECONDS = 5;
  static constexpr double GAP_SECONDS = 1;

  CarrouselAnimStart(MiniGameViewController& panel, Cards cards);
  CarrouselAnimStart& withCallback(Callback callback);
  void execute() override;
  /** Whether a run is under way (the carousel was started and not stopped). */
  bool running() const;

 private:
  void run();

  MiniGameViewController& _panel;
  Cards _cards;
  Callback _callback;
};

}  // namespace games::videopoker::minijuego::view
