#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/events/QuentaEvent.hpp"
#include "platform/signals/Signal.hpp"

namespace framework::events {

/**
 * Dispatches `QuentaEvent`s to the listeners of their type, one signal per type underneath, so the
 * signals' rules hold: a listener added twice (same object and member) listens once, and listeners
 * may be added or removed while an event is dispatched.
 */
class EventDispatcher {
 public:
  using Listener = std::function<void(const QuentaEvent&)>;
  using Id = platform::signals::ListenerId;

  EventDispatcher() = default;
  virtual ~EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  Id addEventListener(std::string_view type, Listener fn) { return signal(type).add(std::move(fn)); }
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method> Id addEventListener(std::string_view type, T* object,
                                                                         Method method) {
    return signal(type).add(object, method);
  }

  bool removeEventListener(std::string_view type, Id id) {
    auto* s = find(type);
    return s && s->remove(id);
  }
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method>
  bool removeEventListener(std::string_view type, T* object, Method method) {
    auto* s = find(type);
    return s && s->remove(object, method);
  }
  /** Removes every listener of every type that belongs to object. */
  void removeAllOf(const void* object) {
    for (auto& [type, s] : _signals) s->removeAllOf(object);
  }

  bool hasEventListener(std::string_view type) const {
    auto it = _signals.find(type);
    return it != _signals.end() && it->second->numListeners() > 0;
  }

  void dispatchEvent(const QuentaEvent& event) {
    if (auto* s = find(event.type)) s->dispatch(event);
  }

 private:
  using EventSignal = platform::signals::Signal<const QuentaEvent&>;

  EventSignal& signal(std::string_view type) {
    auto it = _signals.find(type);
    if (it == _signals.end()) it = _signals.emplace(std::string(type), std::make_unique<EventSignal>()).first;
    return *it->second;
  }
  EventSignal* find(std::string_view type) {
    auto it = _signals.find(type);
    return it == _signals.end() ? nullptr : it->second.get();
  }

  std::map<std::string, std::unique_ptr<EventSignal>, std::less<>> _signals;
};

}  // namespace framework::events
