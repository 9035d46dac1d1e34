/*
 * Declares a display object that shares ownership of its pixel data, while the data lists it by
 * raw pointer only. That avoids an ownership cycle, but the destructor has to take the pointer
 * back.
 */
#pragma once

#include <memory>

#include "platform/display/BitmapData.hpp"
#include "platform/display/DisplayObject.hpp"

namespace platform::display {

/** Shows shared pixel data at its own place and scale; with smoothing, scaled pixels are filtered. */
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);
  ~Bitmap() override;

  const std::shared_ptr<BitmapData>& bitmapData() const { return _data; }
  void setBitmapData(std::shared_ptr<BitmapData> data);
  bool smoothing() const { return _smoothing; }
  void setSmoothing(bool on);

  Rectangle contentBounds() const override;
  // Tests the rectangle only, so a fully transparent pixel inside it counts as a hit.
  bool hitTestContent(Point p) const override { return contentBounds().contains(p); }
  void renderContent(RenderContext& ctx, const Transform3D& t, double alpha) const override;

 private:
  // BitmapData::touch calls the private pixelsChanged on the bitmaps in its list.
  friend class BitmapData;
  void watch(bool on);
  void pixelsChanged() { invalidate(); }

  std::shared_ptr<BitmapData> _data;
  bool _smoothing = false;
};

}  // namespace platform::display
