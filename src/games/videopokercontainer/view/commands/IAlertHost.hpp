#pragma once

#include <any>
#include <string>

#include "framework/view/AbstractState.hpp"
#include "games/videopokercontainer/controller/IHudController.hpp"
#include "platform/display/Rectangle.hpp"

namespace games::videopokercontainer::view::commands {

/** What an alert command needs of the HUD: a screen to show on, its router and its controller. */
class IAlertHost {
 public:
  virtual ~IAlertHost() = default;

  /** The screen the alerts go on, above everything else; its modal backdrop lies under blockers. */
  virtual framework::view::AbstractState& alertParent() = 0;
  /** The area alerts are centred in, in the parent's coordinates. */
  virtual platform::display::Rectangle alertArea() const = 0;
  /** The HUD's action router: what the windows' buttons ask for. */
  virtual void onAction(const std::string& action, const std::any& value) = 0;
  virtual controller::IHudController& conn() = 0;
};

}  // namespace games::videopokercontainer::view::commands
