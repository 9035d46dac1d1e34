/*
 * Fills the screens with factories that run later, each time one is called with a view: one builds
 * a game from an offer, the others build the actions that show and hide it. Loop, library and
 * tweener come from that view, while one random source is shared by the games made.
 */
#include "games/videopoker/minijuego/MiniGameScreens.hpp"

#include "games/videopoker/minijuego/VideoPokerMiniGame.hpp"
#include "games/videopoker/minijuego/view/ShowMiniGame.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "platform/random/SystemRandomSource.hpp"

namespace games::videopoker::minijuego {

using ::games::videopoker::view::VideoPokerMainView;
using ::games::videopoker::view::VideoPokerScreens;

void addMiniGameScreens(VideoPokerScreens& screens, std::shared_ptr<platform::random::RandomSource> random) {
  if (!random) random = std::make_shared<platform::random::SystemRandomSource>();
  // The captured pointer keeps the source alive, as the game's context holds only a reference to
  // it.
  screens.miniGame = [random](VideoPokerMainView& view, const model::serverdata::MiniJuegoData& data) {
    const auto& context = view.context();
    auto game = std::make_shared<VideoPokerMiniGame>(
        MiniGameContext{context.library, context.loop, context.tweener, *random}, data);
    // Held weakly, so the game's signal does not keep the view alive and a win after the view is
    // gone does nothing.
    std::weak_ptr<platform::display::DisplayObject> weakView = view.shared_from_this();
    game->sigWin.add([weakView] {
      if (auto v = std::dynamic_pointer_cast<VideoPokerMainView>(weakView.lock())) v->onMiniGameWin();
    });
    return game;
  };
  screens.actions[VideoPokerScreens::SHOW_MINIGAME] = [](VideoPokerMainView& view) {
    auto show = std::make_shared<view::ShowMiniGame>(view, view.context().tweener);
    show->withCards(view.cardShapes());
    return show;
  };
  screens.actions[VideoPokerScreens::HIDE_MINIGAME] = [](VideoPokerMainView& view) {
    return std::make_shared<view::HideMiniGame>(view, view.context().tweener);
  };
}

}  // namespace games::videopoker::minijuego
