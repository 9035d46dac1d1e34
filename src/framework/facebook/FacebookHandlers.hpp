#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/facebook/IFacebook.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Rectangle.hpp"

namespace framework::facebook {

/**
 * The handler of a platform: "desktop" the desktop handler; "android", "ios" and "ipad" the mobile
 * handler; any other the browser-canvas handler.
 */
std::shared_ptr<IFacebook> makeFacebookHandler(const std::string& platform, platform::display::DisplayObject& view,
                                               std::optional<platform::display::Rectangle> canvas = std::nullopt);

}  // namespace framework::facebook
