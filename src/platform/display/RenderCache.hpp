#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.hpp"
#include "platform/display/DamageTracker.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/SoftwareRaster.hpp"

namespace platform::display {

/**
 * Where an object's own colour fills land in output pixels: the output map's linear part and
 * translation, the alpha they are drawn with and the version of the drawing.
 */
struct FillPlacement {
  double a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
  double alpha = 0;
  std::uint64_t look = 0;

  /**
   * The same pixels, possibly moved by whole pixels: everything equal but the translation, which
   * differs by whole pixels only (`dx`, `dy`).
   */
  bool sameUpToWholePixels(const FillPlacement& o, int& dx, int& dy) const;
};

/** What the renderer keeps of one object between frames: pictures it need not draw again. */
struct DisplayObject::RenderCache {
  /** The object with its filters or bitmap cache: the picture of its whole subtree. */
  struct Effects {
    std::shared_ptr<BitmapData> picture;
    Rectangle placement;        ///< where the picture goes, in the object's own space
    std::uint64_t version = 0;  ///< the object's content version it was drawn at
    double scale = 0;           ///< picture pixels per unit of the object's space
    bool drawn = false;
    /**
     * A picture of a bitmap cache drawn pixel for pixel on the output (`at`) is brought up to date part by
     * part: the damage tracker that watches it (`keeper`, the one of the renderer that drew it last)
     * lists the output areas where its parts changed since (`changed`), or says those areas are not known
     * (`changedUnknown`: it moved, or was not watched all along), and then the whole picture is drawn again.
     */
    PixelBox at;
    const void* keeper = nullptr;
    std::vector<PixelBox> changed;
    bool changedUnknown = false;
  };
  /**
   * The object's own colour fills, filled once into layers of output pixels that are then blended in
   * order (a fill goes into a new layer where it would put a translucent colour over a translucent one).
   */
  struct Fills {
    std::vector<raster::Runs> layers;  ///< output pixels at `built`, as runs; empty: not kept (yet)
    FillPlacement built;               ///< the placement the layers were filled for
    FillPlacement seen;                ///< the placement of the last drawing, kept or not
    std::uint64_t seenFrame = 0;       ///< the frame it was first seen at that placement
    bool seenOnce = false;
    std::uint64_t unusableLook = 0;  ///< a drawing version whose fills no layer can stand for
  };
  Effects effects;
  Fills fills;
};

}  // namespace platform::display
