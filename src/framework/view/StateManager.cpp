/*
 * Keeps a stack of display objects and swaps it behind a black cover. A replacing `set` runs as a
 * chain: `fadeCover(1)` ends in `onCoverBlack`, which takes the old screens off and reveals the
 * new one, then `fadeCover(0)` ends in `onCoverClear`, which removes the cover. `_states` changes
 * at once, while `_leaving` and `_entering` carry the display's side of the swap until the cover
 * is black. `lock` shares that cover.
 */
#include "framework/view/StateManager.hpp"

#include <algorithm>

#include "framework/view/AbstractState.hpp"
#include "platform/display/Stage.hpp"

namespace framework::view {

using platform::display::DisplayObject;
using platform::display::DisplayObjectPtr;

StateManager::StateManager(platform::tween::Tweener& tweener, std::optional<platform::display::Rectangle> size)
    : _tweener(tweener), _size(size), _cover(std::make_shared<platform::display::Sprite>()) {
  addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &StateManager::onAddedToStage);
}

StateManager::~StateManager() { _tweener.killTweensOf(_cover.get()); }

void StateManager::onAddedToStage(platform::display::Event& event) {
  // Only this object's own arrival counts, and only the first one, so being staged again redraws
  // nothing.
  if (_placed || event.target() != this) return;
  _placed = true;
  // The stage's dimensions are needed here, so a `setSize` made before staging could only store
  // its area; `_sizeSet` makes this step draw for it now.
  drawCover(_sizeSet ? 120 : 40);
  if (_sizeSet) drawArea();
  if (!_size) _size = platform::display::Rectangle{0, 0, double(stage()->stageWidth()), double(stage()->stageHeight())};
}

void StateManager::drawCover(double extraHeight) {
  const auto* s = stage();
  if (!s) return;
  auto& g = _cover->graphics();
  g.clear();
  g.beginFill(0x000000, 1);
  g.drawRect(-140, -20, s->stageWidth() + 280, s->stageHeight() + extraHeight);
  g.endFill();
}

// A clear fill over the whole area, so that all of it takes the pointer.
void StateManager::drawArea() {
  const auto* s = stage();
  if (!s) return;
  graphics().clear();
  graphics().beginFill(0x000000, 0);
  graphics().drawRect(0, 0, s->stageWidth(), s->stageHeight() + 120);
  graphics().endFill();
}

void StateManager::setSize(std::optional<platform::display::Rectangle> size) {
  if (!size) return;
  _size = size;
  _sizeSet = true;
  drawArea();
  drawCover(120);
}

void StateManager::add(const DisplayObjectPtr& state, const std::string& name) {
  if (!state) return;
  _states.push_back(state);
  addChild(state);
  _sigChange.dispatch(name);
}

void StateManager::set(const DisplayObjectPtr& state, const std::string& name) {
  if (!state) return;
  // The old stack is moved out first, so a `close` that asks for the current state finds neither
  // the old screens nor the new one.
  auto replaced = std::move(_states);
  _states.clear();
  for (const auto& old : replaced)
    if (auto* closing = dynamic_cast<AbstractState*>(old.get())) closing->close();
  _states.push_back(state);

  // With nothing on show and nothing still leaving there is nothing to hide, so the state appears
  // at once.
  if (replaced.empty() && _leaving.empty()) {
    state->setAlpha(1);
    addChild(state);
    _sigChange.dispatch(name);
    return;
  }
  // When sets overlap, the state the earlier one was bringing in is among `replaced`, so it leaves
  // too, although `_entering` is overwritten next.
  _leaving.insert(_leaving.end(), replaced.begin(), replaced.end());
  _entering = state;
  state->setAlpha(0);
  addChild(state);
  _cover->setAlpha(0);
  // Added after the state, so that the cover lies above it.
  addChild(_cover);
  // A set that comes while an earlier cross-fade runs takes the cover over; `_leaving` keeps the
  // screens that earlier one was replacing, so they leave with this swap.
  std::weak_ptr<DisplayObject> self = weak_from_this();
  // The weak pointer is checked before `this` is used, as the tween may end after the manager is
  // gone.
  fadeCover(1, [this, self] {
    if (!self.expired()) onCoverBlack();
  });
  // Listeners find the new state already current, though the fade has only begun.
  _sigChange.dispatch(name);
}

void StateManager::onCoverBlack() {
  auto leaving = std::move(_leaving);
  _leaving.clear();
  // A state set again before the cover went black is both leaving and on the stack; this check
  // keeps it on the display. Setting A, B and A quickly removes only B.
  for (const auto& old : leaving)
    if (!onStack(old.get())) takeOff(old.get());
  if (auto entering = std::move(_entering)) entering->setAlpha(1);
  std::weak_ptr<DisplayObject> self = weak_from_this();
  fadeCover(0, [this, self] {
    if (!self.expired()) onCoverClear();
  });
}

void StateManager::fadeCover(double alpha, std::function<void()> onComplete) {
  platform::tween::TweenOptions options;
  options.onComplete = std::move(onComplete);
  _tweener.to(_cover, FADE_SECONDS, platform::tween::DisplayProps{.alpha = alpha}, std::move(options));
}

// Even a clear cover takes the pointer, so it has to leave the display for the screen to respond.
void StateManager::onCoverClear() { takeOff(_cover.get()); }

void StateManager::remove(const DisplayObject* target) {
  auto it = std::find_if(_states.begin(), _states.end(), [target](const auto& s) { return s.get() == target; });
  if (it == _states.end()) return;
  // This copy keeps the object alive after the erase, until it has left the display.
  const DisplayObjectPtr state = *it;
  _states.erase(it);
  takeOff(state.get());
}

void StateManager::remove(int index) {
  if (index < 0 || index >= static_cast<int>(_states.size())) return;
  remove(_states[static_cast<std::size_t>(index)].get());
}

void StateManager::lock(bool value) {
  if (value) {
    _cover->setAlpha(LOCK_ALPHA);
    // Added on each lock, so that the cover comes above states pushed since it was last shown.
    addChild(_cover);
  } else {
    _cover->setAlpha(0);
    takeOff(_cover.get());
  }
}

DisplayObjectPtr StateManager::currentState() const { return _states.empty() ? nullptr : _states.back(); }

bool StateManager::onStack(const DisplayObject* object) const {
  return std::any_of(_states.begin(), _states.end(), [object](const auto& s) { return s.get() == object; });
}

// Leaving the display never fails: an object that has left already is skipped.
void StateManager::takeOff(const DisplayObject* object) {
  // The parent check also spares an object that now belongs to another container.
  if (object && object->parent() == this) removeChild(object);
}

}  // namespace framework::view
