/*
 * Gives screens empty lifecycle hooks and a modal veil that is created on demand, redrawn on each
 * show and discarded on hide. The tweener is held by reference and used in the destructor, so it
 * must outlive the state.
 */
#include "framework/view/AbstractState.hpp"

#include "platform/display/Stage.hpp"
#include "platform/runtime/Trace.hpp"

namespace framework::view {

AbstractState::AbstractState(platform::tween::Tweener& tweener, std::string stateId)
    : _tweener(tweener), _stateId(std::move(stateId)) {}

AbstractState::~AbstractState() {
  if (_backdrop) _tweener.killTweensOf(_backdrop.get());
}

void AbstractState::initialize(const std::any&) {}

void AbstractState::close() {}

platform::signals::Signal<>* AbstractState::sigLoaded() { return nullptr; }

void AbstractState::showModalBG() {
  if (!_backdrop) {
    _backdrop = std::make_shared<platform::display::Sprite>();
    _backdrop->setAlpha(0);
    // Added only on creation: showing again redraws the veil without raising it above newer
    // children.
    addChild(_backdrop);
  }
  const auto* s = stage();
  const double width = s ? s->stageWidth() : 0;
  const double height = s ? s->stageHeight() : 0;
  auto& g = _backdrop->graphics();
  g.clear();  // a veil over a veil would darken beyond half
  g.beginFill(0x000000, 0.5);
  // Reaches 130 past both sides: a stage 800 wide is covered from -130 to 930.
  g.drawRect(-130, 0, width + 260, height);
  g.endFill();
  _tweener.to(_backdrop, MODAL_FADE_SECONDS, platform::tween::DisplayProps{.alpha = 1});
}

void AbstractState::hideModalBG() {
  if (!_backdrop) {
    platform::runtime::Trace::write("hubo un problema con el removeChild de esta ventana");
    return;
  }
  // Stops a fade still running before its target is dropped.
  _tweener.killTweensOf(_backdrop.get());
  if (auto* parent = _backdrop->parent()) parent->removeChild(_backdrop.get());
  _backdrop.reset();
}

}  // namespace framework::view
