#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Rectangle.hpp"

struct SDL_Surface;

namespace platform::display {

class Bitmap;
class DisplayObject;

/**
 * Pixel data shared by any number of bitmaps: 32-bit ARGB with straight (not premultiplied) alpha.
 * Colours given to and read from it are 0xAARRGGBB. After `dispose` it has no pixels (0 x 0) and the
 * bitmaps showing it draw nothing.
 */
class BitmapData {
 public:
  /** A w x h picture filled with `fillColor`; an opaque picture ignores the fill's alpha. */
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  /** Decodes a PNG or JPEG file; a missing or broken file is an error naming it. */
  static base::Result<std::shared_ptr<BitmapData>> load(const std::string& path);
  /**
   * A PNG or JPEG file read now only as far as its header (size, transparency), its pixels decoded when
   * first used: pictures a screen never shows cost no time nor memory. A file whose header cannot be read
   * is an error naming it; one whose pixels then cannot be decoded shows as a transparent picture of its
   * size, and the trace says why.
   */
  static base::Result<std::shared_ptr<BitmapData>> loadLater(const std::string& path);
  /** Decodes PNG or JPEG bytes; `name` goes into the error text. */
  static base::Result<std::shared_ptr<BitmapData>> decode(const void* bytes, std::size_t size, std::string_view name);
  /** Takes over an SDL surface (any format; converted). */
  static std::shared_ptr<BitmapData> adopt(SDL_Surface* surface, bool transparent = true);

  int width() const;
  int height() const;
  bool transparent() const { return _transparent; }
  Rectangle rect() const { return {0, 0, double(width()), double(height())}; }

  /** 0 outside the picture. */
  std::uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, std::uint32_t argb);
  void fillRect(const Rectangle& area, std::uint32_t argb);
  /** Copies a rectangle of another picture to `dest`, replacing the pixels there. */
  void copyPixels(const BitmapData& source, const Rectangle& sourceRect, Point dest);

  /**
   * Draws the object and its descendants onto this picture, placed by `matrix` in this picture's
   * pixels. The object's own position, scale, rotation, alpha and filters are not applied; its
   * children's are.
   */
  void draw(const DisplayObject& source, const Matrix& matrix = {}, bool smoothing = false);

  base::Status savePng(const std::string& path) const;

  /** Frees the pixels. */
  void dispose();
  bool isDisposed() const { return _surface == nullptr && _pending.empty(); }

  /** Unique for the life of the process; the renderer keys its textures by it. */
  std::uint64_t id() const { return _id; }
  /** Grows with every change of the pixels. */
  std::uint64_t version() const { return _version; }
  /** Marks the pixels as changed after writing to `surface()` directly; the bitmaps showing them redraw. */
  void touch();
  /** The pixels (SDL_PIXELFORMAT_ARGB8888), or null after dispose. */
  SDL_Surface* surface() const { return decoded(); }

 private:
  friend class Bitmap;
  BitmapData(SDL_Surface* surface, bool transparent);
  /** The pixels, decoded first if they are still in their file. */
  SDL_Surface* decoded() const {
    if (!_pending.empty()) decodePending();
    return _surface;
  }
  void decodePending() const;
  std::vector<Bitmap*> _viewers;
  // A picture loaded for later holds its file's path and header until its pixels are first used.
  mutable SDL_Surface* _surface = nullptr;
  mutable std::string _pending;
  int _pendingWidth = 0, _pendingHeight = 0;
  mutable bool _transparent = true;
  std::uint64_t _id;
  std::uint64_t _version = 1;
};

}  // namespace platform::display
