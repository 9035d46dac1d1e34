/*
 * Offers two independent display helpers: one writes a field's filters out as markup text, the
 * other shifts a container's origin while its children move back by the same distance.
 */
#include "framework/tools/display/utils.hpp"

#include "platform/display/BitmapFilter.hpp"

namespace framework::tools::display {

namespace {

// Escapes character by character in one pass, so the ampersands it writes itself are not escaped
// again.
std::string attributeText(const std::string& value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string utils::getFiltersFromTextField(const platform::display::TextField& field) {
  std::string out = "<filters>\n";
  for (const auto& filter : field.filters()) {
    if (!filter) continue;
    out += "  <" + filter->typeName();
    for (const auto& [name, value] : filter->properties()) out += " " + name + "=\"" + attributeText(value) + "\"";
    out += "/>\n";
  }
  return out + "</filters>";
}

void utils::setRegPoint(platform::display::DisplayObjectContainer& container, double x, double y) {
  // Without a parent, the stage's space is the one the container is placed in.
  const auto bounds = container.getBounds(container.parent());
  // With the container at 50, its bounds starting at 30 and x = 0, the origin lies 20 inside, so
  // the offset is -20 and the container goes to 30.
  const double offsetX = x - (container.x() - bounds.x);
  const double offsetY = y - (container.y() - bounds.y);
  container.setX(container.x() + offsetX);
  container.setY(container.y() + offsetY);
  // The children move in the container's own units.
  const double localX = container.scaleX() != 0 ? offsetX / container.scaleX() : 0;
  // At scale 2 an offset of -20 moves the children by +10 of their own units, which is 20 in the
  // parent. A zero scale has no such conversion, so the children stay put on that axis.
  const double localY = container.scaleY() != 0 ? offsetY / container.scaleY() : 0;
  for (const auto& child : container.children()) {
    child->setX(child->x() - localX);
    child->setY(child->y() - localY);
  }
}

}  // namespace framework::tools::display
