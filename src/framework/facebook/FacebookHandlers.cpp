/*
 * Picks the handler class for a platform name and returns it behind the shared `IFacebook`
 * interface, so the caller needs no handler class of its own.
 */
#include "framework/facebook/FacebookHandlers.hpp"

#include "framework/facebook/FacebookDesktopHandler.hpp"
#include "framework/facebook/FacebookMobileHandler.hpp"
#include "framework/facebook/FacebookWebHandler.hpp"

namespace framework::facebook {

std::shared_ptr<IFacebook> makeFacebookHandler(const std::string& platform, platform::display::DisplayObject& view,
                                               std::optional<platform::display::Rectangle> canvas) {
  if (platform == "desktop") return std::make_shared<FacebookDesktopHandler>(view, canvas);
  if (platform == "android" || platform == "ios" || platform == "ipad")
    return std::make_shared<FacebookMobileHandler>(view, canvas);
  // Names are compared exactly: "iOS" or an empty name ends here too.
  return std::make_shared<FacebookWebHandler>(view, canvas);
}

}  // namespace framework::facebook
