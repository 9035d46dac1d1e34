/*
 * Stores listeners in the order they were added and runs them when an event is dispatched.
 * Dispatch first fixes the path from the target up through its bubble parents, then lets each
 * object on it run its listeners from a snapshot. Two flags carry removals into that loop: an
 * entry's `removed` flag reaches snapshots that still hold the entry, and the shared `_alive` flag
 * tells a running loop that its dispatcher is gone.
 */
#include "platform/display/EventDispatcher.hpp"

#include <algorithm>

namespace platform::display {

EventDispatcher::~EventDispatcher() {
  *_alive = false;
  for (auto& e : _entries) e->removed = true;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn) {
  return insert(type, std::move(fn), {});
}

ListenerId EventDispatcher::insert(const std::string& type, Listener fn, const signals::MemberKey& member) {
  auto e = std::make_shared<Entry>();
  e->id = _nextId++;
  e->type = type;
  e->fn = std::move(fn);
  e->member = member;
  _entries.push_back(std::move(e));
  // Read back from the stored entry because `e` has been moved from, and taken before the hook
  // below, since an override could change the list.
  const ListenerId id = _entries.back()->id;
  onListenerAdded(type);
  return id;
}

ListenerId EventDispatcher::findMember(const std::string& type, const signals::MemberKey& key) const {
  for (const auto& e : _entries)
    if (e->member.matches(key) && e->type == type) return e->id;
  return 0;
}

bool EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
  for (auto it = _entries.begin(); it != _entries.end(); ++it)
    if ((*it)->id == id && (*it)->type == type) {
      (*it)->removed = true;
      _entries.erase(it);
      return true;
    }
  return false;
}

void EventDispatcher::removeEventListenersOf(const void* object) {
  std::erase_if(_entries, [object](const auto& e) {
    if (e->member.object() != object) return false;
    e->removed = true;
    return true;
  });
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
  std::erase_if(_entries, [&type](const auto& e) {
    if (!type.empty() && e->type != type) return false;
    e->removed = true;
    return true;
  });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(_entries.begin(), _entries.end(), [&type](const auto& e) { return e->type == type; });
}

bool EventDispatcher::invoke(Event& event) {
  std::vector<std::shared_ptr<Entry>> snapshot;
  for (const auto& e : _entries)
    if (e->type == event.type()) snapshot.push_back(e);
  // Having no listeners counts as success, so a bubbling event passes through this object to its
  // parent.
  if (snapshot.empty()) return true;
  // This copy of the pointer outlives the dispatcher, so the flag can still be read after a
  // listener has destroyed the object; `_alive` itself could not.
  auto alive = _alive;
  for (auto& e : snapshot) {
    if (!*alive) return false;
    if (e->removed) continue;
    auto fn = e->fn;  // the listener may remove itself
    fn(event);
    if (event._stoppedNow) break;
  }
  return *alive;
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event._target = this;
  // Cleared so that one Event object can be dispatched again after a listener stopped it.
  event._stopped = event._stoppedNow = false;
  // The path is fixed before any listener runs, and every object on it is kept alive meanwhile.
  std::vector<EventDispatcher*> path{this};
  std::vector<std::shared_ptr<const void>> keep{retain()};
  if (event.bubbles())
    for (auto* p = bubbleParent(); p; p = p->bubbleParent()) {
      path.push_back(p);
      keep.push_back(p->retain());
    }
  for (std::size_t i = 0; i < path.size(); ++i) {
    event._currentTarget = path[i];
    if (!path[i]->invoke(event)) break;
    if (event._stopped) break;
  }
  event._currentTarget = nullptr;
  return !event._defaultPrevented;
}

bool EventDispatcher::dispatchEvent(const std::string& type, bool bubbles) {
  Event e(type, bubbles);
  return dispatchEvent(e);
}

}  // namespace platform::display
