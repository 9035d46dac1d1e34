#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "games/videopokercontainer/view/windows/AbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/IAbstractWindow.hpp"
#include "games/videopokercontainer/view/windows/TimedPictureLoad.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace games::videopokercontainer::view::windows {

/**
 * A server notification: its picture, loaded from the notification's address (every "$1" stands for
 * the language code), centred on the window's origin. A click on the picture reports the
 * notification and then closes the window; the picture is its only control.
 *
 * A picture that fails to load, or has not loaded within `LOAD_TIMEOUT_MS`, closes the window at
 * once, so a notification never holds the alert queue.
 *
 * Always made with `std::make_shared`.
 */
class HudServerNotification final : public AbstractWindow, public IAbstractWindow {
 public:
  static constexpr const char* TYPE_SHOP = "shop";
  static constexpr const char* TYPE_RANK = "rank";
  static constexpr std::int64_t LOAD_TIMEOUT_MS = 10000;

  HudServerNotification(nlohmann::json notification, platform::net::Loader& loader, platform::runtime::EventLoop& loop);
  ~HudServerNotification() override;

  /** The notification's picture address in the current language. */
  static std::string pictureUrl(const nlohmann::json& notification);

  const nlohmann::json& notification() const { return _notification; }
  bool loaded() const { return _picture != nullptr; }

  platform::display::DisplayObjectPtr view() const override { return AbstractWindow::view(); }
  platform::signals::Signal<AbstractWindow&>& sigClose() override { return AbstractWindow::sigClose(); }
  /** The picture was clicked: the notification as received. */
  platform::signals::Signal<const nlohmann::json&> sigInteraction;

 private:
  void onLoaded(TimedPictureLoad::Picture pixels);
  void onClick(platform::display::Event& event);
  void close();

  nlohmann::json _notification;
  TimedPictureLoad _load;
  platform::display::DisplayObjectPtr _picture;
  bool _closed = false;
};

}  // namespace games::videopokercontainer::view::windows
