#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::display {

class DisplayObject;
class RenderContext;

/** A rectangle of whole output pixels, [x0, x1) x [y0, y1). */
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return isEmpty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
  bool intersects(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  PixelBox united(const PixelBox& o) const;
  PixelBox intersection(const PixelBox& o) const;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

/**
 * Finds the part of the screen a frame has to draw again. Each frame it lists what would be drawn: every
 * object with a drawing of its own, and every object drawn as one picture (filters, bitmap cache), with
 * the output pixels it covers and a key of everything that decides its pixels (its own drawing, its full
 * transform, its alpha; for a picture, its whole subtree). Against the last frame's list, an object that
 * appeared, went, changed its key or its place, or changed places in the drawing order with another,
 * marks the area it covered and the area it covers. So a change of transform, alpha, visibility, a
 * clip's frame, a text, a bitmap's pixels or a filter marks its areas without any setter knowing of it.
 */
class DamageTracker {
 public:
  /**
   * Areas are merged while few; past this share of the screen, the whole screen is redrawn. Drawing
   * the areas costs their pixels and a pass over the tree each, so only a screen nearly all changed is
   * drawn whole (a window opening over most of it is not).
   */
  static constexpr double kFullShare = 0.85;
  static constexpr std::size_t kMaxAreas = 6;

  /**
   * The areas of the `screen` to draw again since the last call (none when nothing changed). With
   * `full`, or on the first call, the whole screen.
   */
  std::vector<PixelBox> update(const DisplayObject& root, const RenderContext& ctx, const PixelBox& screen, bool full);
  /** The next update redraws the whole screen. */
  void reset() {
    _last.clear();
    _fresh = true;
  }

 private:
  struct Entry {
    PixelBox box;    ///< on the screen
    PixelBox whole;  ///< before clipping to the screen
    std::uint64_t key = 0;
    std::size_t order = 0;
    std::uint64_t picture = 0;  ///< the watched picture it is a part of, by serial (0: none)
    bool watched = false;       ///< a picture whose parts are watched
  };
  void collect(const DisplayObject& object, const RenderContext& ctx, const struct Transform3D& t, double alpha);
  void collectParts(const DisplayObject& picture, const RenderContext& ctx, const struct Transform3D& t);
  void record(std::uint64_t serial, const PixelBox& box, std::uint64_t key, bool watched = false);
  void tellPicture(const Entry& part, const PixelBox& area);
  void tellPictures(std::uint64_t serial, const Entry& now, const Entry* was);

  std::unordered_map<std::uint64_t, Entry> _last, _now;              // by the object's serial
  std::unordered_map<std::uint64_t, const DisplayObject*> _watched;  // this frame's watched pictures
  std::uint64_t _picture = 0;                                        // the one whose parts are being collected
  std::vector<std::uint64_t> _order;                                 // this frame's serials, in drawing order
  PixelBox _screen;
  bool _fresh = true;
};

/** Merges overlapping areas and, past `maxAreas`, the two whose union adds least. */
std::vector<PixelBox> mergeAreas(std::vector<PixelBox> areas, std::size_t maxAreas);

}  // namespace platform::display
