#include "platform/display/ResampledPictures.hpp"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/display/BitmapData.hpp"
#include "platform/display/SoftwareRaster.hpp"

namespace platform::display {

namespace {

/** One drawing may take this share of the budget; larger ones are drawn straight each time. */
constexpr std::size_t kLargestDrawing = ResampledPictures::kBudgetPixels / 4;
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

/** The doubles of a drawing, bit for bit: what decides its texels, -0 apart from 0 included. */
template <typename F>
void eachNumber(const ResampledPictures::Drawing& d, F&& f) {
  for (const double v : {d.src.x, d.src.y, d.src.width, d.src.height}) f(std::bit_cast<std::uint64_t>(v));
  for (const Point& p : d.corners) {
    f(std::bit_cast<std::uint64_t>(p.x));
    f(std::bit_cast<std::uint64_t>(p.y));
  }
}

}  // namespace

std::size_t ResampledPictures::DrawingHash::operator()(const Drawing& d) const {
  std::uint64_t h = d.picture * 0x9E3779B97F4A7C15ull ^ d.version ^ (d.smoothing ? 2 : 0) ^ (d.opaque ? 1 : 0);
  eachNumber(d, [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 29); });
  return std::size_t(h);
}

bool ResampledPictures::SameDrawing::operator()(const Drawing& a, const Drawing& b) const {
  if (a.picture != b.picture || a.version != b.version || a.smoothing != b.smoothing || a.opaque != b.opaque)
    return false;
  std::uint64_t numbers[12];
  int i = 0;
  eachNumber(a, [&](std::uint64_t v) { numbers[i++] = v; });
  bool same = true;
  i = 0;
  eachNumber(b, [&](std::uint64_t v) { same = same && numbers[i++] == v; });
  return same;
}

ResampledPictures::Kept ResampledPictures::find(const Drawing& drawing, const SDL_Surface& picture,
                                                const SDL_Surface& target, std::uint64_t frame) {
  auto& shown = _shown.try_emplace(drawing.picture, Shown{kNever, kNever}).first->second;
  if (shown.frame != frame) shown = {frame, shown.frame};
  auto [it, added] = _drawings.try_emplace(drawing);
  Entry& entry = it->second;
  const std::uint64_t last = entry.lastUsed;
  entry.lastUsed = frame;
  if (entry.texels) return {entry.texels.get(), entry.x, entry.y};
  // Kept only once the picture stood here the last frame it was drawn on.
  if (added || entry.straight || last == frame || last != shown.before) return {};
  // The target pixels the drawing may reach, a pixel wider on every side.
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (const Point& p : drawing.corners) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      entry.straight = true;
      return {};
    }
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  const auto within = [](double v, int size) { return int(std::clamp(v, 0.0, double(size))); };
  const int x0 = within(std::floor(left) - 1, target.w), x1 = within(std::ceil(right) + 1, target.w);
  const int y0 = within(std::floor(top) - 1, target.h), y1 = within(std::ceil(bottom) + 1, target.h);
  const std::size_t area = std::size_t(std::max(0, x1 - x0)) * std::size_t(std::max(0, y1 - y0));
  if (area == 0 || area > kLargestDrawing) {
    entry.straight = true;
    return {};
  }
  auto texels = std::make_shared<BitmapData>(x1 - x0, y1 - y0, true, 0);
  if (!texels->surface()) return {};
  raster::sampleQuad(texels->surface(), x0, y0, &picture, drawing.src, drawing.corners.data(), drawing.smoothing,
                     drawing.opaque);
  entry.texels = std::move(texels);
  entry.x = x0;
  entry.y = y0;
  _pixels += area;
  return {entry.texels.get(), x0, y0};
}

void ResampledPictures::letGo(std::unordered_map<Drawing, Entry, DrawingHash, SameDrawing>::iterator it) {
  if (it->second.texels) _pixels -= std::size_t(it->second.texels->width()) * std::size_t(it->second.texels->height());
  _drawings.erase(it);
}

void ResampledPictures::endFrame(std::uint64_t frame) {
  if (frame % 60 == 0) {
    for (auto it = _drawings.begin(); it != _drawings.end();) {
      const auto next = std::next(it);
      if (frame - it->second.lastUsed > kIdleFrames) letGo(it);
      it = next;
    }
    std::erase_if(_shown, [frame](const auto& s) { return frame - s.second.frame > kIdleFrames; });
  }
  while (_pixels > kBudgetPixels) {
    auto oldest = _drawings.end();
    for (auto it = _drawings.begin(); it != _drawings.end(); ++it)
      if (it->second.texels && (oldest == _drawings.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    letGo(oldest);
  }
}

}  // namespace platform::display
