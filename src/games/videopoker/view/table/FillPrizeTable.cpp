/*
 * Rebuilds the pay table's rows from the current prize data, then writes the header and starts the
 * scroll to the anchor. The prize data is walked backwards, so its last entry becomes the top row.
 * The rows are held both by the display holder and by this action, from which the table controller
 * reads them once the end is reported.
 */
#include "games/videopoker/view/table/FillPrizeTable.hpp"

#include <algorithm>

#include "framework/config/ConfigData.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/constants/VideoPokerPlatform.hpp"
#include "games/videopoker/model/serverdata/PrizeEntry.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/settings/VideoPokerSettings.hpp"
#include "games/videopoker/view/VideoPokerMainView.hpp"
#include "games/videopoker/view/guide/ShowGuide.hpp"
#include "games/videopoker/view/table/ShowTable.hpp"
#include "games/videopoker/view/table/VideoPokerTableSmall.hpp"
#include "platform/assets/ScreenBinding.hpp"

namespace games::videopoker::view::table {

using model::constants::VideoPokerPlatform;
using model::serverdata::PrizeEntry;
using model::serverdata::TableData;
using platform::display::DisplayObject;
using platform::display::TextField;

FillPrizeTable::FillPrizeTable(VideoPokerMainView& view) : _view(view) {}

// Static, so a row's signal holds no pointer to this action and can fire after the action is gone.
void FillPrizeTable::onHelp(TaulaItemRenderer& row) {
  const std::string platform = framework::config::ConfigData::me().getValue("platform").text();
  if (platform == VideoPokerPlatform::IOS || platform == VideoPokerPlatform::ANDROID)
    ShowTable::sigShow.dispatch(row.getId());
  else
    guide::ShowGuide::sigShow.dispatch(row.getId());
}

void FillPrizeTable::execute() {
  const auto& table = _view.table();
  auto asset = table ? table->view() : nullptr;
  // With no table to fill, the end is still reported, so a sequence waiting on this action goes
  // on.
  if (!asset) {
    reportEnd();
    return;
  }
  const platform::assets::ScreenBinding bind(VideoPokerTableSmall::SCREEN, *asset);
  auto holder = bind.child<platform::display::DisplayObjectContainer>("holder");
  const auto taule = settings::VideoPokerSettings::me().tauleSettings();
  const double itemHeight = taule ? taule->itemHeight : 0;

  const auto prizes = TableData::getPrizeData();
  // The old rows leave both the list and the holder; otherwise a second run would stack new rows
  // over them.
  _rows.clear();
  holder->removeChildren();
  int k = 0;
  // With 9 prizes, index 8 lands on row 0 at y 0 and index 0 on row 8 at 8 times the item height.
  for (auto index = static_cast<int>(prizes.size()) - 1; index >= 0; --index, ++k) {
    const PrizeEntry entry(prizes[static_cast<std::size_t>(index)]);
    auto row = std::make_shared<TaulaItemRenderer>(_view.context().library, entry.name, entry.payouts);
    row->setId(entry.id);
    row->setPosition(ROW_X, itemHeight * k);
    // Parity follows the data index, not the row number, so the bottom row (index 0) keeps its
    // stripe whether the count is odd or even.
    if (index % 2 == 1 && row->stripe()) row->stripe()->setVisible(false);
    row->sigHelp.add(&FillPrizeTable::onHelp);
    _rows.push_back(row);
    holder->addChild(row);
  }
  if (taule && taule->rendererPos) holder->setPosition(taule->rendererPos->x, taule->rendererPos->y);
  // This sets a flag without repainting; the colour shows at the row's next selectItem or reset.
  if (!_rows.empty()) _rows.front()->setHighlight(true);
  fillHeader();

  if (auto anchor = bind.findChild<DisplayObject>("anchor"); anchor && !_rows.empty()) {
    auto* small = dynamic_cast<VideoPokerTableSmall*>(table.get());
    // With the last row at y 320 and the anchor at 200 the target is -120, which brings that row
    // to -120 + 320 = 200. For the small table the min keeps the holder from resting lower than
    // its home position.
    const double target = -(_rows.back()->y() - anchor->y());
    _view.context().tweener.to(holder, SCROLL_SECONDS,
                               platform::tween::DisplayProps{.y = small ? std::min(target, small->homeY()) : target});
    if (small) small->fillBounds();
  }
  // Reported while the scroll is still running; the end does not wait for the tween.
  reportEnd();
}

void FillPrizeTable::fillHeader() {
  const platform::assets::ScreenBinding bind(VideoPokerTableSmall::SCREEN, *_view.table()->view());
  bind.child<TextField>("txtApuesta")->setText(framework::language::LangParser::me().getString(CURRENT_BET_KEY));
  const auto bets = TableData::getBetLadder();
  for (int i = 1; i <= 5; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    // Bets missing from the ladder clear their field: with 3 bets, fields 4 and 5 become empty.
    bind.child<TextField>("txtBet" + std::to_string(i))->setText(k < bets.size() ? bets[k].text().as_string() : "");
  }
}

}  // namespace games::videopoker::view::table
