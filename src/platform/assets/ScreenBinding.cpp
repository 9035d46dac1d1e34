#include "platform/assets/ScreenBinding.hpp"

#include <stdexcept>
#include <string>

namespace platform::assets {

void ScreenBinding::declared(std::string_view path, ChildKind kind, bool optional) const {
  const auto fault = [&](const std::string& what) {
    throw std::logic_error("screen " + std::string(_screen.name) + ": child \"" + std::string(path) + "\": " + what);
  };
  const ChildSpec* spec = _screen.find(path);
  if (!spec) fault("not in the screen's table of children");
  if (spec->optional != optional)
    fault(spec->optional ? "the table calls it optional, the code requires it"
                         : "the table calls it required, the code takes it as optional");
  // The table must promise at least what the code relies on, or the library's check would pass a drawing the code rejects.
  if (!kindFits(spec->kind, kind))
    fault("bound as " + describeKind(kind) + ", the table promises only " + describeKind(spec->kind));
}

}  // namespace platform::assets
