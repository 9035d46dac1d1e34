#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace platform::display {

/**
 * A display object with ordered children: index 0 is drawn first (at the bottom), the last on top.
 * Adding a child that has a parent moves it. Index arguments out of range are ignored (the call
 * returns null or false), so a caller never brings the tree into a broken state.
 */
class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer() = default;
  ~DisplayObjectContainer() override;

  /** Puts the child on top; returns it (null when it cannot be added: null, itself, or an ancestor). */
  DisplayObjectPtr addChild(DisplayObjectPtr child);
  /** Puts the child at the index (0 = bottom, numChildren() = top). */
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  template <typename T>
  std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
    return addChild(DisplayObjectPtr(child)) ? child : nullptr;
  }
  template <typename T>
  std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index) {
    return addChildAt(DisplayObjectPtr(child), index) ? child : nullptr;
  }

  /** Takes the child off; returns it, or null when it is not a child of this container. */
  DisplayObjectPtr removeChild(const DisplayObject* child);
  DisplayObjectPtr removeChildAt(int index);
  /** Removes the children from `begin` up to and including `end`. */
  void removeChildren(int begin = 0, int end = std::numeric_limits<int>::max());

  bool swapChildren(const DisplayObject* a, const DisplayObject* b);
  bool swapChildrenAt(int i, int j);
  /** The child's index, or -1 when it is not a child. */
  int getChildIndex(const DisplayObject* child) const;
  bool setChildIndex(const DisplayObject* child, int index);

  int numChildren() const { return static_cast<int>(_children.size()); }
  DisplayObjectPtr getChildAt(int index) const;
  /** The first child of that name, or null. */
  DisplayObjectPtr getChildByName(std::string_view name) const;
  template <typename T>
  std::shared_ptr<T> getChildByName(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }
  /** Follows child names separated by '/' ("bottomBarUI/btnDeal"); null when a step is missing. */
  DisplayObjectPtr getChildByPath(std::string_view path) const;
  /** True for the object itself and for any of its descendants. */
  bool contains(const DisplayObject* object) const;
  const std::vector<DisplayObjectPtr>& children() const { return _children; }

  /** Whether the children can be hit by the pointer; when off, a hit on them counts for this container. */
  bool mouseChildren() const { return _mouseChildren; }
  void setMouseChildren(bool on) { _mouseChildren = on; }

  bool isInteractive() const override { return true; }
  DisplayObjectContainer* asContainer() override { return this; }
  const DisplayObjectContainer* asContainer() const override { return this; }

 protected:
  /** Called after the children list changed (timelines keep their own records). */
  virtual void onChildRemoved(const DisplayObject*) {}

 private:
  friend class DisplayObject;
  friend class MovieClip;
  /** Inserts without the checks; `index` is valid. */
  void insertChild(DisplayObjectPtr child, int index);
  DisplayObjectPtr detachAt(int index);

  std::vector<DisplayObjectPtr> _children;
  bool _mouseChildren = true;
};

}  // namespace platform::display
