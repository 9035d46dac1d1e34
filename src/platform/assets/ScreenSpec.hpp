#pragma once

#include <span>
#include <string_view>

#include "platform/assets/ChildKind.hpp"

namespace platform::assets {

struct ScreenSpec;

/**
 * A named child a screen binds: a path of names separated by '/' ("textHolder/txtDisplay"), the kind
 * the code binds it as, and whether the drawing may leave it out. A child bound as a widget of its own
 * names that widget's table in `screen`: its children are then checked inside this child.
 */
struct ChildSpec {
  std::string_view path;
  ChildKind kind = ChildKind::Any;
  bool optional = false;
  const ScreenSpec* screen = nullptr;
};

/**
 * What a screen or window is built on, declared once in its class: the symbol of the asset library it
 * instantiates (empty for a widget that only ever binds a child of another screen) and the table of the
 * children it binds. Binding (`ScreenBinding`), the library's check and the screen registry all read it.
 *
 *     static constexpr ChildSpec CHILDREN[] = {
 *         {TXT_TITLE, ChildKind::Text},
 *         {BTN_CLOSE, ChildKind::Clip, true},
 *     };
 *     static constexpr ScreenSpec SCREEN{"MyWindow", "UIMyWindow", CHILDREN};
 */
struct ScreenSpec {
  std::string_view name;    ///< the class, as messages name the screen
  std::string_view symbol;  ///< the class of the library's symbol
  std::span<const ChildSpec> children = {};

  /** The entry of that path, following nested tables ("bar/btnDeal" through the bar's own table); null if none. */
  constexpr const ChildSpec* find(std::string_view path) const {
    const ScreenSpec* table = this;
    while (table) {
      for (const auto& spec : table->children)
        if (spec.path == path) return &spec;
      // A path that starts with a child bound as a widget continues in that widget's table.
      const ScreenSpec* next = nullptr;
      for (const auto& spec : table->children)
        if (spec.screen && path.size() > spec.path.size() && path.starts_with(spec.path) &&
            path[spec.path.size()] == '/') {
          path.remove_prefix(spec.path.size() + 1);
          next = spec.screen;
          break;
        }
      table = next;
    }
    return nullptr;
  }
};

}  // namespace platform::assets
