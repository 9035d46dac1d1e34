#pragma once

#include <functional>
#include <string_view>

namespace framework::tools {

/**
 * The one log function. The line goes to the hosting page's console when a page bridge is present,
 * then to the runtime's trace. Both receive the line with every registered secret masked
 * (see `platform::runtime::Trace`), so a password, cipher key or session never leaves in a line.
 */
void output(std::string_view value);

/** The page bridge's "console.log"; an empty function removes it. */
void setPageConsole(std::function<void(std::string_view line)> console);

}  // namespace framework::tools
