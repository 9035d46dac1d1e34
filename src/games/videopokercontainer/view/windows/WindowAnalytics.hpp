#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace games::videopokercontainer::view::windows {

/** Calls a function of the hosting page (name, arguments); empty where there is no page. */
using PageCall = std::function<void(const std::string& function, const std::vector<std::string>& arguments)>;

/**
 * Reports a window's event with the login name (setting "username"): to the hosting page's
 * "gaTrackEvent" where there is a page (with the value when `valueToPage`), and, when `toPlugin`, to
 * the analytics plug-in where it runs.
 */
void reportWindowEvent(const PageCall& page, const std::string& action, const std::string& label,
                       const std::optional<std::string>& value, bool toPlugin, bool valueToPage);

}  // namespace games::videopokercontainer::view::windows
