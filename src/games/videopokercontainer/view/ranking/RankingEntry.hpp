#pragma once

#include <memory>
#include <string>

#include "games/videopoker/model/entities/RankingUserList.hpp"
#include "games/videopokercontainer/view/ranking/RankingPicture.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopokercontainer::view::ranking {

/**
 * One ranking place drawn on `LobbyRankingHolder`: its place badge, name, value, picture and, in the
 * top-gainers strip, its bar against the leader's value. The strip and the ranking window's rows
 * share it; they differ in the look they ask for.
 */
class RankingEntry {
 public:
  using Entry = games::videopoker::model::entities::RankingUserList::Entry;
  static constexpr const char* SYMBOL = "LobbyRankingHolder";
  static constexpr const char* PROGRESS = "progress";
  static constexpr const char* BAR = "progress/bar";
  static constexpr const char* TAP = "progress/tap";
  static constexpr const char* POS_LABEL = "posLabel";
  static constexpr const char* POS_BG = "posBG";
  static constexpr const char* USER_NAME = "userName";
  static constexpr const char* RANK_VALUE = "rankValue";
  static constexpr const char* IMAGE_LOADER = "imageLoader";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {PROGRESS, platform::assets::ChildKind::Sprite, true}, {BAR, platform::assets::ChildKind::Any, true},
      {TAP, platform::assets::ChildKind::Any, true},         {POS_LABEL, platform::assets::ChildKind::Text},
      {POS_BG, platform::assets::ChildKind::Clip},           {USER_NAME, platform::assets::ChildKind::Text},
      {RANK_VALUE, platform::assets::ChildKind::Text},       {IMAGE_LOADER, platform::assets::ChildKind::Sprite, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"RankingEntry", SYMBOL, CHILDREN};

  /** The smallest text size the place's label shrinks to on its way to one line. */
  static constexpr double MIN_LABEL_SIZE = 8;
  /** The smallest text size a long name shrinks to, so that its longest word fits its box. */
  static constexpr double MIN_NAME_SIZE = 8;
  static constexpr double LABEL_RISE = 3;
  static constexpr const char* YOU = "You";

  /** What the strip and the window's rows show differently. */
  struct Look {
    /** The badge frame by place (1 to 3 for the first three); false: frame 4 for all. */
    bool podiumBadges = true;
    /** The player's own entry without social data reads "You". */
    bool markOwn = true;
    /** After the value ("$" in the strip). */
    std::string unit;
  };

  RankingEntry(std::shared_ptr<platform::display::Sprite> view, platform::net::Loader* loader,
               platform::tween::Tweener& tweener, platform::display::Rectangle pictureBox);

  /**
   * Fills the place with the entry, the `index`-th of its list (0 the leader), whose bar is drawn
   * against `leaderValue`. A leader of value 0 or less gives full bars to those above 0 and empty
   * ones to the rest, so nothing is divided by it.
   */
  void show(const Entry& entry, int index, int leaderValue, const Look& look);

  /** The bar's length against the leader's, 0 to 1. */
  static double barScale(int value, int leaderValue);

  const std::shared_ptr<platform::display::Sprite>& view() const { return _view; }
  const RankingPicture* picture() const { return _picture.get(); }

 private:
  std::shared_ptr<platform::display::Sprite> _view;
  std::shared_ptr<platform::display::TextField> _posLabel, _userName, _rankValue;
  std::shared_ptr<platform::display::MovieClip> _posBG;
  std::shared_ptr<platform::display::Sprite> _progress;
  std::shared_ptr<platform::display::DisplayObject> _bar, _tap;
  std::unique_ptr<RankingPicture> _picture;
};

}  // namespace games::videopokercontainer::view::ranking
