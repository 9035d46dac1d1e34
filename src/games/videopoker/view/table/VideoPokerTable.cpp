/*
 * Shows the prize list in a window that is filled late: the constructor only binds the asset and
 * hides the window, and the rows are made once, when the window is both shown and on a stage. If
 * show() finds no stage, it waits for the arrival event and builds then. Closing only dispatches
 * CLOSE; hiding or removing the window is left to whoever listens.
 */
#include "games/videopoker/view/table/VideoPokerTable.hpp"

#include "framework/buttons/Buttonize.hpp"
#include "framework/language/LangParser.hpp"
#include "games/videopoker/model/serverdata/PrizeEntry.hpp"
#include "games/videopoker/model/serverdata/TableData.hpp"
#include "games/videopoker/view/modal/ModalDrop.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"

namespace games::videopoker::view::table {

using modal::ModalDrop;
using model::serverdata::PrizeEntry;
using model::serverdata::TableData;
using platform::display::Event;
using platform::display::Rectangle;

VideoPokerTable::VideoPokerTable(const platform::assets::AssetLibrary& library)
    : _library(library), _asset(library.create(SYMBOL)) {
  addChild(_asset);
  const platform::assets::ScreenBinding bind(SCREEN, *_asset);
  _btnClose = bind.child<platform::display::Sprite>("btnClose");
  _txtTitle = bind.child<platform::display::TextField>("txtTitle");
  setVisible(false);
}

// build() registers the button with the shared Buttonize under a callback that captures this, so
// the entry must not outlive the window.
VideoPokerTable::~VideoPokerTable() { framework::buttons::Buttonize::me().remove(_btnClose); }

double VideoPokerTable::assetWidth() const { return ModalDrop::drawnSize(*_asset).width; }
double VideoPokerTable::assetHeight() const { return ModalDrop::drawnSize(*_asset).height; }

void VideoPokerTable::show() {
  _showing = true;
  if (stage())
    build();
  else
    addEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerTable::onAddedToStage);
}

void VideoPokerTable::onAddedToStage(Event&) {
  // Listens for one arrival only; show() adds the listener again if it is needed.
  removeEventListener(Event::ADDED_TO_STAGE, this, &VideoPokerTable::onAddedToStage);
  if (_showing) build();
}

void VideoPokerTable::build() {
  // A repeated show() would otherwise add a second set of rows and click listeners.
  if (_built) return;
  _built = true;
  setVisible(true);
  _txtTitle->setText(framework::language::LangParser::me().getString(TITLE_KEY));
  framework::buttons::Buttonize::me().create(_btnClose, [this](platform::display::MouseEvent&) { close(); });
  addEventListener(platform::display::MouseEvent::CLICK, [this](Event&) { close(); });

  const auto prizes = TableData::getPrizeData();
  int k = 0;
  // The data is walked from its last entry to its first while k counts places downwards. The last
  // entry gets k = 0 and stands at y 76; with rows 20 high, the next two stand at 96 and 116.
  for (auto index = static_cast<int>(prizes.size()) - 1; index >= 0; --index, ++k) {
    const PrizeEntry entry(prizes[static_cast<std::size_t>(index)]);
    auto row = std::make_shared<TaulaItemRendererWindow>(_library, entry.name, entry.payouts);
    row->setId(entry.id);
    row->setPosition(FIRST_ROW_X, FIRST_ROW_Y + ModalDrop::drawnSize(*row->asset()).height * k);
    // Stripes alternate by data index, not by place: with nine prizes the top row has index 8 and
    // keeps its stripe, with ten it has index 9 and loses it.
    if (index % 2 == 1 && row->stripe()) row->stripe()->setVisible(false);
    _rows.push_back(row);
    addChild(row);
  }
  if (!_rows.empty()) _rows.front()->setHighlight(true);
  setCacheAsBitmap(true);
}

void VideoPokerTable::close() {
  Event closed(CLOSE);
  dispatchEvent(closed);
}

}  // namespace games::videopoker::view::table
