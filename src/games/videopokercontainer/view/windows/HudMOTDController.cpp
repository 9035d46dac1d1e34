/*
 * Loads the message's picture and only then builds the window's contents and shows them. `show`
 * starts the load, `onLoaded` receives the pixels or an error, and from then on clicks lead to
 * `followLink` or `close`. `_closed` ends it all: once it is set, late results and clicks do
 * nothing. Following the link does not close the window by itself.
 */
#include "games/videopokercontainer/view/windows/HudMOTDController.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/tools/output.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Sprite.hpp"

namespace games::videopokercontainer::view::windows {

namespace {

constexpr std::string_view kAction = "action:";

}  // namespace

// The base gets an empty sprite as its view, a holder for the picture and the button that come
// later.
HudMOTDController::HudMOTDController(const platform::assets::AssetLibrary& library, platform::net::Loader& loader,
                                     platform::runtime::EventLoop& loop, platform::browser::Browser* browser)
    : AbstractWindow(std::make_shared<platform::display::Sprite>()),
      _library(library),
      _browser(browser),
      _load(loader, loop, LOAD_TIMEOUT_MS) {
  setVisible(false);
}

HudMOTDController::~HudMOTDController() = default;

void HudMOTDController::show(const model::VideoPokerNorvelDataModel::Motd& message) {
  // A copy is kept because the link is read at a click, long after this call has returned.
  _message = message;
  _load.start(_message.url, [this](TimedPictureLoad::Picture pixels) { onLoaded(std::move(pixels)); });
}

void HudMOTDController::onLoaded(TimedPictureLoad::Picture pixels) {
  if (_closed) return;
  if (!pixels) {
    framework::tools::output("HudMOTDController: " + pixels.error().message);
    // A failed load goes through the normal closing, so the owner hears `sigClose` although
    // nothing was ever shown.
    return close();
  }
  auto holder = std::dynamic_pointer_cast<platform::display::Sprite>(view());
  auto picture = std::make_shared<platform::display::Sprite>();
  picture->addChild(std::make_shared<platform::display::Bitmap>(*pixels, true));
  picture->setButtonMode(true);
  picture->addEventListener(platform::display::MouseEvent::CLICK, [this](platform::display::Event&) { followLink(); });
  holder->addChild(picture);
  // The close button only closes: dismissing the message never opens its link.
  auto button = _library.create(CLOSE_SYMBOL);
  // The picture's size sets the corner: 600 by 400 with a button of 40 by 40 puts it at 560, 360.
  button->setPosition((*pixels)->width() - button->width(), (*pixels)->height() - button->height());
  framework::buttons::Buttonize::me().createSimple(button, [this](auto&) { close(); });
  // The button is the picture's sibling, not its child, so a click on it does not pass through the
  // picture's listener. Added later, it lies on top.
  holder->addChild(button);
  setVisible(true);
}

void HudMOTDController::followLink() {
  if (_closed) return;
  const auto& href = _message.href;
  // The marker may stand anywhere in the link, and what precedes it is ignored: "action:shop" and
  // "x/action:shop" both ask for "shop". A bare "action:" sends an empty name.
  if (const auto at = href.find(kAction); at != std::string::npos) {
    sigAction.dispatch(href.substr(at + kAction.size()));
  } else if (_browser) {
    // The browser opens web addresses only.
    _browser->open(href);
  }
}

void HudMOTDController::close() {
  if (_closed) return;
  _closed = true;
  // Closing during the load stops it, since there is no window left to fill.
  _load.cancel();
  AbstractWindow::sigClose().dispatch(*this);
}

}  // namespace games::videopokercontainer::view::windows
