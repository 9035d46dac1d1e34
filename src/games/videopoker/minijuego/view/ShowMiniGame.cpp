/*
 * Runs the two ends of a mini-game's stay on the main view as actions: one puts the game in the
 * display list, slides it in and waits for it to finish, the other slides it out and takes it
 * apart. Both take the game from the view's `minijuego` when built and do their work in
 * `execute()`. The first holds the game weakly and is kept alive by a listener on it; the second
 * shares ownership, so the game outlasts its slide.
 */
#include "games/videopoker/minijuego/view/ShowMiniGame.hpp"

#include <cmath>
#include <string>

#include "framework/config/ConfigData.hpp"
#include "games/videopoker/minijuego/VideoPokerMiniGame.hpp"
#include "games/videopoker/minijuego/view/MiniGameViewController.hpp"
#include "games/videopoker/model/constants/VideoPokerMainDataTypes.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Ease.hpp"

namespace games::videopoker::minijuego::view {

using ::games::videopoker::view::VideoPokerMainView;
using model::constants::VideoPokerMainDataTypes;
using platform::tween::DisplayProps;

namespace {

// Other values, "ipad" among them, take the stage-centred path.
bool onPhone() {
  const std::string platform = framework::config::ConfigData::me().getValue("platform").text();
  return platform == "android" || platform == "ios";
}

// Null when the view is gone or is not a main view, so callers test the result before use.
std::shared_ptr<VideoPokerMainView> mainView(const std::weak_ptr<platform::display::DisplayObject>& view) {
  return std::dynamic_pointer_cast<VideoPokerMainView>(view.lock());
}

platform::tween::TweenOptions linear(std::function<void()> done = nullptr) {
  platform::tween::TweenOptions options;
  options.ease = &platform::tween::ease::linear;
  options.onComplete = std::move(done);
  return options;
}

}  // namespace

// Entry and exit measure with the same function, so both agree on where "below the canvas" is.
double canvasHeightFor(const platform::display::DisplayObject& object) {
  if (const auto& canvas = videopokercontainer::model::VideoPokerNorvelDataModel::me().canvasSize())
    return canvas->height;
  if (const auto* stage = object.stage()) return stage->stageHeight();
  return VideoPokerMainView::HEIGHT;
}

// The view must already be owned by a `shared_ptr`, because `shared_from_this()` is called on it
// here.
ShowMiniGame::ShowMiniGame(VideoPokerMainView& view, platform::tween::Tweener& tweener)
    : _view(view.shared_from_this()),
      _game(std::dynamic_pointer_cast<VideoPokerMiniGame>(view.minijuego)),
      _tweener(tweener) {
  auto game = _game.lock();
  if (!game) return;
  // The view owns the game and the game owns this listener: a strong pointer here would close a
  // cycle and keep both alive.
  std::weak_ptr<platform::display::DisplayObject> weakView = _view;
  _displayListener = game->sigDisplay.add([weakView](const std::string& status) {
    if (auto v = mainView(weakView)) v->handleData(VideoPokerMainDataTypes::CURRENT_STEP_STR, status);
  });
  view.rasterize();
}

ShowMiniGame::~ShowMiniGame() = default;

ShowMiniGame& ShowMiniGame::withCards(const ::games::videopoker::view::cards::VideoPokerCardShapes* cards) {
  _cards = cards;
  return *this;
}

void ShowMiniGame::execute() {
  auto game = _game.lock();
  auto view = mainView(_view);
  if (!game || !view) {
    reportEnd();  // no game to play: the machine settles on the prize as it stands
    return;
  }
  // The card images come first: a game with nothing to count draws its reference card as it arrives.
  if (_cards) game->withCards(_cards, std::weak_ptr<const void>(view));
  const auto layout = view->layout();
  const auto tableBackground = layout->getChildByName(VideoPokerMainView::TABLE_BACKGROUND);
  // Taking the background's index pushes it up one: with the background at 3, the game gets 3 and
  // the background 4.
  if (tableBackground)
    layout->addChildAt(game, layout->getChildIndex(tableBackground.get()));
  else
    view->addChild(game);
  double target = 0;
  if (onPhone()) {
    // Starts a full game height past the bottom edge: canvas 1000 and game 600 give y 1600,
    // sliding to 0.
    game->setPosition(0, canvasHeightFor(*view) + game->height());
  } else {
    const auto* stage = view->stage();
    const double width = stage ? stage->stageWidth() : VideoPokerMainView::WIDTH;
    const double height = stage ? stage->stageHeight() : VideoPokerMainView::HEIGHT;
    // A stage 601 high gives 300.5 - 20 = 280.5, cut to 280.
    target = std::trunc(height / 2 - WEB_RISE);
    // The panel is drawn on the view's own area: the game stands at the stage's middle, the panel where it belongs.
    const auto middle = view->globalToLocal({width / 2, target});
    game->setPosition(middle.x, -game->height());
    target = middle.y;
    game->placePanel(-middle.x, -middle.y);
  }
  // Shown once its start position is set, so it does not flash at its old place.
  game->setVisible(true);
  auto self = std::static_pointer_cast<ShowMiniGame>(shared_from_this());
  // The game holds this listener and so this action until it ends.
  game->sigCompleted.addOnce([self] { self->onCompleted(); });
  // The slide's end reports nothing; the action ends through `sigCompleted`.
  _tweener.to(game, SLIDE_SECONDS, DisplayProps{.y = target}, linear());
}

void ShowMiniGame::onCompleted() {
  // Stored before the end is reported, so whoever reacts to the end reads the final count.
  if (auto game = _game.lock()) _stepsPlayed = game->stepsPlayed();
  reportEnd();
}

HideMiniGame::HideMiniGame(VideoPokerMainView& view, platform::tween::Tweener& tweener)
    : _view(view.shared_from_this()),
      _game(std::dynamic_pointer_cast<VideoPokerMiniGame>(view.minijuego)),
      _tweener(tweener) {
  // The interface comes back when the action is built, before the slide starts.
  view.showAllUI();
}

void HideMiniGame::execute() {
  auto view = mainView(_view);
  if (!_game || !view) {
    reportEnd();
    return;
  }
  auto self = std::static_pointer_cast<HideMiniGame>(shared_from_this());
  const double below = canvasHeightFor(*view) + _game->height();
  _tweener.to(_game, ShowMiniGame::SLIDE_SECONDS, DisplayProps{.y = below}, linear([self] {
                auto game = self->_game;
                game->setVisible(false);
                game->view().dispose();
                if (auto* holder = game->parent()) holder->removeChild(game.get());
                // The slot is cleared if it still holds this game; another one put there during
                // the slide stays.
                if (auto v = mainView(self->_view); v && v->minijuego == game) v->minijuego.reset();
                self->reportEnd();
              }));
}

}  // namespace games::videopoker::minijuego::view
