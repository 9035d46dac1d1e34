#pragma once

#include <optional>
#include <string>

namespace games::videopokercontainer::view::hud::topbar {

/** Reports an event of the top bar with the login name (setting "username"), where analytics run. */
void trackEvent(const std::string& action, const std::string& label, std::optional<std::string> value = std::nullopt);

}  // namespace games::videopokercontainer::view::hud::topbar
