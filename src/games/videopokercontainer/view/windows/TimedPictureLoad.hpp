#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Result.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/net/Loader.hpp"
#include "platform/runtime/EventLoop.hpp"

namespace games::videopokercontainer::view::windows {

/**
 * One picture loaded by address for a window: the answer comes once, on the loop, as the decoded
 * picture or an error (a failed load, bytes that are no picture, or no answer within the time-out).
 * Destroying the load cancels it.
 */
class TimedPictureLoad {
 public:
  using Picture = platform::base::Result<std::shared_ptr<platform::display::BitmapData>>;
  using Done = std::function<void(Picture)>;

  TimedPictureLoad(platform::net::Loader& loader, platform::runtime::EventLoop& loop, std::int64_t timeoutMs);
  ~TimedPictureLoad();
  TimedPictureLoad(const TimedPictureLoad&) = delete;
  TimedPictureLoad& operator=(const TimedPictureLoad&) = delete;

  void start(const std::string& url, Done done);
  /** Drops the load; no answer comes. */
  void cancel();

 private:
  void finish(Picture picture);

  platform::net::Loader& _loader;
  platform::runtime::EventLoop& _loop;
  std::int64_t _timeoutMs;
  Done _done;
  platform::net::RequestId _load = 0;
  platform::runtime::TaskId _timeout = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::view::windows
