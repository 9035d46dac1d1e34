/*
 * Keeps a display object registered with the pixel data it shows, so that a change of the shared
 * pixels reaches it as an invalidation. The registration follows _data: made in the constructor,
 * moved in setBitmapData and withdrawn in the destructor.
 */
#include "platform/display/Bitmap.hpp"

#include <algorithm>

#include "platform/display/RenderContext.hpp"

namespace platform::display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : _data(std::move(data)), _smoothing(smoothing) {
  watch(true);
}

Bitmap::~Bitmap() { watch(false); }

void Bitmap::watch(bool on) {
  if (!_data) return;
  if (on)
    _data->_viewers.push_back(this);
  else
    std::erase(_data->_viewers, this);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
  if (_data == data) return;
  // Must run while _data is still the old picture; after the assignment the old one would keep a
  // raw pointer to this bitmap.
  watch(false);
  _data = std::move(data);
  watch(true);
  invalidate();
}

void Bitmap::setSmoothing(bool on) {
  if (_smoothing == on) return;
  _smoothing = on;
  invalidate();
}

Rectangle Bitmap::contentBounds() const {
  if (!_data || _data->isDisposed()) return {};
  return _data->rect();
}

void Bitmap::renderContent(RenderContext& ctx, const Transform3D& t, double alpha) const {
  if (!_data || _data->isDisposed()) return;
  // Source and target are the same rectangle, so any scaling comes from t.
  ctx.drawImage(*_data, _data->rect(), _data->rect(), t, alpha, _smoothing);
}

}  // namespace platform::display
