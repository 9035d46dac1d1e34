#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "games/videopoker/view/table/RowLook.hpp"
#include "games/videopoker/view/table/TaulaRow.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopoker::view::table {

/**
 * One row of the pay-table window over a new `ItemRendererTableUI`: the prize name in the plain name
 * colour (shrunk from its cell's own size only when wider than the cell) and every payout in the
 * current-bet colour. While the pointer is over the name, the system cursor is hidden and a
 * `HelpPointerMC` figure on the row's parent follows the pointer.
 *
 * Always made with `std::make_shared`.
 */
class TaulaItemRendererWindow : public TaulaRow {
 public:
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;

  static constexpr const char* SYMBOL = "ItemRendererTableUI";
  static constexpr const char* POINTER_SYMBOL = "HelpPointerMC";
  static constexpr ChildSpec CHILDREN[] = {
      {"txtCol0", ChildKind::Text},    {"txtCol1", ChildKind::Text}, {"txtCol2", ChildKind::Text},
      {"txtCol3", ChildKind::Text},    {"txtCol4", ChildKind::Text}, {"txtCol5", ChildKind::Text},
      {"shape", ChildKind::Any, true},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"TaulaItemRendererWindow", SYMBOL, CHILDREN};
  /** The pointer figure over a row name: made by its class, no child bound. */
  static constexpr platform::assets::ScreenSpec POINTER_SCREEN{"HelpPointer", POINTER_SYMBOL};

  /** The look of every window row; each construction updates it from the look settings. */
  static RowLook& look();

  TaulaItemRendererWindow(const platform::assets::AssetLibrary& library, const std::string& name,
                          const std::vector<std::string>& payouts);
  ~TaulaItemRendererWindow() override;

  /** Marks the row as the maximum-win row: its fifth payout takes the maximum-win colour. */
  void setHighlight(bool on);

  /** The pointer figure while the pointer is over the name, else null. */
  const platform::display::DisplayObjectPtr& pointer() const { return _pointer; }

 private:
  void showPointer();
  void followPointer();
  void hidePointer();

  const platform::assets::AssetLibrary& _library;
  platform::display::DisplayObjectPtr _pointer;
};

}  // namespace games::videopoker::view::table
