/*
 * Races one binary load against a timer and passes on whichever ends first. Both callbacks meet in
 * finish(), which cancels the other side before it answers. Their weak pointers to _alive expire
 * with the object, so a late callback returns without touching it.
 */
#include "games/videopokercontainer/view/windows/TimedPictureLoad.hpp"

namespace games::videopokercontainer::view::windows {

TimedPictureLoad::TimedPictureLoad(platform::net::Loader& loader, platform::runtime::EventLoop& loop,
                                   std::int64_t timeoutMs)
    : _loader(loader), _loop(loop), _timeoutMs(timeoutMs) {}

TimedPictureLoad::~TimedPictureLoad() {
  *_alive = false;
  cancel();
}

void TimedPictureLoad::start(const std::string& url, Done done) {
  // A restart drops the earlier load and timer, so neither can answer for the new address.
  cancel();
  _done = std::move(done);
  _load = _loader.loadBinary(
      url, [this, alive = std::weak_ptr(_alive), url](platform::base::Result<platform::net::Bytes> bytes) {
        if (alive.expired()) return;
        // This request is over, so cancel() inside finish() must only clear the timer.
        _load = 0;
        if (!bytes) return finish(bytes.error());
        finish(platform::display::BitmapData::decode(bytes->data(), bytes->size(), url));
      });
  _timeout = _loop.setTimeout(
      [this, alive = std::weak_ptr(_alive), url] {
        if (alive.expired()) return;
        _timeout = 0;
        finish(platform::base::Error{1, url + " did not load in time"});
      },
      _timeoutMs);
}

void TimedPictureLoad::cancel() {
  if (_load) _loader.cancel(_load);
  if (_timeout) _loop.clearTimeout(_timeout);
  _load = 0;
  _timeout = 0;
}

void TimedPictureLoad::finish(Picture picture) {
  cancel();
  // Emptying _done first makes the answer single and leaves the callback free to start another
  // load.
  if (auto done = std::exchange(_done, nullptr)) done(std::move(picture));
}

}  // namespace games::videopokercontainer::view::windows
