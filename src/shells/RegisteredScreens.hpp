#pragma once

#include "platform/assets/ScreenRegistry.hpp"

namespace shells {

/**
 * Every screen and window of the program, each registered once by its declaration. A new screen
 * declares its `SCREEN` (symbol and table of children) in its class and adds one line here; the
 * asset-library contract test and the program's start-up then check the library against it.
 */
const platform::assets::ScreenRegistry& registeredScreens();

}  // namespace shells
