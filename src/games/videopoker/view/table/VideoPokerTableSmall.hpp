#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "games/videopoker/view/IVideoPokerTableSmall.hpp"
#include "games/videopoker/view/table/TaulaItemRenderer.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ScreenSpec.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Tweener.hpp"

namespace games::videopoker::view::table {

/**
 * The in-machine pay table over the layout's `VideoPokerPrizeTableUI`: it takes the rows of the
 * table-filling action, highlights the current bet's column, marks the won prize and scrolls its row
 * to the `anchor`, and lets the player drag the rows up and down within the drag bounds.
 *
 * With an `anchor`, the table shows the rows from the holder's own place down to the anchor and hides
 * the rows scrolled beyond them, so a long pay table never draws over the screen around it.
 */
class VideoPokerTableSmall : public IVideoPokerTableSmall {
 public:
  using ChildSpec = platform::assets::ChildSpec;
  using ChildKind = platform::assets::ChildKind;

  static constexpr const char* SYMBOL = "VideoPokerPrizeTableUI";
  static constexpr ChildSpec CHILDREN[] = {
      {"holder", ChildKind::Container}, {"anchor", ChildKind::Any, true}, {"col1bg_sel", ChildKind::Any},
      {"col2bg_sel", ChildKind::Any},   {"col3bg_sel", ChildKind::Any},   {"col4bg_sel", ChildKind::Any},
      {"col5bg_sel", ChildKind::Any},   {"selectedBet", ChildKind::Any},  {"txtApuesta", ChildKind::Text},
      {"txtBet1", ChildKind::Text},     {"txtBet2", ChildKind::Text},     {"txtBet3", ChildKind::Text},
      {"txtBet4", ChildKind::Text},     {"txtBet5", ChildKind::Text},
  };
  static constexpr platform::assets::ScreenSpec SCREEN{"VideoPokerTableSmall", SYMBOL, CHILDREN};
  /** Seconds of a column fade and of a scroll to a row. */
  static constexpr double FADE_SECONDS = 0.5;
  static constexpr double DRAG_FACTOR = 1;

  VideoPokerTableSmall(platform::tween::Tweener& tweener, std::shared_ptr<platform::display::Sprite> table);
  ~VideoPokerTableSmall() override;

  void rows(actions::IVideoPokerAction& fillPrizeTable) override;
  void selectColumn(int column) override;
  void highlight(platform::display::Point prize) override;
  void stopAnimation() override;
  std::shared_ptr<platform::display::Sprite> view() const override { return _table; }

  /** The same as `stopAnimation`. */
  void clear() { stopAnimation(); }
  /**
   * Scrolls the rows so that row `index` stands at the anchor, or as near as the rows go without
   * leaving empty places in the table's window (nothing without an anchor).
   */
  void focusRow(int index);
  /** The holder's place that brings a row at `rowY` to the anchor, within the rows' reach. */
  double scrollFor(double rowY) const;
  /**
   * Computes the drag bounds from the holder and the anchor: from the bottom row at the anchor up to
   * the top row at the holder's own place.
   */
  void fillBounds();

  const std::vector<std::shared_ptr<TaulaItemRenderer>>& rowList() const { return _rows; }
  const std::optional<platform::display::Rectangle>& dragBounds() const { return _bounds; }
  int column() const { return _column; }
  /** Where the asset puts the holder: the top row's place. */
  double homeY() const { return _homeY; }
  bool dragging() const { return _dragging; }
  const std::shared_ptr<platform::display::DisplayObjectContainer>& holder() const { return _holder; }

 private:
  void onAddedToStage(platform::display::Event& event);
  void onRemovedFromStage(platform::display::Event& event);
  void listenForRelease();
  void onPress(platform::display::Event& event);
  void onRelease(platform::display::Event& event);
  /** Clips the rows on every frame until they stand still. */
  void followRows();
  void onFrame(platform::display::Event& event);
  /** Shows the rows between the holder's own place and the anchor, hides the others. */
  void clipRows();
  std::vector<std::shared_ptr<platform::display::MovieClip>> itemClips() const;

  platform::tween::Tweener& _tweener;
  std::shared_ptr<platform::display::Sprite> _table;
  std::shared_ptr<platform::display::DisplayObjectContainer> _holder;
  platform::display::DisplayObjectPtr _anchor;
  std::array<platform::display::DisplayObjectPtr, 5> _columns;
  platform::display::DisplayObjectPtr _selectedBet;
  std::vector<std::shared_ptr<TaulaItemRenderer>> _rows;
  std::optional<platform::display::Rectangle> _bounds;
  double _homeY = 0;
  int _column = 1;
  bool _dragging = false;
  platform::display::Point _last;
  platform::display::Stage* _stage = nullptr;
};

}  // namespace games::videopoker::view::table
