#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/ChildKind.hpp"
#include "platform/assets/SymbolInstance.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace platform::assets {

namespace detail {

/** The file and symbol an error about `parent`'s children names. */
inline std::pair<std::string, std::string> originOf(const display::DisplayObjectContainer& parent) {
  if (const auto* made = dynamic_cast<const SymbolInstance*>(&parent))
    return {made->symbol().file(), made->symbol().className()};
  return {{}, parent.name()};
}

template <typename T>
std::shared_ptr<T> bind(const display::DisplayObjectContainer& parent, std::string_view path, bool required) {
  auto object = parent.getChildByPath(path);
  if (!object) {
    if (!required) return nullptr;
    auto [file, symbol] = originOf(parent);
    throw AssetError(file, symbol, std::string(path), describeKind(kindFor<T>()), "missing");
  }
  auto typed = std::dynamic_pointer_cast<T>(object);
  if (!typed) {
    auto [file, symbol] = originOf(parent);
    throw AssetError(file, symbol, std::string(path), describeKind(kindFor<T>()),
                     "is " + describeKind(kindOf(*object)));
  }
  return typed;
}

}  // namespace detail

/**
 * The named child of a symbol instance, as a T, following a path of names ("bottomBarUI/btnDeal").
 * Throws AssetError naming the file, the symbol, the child and the kind when it is missing or is
 * something else. Children that exist only on some frames are found while the clip shows such a frame.
 */
template <typename T>
std::shared_ptr<T> child(const display::DisplayObjectContainer& parent, std::string_view path) {
  return detail::bind<T>(parent, path, true);
}
template <typename T, typename Parent>
std::shared_ptr<T> child(const std::shared_ptr<Parent>& parent, std::string_view path) {
  return detail::bind<T>(*parent, path, true);
}

/** An optional child: null when absent; AssetError when it is there but is something else. */
template <typename T>
std::shared_ptr<T> findChild(const display::DisplayObjectContainer& parent, std::string_view path) {
  return detail::bind<T>(parent, path, false);
}
template <typename T, typename Parent>
std::shared_ptr<T> findChild(const std::shared_ptr<Parent>& parent, std::string_view path) {
  return detail::bind<T>(*parent, path, false);
}

}  // namespace platform::assets
