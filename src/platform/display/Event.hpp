#pragma once

#include <string>

namespace platform::display {

class EventDispatcher;

/**
 * Something that happened to an event dispatcher. Bubbling events travel from the target up through
 * its parents to the stage; `stopPropagation` ends the trip after the current object's listeners,
 * `stopImmediatePropagation` right after the current listener.
 */
class Event {
 public:
  // Types used by the display tree.
  static constexpr const char* ADDED = "added";                  ///< bubbles; on the child added
  static constexpr const char* REMOVED = "removed";              ///< bubbles; before the removal
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";  ///< the object and each descendant
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ENTER_FRAME = "enterFrame";  ///< every frame, objects on the stage
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* CHANGE = "change";  ///< input text changed; clip scripts
  static constexpr const char* FOCUS_IN = "focusIn";
  static constexpr const char* FOCUS_OUT = "focusOut";

  explicit Event(std::string type, bool bubbles = false) : _type(std::move(type)), _bubbles(bubbles) {}
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  const std::string& type() const { return _type; }
  bool bubbles() const { return _bubbles; }
  /** The object the event was dispatched on. */
  EventDispatcher* target() const { return _target; }
  /** The object whose listeners run now. */
  EventDispatcher* currentTarget() const { return _currentTarget; }
  template <typename T>
  T* targetAs() const {
    return dynamic_cast<T*>(_target);
  }
  template <typename T>
  T* currentTargetAs() const {
    return dynamic_cast<T*>(_currentTarget);
  }

  void stopPropagation() { _stopped = true; }
  void stopImmediatePropagation() { _stopped = _stoppedNow = true; }
  bool isPropagationStopped() const { return _stopped; }
  void preventDefault() { _defaultPrevented = true; }
  bool isDefaultPrevented() const { return _defaultPrevented; }

 private:
  friend class EventDispatcher;
  std::string _type;
  bool _bubbles = false;
  EventDispatcher* _target = nullptr;
  EventDispatcher* _currentTarget = nullptr;
  bool _stopped = false;
  bool _stoppedNow = false;
  bool _defaultPrevented = false;
};

}  // namespace platform::display
