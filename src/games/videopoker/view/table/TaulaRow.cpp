/*
 * Creates a row's symbol, binds its cells and fills in the payouts, leaving the name text and the
 * colours to the derived row.
 */
#include "games/videopoker/view/table/TaulaRow.hpp"

#include "platform/assets/ScreenBinding.hpp"

namespace games::videopoker::view::table {

using platform::display::TextField;
using platform::display::TextFormat;

TaulaRow::TaulaRow(const platform::assets::AssetLibrary& library, const platform::assets::ScreenSpec& screen,
                   const std::vector<std::string>& payouts)
    : _asset(library.create(screen.symbol)) {
  addChild(_asset);
  const platform::assets::ScreenBinding bind(screen, *_asset);
  for (int i = 0; i < 6; ++i) _cells[i] = bind.child<TextField>("txtCol" + std::to_string(i));
  _shape = bind.findChild<platform::display::DisplayObject>("shape");
  for (int i = 1; i <= 5; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    // Cells count from 1 and payouts from 0: with three payouts, cells 1 to 3 show payouts[0] to
    // payouts[2] and cells 4 and 5 are blank.
    _cells[i]->setText(k < payouts.size() ? payouts[k] : std::string());
    _cells[i]->setMouseEnabled(false);
  }
}

void TaulaRow::paint(TextField& field, std::uint32_t color, std::optional<double> size) {
  TextFormat format;
  format.color = color;
  format.size = size;
  // Merging keeps the rest of the default format, such as its font; without a size, the current
  // one stays.
  field.setDefaultTextFormat(field.defaultTextFormat().mergedWith(format));
  field.setTextFormat(format);
}

}  // namespace games::videopoker::view::table
