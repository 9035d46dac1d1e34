#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace games::videopoker::view::table {

/**
 * What both kinds of pay-table row share: a new instance of the row's drawn symbol with the name cell
 * `txtCol0`, the payout cells `txtCol1` to `txtCol5` (showing the prize's payouts in ladder order, empty
 * where one is missing, taking no pointer input) and the optional stripe `shape`; and the prize id.
 */
class TaulaRow : public platform::display::Sprite {
 public:
  void setId(int id) { _id = id; }
  int getId() const { return _id; }

  const std::shared_ptr<platform::display::TextField>& nameField() const { return _cells[0]; }
  const std::shared_ptr<platform::display::TextField>& payoutField(int column) const { return _cells.at(column); }
  /** The optional stripe. */
  const platform::display::DisplayObjectPtr& stripe() const { return _shape; }
  const std::shared_ptr<platform::display::Sprite>& asset() const { return _asset; }

  /** Sets the colour, and the size when given, of the field's text and of text set later. */
  static void paint(platform::display::TextField& field, std::uint32_t color,
                    std::optional<double> size = std::nullopt);

 protected:
  /** A row over a new instance of `screen`'s symbol, its cells bound by `screen`'s table. */
  TaulaRow(const platform::assets::AssetLibrary& library, const platform::assets::ScreenSpec& screen,
           const std::vector<std::string>& payouts);

  std::shared_ptr<platform::display::Sprite> _asset;
  std::array<std::shared_ptr<platform::display::TextField>, 6> _cells;
  platform::display::DisplayObjectPtr _shape;

 private:
  int _id = 0;
};

}  // namespace games::videopoker::view::table
