/*
 * Owns the extensions in a map keyed by name and hands out plain pointers, which callers must not
 * delete.
 */
#include "server/ext/ExtensionRegistry.hpp"

#include "server/ext/ServerErrors.hpp"

namespace server::ext {

platform::base::Status ExtensionRegistry::add(std::unique_ptr<Extension> extension) {
  const std::string name = extension->name();
  if (_extensions.count(name) != 0) {
    // The refused extension is destroyed with the parameter when this returns.
    return platform::base::Error{GENERAL_ERROR, "an extension named " + name + " exists already"};
  }
  _extensions.emplace(name, std::move(extension));
  return platform::base::okStatus();
}

Extension* ExtensionRegistry::find(std::string_view name) const {
  const auto it = _extensions.find(name);
  return it == _extensions.end() ? nullptr : it->second.get();
}

std::vector<Extension*> ExtensionRegistry::all() const {
  std::vector<Extension*> result;
  for (const auto& [name, extension] : _extensions) {
    // Follows the map, so the list is sorted by name, whatever the order of adding.
    result.push_back(extension.get());
  }
  return result;
}

}  // namespace server::ext
