#pragma once

#include <functional>
#include <string_view>

#include "platform/display/DisplayObject.hpp"

namespace games::videopokercontainer::view::commands {

class ShowAlertCommand;

/**
 * The view each alert type is shown with. A maker builds the view for the command's type and data,
 * fills its texts and wires its buttons to the HUD (`command.hud()`); a blocker's maker connects the
 * window's close to `command.closeWindow()`. A type without a maker (or whose maker gives none) shows
 * nothing.
 */
class AlertViews {
 public:
  using Maker = std::function<platform::display::DisplayObjectPtr(ShowAlertCommand& command)>;

  /** The maker of the type; null when the type has no view. */
  static const Maker* find(std::string_view type);
};

}  // namespace games::videopokercontainer::view::commands
