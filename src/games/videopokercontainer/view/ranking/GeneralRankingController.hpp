#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/videopoker/model/entities/RankingUserList.hpp"
#include "games/videopokercontainer/view/ranking/RankingEntry.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/net/Loader.hpp"
#include "platform/signals/Signal.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopokercontainer::view::ranking {

/**
 * The top-gainers strip of the lobby: the first five players of the global ranking in a row, each with
 * place, name ("You" for the player's own entry), gain, picture and a bar against the leader's gain,
 * and a button that asks for the ranking window on `sigShowWindow`.
 */
class GeneralRankingController final : public platform::display::Sprite {
 public:
  using List = games::videopoker::model::entities::RankingUserList;
  static constexpr const char* SYMBOL = "LobbyRankingUI";
  static constexpr const char* BG = "bg";
  static constexpr const char* BTN_EXPLORE = "btnExplore";
  static constexpr const char* ITEM_HOLDER = "itemHolder";
  static constexpr const char* TXT_TOP_GAINERS = "txtTopGainers";
  static constexpr platform::assets::ChildSpec CHILDREN[] = {
      {BG, platform::assets::ChildKind::Any},
      {BTN_EXPLORE, platform::assets::ChildKind::Sprite},
      {ITEM_HOLDER, platform::assets::ChildKind::Sprite},
      {TXT_TOP_GAINERS, platform::assets::ChildKind::Text, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"GeneralRankingController", SYMBOL, CHILDREN};

  /** One more than the entries shown. */
  static constexpr int MIN_ITEMS = 6;
  static constexpr double ITEM_WIDTH = 171;
  static constexpr double FADE_SECONDS = 0.5;
  /** The box an entry's picture covers. */
  static constexpr platform::display::Rectangle PICTURE_BOX{0, 0, 80, 51};
  static constexpr const char* RANKING_WINDOW = "ranking-window";

  GeneralRankingController(const platform::assets::AssetLibrary& library, platform::tween::Tweener& tweener,
                           platform::net::Loader* loader, const std::optional<List>& list = std::nullopt);
  ~GeneralRankingController() override;

  /** Fills the strip with the list's first entries, fading them in. */
  void init(const List& list);
  /** Replaces the entries shown by the list's. */
  void updateLeaderboard(const List& list);
  /** Fades every entry out. */
  void fadeOutItems();

  const std::vector<std::unique_ptr<RankingEntry>>& entries() const { return _entries; }
  const std::shared_ptr<platform::display::Sprite>& itemHolder() const { return _itemHolder; }
  const std::shared_ptr<platform::display::Sprite>& exploreButton() const { return _btnExplore; }

  platform::signals::Signal<const std::string&> sigShowWindow;

 private:
  const platform::assets::AssetLibrary& _library;
  platform::tween::Tweener& _tweener;
  platform::net::Loader* _loader;
  std::shared_ptr<platform::display::Sprite> _view, _itemHolder, _btnExplore;
  std::shared_ptr<platform::display::TextField> _txtTopGainers;
  List _list;
  std::vector<std::unique_ptr<RankingEntry>> _entries;
};

}  // namespace games::videopokercontainer::view::ranking
