#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "games/videopoker/view/actions/VideoPokerAction.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::actions {

/**
 * Lays a `VideoPokerCover` over the view, as its topmost child, unless the view already holds one among
 * its direct children (then nothing changes and the click callback is not connected). Without a
 * rectangle the cover is drawn once it reaches the display, from the view's size measured then.
 * Reports its end before `execute()` returns, in both cases.
 */
class ShowCover : public VideoPokerAction {
 public:
  using ClickHandler = std::function<void(platform::display::MouseEvent&)>;

  ShowCover(platform::tween::Tweener& tweener, std::shared_ptr<platform::display::DisplayObjectContainer> view);

  /** The cover fades in. */
  ShowCover& withFadeIn();
  /** The cover is drawn at once from the rectangle's width and height. */
  ShowCover& withRect(const platform::display::Rectangle& rect);
  /** Runs on every click on the cover. */
  ShowCover& withClick(ClickHandler callback);

  void execute() override;

 private:
  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::DisplayObjectContainer> _view;
  bool _fadeIn = false;
  std::optional<platform::display::Rectangle> _rect;
  ClickHandler _click;
};

}  // namespace games::videopoker::view::actions
