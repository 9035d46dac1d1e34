#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/videopoker/model/entities/RankingUserList.hpp"
#include "games/videopoker/view/ranking/VideoPokerSocialRankingItem.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/net/Loader.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::ranking {

/**
 * The stage ranking window over the drawn `VideoPokerSocialRankingUI`: a close button and a row of
 * slots "item0" to "item5", of which the first `items` are used (the others stay hidden). `paint` fills them from a ranking list: one slot per entry, invitations after the last
 * entry.
 *
 * A click on an invitation asks the social network for the invite dialog (`FacebookSignals.invite`)
 * and closes the window when the dialog reports its end; a click on another player's slot closes it
 * when a poke is answered; the player's own slot does nothing. Those waits, the slots' picture loads
 * and the button handlers end with `dispose()`, which the window's closing calls, so nothing the window
 * armed outlives it. Always made with `std::make_shared`.
 */
class VideoPokerSocialRankingPop : public platform::display::Sprite {
 public:
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;
  using Item = VideoPokerSocialRankingItem;

  static constexpr const char* BTN_CLOSE = "btnClose";
  /** The slots the drawing holds, the most any machine uses. */
  static constexpr std::array<const char*, 6> ITEMS{"item0", "item1", "item2", "item3", "item4", "item5"};
  static constexpr const char* INVITE_TEXT_KEY = "FB_INVITE_FRIEND";
  static constexpr ChildSpec CHILDREN[] = {
      {BTN_CLOSE, ChildKind::Sprite},
      {ITEMS[0], ChildKind::Clip, false, &Item::SCREEN},
      {ITEMS[1], ChildKind::Clip, false, &Item::SCREEN},
      {ITEMS[2], ChildKind::Clip, false, &Item::SCREEN},
      {ITEMS[3], ChildKind::Clip, false, &Item::SCREEN},
      {ITEMS[4], ChildKind::Clip, false, &Item::SCREEN},
      {ITEMS[5], ChildKind::Clip, false, &Item::SCREEN},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerSocialRankingPop", "VideoPokerSocialRankingUI",
                                                       CHILDREN};

  /**
   * A window with `items` slots whose pictures load through `loader` (none: no pictures) and cover
   * `thumbBox`. AssetError when the drawing lacks the close button or one of the slots; more `items`
   * than `ITEMS` are not drawn and are not made.
   */
  VideoPokerSocialRankingPop(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                             platform::net::Loader* loader, int items, platform::display::Rectangle thumbBox);
  ~VideoPokerSocialRankingPop() override;

  /** Hides every slot. */
  void hideSlots();
  /**
   * Fills the slots from the list (none: every slot stays hidden). Entry i goes into slot i while both
   * last; the slots after the list's last entry invite a friend.
   */
  void paint(const model::entities::RankingUserList* list);
  /** Ends the waits, the picture loads and the button handlers; a second call does nothing. */
  void dispose();

  /** The window's slots, in order. */
  const std::vector<std::unique_ptr<VideoPokerSocialRankingItem>>& items() const { return _items; }
  const std::shared_ptr<platform::display::Sprite>& closeButton() const { return _btnClose; }
  const std::shared_ptr<platform::display::Sprite>& drawing() const { return _view; }

  /** The close button, or a wait armed by a slot click, closes the window. */
  platform::signals::Signal<> sigClose;

  /** The own-entry test: "fb_" followed by the social-network id is the "username" setting. */
  static bool isOwnEntry(const std::string& uid);

 private:
  void onSlotClick(VideoPokerSocialRankingItem& item);
  void bringToFront(const platform::display::DisplayObject& slot);
  void armInviteResponse();
  void armPokeResponse();

  std::shared_ptr<platform::display::Sprite> _view;
  std::shared_ptr<platform::display::Sprite> _btnClose;
  std::vector<std::unique_ptr<VideoPokerSocialRankingItem>> _items;
  std::vector<platform::display::ListenerId> _overListeners;
  platform::signals::ListenerId _inviteResponse = 0;
  platform::signals::ListenerId _pokeResponse = 0;
  bool _disposed = false;
};

}  // namespace games::videopoker::view::ranking
