/*
 * Keeps the child lists and the parent pointers in step while telling listeners about each move.
 * Adding takes the child from its old parent, inserts it, then sends the added event and the stage
 * events; removing sends its events first, while the child is still attached, and detaches it
 * last. Listeners may change the tree during any of these events, so parents and indexes are
 * looked up again afterwards.
 */
#include "platform/display/DisplayObjectContainer.hpp"

#include <algorithm>
#include <cassert>

#include "platform/display/Event.hpp"
#include "platform/display/Stage.hpp"

namespace platform::display {

namespace {

/** The object and its descendants, parents first, so stage events can be sent after the tree settled. */
void collectSubtree(const DisplayObjectPtr& o, std::vector<DisplayObjectPtr>& out) {
  out.push_back(o);
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(o.get()))
    for (const auto& child : c->children()) collectSubtree(child, out);
}

// The subtree is copied into owning pointers first, so listeners can add, remove or drop objects
// without upsetting the loop. An object taken out midway still gets its event.
void sendStageEvent(const DisplayObjectPtr& root, const char* type) {
  std::vector<DisplayObjectPtr> all;
  collectSubtree(root, all);
  for (const auto& o : all) {
    Event e(type, false);
    o->dispatchEvent(e);
  }
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children may live on through other references, and would otherwise keep a pointer to a
  // destroyed parent.
  for (auto& c : _children) c->_parent = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  if (!child) return nullptr;
  int index = numChildren();
  // Re-adding a child does not raise the count, so the top place is one lower: with 3 children it
  // is index 2.
  if (child->_parent == this) --index;
  return addChildAt(std::move(child), index);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
  if (!child || child.get() == this) return nullptr;
  if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
      asContainer && asContainer->contains(this))
    return nullptr;  // an ancestor cannot become its own descendant
  // A child already here is only reordered, without added or removed events.
  if (child->_parent == this) {
    if (index < 0 || index >= numChildren()) return nullptr;
    setChildIndex(child.get(), index);
    return child;
  }
  // The index is checked before the child leaves its old parent, so a bad index leaves it where it
  // was.
  if (index < 0 || index > numChildren()) return nullptr;
  if (child->_parent) {
    child->_parent->removeChild(child.get());
    // A listener of the removal may have put it somewhere else or changed this container.
    if (child->_parent) return nullptr;
    // Removal listeners may have shrunk this list: index 4 with 2 children left becomes 2.
    index = std::min(index, numChildren());
  }
  insertChild(child, index);
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  // A listener of the added event may have taken the child away again; then the stage events are
  // not sent from here.
  if (Stage* s = stage(); s && child->_parent == this) {
    child->onStageChanged(s);
    sendStageEvent(child, Event::ADDED_TO_STAGE);
  }
  return child;
}

void DisplayObjectContainer::insertChild(DisplayObjectPtr child, int index) {
  // The parent is set first because the next line moves the pointer out of `child`.
  child->_parent = this;
  _children.insert(_children.begin() + index, std::move(child));
  invalidateTree();
}

// The index must be valid. The copied pointer keeps the child alive past the erase, and
// onChildRemoved runs once the list and parent are already updated.
DisplayObjectPtr DisplayObjectContainer::detachAt(int index) {
  DisplayObjectPtr child = _children[static_cast<std::size_t>(index)];
  _children.erase(_children.begin() + index);
  child->_parent = nullptr;
  invalidateTree();
  onChildRemoved(child.get());
  return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
  const int index = getChildIndex(child);
  return index < 0 ? nullptr : removeChildAt(index);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  DisplayObjectPtr child = _children[static_cast<std::size_t>(index)];
  Event removed(Event::REMOVED, true);
  child->dispatchEvent(removed);
  Stage* s = stage();
  if (s && child->_parent == this) {
    sendStageEvent(child, Event::REMOVED_FROM_STAGE);
    child->onStageChanged(nullptr);
  }
  // Listeners may have moved things around: remove the child wherever it now is in this container.
  const int now = getChildIndex(child.get());
  // A listener has already removed it, so there is nothing to detach, but the caller still gets
  // the child.
  if (now < 0) return child;
  return detachAt(now);
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
  begin = std::max(begin, 0);
  end = std::min(end, numChildren() - 1);
  // Going from the top down keeps the lower indexes valid after each removal. The inner check
  // covers listeners that remove further children.
  for (int i = end; i >= begin; --i)
    if (i < numChildren()) removeChildAt(i);
}

bool DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
  // An object that is not a child gives -1, which swapChildrenAt rejects.
  return swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

bool DisplayObjectContainer::swapChildrenAt(int i, int j) {
  if (i < 0 || j < 0 || i >= numChildren() || j >= numChildren()) return false;
  if (i != j) {
    std::swap(_children[static_cast<std::size_t>(i)], _children[static_cast<std::size_t>(j)]);
    invalidateTree();
  }
  return true;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (std::size_t i = 0; i < _children.size(); ++i)
    if (_children[i].get() == child) return static_cast<int>(i);
  return -1;
}

// The index is the final position, counted after the child is taken out: moving A to 2 in A, B, C
// gives B, C, A. No events are sent.
bool DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  const int from = getChildIndex(child);
  if (from < 0 || index < 0 || index >= numChildren()) return false;
  if (from == index) return true;
  DisplayObjectPtr keep = _children[static_cast<std::size_t>(from)];
  _children.erase(_children.begin() + from);
  _children.insert(_children.begin() + index, std::move(keep));
  invalidateTree();
  return true;
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return _children[static_cast<std::size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (const auto& c : _children)
    if (c->name() == name) return c;
  return nullptr;
}

// Empty steps are skipped, so "/a//b" finds the same as "a/b", and an empty path gives null. A
// step below something that is not a container also gives null.
DisplayObjectPtr DisplayObjectContainer::getChildByPath(std::string_view path) const {
  const DisplayObjectContainer* at = this;
  DisplayObjectPtr found;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) continue;
    if (!at) return nullptr;
    found = at->getChildByName(step);
    if (!found) return nullptr;
    at = dynamic_cast<const DisplayObjectContainer*>(found.get());
  }
  return found;
}

// Walks up from the object, so the cost depends on its depth and not on the size of this subtree;
// null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  for (const DisplayObject* o = object; o; o = o->parent())
    if (o == this) return true;
  return false;
}

}  // namespace platform::display
