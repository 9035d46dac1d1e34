#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "server/ext/Extension.hpp"

namespace server::ext {

/** The extensions of the server, by the name clients address them with. */
class ExtensionRegistry {
 public:
  /** Adds an extension; a second one under a name already taken is an error. */
  platform::base::Status add(std::unique_ptr<Extension> extension);
  /** None when no extension has the name. */
  Extension* find(std::string_view name) const;
  std::vector<Extension*> all() const;

 private:
  std::map<std::string, std::unique_ptr<Extension>, std::less<>> _extensions;
};

}  // namespace server::ext
