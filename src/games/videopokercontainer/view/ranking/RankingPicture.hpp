#pragma once

#include <memory>
#include <string>

#include "games/videopoker/model/entities/RankingUserList.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/net/Loader.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::ranking {

/**
 * The picture of one ranking place: once the entry knows its picture's address, the picture is
 * loaded, cut to cover the box and faded in inside the holder. A picture that never becomes ready or
 * fails to load leaves the holder as drawn. Going away cancels the load and forgets the entry.
 */
class RankingPicture {
 public:
  using Entry = games::videopoker::model::entities::RankingUserList::Entry;
  static constexpr double FADE_SECONDS = 0.6;

  RankingPicture(platform::net::Loader* loader, platform::tween::Tweener& tweener,
                 std::shared_ptr<platform::display::DisplayObjectContainer> holder, platform::display::Rectangle box);
  ~RankingPicture();
  RankingPicture(const RankingPicture&) = delete;
  RankingPicture& operator=(const RankingPicture&) = delete;

  /** Shows the entry's picture now, when its address is known, or once it is. */
  void show(const Entry& entry);
  /** The picture shown; none before one has loaded. */
  const std::shared_ptr<platform::display::Bitmap>& picture() const { return _picture; }

 private:
  void load(const std::string& url);
  void take(const platform::net::Bytes& bytes);

  platform::net::Loader* _loader;
  platform::tween::Tweener& _tweener;
  std::weak_ptr<platform::display::DisplayObjectContainer> _holder;
  platform::display::Rectangle _box;
  Entry _entry;
  platform::signals::ListenerId _readyListener = 0;
  platform::net::RequestId _request = 0;
  std::shared_ptr<platform::display::Bitmap> _picture;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopokercontainer::view::ranking
