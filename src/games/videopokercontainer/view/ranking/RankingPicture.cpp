/*
 * Loads one picture over the network and fades it into a holder it does not own. `show()` either
 * starts the load or waits for the entry's signal; the loaded bytes are then decoded, fitted to
 * the box and added. Callbacks hold a weak reference to `_alive`, so one that arrives after
 * destruction does not touch the object.
 */
#include "games/videopokercontainer/view/ranking/RankingPicture.hpp"

#include "framework/tools/display/PictureFit.hpp"
#include "platform/display/BitmapData.hpp"

namespace games::videopokercontainer::view::ranking {

namespace {

/** Only pictures on the web: a server-given text never makes the loader read a local file. */
bool isWebAddress(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

}  // namespace

RankingPicture::RankingPicture(platform::net::Loader* loader, platform::tween::Tweener& tweener,
                               std::shared_ptr<platform::display::DisplayObjectContainer> holder,
                               platform::display::Rectangle box)
    : _loader(loader), _tweener(tweener), _holder(std::move(holder)), _box(box) {}

RankingPicture::~RankingPicture() {
  *_alive = false;
  // A request or listener id of 0 means there is none to undo.
  if (_request && _loader) _loader->cancel(_request);
  if (_entry && _readyListener) _entry->sigPictureReady.remove(_readyListener);
}

void RankingPicture::show(const Entry& entry) {
  if (!entry || !_loader || _holder.expired()) return;
  // The entry is kept so that the destructor can take the listener off its signal.
  _entry = entry;
  if (!entry->picture().empty()) return load(entry->picture());
  _readyListener = entry->sigPictureReady.add([this, alive = std::weak_ptr(_alive)](const std::string& url) {
    if (!alive.expired()) load(url);
  });
}

void RankingPicture::load(const std::string& url) {
  // One load runs at a time: an address that arrives while a request is out is ignored.
  if (!isWebAddress(url) || _request) return;
  _request = _loader->loadBinary(
      url, [this, alive = std::weak_ptr(_alive)](platform::base::Result<platform::net::Bytes> bytes) {
        if (alive.expired()) return;
        // Cleared before the result is looked at, so a failed load does not block a later one.
        _request = 0;
        if (bytes) take(*bytes);
      });
}

void RankingPicture::take(const platform::net::Bytes& bytes) {
  // The holder is held weakly and may have gone during the load, so it is locked again here.
  const auto holder = _holder.lock();
  auto data = platform::display::BitmapData::decode(bytes.data(), bytes.size(), "ranking picture");
  if (!holder || !data) return;
  // Cut to the box, the picture covers it without spilling over the place's texts.
  auto fitted = framework::tools::display::coverBox(**data, _box.width, _box.height);
  if (!fitted.data) return;
  _picture = std::make_shared<platform::display::Bitmap>(fitted.data, true);
  _picture->setScale(fitted.scale);
  _picture->setPosition(_box.x, _box.y);
  // Made transparent before it joins the holder, so the fade starts from nothing.
  _picture->setAlpha(0);
  holder->addChild(_picture);
  _tweener.to(_picture, FADE_SECONDS, platform::tween::DisplayProps{.alpha = 1});
}

}  // namespace games::videopokercontainer::view::ranking
