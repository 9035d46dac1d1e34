/*
 * Paints one pay-table row from three pieces of state: the current bet column, the maximum-win
 * flag and the class-wide look. Selecting a column records it, and the won look and the reset both
 * read it back, so the column outlives a win. Later paints override earlier ones on the same cell,
 * which makes their order matter.
 */
#include "games/videopoker/view/table/TaulaItemRenderer.hpp"

#include "games/videopoker/view/text/TextFit.hpp"
#include "platform/assets/ScreenBinding.hpp"
#include "platform/display/MouseEvent.hpp"

namespace games::videopoker::view::table {

using platform::display::MovieClip;
using platform::display::TextField;
using platform::display::TextFormat;

RowLook& TaulaItemRenderer::look() {
  static RowLook shared;
  return shared;
}

TaulaItemRenderer::TaulaItemRenderer(const platform::assets::AssetLibrary& library, const std::string& name,
                                     const std::vector<std::string>& payouts)
    : TaulaRow(library, SCREEN, payouts), _name(name) {
  // Must come before the name is fitted, since fitting reads the colour and size from the look.
  look().applyLookSettings();
  _bg = platform::assets::ScreenBinding(SCREEN, *_asset).child<MovieClip>("bg");
  fitName();
  _cells[0]->addEventListener(platform::display::MouseEvent::CLICK,
                              [this](platform::display::Event&) { sigHelp.dispatch(*this); });
  _bg->gotoAndStop(1);
  _bg->setVisible(false);
}

void TaulaItemRenderer::fitName() {
  const auto& l = look();
  TextFormat format = _cells[0]->defaultTextFormat();
  format.color = l.FONT_COLOR_TITLE_IDLE;
  const double size = text::TextFit::sizeForWidth(_name, format, l.FONT_SIZE_TITLE, _cells[0]->width());
  paint(*_cells[0], l.FONT_COLOR_TITLE_IDLE, size);
  _cells[0]->setText(_name);
}

void TaulaItemRenderer::paintPayouts(std::uint32_t color) {
  for (int i = 1; i <= 5; ++i) paint(*_cells[i], color, look().FONT_SIZE_TABLE);
}

void TaulaItemRenderer::selectItem(int column) {
  const auto& l = look();
  _column = column;
  paintPayouts(l.FONT_COLOR_TABLE_IDLE);
  // For column 3, payout 3 keeps the idle colour and payouts 1, 2, 4 and 5 take the selected one.
  // The maximum-win colour comes last, so it wins on payout 5.
  for (int i = 1; i <= 5; ++i)
    if (i != column) paint(*_cells[i], l.FONT_COLOR_TABLE_SEL, l.FONT_SIZE_TABLE);
  if (_maxWin) paint(*_cells[5], RowLook::MAX_WIN_COLOR, l.FONT_SIZE_TABLE);
}

// The argument is ignored: the payout that stands out is the one in the column last recorded by
// selectItem, or column 1 before any call.
void TaulaItemRenderer::selectPrize(int) {
  const auto& l = look();
  _won = true;
  _bg->setVisible(true);
  _bg->gotoAndPlay(1);
  paint(*_cells[0], l.FONT_COLOR_TITLE_SEL, l.FONT_SIZE_TITLE);
  paintPayouts(l.FONT_COLOR_TABLE_DISABLE);
  if (_column >= 1 && _column <= 5) paint(*_cells[_column], l.FONT_COLOR_TABLE_RESALTE, l.FONT_SIZE_TABLE);
}

void TaulaItemRenderer::reset() {
  const auto& l = look();
  _won = false;
  _bg->gotoAndStop(1);
  _bg->setVisible(false);
  // The won look painted the name at the full title size, so it is measured again to fit its cell.
  fitName();
  paintPayouts(l.FONT_COLOR_TABLE_DISABLE);
  for (int i = 1; i <= 5; ++i) _cells[i]->setVisible(true);
  if (_column >= 1 && _column <= 5) paint(*_cells[_column], l.FONT_COLOR_TABLE_IDLE, l.FONT_SIZE_TABLE);
  if (_maxWin) paint(*_cells[5], RowLook::MAX_WIN_COLOR, l.FONT_SIZE_TABLE);
}

}  // namespace games::videopoker::view::table
