#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/DamageTracker.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Transform3D.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform::display {

namespace raster {
struct Runs;
}

class BitmapData;
class DisplayObject;
class PictureRuns;
class ResampledPictures;
class SharedPictures;

/**
 * One colour's area in an object's space, drawn with `alpha` times the object's: a convex polygon's
 * corners in order (`convex`), or a triangle list (3 points each).
 */
struct ColourFill {
  std::vector<Point> points;
  std::uint32_t rgb = 0;
  double alpha = 1;
  bool convex = false;
};

/**
 * Draws display trees with one SDL renderer, as triangles (SDL_RenderGeometry), so rotation, the turn
 * about the vertical axis under the perspective projection, and alpha are drawn as they are. Objects
 * with filters or a bitmap cache are drawn into a picture of their own first (in their own space) and
 * the picture is drawn in their place; the picture is kept until the object's content changes.
 *
 * `output` maps stage space (after projection) onto the renderer's pixels. Textures are kept per
 * picture and dropped when their picture was not drawn for a while. When the renderer is SDL's software
 * renderer on a known surface (`softwareTarget`), pictures are drawn straight into that surface, which is
 * much faster there for turned and faded pictures, and shapes are filled there by our own fill. There an
 * object's colour fills are also kept: once they are drawn twice in a row at one scale and rotation,
 * they are filled once into a layer of output pixels and from then on the layer is blended in their
 * place (also after moves by whole pixels), with exactly the pixels the fill makes, until the drawing,
 * its scale, rotation, sub-pixel offset or alpha change. Pictures drawn scaled, turned or on sub-pixels
 * keep the texels they blend once drawn at one place on two frames, shared by every object showing the
 * picture (ResampledPictures): drawn there again, they cost a blend of whole pixels. Translucent
 * pictures drawn scaled without smoothing nor turn are read as their runs of equal texels (PictureRuns).
 */
class RenderContext {
 public:
  RenderContext(SDL_Renderer* renderer, const Projection& projection, const Matrix& output = {},
                SDL_Surface* softwareTarget = nullptr);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  SDL_Renderer* renderer() const { return _renderer; }
  void setProjection(const Projection& p) { _projection = p; }
  const Projection& projection() const { return _projection; }
  void setOutput(const Matrix& m) { _output = m; }
  /**
   * The damage tracker that finds this context's frame areas. Bitmap caches drawn pixel for pixel are
   * then drawn again only where it saw their parts change (see RenderCache), not whole.
   */
  void setDamageTracker(const DamageTracker* tracker) { _tracker = tracker; }
  /**
   * Whether the object is drawn as a bitmap cache without filters, texel for pixel on the output (scale 1,
   * not turned, unsmoothed), and where its texel 0 lands (`at`): its parts can then be watched one by one.
   */
  bool blitsPicture(const DisplayObject& object, const Transform3D& t, PixelBox& at) const;
  /** Whether colour fills are kept as layers (on by default; off draws every fill, for comparisons). */
  void setKeepFills(bool on) { _keepFills = on; }
  /**
   * Whether pictures of filters and bitmap caches are kept on their objects (on by default; off draws
   * each afresh every time and keeps nothing, for comparisons with what is kept).
   */
  void setKeepPictures(bool on) { _keepPictures = on; }

  /**
   * The picture an object draws of itself, shared by every object of this context's frames that draws
   * the same (`key` names all that decides its pixels; see SharedPictures): kept, or `draw`n now.
   */
  std::shared_ptr<BitmapData> sharedPicture(const std::string& key,
                                            const std::function<std::shared_ptr<BitmapData>()>& draw);

  /** Draws the object placed by its concatenated transform (the whole stage for a stage). */
  void drawTree(const DisplayObject& root);
  /** Draws the object with `transform` as its full transform to stage space. */
  void drawObject(const DisplayObject& object, const Transform3D& transform, double alpha, bool ownEffects = true);
  /** Ends a frame: forgets textures not used for a while. */
  void endFrame();

  /**
   * Limits drawing to an area of the output (null: the whole output). Objects wholly outside it are not
   * drawn at all; the pixels inside come out exactly as a full drawing makes them.
   */
  void setClip(const PixelBox* clip);
  /** The output pixels the local rectangle covers under `t`, a pixel wider on every side. */
  PixelBox screenBox(const Transform3D& t, const Rectangle& local) const;
  /** The area, in the object's own space, its picture (filters, bitmap cache) covers when drawn under `t`. */
  Rectangle pictureArea(const DisplayObject& object, const Transform3D& t) const;

  // --- Primitives for renderContent. Points are in the object's space. ---
  /** A triangle list (3 points each) of one colour (0xRRGGBB). */
  void fillTriangles(const std::vector<Point>& points, const Transform3D& t, std::uint32_t rgb, double alpha);
  /** A convex polygon (corners in order) of one colour, as the fan of triangles from its first corner. */
  void fillPolygon(const std::vector<Point>& corners, const Transform3D& t, std::uint32_t rgb, double alpha);
  /** The colour fills of the object being drawn, in order: from its kept layer where it has one. */
  void fillShape(const std::vector<ColourFill>& fills, const Transform3D& t, double alpha);
  /** Part `src` of a picture drawn over the local rectangle `dst`. */
  void drawImage(const BitmapData& image, const Rectangle& src, const Rectangle& dst, const Transform3D& t,
                 double alpha, bool smoothing);
  /** A triangle list with texture coordinates in the picture's pixels. */
  void drawImageTriangles(const BitmapData& image, const std::vector<Point>& points, const std::vector<Point>& uv,
                          const Transform3D& t, double alpha, bool smoothing);

  /** Statistics of the last frames, for benchmarks. */
  std::size_t textureCount() const { return _textures.size(); }
  /** Shapes drawn from their kept layers rather than filled. */
  std::uint64_t keptFillsDrawn() const { return _keptFillsDrawn; }
  /** Pictures drawn from the texels kept of the same drawing rather than sampled (see ResampledPictures). */
  std::uint64_t keptSamplesDrawn() const { return _keptSamplesDrawn; }

 private:
  struct TextureEntry {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    bool smoothing = false;
    int width = 0, height = 0;
  };
  SDL_Texture* textureFor(const BitmapData& image, bool smoothing);
  Point toScreen(const Transform3D& t, double x, double y) const;
  bool outsideClip(const Transform3D& t, const Rectangle& local) const;
  void drawWithEffects(const DisplayObject& object, const Transform3D& transform, double alpha);
  /** Draws the object's whole picture at `scale`, and where it goes in the object's space (`placement`). */
  std::shared_ptr<BitmapData> drawPicture(const DisplayObject& object, double scale, Rectangle& placement);
  bool drawIntoPicture(SDL_Surface* surface, const std::function<void(RenderContext&)>& draw);
  void placePicture(const BitmapData& picture, const Rectangle& placement, double scale, const Transform3D& transform,
                    double alpha);
  bool redrawChangedParts(const DisplayObject& object, DisplayObject::RenderCache& kept, const PixelBox& at);
  void drawChildren(const DisplayObject& object, const Transform3D& transform, double alpha);
  bool drawKeptFills(const DisplayObject& owner, const std::vector<ColourFill>& fills, const Transform3D& t,
                     double alpha);
  bool fillLayer(DisplayObject::RenderCache& cache, const std::vector<ColourFill>& fills, const Transform3D& t,
                 double alpha);
  void flushQueued();
  /** Draws the picture from the texels kept of this very drawing, when they are kept; false otherwise. */
  bool drawKeptSamples(const BitmapData& image, const Rectangle& src, const Point q[4], int fade, bool smoothing);
  /** The runs of a translucent picture drawn scaled, unturned and unsmoothed over `q`, from the shelf; or none. */
  const raster::Runs* runsFor(const BitmapData& image, const Rectangle& src, const Point q[4], bool smoothing);

  SDL_Renderer* _renderer;
  SDL_Surface* _target;
  bool _queued = false;  ///< SDL holds drawing not yet done on the target
  Projection _projection;
  Matrix _output;
  std::unordered_map<std::uint64_t, TextureEntry> _textures;
  std::uint64_t _frame = 0;
  bool _clipped = false;
  PixelBox _clip;
  bool _keepFills = true;
  bool _keepPictures = true;
  std::uint64_t _keptFillsDrawn = 0;
  std::uint64_t _keptSamplesDrawn = 0;
  const DisplayObject* _current = nullptr;  ///< the object whose own content is being drawn
  const DamageTracker* _tracker = nullptr;
  /** Drawing into an object's picture (filters, bitmap cache), not onto the output. */
  bool _inPicture = false;
  std::unique_ptr<ResampledPictures> _resampled;
  std::unique_ptr<SharedPictures> _shared;
  std::unique_ptr<PictureRuns> _runs;
  /** The context whose shelf serves this one: the output's, for the pictures of filters and caches. */
  RenderContext* _shelf = this;
};

}  // namespace platform::display
