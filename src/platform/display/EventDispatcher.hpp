#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/display/Event.hpp"
#include "platform/signals/MemberKey.hpp"

namespace platform::display {

/** Identifies one event listener; returned by `addEventListener`. 0 is never used. */
using ListenerId = std::uint64_t;

/**
 * Keeps event listeners by event type and calls them.
 *
 * A function listener gets a new id at every add. An object-and-member listener has an identity:
 * adding it again for the same type is a no-op, and it can be removed by naming it again. Listeners
 * may be added or removed while an event is dispatched (a removed one no longer runs, an added one runs
 * from the next dispatch on); a listener may even destroy the dispatcher it listens to.
 */
class EventDispatcher {
 public:
  using Listener = std::function<void(Event&)>;

  EventDispatcher() = default;
  virtual ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  ListenerId addEventListener(const std::string& type, Listener fn);
  /** `object->method(event)` for events of this type; a no-op when already added. */
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method> ListenerId addEventListener(const std::string& type, T* object,
                                                                                 Method method) {
    const signals::MemberKey key(object, method);
    if (auto id = findMember(type, key)) return id;
    return insert(
        type, [object, method](Event& e) { (object->*method)(e); }, key);
  }

  bool removeEventListener(const std::string& type, ListenerId id);
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method>
  bool removeEventListener(const std::string& type, T* object, Method method) {
    const auto id = findMember(type, signals::MemberKey(object, method));
    return id != 0 && removeEventListener(type, id);
  }
  /** Removes every listener given as a member of this object, of any type. */
  void removeEventListenersOf(const void* object);
  /** Removes every listener of the type, or of every type when the type is empty. */
  void removeAllEventListeners(const std::string& type = {});

  bool hasEventListener(const std::string& type) const;

  /**
   * Dispatches the event with this object as its target: its own listeners run, then, for a bubbling
   * event, those of each parent up to the stage. Returns false when a listener called `preventDefault`.
   */
  bool dispatchEvent(Event& event);
  /** Dispatches a plain `Event` of this type. */
  bool dispatchEvent(const std::string& type, bool bubbles = false);

 protected:
  /** Where a bubbling event goes next; display objects answer their parent. */
  virtual EventDispatcher* bubbleParent() const { return nullptr; }
  /** Keeps this object alive while its listeners run (display objects are shared). */
  virtual std::shared_ptr<const void> retain() const { return nullptr; }
  /** A listener for events of this type was added. */
  virtual void onListenerAdded(const std::string& type) { (void)type; }

 private:
  struct Entry {
    ListenerId id = 0;
    std::string type;
    Listener fn;
    signals::MemberKey member;
    bool removed = false;
  };

  ListenerId findMember(const std::string& type, const signals::MemberKey& key) const;
  ListenerId insert(const std::string& type, Listener fn, const signals::MemberKey& member);
  /** Runs this object's listeners for the event; false when the dispatcher died meanwhile. */
  bool invoke(Event& event);

  std::vector<std::shared_ptr<Entry>> _entries;
  ListenerId _nextId = 1;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::display
