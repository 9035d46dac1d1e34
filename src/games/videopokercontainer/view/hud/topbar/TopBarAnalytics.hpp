#pragma once

#include <optional>
#include <string>

#include "games/videopokercontainer/view/windows/WindowAnalytics.hpp"

namespace games::videopokercontainer::view::hud::topbar {

using windows::PageCall;

/**
 * Reports an event of the top bar with the login name (setting "username"), each way where it is
 * available: to the hosting page's "gaTrackEvent" and to the analytics plug-in.
 */
void trackEvent(const PageCall& page, const std::string& action, const std::string& label,
                const std::optional<std::string>& value = std::nullopt);

}  // namespace games::videopokercontainer::view::hud::topbar
