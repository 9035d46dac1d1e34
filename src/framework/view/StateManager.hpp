#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/display/MouseEvent.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace framework::view {

/**
 * The stack of screens: full states at the bottom and windows laid over them, the last one current.
 *
 * `set` replaces the whole stack under a black cover: the cover fades in over `FADE_SECONDS`, the
 * screens are swapped, and it fades out again. The same cover at `LOCK_ALPHA` locks the screen. While
 * the cover is shown it lies above everything in the stack and takes the pointer, even when clear.
 */
class StateManager : public platform::display::Sprite {
 public:
  static constexpr double FADE_SECONDS = 0.5;
  static constexpr double LOCK_ALPHA = 0.7;

  explicit StateManager(platform::tween::Tweener& tweener,
                        std::optional<platform::display::Rectangle> size = std::nullopt);
  ~StateManager() override;

  /** Pushes the state on top, without cover or fade; nothing is closed. */
  void add(const platform::display::DisplayObjectPtr& state, const std::string& name);
  /** Replaces the stack by the state, closing the states it held, with a cross-fade. */
  void set(const platform::display::DisplayObjectPtr& state, const std::string& name);
  /** Takes an object off the stack and the display; no close, no `sigChange`. Others are ignored. */
  void remove(const platform::display::DisplayObject* target);
  /** Takes the state at that position (0 = bottom) off; a position outside the stack is ignored. */
  void remove(int index);

  /** Shows (at 70 %) or hides the cover. */
  void lock(bool value);
  /**
   * The same, and registers the handler for clicks on the cover, locking or not; adding it again
   * changes nothing. The stack never removes it: the handler removes itself from the cover
   * (`event.currentTarget()`) when it is done.
   */
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method>
  void lock(bool value, T* object, Method callBack) {
    _cover->addEventListener(platform::display::MouseEvent::CLICK, object, callBack);
    lock(value);
  }

  /** The last state on the stack; null when the stack is empty. */
  platform::display::DisplayObjectPtr currentState() const;
  const std::vector<platform::display::DisplayObjectPtr>& states() const { return _states; }

  const std::optional<platform::display::Rectangle>& size() const { return _size; }
  /** Stores the area and makes all of it take the pointer; none is ignored. */
  void setSize(std::optional<platform::display::Rectangle> size);

  /** The name given to `add` or `set`. */
  platform::signals::Signal<const std::string&>& sigChange() { return _sigChange; }

  /** The black cover (for owners that listen to its clicks). */
  const std::shared_ptr<platform::display::Sprite>& cover() const { return _cover; }

 private:
  void onAddedToStage(platform::display::Event&);
  void drawCover(double extraHeight);
  void drawArea();
  void fadeCover(double alpha, std::function<void()> onComplete);
  void onCoverBlack();
  void onCoverClear();
  bool onStack(const platform::display::DisplayObject* object) const;
  void takeOff(const platform::display::DisplayObject* object);

  platform::tween::Tweener& _tweener;
  std::vector<platform::display::DisplayObjectPtr> _states;
  /** States replaced by a `set` whose cover has not gone black yet (several, when sets overlap). */
  std::vector<platform::display::DisplayObjectPtr> _leaving;
  /** The state the running cross-fade brings in. */
  platform::display::DisplayObjectPtr _entering;
  std::optional<platform::display::Rectangle> _size;
  bool _sizeSet = false;
  bool _placed = false;
  std::shared_ptr<platform::display::Sprite> _cover;
  platform::signals::Signal<const std::string&> _sigChange;
};

}  // namespace framework::view
