#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "games/videopoker/view/table/RowLook.hpp"
#include "games/videopoker/view/table/TaulaRow.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/signals/Signal.hpp"

namespace games::videopoker::view::table {

/**
 * One row of the in-machine pay table over a new `TaulaItemRendererUI`: the prize name, fitted to its
 * cell, and its payouts for the five bets. The row paints its payouts by the current bet's column,
 * keeps the top prize's fifth payout in the maximum-win colour, and shows the won-row look
 * (`selectPrize`) until `reset`. A click on the name raises `sigHelp`.
 *
 * Always made with `std::make_shared`.
 */
class TaulaItemRenderer : public TaulaRow {
 public:
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;

  static constexpr const char* SYMBOL = "TaulaItemRendererUI";
  static constexpr ChildSpec CHILDREN[] = {
      {"txtCol0", ChildKind::Text}, {"txtCol1", ChildKind::Text},    {"txtCol2", ChildKind::Text},
      {"txtCol3", ChildKind::Text}, {"txtCol4", ChildKind::Text},    {"txtCol5", ChildKind::Text},
      {"bg", ChildKind::Clip},      {"shape", ChildKind::Any, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"TaulaItemRenderer", SYMBOL, CHILDREN};

  /** The look of every in-machine row; each construction updates it from the look settings. */
  static RowLook& look();

  /** A row with the prize name and its five payouts in ladder order (missing ones show empty). */
  TaulaItemRenderer(const platform::assets::AssetLibrary& library, const std::string& name,
                    const std::vector<std::string>& payouts);

  /** Marks the row as the maximum-win row: its fifth payout keeps the maximum-win colour. */
  void setHighlight(bool on) { _maxWin = on; }
  bool maxWin() const { return _maxWin; }

  /** Records the current bet's column (1 to 5) and paints the payouts for it. */
  void selectItem(int column);
  /** The won-row look: `bg` plays from frame 1, the name and the current column's payout stand out. */
  void selectPrize(int column = 0);
  /** Back to the plain look, with the name fitted again. */
  void reset();

  int column() const { return _column; }
  bool won() const { return _won; }
  const std::string& prizeName() const { return _name; }
  const std::shared_ptr<platform::display::MovieClip>& background() const { return _bg; }

  /** The prize name was clicked. */
  platform::signals::Signal<TaulaItemRenderer&> sigHelp;

 private:
  void fitName();
  void paintPayouts(std::uint32_t color);

  std::shared_ptr<platform::display::MovieClip> _bg;
  std::string _name;
  int _column = 1;
  bool _maxWin = false;
  bool _won = false;
};

}  // namespace games::videopoker::view::table
