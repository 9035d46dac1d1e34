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
/** How far from the target's origin a drawing's place may be for its texels to be kept. */
constexpr double kFar = double(1 << 30);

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
                                                std::uint64_t frame) {
  auto& shown = _shown.try_emplace(drawing.picture, Shown{kNever, kNever}).first->second;
  if (shown.frame != frame) shown = {frame, shown.frame};
  // Known by its place up to whole pixels: a drawing slid by whole pixels blends the same texels.
  const raster::QuadPlace place = raster::placeOf(drawing.corners.data());
  Drawing key = drawing;
  std::copy(place.corners, place.corners + 4, key.corners.begin());
  auto [it, added] = _drawings.try_emplace(key);
  Entry& entry = it->second;
  const std::uint64_t last = entry.lastUsed;
  entry.lastUsed = frame;
  if (entry.texels) return {entry.texels.get(), place.x + entry.x, place.y + entry.y};
  // Kept only once the picture was drawn so the last frame it was drawn on.
  if (added || entry.straight || last == frame || last != shown.before) return {};
  // The pixels the drawing may reach, a pixel wider on every side, in the drawing's own pixels.
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (const Point& p : key.corners) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  const double width = std::ceil(right) - std::floor(left) + 2, height = std::ceil(bottom) - std::floor(top) + 2;
  // Corners placeOf leaves as they are, past a billion pixels, are beyond any target anyway.
  const bool near = std::abs(left) < kFar && std::abs(top) < kFar;
  if (!(near && width > 0 && height > 0 && width * height <= double(kLargestDrawing))) {
    entry.straight = true;
    return {};
  }
  const int x0 = int(std::floor(left)) - 1, y0 = int(std::floor(top)) - 1;
  auto texels = std::make_shared<BitmapData>(int(width), int(height), true, 0);
  if (!texels->surface()) return {};
  raster::sampleQuad(texels->surface(), place.x + x0, place.y + y0, &picture, drawing.src, drawing.corners.data(),
                     drawing.smoothing, drawing.opaque);
  entry.texels = std::move(texels);
  entry.x = x0;
  entry.y = y0;
  _pixels += std::size_t(width * height);
  return {entry.texels.get(), place.x + x0, place.y + y0};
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
