/*
 * Loads a card set as a chain in which each decoded image triggers the request for the next. The
 * number of images held doubles as the next code, so `_images` has no gaps and a retry needs no
 * separate bookkeeping. A failure breaks the chain until `retry` restarts it, and `dispose` ends
 * it for good.
 */
#include "games/videopoker/view/cards/VideoPokerCardShapes.hpp"

#include "framework/tools/output.hpp"

namespace games::videopoker::view::cards {

using platform::base::Error;
using platform::display::BitmapData;

VideoPokerCardShapes::VideoPokerCardShapes(platform::net::Loader& loader, std::string setName)
    : _loader(&loader), _setName(std::move(setName)) {
  _images.reserve(TOTAL_CARDS);
  requestNext();
}

VideoPokerCardShapes::~VideoPokerCardShapes() {
  *_alive = false;
  dispose();
}

std::string VideoPokerCardShapes::pathOf(const std::string& setName, int code) {
  return "assets/cards/" + setName + "/" + std::to_string(code) + ".png";
}

std::shared_ptr<BitmapData> VideoPokerCardShapes::getCard(int code) const {
  // After `dispose` the count is 0, so every code gives null.
  if (code < 0 || code >= loadedCount()) return nullptr;
  return _images[static_cast<std::size_t>(code)];
}

void VideoPokerCardShapes::dispose() {
  if (_disposed) return;
  _disposed = true;
  if (_pending != 0 && _loader) _loader->cancel(_pending);
  _pending = 0;
  _loader = nullptr;
  // Drops only the store's references; a bitmap that a card still shares lives on.
  _images.clear();
}

void VideoPokerCardShapes::retry() {
  if (_disposed || _pending != 0 || complete() || !_error) return;
  _error.reset();
  requestNext();
}

void VideoPokerCardShapes::requestNext() {
  _pending = _loader->loadBinary(pathOf(_setName, loadedCount()),
                                 [this](platform::base::Result<platform::net::Bytes> r) { onLoaded(std::move(r)); });
}

void VideoPokerCardShapes::onLoaded(platform::base::Result<platform::net::Bytes> result) {
  // Cleared before any signal, because `retry` refuses to run while a request is pending and a
  // `sigError` listener may call it.
  _pending = 0;
  if (_disposed) return;
  const std::string path = pathOf(_setName, loadedCount());
  if (!result) return fail(result.error());
  auto image = BitmapData::decode(result->data(), result->size(), path);
  if (!image) return fail(image.error());

  _images.push_back(std::move(image.value()));
  const int count = loadedCount();
  // Whole percent, rounded; 52 steps never land on a half.
  // A listener may dispose of the store, or destroy it.
  const auto alive = _alive;
  // Adding half the divisor rounds to nearest: 1 image gives 126 / 52 = 2, and 51 give 5126 / 52 =
  // 98.
  sigPartialLoad.dispatch(std::to_string((count * 100 + TOTAL_CARDS / 2) / TOTAL_CARDS));
  // The local copy of the flag outlives the store, so it must be tested before the member
  // `_disposed` is read.
  if (!*alive || _disposed) return;
  if (count < TOTAL_CARDS)
    requestNext();
  else
    sigCompleted.dispatch();
}

void VideoPokerCardShapes::fail(Error error) {
  framework::tools::output("Card image " + pathOf(_setName, loadedCount()) + " failed: " + error.message);
  // Stored before the signal, so a listener can read `error()` or call `retry`, which needs an
  // error to be set.
  _error = std::move(error);
  sigError.dispatch();
}

}  // namespace games::videopoker::view::cards
