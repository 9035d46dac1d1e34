#pragma once

#include <array>
#include <memory>
#include <vector>

#include "games/videopoker/view/table/TaulaItemRendererWindow.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/Sprite.hpp"

namespace games::videopoker::view::table {

/**
 * The pay-table window for phones over a new `VideoPokerPrizeTableWindowUI`: the title, a close button
 * and one row per prize of the current pay table, the top prize first. It builds itself when it
 * arrives on the stage after `show()`. A click on the close button or anywhere on the window closes
 * it: it dispatches `CLOSE`.
 *
 * Always made with `std::make_shared`.
 */
class VideoPokerTable : public platform::display::Sprite {
 public:
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;

  static constexpr const char* SYMBOL = "VideoPokerPrizeTableWindowUI";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* TITLE_KEY = "IDS_PAY_TABLE";
  static constexpr ChildSpec CHILDREN[] = {
      {"txtTitle", ChildKind::Text},
      {"btnClose", ChildKind::Sprite},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerTable", SYMBOL, CHILDREN};
  static constexpr double FIRST_ROW_X = 32;
  static constexpr double FIRST_ROW_Y = 76;

  explicit VideoPokerTable(const platform::assets::AssetLibrary& library);
  ~VideoPokerTable() override;

  /** The window builds itself once it is on the stage. */
  void show();

  /** The asset's own size, before any row is built. */
  double assetWidth() const;
  double assetHeight() const;
  const std::vector<std::shared_ptr<TaulaItemRendererWindow>>& rows() const { return _rows; }
  const std::shared_ptr<platform::display::Sprite>& closeButton() const { return _btnClose; }

 private:
  void onAddedToStage(platform::display::Event& event);
  void build();
  void close();

  const platform::assets::AssetLibrary& _library;
  std::shared_ptr<platform::display::Sprite> _asset;
  std::shared_ptr<platform::display::Sprite> _btnClose;
  std::shared_ptr<platform::display::TextField> _txtTitle;
  std::vector<std::shared_ptr<TaulaItemRendererWindow>> _rows;
  bool _showing = false;
  bool _built = false;
};

}  // namespace games::videopoker::view::table
