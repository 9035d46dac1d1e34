#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/signals/MemberKey.hpp"

namespace platform::signals {

/** Identifies one listener of one signal; returned by `add` and accepted by `remove`. 0 is never used. */
using ListenerId = std::uint64_t;

/**
 * A typed one-to-many callback list.
 *
 * A listener has an identity: an object and one of its members, or the id `add` returned for a
 * function. Adding a listener that is already added is a no-op and returns its id. Listeners may be
 * added and removed while the signal dispatches: a listener removed during a dispatch does not run,
 * one added during a dispatch runs from the next dispatch on. The signal may even be destroyed by
 * one of its own listeners; the dispatch then stops.
 */
template <typename... Args>
class Signal {
 public:
  using Function = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { _state->alive = false; }

  /** Adds a function; every call adds a new listener. */
  ListenerId add(Function fn) { return insert(std::move(fn), {}, false); }
  /** Adds a function that is removed just before its first call. */
  ListenerId addOnce(Function fn) { return insert(std::move(fn), {}, true); }

  /** Adds `object->method`; a no-op when that pair is already listening. */
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method> ListenerId add(T* object, Method method) {
    return insertMember(object, method, false);
  }
  /** Adds `object->method` for one dispatch only. */
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method> ListenerId addOnce(T* object, Method method) {
    return insertMember(object, method, true);
  }

  /** Removes the listener with this id; false when there is none. */
  bool remove(ListenerId id) {
    return eraseIf([id](const Listener& l) { return l.id == id; });
  }
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method>
  bool remove(T* object, Method method) {
    const MemberKey key(object, method);
    return eraseIf([&](const Listener& l) { return l.member.matches(key); });
  }
  /** Removes every listener that belongs to this object. */
  void removeAllOf(const void* object) {
    while (eraseIf([object](const Listener& l) { return l.member.object() == object; })) {}
  }
  void removeAll() {
    for (auto& l : _state->listeners) l->removed = true;
    _state->listeners.clear();
  }

  template <typename T, typename Method>
  bool has(T* object, Method method) const {
    return find(MemberKey(object, method)) != nullptr;
  }
  std::size_t numListeners() const { return _state->listeners.size(); }

  /** Calls every listener in the order they were added. */
  void dispatch(Args... args) {
    auto state = _state;  // keeps the list alive if a listener destroys this signal
    auto snapshot = state->listeners;
    for (auto& l : snapshot) {
      if (!state->alive) return;
      if (l->removed) continue;
      if (l->once) eraseFrom(*state, l.get());
      l->fn(args...);
    }
  }

 private:
  struct Listener {
    ListenerId id = 0;
    Function fn;
    MemberKey member;
    bool once = false;
    bool removed = false;
  };
  struct State {
    std::vector<std::shared_ptr<Listener>> listeners;
    ListenerId nextId = 1;
    bool alive = true;
  };

  const Listener* find(const MemberKey& key) const {
    for (const auto& l : _state->listeners)
      if (l->member.matches(key)) return l.get();
    return nullptr;
  }

  template <typename T, typename Method>
  ListenerId insertMember(T* object, Method method, bool once) {
    const MemberKey key(object, method);
    if (const Listener* existing = find(key)) return existing->id;
    Function fn = [object, method](Args... args) { std::invoke(method, object, args...); };
    return insert(std::move(fn), key, once);
  }

  ListenerId insert(Function fn, const MemberKey& member, bool once) {
    auto l = std::make_shared<Listener>();
    l->id = _state->nextId++;
    l->fn = std::move(fn);
    l->member = member;
    l->once = once;
    _state->listeners.push_back(l);
    return l->id;
  }

  template <typename Pred>
  bool eraseIf(Pred pred) {
    for (auto& l : _state->listeners)
      if (pred(*l)) {
        eraseFrom(*_state, l.get());
        return true;
      }
    return false;
  }
  static void eraseFrom(State& state, Listener* target) {
    target->removed = true;
    std::erase_if(state.listeners, [target](const auto& l) { return l.get() == target; });
  }

  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace platform::signals
