#pragma once

#include <memory>

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view {
class VideoPokerMainView;
namespace cards {
class VideoPokerCardShapes;
}
}  // namespace games::videopoker::view

namespace games::videopoker::minijuego {
class VideoPokerMiniGame;
}

namespace games::videopoker::minijuego::view {

/**
 * Slides the main view's mini-game (`minijuego`) in: on "android" and "ios" it rises from below the
 * canvas to y 0, elsewhere it drops from above the stage to the stage's middle less 20, in 0.8 s. The
 * game goes just below the layout's `tableBackground` when there is one, else on top; its statuses
 * reach the view's info panel. Ends once, when the game ends; `stepsPlayed()` is then its count.
 */
class ShowMiniGame : public ::games::videopoker::view::actions::VideoPokerAction {
 public:
  static constexpr double SLIDE_SECONDS = 0.8;
  static constexpr double WEB_RISE = 20;

  ShowMiniGame(::games::videopoker::view::VideoPokerMainView& view, platform::tween::Tweener& tweener);
  ~ShowMiniGame() override;
  ShowMiniGame& withCards(const ::games::videopoker::view::cards::VideoPokerCardShapes* cards);
  void execute() override;
  /** The game's played count, once it has ended. */
  int stepsPlayed() const { return _stepsPlayed; }

 private:
  void onCompleted();

  std::weak_ptr<platform::display::DisplayObject> _view;
  /** The game owns what listens to it (and so this action); the action does not own the game. */
  std::weak_ptr<VideoPokerMiniGame> _game;
  platform::tween::Tweener& _tweener;
  const ::games::videopoker::view::cards::VideoPokerCardShapes* _cards = nullptr;
  platform::signals::ListenerId _displayListener = 0;
  int _stepsPlayed = 0;
};

/** Slides the main view's mini-game down below the canvas in 0.8 s, then takes it away; ends when it is gone. */
class HideMiniGame : public ::games::videopoker::view::actions::VideoPokerAction {
 public:
  HideMiniGame(::games::videopoker::view::VideoPokerMainView& view, platform::tween::Tweener& tweener);
  void execute() override;

 private:
  std::weak_ptr<platform::display::DisplayObject> _view;
  std::shared_ptr<VideoPokerMiniGame> _game;
  platform::tween::Tweener& _tweener;
};

/** The height of the canvas the machine is shown on: the model's canvas, else the stage the object is on. */
double canvasHeightFor(const platform::display::DisplayObject& object);

}  // namespace games::videopoker::minijuego::view
