#pragma once

#include <array>
#include <memory>
#include <string>

#include "games/videopoker/model/entities/RankingUser.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/TextField.hpp"
#include "platform/net/Loader.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::ranking {

/**
 * One slot of the stage ranking pop-up, over a drawn `VideoPokerSocialRankingItemFrontUI`: it shows one
 * entry (position badge, picture, name, value, gap to the leader) or invites a friend.
 *
 * A slot keeps one picture: the entry's picture when it is painted, replaced by the one the entry's
 * lookup finds later while the pop-up is open; a picture that fails to load leaves the drawn default.
 * `dispose()` drops the pending load and the lookup listener.
 */
class VideoPokerSocialRankingItem {
 public:
  using Entry = model::entities::RankingUser;
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;

  static constexpr const char* ICO_POSITION = "icoPosition";
  static constexpr const char* TXT_EARNINGS = "txtEarnings";
  static constexpr const char* TXT_NAME = "txtName";
  static constexpr const char* TXT_DIFFERENCE = "txtDifference";
  static constexpr const char* IMAGE = "image";
  static constexpr const char* IMAGE_LOADER = "imageLoader";
  static constexpr const char* POSITION_LABEL = "icoPosition/label";
  static constexpr const char* POSITION_SHAPE = "icoPosition/shape";
  static constexpr const char* RIBBON = "image/ribbon";
  static constexpr const char* HOLDER = "image/holder";
  /** The default picture, whose place a player's own picture takes. */
  static constexpr const char* PROFILE = "image/profile";
  static constexpr std::array<const char*, 3> STARS{"image/star1", "image/star2", "image/star3"};
  static constexpr const char* TXT_INVITE = "image/txtInvite";
  static constexpr ChildSpec CHILDREN[] = {
      {ICO_POSITION, ChildKind::Container},
      {POSITION_LABEL, ChildKind::Text},
      {POSITION_SHAPE, ChildKind::Clip},
      {TXT_EARNINGS, ChildKind::Text},
      {TXT_NAME, ChildKind::Text},
      {TXT_DIFFERENCE, ChildKind::Text, true},
      {IMAGE, ChildKind::Clip, true},
      {RIBBON, ChildKind::Clip, true},
      {HOLDER, ChildKind::Container, true},
      {PROFILE, ChildKind::Any, true},
      {STARS[0], ChildKind::Any, true},
      {STARS[1], ChildKind::Any, true},
      {STARS[2], ChildKind::Any, true},
      {TXT_INVITE, ChildKind::Text, true},
      {IMAGE_LOADER, ChildKind::Container, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerSocialRankingItem",
                                                       "VideoPokerSocialRankingItemFrontUI", CHILDREN};

  /** Fixed texts of a filled slot (not in the string tables). */
  static constexpr const char* OWN_NAME = "You";
  static constexpr const char* VALUE_SUFFIX = "XP";
  static constexpr std::uint32_t GAP_AHEAD_COLOR = 0x00FF00;
  static constexpr std::uint32_t GAP_BEHIND_COLOR = 0xD11A32;
  /** Positions after the podium get a badge text this much smaller. */
  static constexpr double LATER_POSITION_SHRINK = 8;
  /** A long name or position shrinks to fit its field, never below these sizes; a name still too long is cut. */
  static constexpr double MIN_NAME_SIZE = 9;
  static constexpr double MIN_POSITION_SIZE = 8;
  static constexpr double FADE_SECONDS = 0.6;
  /** How far a filled slot moves to the left. */
  static constexpr double FILLED_SHIFT = 5;
  /** The frame of `image` that shows an invitation. */
  static constexpr int INVITE_FRAME = 3;

  /**
   * Binds the slot's children (AssetError naming the missing one). Pictures load through `loader` (none:
   * no pictures) and are scaled to cover `thumbBox`.
   */
  VideoPokerSocialRankingItem(std::shared_ptr<platform::display::MovieClip> slot, platform::tween::Tweener& tweener,
                              platform::net::Loader* loader, platform::display::Rectangle thumbBox);
  ~VideoPokerSocialRankingItem();
  VideoPokerSocialRankingItem(const VideoPokerSocialRankingItem&) = delete;
  VideoPokerSocialRankingItem& operator=(const VideoPokerSocialRankingItem&) = delete;

  /**
   * Shows entry `index` of the list. `me` is the own-entry test on its social-network id. The slot
   * fades in, except for an entry whose social-network id is "0", which stays hidden.
   */
  void fill(const std::shared_ptr<Entry>& entry, int index, bool me);
  /** Turns the slot into an invitation with the text given, and shows it. */
  void makeInvite(const std::string& inviteText);
  void dispose();

  /** The badge and ribbon frame of entry `index`: 1 or 2 on the podium, 3 or 4 after it; the even ones for the player. */
  static int frameFor(int index, bool me);

  const std::shared_ptr<platform::display::MovieClip>& view() const { return _slot; }
  /** The entry's social-network id. */
  const std::string& uid() const { return _uid; }
  bool me() const { return _me; }
  bool invite() const { return _invite; }
  /** Where the picture goes: `imageLoader` when drawn, else the picture frame's `holder`; may be null. */
  const std::shared_ptr<platform::display::DisplayObjectContainer>& pictureBox() const { return _pictureBox; }

 private:
  void showPicture(const std::string& url);
  void takePicture(const platform::net::Bytes& bytes);
  void fitName();

  std::shared_ptr<platform::display::MovieClip> _slot;
  platform::tween::Tweener& _tweener;
  platform::net::Loader* _loader;
  platform::display::Rectangle _thumbBox;

  std::shared_ptr<platform::display::DisplayObjectContainer> _icoPosition;
  std::shared_ptr<platform::display::TextField> _positionLabel;
  std::shared_ptr<platform::display::MovieClip> _positionShape;
  std::shared_ptr<platform::display::TextField> _txtEarnings;
  std::shared_ptr<platform::display::TextField> _txtName;
  std::shared_ptr<platform::display::TextField> _txtDifference;
  std::shared_ptr<platform::display::MovieClip> _image;
  std::shared_ptr<platform::display::DisplayObject> _profile;
  std::shared_ptr<platform::display::MovieClip> _ribbon;
  std::shared_ptr<platform::display::DisplayObjectContainer> _holder;
  std::array<platform::display::DisplayObjectPtr, 3> _stars;
  std::shared_ptr<platform::display::TextField> _txtInvite;
  std::shared_ptr<platform::display::DisplayObjectContainer> _pictureBox;

  std::string _uid;
  bool _me = false;
  bool _invite = false;
  std::shared_ptr<Entry> _entry;
  platform::signals::ListenerId _pictureListener = 0;
  std::string _pictureUrl;
  platform::display::DisplayObjectPtr _picture;
  platform::net::RequestId _request = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace games::videopoker::view::ranking
