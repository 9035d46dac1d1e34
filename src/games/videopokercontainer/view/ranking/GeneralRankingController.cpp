/*
 * Builds a row of ranking entries from a list and fades them in. `init()` appends to what is
 * there, so replacing a list goes through `updateLeaderboard()`, which empties the holder and
 * `_entries` first. `_entries` owns the entry objects while the holder displays their views, so
 * both have to be cleared together.
 */
#include "games/videopokercontainer/view/ranking/GeneralRankingController.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/language/LangParser.hpp"
#include "platform/assets/ScreenBinding.hpp"

namespace games::videopokercontainer::view::ranking {

using platform::display::Sprite;

GeneralRankingController::GeneralRankingController(const platform::assets::AssetLibrary& library,
                                                   platform::tween::Tweener& tweener, platform::net::Loader* loader,
                                                   const std::optional<List>& list)
    : _library(library), _tweener(tweener), _loader(loader), _view(library.create(SYMBOL)) {
  const platform::assets::ScreenBinding bind(SCREEN, *_view);
  addChild(_view);
  bind.child<platform::display::DisplayObject>(BG)->setMouseEnabled(false);
  _itemHolder = bind.child<Sprite>(ITEM_HOLDER);
  _btnExplore = bind.child<Sprite>(BTN_EXPLORE);
  // The title is looked up as optional, unlike the children above, hence the null test before its
  // text is set.
  _txtTopGainers = bind.findChild<platform::display::TextField>(TXT_TOP_GAINERS);
  framework::buttons::Buttonize::me().createSimple(
      _btnExplore, [this](platform::display::MouseEvent&) { sigShowWindow.dispatch(RANKING_WINDOW); });
  if (list) init(*list);
}

GeneralRankingController::~GeneralRankingController() { _tweener.killTweensOf(_itemHolder.get()); }

void GeneralRankingController::init(const List& list) {
  _list = list;
  // An empty list is stored but draws nothing and leaves the title text untouched.
  if (list.length() == 0) return;
  // The first item is taken as the leader, and each bar is measured against its value, so the list
  // is expected in ranking order.
  const int leader = list.getItemAt(0)->rankValue();
  const RankingEntry::Look look{.podiumBadges = true, .markOwn = true, .unit = "$"};
  for (int i = 0; i < list.length() && i < MIN_ITEMS - 1; ++i) {
    auto entry = std::make_unique<RankingEntry>(_library.create(RankingEntry::SYMBOL), _loader, _tweener, PICTURE_BOX);
    entry->show(list.getItemAt(i), i, leader, look);
    const auto& view = entry->view();
    // Entries sit at multiples of the width: the third, `i` = 2, lands at x = 342.
    view->setX(ITEM_WIDTH * i);
    view->setCacheAsBitmap(true);
    view->setAlpha(0);
    _itemHolder->addChild(view);
    _tweener.to(view, FADE_SECONDS, platform::tween::DisplayProps{.alpha = 1});
    _entries.push_back(std::move(entry));
  }
  if (_txtTopGainers) _txtTopGainers->setText(framework::language::LangParser::me().getString("IDS_TOP_GAINERS"));
}

void GeneralRankingController::updateLeaderboard(const List& list) {
  // Fades still running are stopped before the views they act on are dropped.
  for (const auto& entry : _entries) _tweener.killTweensOf(entry->view().get());
  _itemHolder->removeChildren();
  _entries.clear();
  init(list);
}

void GeneralRankingController::fadeOutItems() {
  // Faded entries stay in the holder and in `_entries`; only their alpha goes to 0.
  for (const auto& entry : _entries)
    _tweener.to(entry->view(), FADE_SECONDS, platform::tween::DisplayProps{.alpha = 0});
}

}  // namespace games::videopokercontainer::view::ranking
