/*
 * Copies the look settings over a row's text look, leaving the present value where a setting is
 * marked as not given.
 */
#include "games/videopoker/view/table/RowLook.hpp"

#include "games/videopoker/settings/VideoPokerSettings.hpp"

namespace games::videopoker::view::table {

void RowLook::apply(const settings::TauleSettings& taule) {
  // 0xFFFFFFFF reads as -1 when signed and leaves the colour alone, while 0x4C0F09 is positive and
  // is taken.
  if (static_cast<std::int32_t>(taule.nameColor) >= 0) FONT_COLOR_TITLE_IDLE = taule.nameColor;
  FONT_COLOR_TITLE_SEL = taule.nameColorSel;
  FONT_COLOR_TABLE_DISABLE = taule.valueColor;
  FONT_COLOR_TABLE_SEL = taule.valueColorSel;
  FONT_COLOR_TABLE_IDLE = taule.valueColorIdle;
  if (taule.nameSize != 0) FONT_SIZE_TITLE = taule.nameSize;
  if (taule.valueSize != 0) FONT_SIZE_TABLE = taule.valueSize;
  if (taule.initColX != 0) initColX = taule.initColX;
  if (taule.colWidth != 0) colWidth = taule.colWidth;
}

void RowLook::applyLookSettings() {
  if (const auto& taule = settings::VideoPokerSettings::me().tauleSettings()) apply(*taule);
}

}  // namespace games::videopoker::view::table
