#pragma once

#include <cstdint>

#include "games/videopoker/settings/TauleSettings.hpp"

namespace games::videopoker::view::table {

/**
 * The text look of a pay-table row: colours and sizes of the prize name and of the payouts. Each row
 * class keeps one class-wide look, which every construction first updates from the look settings.
 */
struct RowLook {
  /** The fifth payout of the maximum-win row, over any column colour. */
  static constexpr std::uint32_t MAX_WIN_COLOR = 0xFFFF00;

  std::uint32_t FONT_COLOR_TITLE_IDLE = 0x4C0F09;
  std::uint32_t FONT_COLOR_TITLE_SEL = 0xFFFFFF;
  double FONT_SIZE_TITLE = 20;
  std::uint32_t FONT_COLOR_TABLE_DISABLE = 0xDDC5BA;
  std::uint32_t FONT_COLOR_TABLE_SEL = 0xFFFFFF;
  std::uint32_t FONT_COLOR_TABLE_IDLE = 0x8E1110;
  std::uint32_t FONT_COLOR_TABLE_RESALTE = 0x000000;
  double FONT_SIZE_TABLE = 24;
  int initColX = 300;
  int colWidth = 75;

  /**
   * Takes the record's values: every colour (the idle name colour only when, read as a signed value,
   * it is not negative), and the sizes and column values that are not 0.
   */
  void apply(const settings::TauleSettings& taule);
  /** `apply` with the look settings' record, when there is one. */
  void applyLookSettings();
};

}  // namespace games::videopoker::view::table
