/*
 * Passes each top-bar event to the shared window reporter with both flags on, so the plug-in and
 * the page's value are included.
 */
#include "games/videopokercontainer/view/hud/topbar/TopBarAnalytics.hpp"

namespace games::videopokercontainer::view::hud::topbar {

void trackEvent(const PageCall& page, const std::string& action, const std::string& label,
                const std::optional<std::string>& value) {
  windows::reportWindowEvent(page, action, label, value, /*toPlugin=*/true, /*valueToPage=*/true);
}

}  // namespace games::videopokercontainer::view::hud::topbar
