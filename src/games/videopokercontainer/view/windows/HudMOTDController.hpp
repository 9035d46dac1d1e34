#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "games/videopokercontainer/model/VideoPokerNorvelDataModel.hpp"
#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/TimedPictureLoad.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/browser/Browser.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace games::videopokercontainer::view::windows {

/**
 * The message of the day: a picture with a close button in its bottom-right corner, hidden until the
 * picture has loaded. A click on the picture follows the message's link: "action:" and an action name
 * asks for that action (`sigAction`), any other http or https address opens in the browser.
 *
 * A picture that fails to load, or has not loaded within `LOAD_TIMEOUT_MS`, closes the window.
 *
 * Always made with `std::make_shared`.
 */
class HudMOTDController final : public AbstractWindow, public IAbstractWindow {
 public:
  static constexpr const char* CLOSE_SYMBOL = "CloseButtonUI";
  static constexpr platform::assets::ScreenSpec CLOSE_SCREEN{"HudMOTDController", CLOSE_SYMBOL};
  static constexpr std::int64_t LOAD_TIMEOUT_MS = 10000;

  HudMOTDController(const platform::assets::AssetLibrary& library, platform::net::Loader& loader,
                    platform::runtime::EventLoop& loop, platform::browser::Browser* browser);
  ~HudMOTDController() override;

  /** Keeps the message and loads its picture. */
  void show(const model::VideoPokerNorvelDataModel::Motd& message);
  /** Follows the message's link. */
  void followLink();

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  platform::signals::Signal<AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }
  /** The action a link "action:NAME" names. */
  platform::signals::Signal<const std::string&> sigAction;

 private:
  void onLoaded(TimedPictureLoad::Picture pixels);
  void close();

  const platform::assets::AssetLibrary& _library;
  platform::browser::Browser* _browser;
  model::VideoPokerNorvelDataModel::Motd _message;
  TimedPictureLoad _load;
  bool _closed = false;
};

}  // namespace games::videopokercontainer::view::windows
