/*
 * Shows the picture of a server notification and turns a click on it into sigInteraction followed
 * by sigClose. The load starts in the constructor, and its answer goes to onLoaded(), which either
 * puts the bitmap on the empty sprite or logs the error and closes. The click listener is added
 * together with the picture, so there is nothing to press before that.
 */
#include "games/videopokercontainer/view/windows/HudServerNotification.hpp"

#include "framework/language/LangParser.hpp"
#include "framework/tools/output.hpp"
#include "framework/tools/utils.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Sprite.hpp"

namespace games::videopokercontainer::view::windows {

HudServerNotification::HudServerNotification(nlohmann::json notification, platform::net::Loader& loader,
                                             platform::runtime::EventLoop& loop)
    : AbstractWindow(std::make_shared<platform::display::Sprite>()),
      _notification(std::move(notification)),
      _load(loader, loop, LOAD_TIMEOUT_MS) {
  setButtonMode(true);
  _load.start(pictureUrl(_notification), [this](TimedPictureLoad::Picture pixels) { onLoaded(std::move(pixels)); });
}

HudServerNotification::~HudServerNotification() = default;

std::string HudServerNotification::pictureUrl(const nlohmann::json& notification) {
  const auto found = notification.find("imageURL");
  // A missing or non-string "imageURL" becomes an empty address instead of an exception from
  // get().
  const std::string url = found != notification.end() && found->is_string() ? found->get<std::string>() : "";
  return framework::tools::utils::replaceAll("$1", framework::language::LangParser::me().currentLanguage(), url);
}

void HudServerNotification::onLoaded(TimedPictureLoad::Picture pixels) {
  if (_closed) return;
  if (!pixels) {
    framework::tools::output("HudServerNotification: " + pixels.error().message);
    return close();
  }
  auto picture = std::make_shared<platform::display::Bitmap>(*pixels, true);
  // Half the size to the left and up puts the middle on the origin: 301 x 200 goes to (-150.5,
  // -100).
  picture->setPosition(-(*pixels)->width() / 2.0, -(*pixels)->height() / 2.0);
  auto holder = std::dynamic_pointer_cast<platform::display::Sprite>(view());
  holder->addChild(picture);
  holder->addEventListener(platform::display::MouseEvent::CLICK, this, &HudServerNotification::onClick);
  _picture = picture;
}

// The interaction comes first, so the HUD acts while the notification is still on screen.
void HudServerNotification::onClick(platform::display::Event&) {
  if (_closed) return;
  // Keeps the window alive if a listener releases it, since close() runs after the dispatch.
  auto self = shared_from_this();
  sigInteraction.dispatch(_notification);
  close();
}

void HudServerNotification::close() {
  if (_closed) return;
  _closed = true;
  // Stops an answer that is still pending; after an answer both ids are already 0 and this does
  // nothing.
  _load.cancel();
  AbstractWindow::sigClose().dispatch(*this);
}

}  // namespace games::videopokercontainer::view::windows
