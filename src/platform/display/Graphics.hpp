#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Matrix.hpp"
#include "platform/display/Rectangle.hpp"

namespace platform::display {

class BitmapData;
class RenderContext;
struct ColourFill;
struct Transform3D;

/**
 * Simple vector drawing of a shape or sprite: rectangles, rounded rectangles, circles and ellipses,
 * filled with a colour or a bitmap and optionally stroked. Each drawing call uses the fill and line style
 * in force at that moment. A fill of alpha 0 draws nothing but still takes the pointer (hit areas, covers).
 */
class Graphics {
 public:
  Graphics() = default;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  /** Removes everything drawn and resets fill and line style. */
  void clear();
  /** `color` is 0xRRGGBB. */
  void beginFill(std::uint32_t color, double alpha = 1.0);
  /** Fills with the bitmap placed by `matrix`; `repeat` tiles it over the area. */
  void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix& matrix = {}, bool repeat = true,
                       bool smooth = false);
  void endFill();
  /** A thickness of 0 draws hairlines (1 px); no argument turns the line off. */
  void lineStyle(std::optional<double> thickness = std::nullopt, std::uint32_t color = 0, double alpha = 1.0);

  void drawRect(double x, double y, double width, double height);
  /** Corners are quarter ellipses of ellipseWidth x ellipseHeight (ellipseHeight defaults to ellipseWidth). */
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     std::optional<double> ellipseHeight = std::nullopt);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double width, double height);

  bool isEmpty() const { return _items.empty(); }
  /** Bounds of everything drawn, strokes included. */
  Rectangle bounds() const;
  /** Whether the local point lies on a filled area or a stroke. */
  bool hitTest(Point p) const;

  /** Draws the content; used by the owner's renderContent. */
  void render(RenderContext& ctx, const Transform3D& t, double alpha) const;
  /** The owner's hook, called after every change. */
  void setChangeListener(std::function<void()> fn) { _changed = std::move(fn); }

 private:
  enum class Kind { Rect, RoundRect, Ellipse };
  struct Fill {
    bool on = false;
    std::uint32_t color = 0;
    double alpha = 1;
    std::shared_ptr<BitmapData> bitmap;
    Matrix matrix;
    bool repeat = true;
    bool smooth = false;
  };
  struct Line {
    bool on = false;
    double thickness = 0;
    std::uint32_t color = 0;
    double alpha = 1;
  };
  struct Item {
    Kind kind;
    Rectangle rect;
    double rx = 0, ry = 0;  // corner radii (round rectangles)
    Fill fill;
    Line line;
  };
  void add(Kind kind, Rectangle r, double rx, double ry);
  void changed();
  /** The colour fills and strokes as triangles, in drawing order (made once per change). */
  const std::vector<ColourFill>& colourFills() const;
  /** Outline of an item as a polygon, counter-clockwise in screen terms. */
  static std::vector<Point> outline(const Item& item, double grow);

  std::vector<Item> _items;
  Fill _fill;
  Line _line;
  std::function<void()> _changed;
  bool _bitmapFills = false;
  mutable std::shared_ptr<const std::vector<ColourFill>> _colourFills;
};

}  // namespace platform::display
