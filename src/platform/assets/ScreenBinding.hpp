#pragma once

#include <memory>
#include <string_view>

#include "platform/assets/Child.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace platform::assets {

/**
 * Binds a screen's children by its table: the screen asks only for children its table declares, as the
 * table declares them, so the table the library is checked against is the one the code lives by.
 *
 *     const ScreenBinding bind(SCREEN, *_view);
 *     _txtTitle = bind.child<TextField>(TXT_TITLE);      // declared required
 *     _btnClose = bind.findChild<MovieClip>(BTN_CLOSE);  // declared optional: null when not drawn
 *
 * A child that is missing or of another kind in the drawing is an AssetError naming the file, the
 * symbol, the child and the kind. Asking for a child the table does not declare, or declares optional
 * where the code requires it (or the reverse), or as a looser kind than the code binds, is a fault of
 * the screen's code: `std::logic_error` naming the screen and the child.
 */
class ScreenBinding {
 public:
  ScreenBinding(const ScreenSpec& screen, const display::DisplayObjectContainer& root) : _screen(screen), _root(root) {}

  /** A child the table calls required. */
  template <typename T>
  std::shared_ptr<T> child(std::string_view path) const {
    declared(path, kindFor<T>(), false);
    return detail::bind<T>(_root, path, true);
  }
  /** A child the table calls optional: null when the drawing leaves it out. */
  template <typename T>
  std::shared_ptr<T> findChild(std::string_view path) const {
    declared(path, kindFor<T>(), true);
    return detail::bind<T>(_root, path, false);
  }

  const ScreenSpec& screen() const { return _screen; }

 private:
  void declared(std::string_view path, ChildKind kind, bool optional) const;

  const ScreenSpec& _screen;
  const display::DisplayObjectContainer& _root;
};

}  // namespace platform::assets
