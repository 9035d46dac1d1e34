#pragma once

#include <memory>
#include <string>

#include "games/videopoker/model/entities/RankingUser.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/TextField.hpp"
#include "platform/net/Loader.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::bar {

/**
 * The bottom bar's ranking button (`btnRanking`): the player's position in the stage's ranking
 * (`myRank`, shrunk until it fits the button), the player's profile picture (in `holder`) and a burst
 * when the position gets better.
 *
 * The picture is looked up once, when the button is built, and only when the local store
 * "sovideopokernorvel" holds a decimal "fb_uid": the social network's picture endpoint is asked for the
 * small picture, and a picture that is not the silhouette is loaded and faded in. Any failure leaves the
 * button without a picture.
 */
class VideoPokerSocialRankingButton {
 public:
  static constexpr const char* MY_RANK = "myRank";
  static constexpr const char* SELECTOR = "selector";
  static constexpr const char* HOLDER = "holder";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {MY_RANK, platform::assets::ChildKind::Text},
      {SELECTOR},
      {HOLDER, platform::assets::ChildKind::Container},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerSocialRankingButton", "VideoPokerRankingButtonUI",
                                                       CHILDREN};
  /** The position's text never shrinks below this size, however long it is. */
  static constexpr double MIN_FONT_SIZE = 8;
  static constexpr double PICTURE_FADE_SECONDS = 0.5;

  VideoPokerSocialRankingButton(platform::tween::Tweener& tweener, std::shared_ptr<platform::display::MovieClip> button,
                                model::entities::RankingUser::PictureSource pictures = {});
  ~VideoPokerSocialRankingButton();
  VideoPokerSocialRankingButton(const VideoPokerSocialRankingButton&) = delete;
  VideoPokerSocialRankingButton& operator=(const VideoPokerSocialRankingButton&) = delete;

  /** Shows a position; a better (smaller) one than the last shown bursts, the first one never does. */
  void setValue(int position);
  /** The position shown, read back from the text. */
  int value() const;

  const std::shared_ptr<platform::display::MovieClip>& view() const { return _button; }
  const std::shared_ptr<platform::display::TextField>& myRank() const { return _myRank; }
  const std::shared_ptr<platform::display::DisplayObjectContainer>& holder() const { return _holder; }
  /** The button's bounds in the position field's space, which the text must fit. */
  const platform::display::Rectangle& fitBox() const { return _fitBox; }

 private:
  void lookupPicture();
  void takeReply(const std::string& reply);
  void showPicture(const platform::net::Bytes& bytes);
  void fitText();

  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::MovieClip> _button;
  std::shared_ptr<platform::display::TextField> _myRank;
  platform::display::DisplayObjectPtr _selector;
  std::shared_ptr<platform::display::DisplayObjectContainer> _holder;
  platform::display::Rectangle _fitBox;
  model::entities::RankingUser::PictureSource _pictures;
  int _lastPosition = -1;
  platform::net::RequestId _request = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopoker::view::bar
