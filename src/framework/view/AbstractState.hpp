#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace framework::view {

/**
 * The base of every screen and sub-state a `StateManager` holds. The owner creates it, connects to its
 * signals, calls `initialize` when the state needs data, and puts it on a stack; `close` runs when a
 * later `set` replaces the stack.
 */
class AbstractState : public platform::display::Sprite {
 public:
  /** Seconds the modal backdrop takes to fade in. */
  static constexpr double MODAL_FADE_SECONDS = 0.3;

  explicit AbstractState(platform::tween::Tweener& tweener, std::string stateId = "");
  ~AbstractState() override;

  const std::string& stateId() const { return _stateId; }
  void setStateId(std::string id) { _stateId = std::move(id); }

  /** Called by the owner after creating the state. Empty here. */
  virtual void initialize(const std::any& data);
  /** Called when a `set` replaces the state. Empty here. */
  virtual void close();
  /** A state that loads before it can be shown gives a signal it dispatches when ready; none here. */
  virtual platform::signals::Signal<>* sigLoaded();

  /** Lays a black veil at 50 % over the children the state has now, fading in. */
  void showModalBG();
  /** Takes the veil away at once; the next `showModalBG` makes a new one. */
  void hideModalBG();

  /** Sets both scale factors. */
  void setScaleXY(double value) { setScale(value); }

  /** The state asks its owner to act: (action, value). */
  platform::signals::Signal<const std::string&, const std::any&> sigInteraction;
  /** The state asks its owner to show an alert: (alertType, value). */
  platform::signals::Signal<const std::string&, const std::any&> sigAlert;

 protected:
  platform::tween::Tweener& tweener() const { return _tweener; }

 private:
  platform::tween::Tweener& _tweener;
  std::string _stateId;
  std::shared_ptr<platform::display::Sprite> _backdrop;
};

}  // namespace framework::view
