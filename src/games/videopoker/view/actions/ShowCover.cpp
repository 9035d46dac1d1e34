/*
 * Adds one dimming cover to a view. The chained setters only store options, so they must be called
 * before `execute()`, which builds the cover at once from a given rectangle or leaves the drawing
 * to a one-time stage listener.
 */
#include "games/videopoker/view/actions/ShowCover.hpp"

#include <algorithm>

#include "games/videopoker/view/actions/VideoPokerCover.hpp"
#include "platform/display/Event.hpp"

namespace games::videopoker::view::actions {

using platform::display::DisplayObjectContainer;
using platform::display::Event;

ShowCover::ShowCover(platform::tween::Tweener& tweener, std::shared_ptr<DisplayObjectContainer> view)
    : _tweener(tweener), _view(std::move(view)) {}

ShowCover& ShowCover::withFadeIn() {
  _fadeIn = true;
  return *this;
}

ShowCover& ShowCover::withRect(const platform::display::Rectangle& rect) {
  _rect = rect;
  return *this;
}

ShowCover& ShowCover::withClick(ClickHandler callback) {
  _click = std::move(callback);
  return *this;
}

void ShowCover::execute() {
  const auto& children = _view->children();
  const bool covered = std::any_of(children.begin(), children.end(), [](const auto& child) {
    return dynamic_cast<VideoPokerCover*>(child.get()) != nullptr;
  });
  if (!covered) {
    auto cover = std::make_shared<VideoPokerCover>(_tweener);
    if (_rect) {
      cover->build(_rect->width, _rect->height, _fadeIn);
    } else {
      // Measured when it reaches the display, so a view laid out later is covered whole.
      std::weak_ptr<VideoPokerCover> weakCover = cover;
      // The view will own the cover and the cover owns this listener, so strong captures would
      // form cycles that keep them alive.
      std::weak_ptr<DisplayObjectContainer> weakView = _view;
      // The id is known only once `addEventListener` returns, so the listener reads it through
      // this shared cell to remove itself.
      auto listener = std::make_shared<platform::display::ListenerId>(0);
      *listener =
          cover->addEventListener(Event::ADDED_TO_STAGE, [weakCover, weakView, listener, fadeIn = _fadeIn](Event&) {
            auto c = weakCover.lock();
            auto v = weakView.lock();
            if (!c) return;
            c->removeEventListener(Event::ADDED_TO_STAGE, *listener);
            // If the view is gone the size counts as 0 x 0, which leaves just the overhang.
            c->build(v ? v->width() : 0, v ? v->height() : 0, fadeIn);
          });
    }
    if (_click)
      cover->addEventListener(platform::display::MouseEvent::CLICK, [click = _click](Event& e) {
        if (auto* mouse = dynamic_cast<platform::display::MouseEvent*>(&e)) click(*mouse);
      });
    // Added after the listeners are connected, because a view already on the stage can raise
    // ADDED_TO_STAGE during this call.
    _view->addChild(cover);
  }
  reportEnd();
}

}  // namespace games::videopoker::view::actions
