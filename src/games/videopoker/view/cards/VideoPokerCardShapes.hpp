#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/net/Loader.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::cards {

/**
 * The 52 card faces of one card set, loaded once per machine screen and handed out by card code
 * (suit index x 13 + rank index). Faces are fetched one at a time, in code order, from
 * "assets/cards/<set>/<code>.png" in the application folder, through one loader.
 *
 * Callers use the store once `sigCompleted` has come. A failed image (missing, or not a picture) raises
 * `sigError` and stops the load; `retry()` asks for that image again and goes on from there.
 */
class VideoPokerCardShapes {
 public:
  static constexpr int TOTAL_CARDS = 52;

  /** Starts loading at once; the loader must outlive the store (or its `dispose()`). */
  explicit VideoPokerCardShapes(platform::net::Loader& loader, std::string setName = "default");
  ~VideoPokerCardShapes();
  VideoPokerCardShapes(const VideoPokerCardShapes&) = delete;
  VideoPokerCardShapes& operator=(const VideoPokerCardShapes&) = delete;

  /** The face of that code; null for a code not loaded (yet) or outside 0..51. */
  std::shared_ptr<platform::display::BitmapData> getCard(int code) const;

  /** Drops every image and the pending request; nothing is requested or raised afterwards. */
  void dispose();
  /** After `sigError`: requests the failed image again. Ignored while loading, complete or disposed. */
  void retry();

  const std::string& setName() const { return _setName; }
  /** Images in so far; also the code of the next image to request. */
  int loadedCount() const { return static_cast<int>(_images.size()); }
  bool complete() const { return loadedCount() == TOTAL_CARDS; }
  /** Why the load stopped, after `sigError`. */
  const std::optional<platform::base::Error>& error() const { return _error; }

  /** The load's progress as a whole percentage in decimal text, after each image. */
  platform::signals::Signal<std::string> sigPartialLoad;
  /** Once, after the 52nd image. */
  platform::signals::Signal<> sigCompleted;
  /** When an image could not be loaded; the load stops there. */
  platform::signals::Signal<> sigError;

  /** The location of one face, relative to the application folder. */
  static std::string pathOf(const std::string& setName, int code);

 private:
  void requestNext();
  void onLoaded(platform::base::Result<platform::net::Bytes> result);
  void fail(platform::base::Error error);

  platform::net::Loader* _loader;
  std::string _setName;
  std::vector<std::shared_ptr<platform::display::BitmapData>> _images;
  platform::net::RequestId _pending = 0;
  std::optional<platform::base::Error> _error;
  bool _disposed = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopoker::view::cards
