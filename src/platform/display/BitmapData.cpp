/*
 * Holds the pixels of a picture in an SDL surface that is ARGB8888 whatever the source format was.
 * A picture is in one of three states: pending, with a file path and the header's size but no
 * surface; decoded, with a surface; or disposed, with neither. Pixel access goes through
 * decoded(), which turns the first state into the second, while size queries leave a pending
 * picture alone. Methods that change pixels end in touch(), which raises the version and tells the
 * bitmaps showing them.
 */
#include "platform/display/BitmapData.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display/Bitmap.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/ImageHeader.hpp"
#include "platform/display/PixelOps.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/runtime/Trace.hpp"

namespace platform::display {

namespace {

constexpr int kMaxSide = 8192;

// The atomic counter keeps ids distinct even when pictures are made on several threads.
std::uint64_t nextId() {
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}

void initImageCodecs() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// A negative side becomes 0 and one above kMaxSide is cut to it, so the surface can be smaller
// than asked for; the result may be null.
SDL_Surface* newSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::clamp(w, 0, kMaxSide), std::clamp(h, 0, kMaxSide), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  // With blending off, a blit from this surface replaces the target's pixels, alpha included;
  // copyPixels depends on it.
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

/** Any surface as ARGB8888, consuming the input; null on failure. */
SDL_Surface* toArgb(SDL_Surface* in) {
  if (!in) return nullptr;
  if (in->format->format == SDL_PIXELFORMAT_ARGB8888) {
    SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
    return in;
  }
  SDL_Surface* out = SDL_ConvertSurfaceFormat(in, SDL_PIXELFORMAT_ARGB8888, 0);
  // The input is released even when the conversion failed, so a caller must not touch it after the
  // call.
  SDL_FreeSurface(in);
  if (out) SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
  return out;
}

// A colour key counts as transparency, since SDL turns the keyed pixels into alpha 0 when
// converting to a format with alpha.
bool hasAlpha(const SDL_Surface* s) { return s->format->Amask != 0 || SDL_HasColorKey(const_cast<SDL_Surface*>(s)); }

struct Decoded {
  SDL_Surface* argb = nullptr;
  bool transparent = false;
};

// Takes ownership of the decoded surface on all paths; on success the caller owns the argb surface
// in the result and has to free it or hand it on.
base::Result<Decoded> convertDecoded(SDL_Surface* decoded, std::string_view name) {
  if (!decoded) return base::Error{1, "cannot read image '" + std::string(name) + "': " + SDL_GetError()};
  if (decoded->w > kMaxSide || decoded->h > kMaxSide) {
    SDL_FreeSurface(decoded);
    return base::Error{1, "image '" + std::string(name) + "' is too large"};
  }
  // Has to be asked before toArgb, which may free this surface and whose result has an alpha mask
  // in any case.
  const bool transparent = hasAlpha(decoded);
  SDL_Surface* argb = toArgb(decoded);
  if (!argb) return base::Error{1, "cannot convert image '" + std::string(name) + "': " + SDL_GetError()};
  return Decoded{argb, transparent};
}

base::Result<std::shared_ptr<BitmapData>> fromDecoded(SDL_Surface* decoded, std::string_view name) {
  auto converted = convertDecoded(decoded, name);
  if (!converted) return converted.error();
  return BitmapData::adopt(converted->argb, converted->transparent);
}

// No value means the file could not be opened; an empty file gives an empty vector.
std::optional<std::vector<unsigned char>> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : _surface(newSurface(width, height)), _transparent(transparent), _id(nextId()) {
  // An opaque picture stores full alpha: 0x00123456 becomes 0xFF123456.
  if (!transparent) fillColor |= 0xFF000000u;
  if (_surface) SDL_FillRect(_surface, nullptr, fillColor);
}

// Takes ownership of the surface. loadLater passes null here and then sets the path that marks the
// picture as pending.
BitmapData::BitmapData(SDL_Surface* surface, bool transparent)
    : _surface(surface), _transparent(transparent), _id(nextId()) {}

BitmapData::~BitmapData() {
  if (_surface) SDL_FreeSurface(_surface);
}

std::shared_ptr<BitmapData> BitmapData::adopt(SDL_Surface* surface, bool transparent) {
  SDL_Surface* argb = toArgb(surface);
  // Falls back to a 0 x 0 surface, because a null one would make the picture count as disposed.
  if (!argb) argb = newSurface(0, 0);
  return std::shared_ptr<BitmapData>(new BitmapData(argb, transparent));
}

base::Result<std::shared_ptr<BitmapData>> BitmapData::load(const std::string& path) {
  initImageCodecs();
  return fromDecoded(IMG_Load(path.c_str()), path);
}

base::Result<std::shared_ptr<BitmapData>> BitmapData::loadLater(const std::string& path) {
  const auto bytes = readFile(path);
  if (!bytes) return base::Error{1, "cannot read image '" + path + "': the file cannot be opened"};
  const auto header = readImageHeader(bytes->data(), bytes->size());
  if (!header) return base::Error{1, "cannot read image '" + path + "': not a PNG or JPEG picture"};
  // Checked on the header already, so an oversized picture is refused here and not when its pixels
  // are first needed.
  if (header->width > kMaxSide || header->height > kMaxSide) return base::Error{1, "image '" + path + "' is too large"};
  std::shared_ptr<BitmapData> picture(new BitmapData(nullptr, header->transparent));
  picture->_pending = path;
  picture->_pendingWidth = header->width;
  picture->_pendingHeight = header->height;
  return picture;
}

void BitmapData::decodePending() const {
  // Empties the path before decoding, so the file is tried once only, and width() and height()
  // read the surface from then on.
  const std::string path = std::exchange(_pending, {});
  initImageCodecs();
  auto converted = convertDecoded(IMG_Load(path.c_str()), path);
  // The size must match the header's, because callers may already have laid things out by the size
  // reported while pending.
  if (converted && converted->argb->w == _pendingWidth && converted->argb->h == _pendingHeight) {
    _surface = converted->argb;
    _transparent = converted->transparent;
    return;
  }
  if (converted) SDL_FreeSurface(converted->argb);
  runtime::Trace::write(converted ? "image '" + path + "' is not the size its header gave; it shows transparent"
                                  : converted.error().message + "; it shows transparent");
  // Stands in with clear pixels of the promised size, and _transparent is set to match even if the
  // header said opaque.
  _surface = newSurface(_pendingWidth, _pendingHeight);
  if (_surface) SDL_FillRect(_surface, nullptr, 0);
  _transparent = true;
}

base::Result<std::shared_ptr<BitmapData>> BitmapData::decode(const void* bytes, std::size_t size,
                                                             std::string_view name) {
  initImageCodecs();
  if (!bytes || size == 0) return base::Error{1, "cannot read image '" + std::string(name) + "': no data"};
  // SDL takes the length as an int, hence the cap at 0x7FFFFFFF. The 1 in the next call makes
  // SDL_image close the reader, on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(std::min<std::size_t>(size, 0x7FFFFFFF)));
  return fromDecoded(IMG_Load_RW(rw, 1), name);
}

// A pending picture answers from its header without being decoded; a disposed one gives 0.
int BitmapData::width() const { return !_pending.empty() ? _pendingWidth : _surface ? _surface->w : 0; }
int BitmapData::height() const { return !_pending.empty() ? _pendingHeight : _surface ? _surface->h : 0; }

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  decoded();
  if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return 0;
  // Rows lie pitch bytes apart, which can be more than 4 * w, so the row is found in bytes before
  // the cast to pixels.
  const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  decoded();
  if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return;
  if (!_transparent) argb |= 0xFF000000u;
  auto* row = static_cast<std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
  reinterpret_cast<std::uint32_t*>(row)[x] = argb;
  // Runs for a single pixel, so each call notifies all viewers; bulk writers can use surface() and
  // call touch() once.
  touch();
}

void BitmapData::fillRect(const Rectangle& area, std::uint32_t argb) {
  // Comes before the test of _transparent, which decoding can change.
  if (!decoded()) return;
  if (!_transparent) argb |= 0xFF000000u;
  const Rectangle r = area.intersection(rect());
  if (r.isEmpty()) return;
  SDL_Rect sr{int(r.x), int(r.y), int(r.width), int(r.height)};
  SDL_FillRect(_surface, &sr, argb);
  touch();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, Point dest) {
  if (!decoded() || !source.decoded()) return;
  SDL_Rect from{int(sourceRect.x), int(sourceRect.y), int(sourceRect.width), int(sourceRect.height)};
  // SDL takes only the position from the target rectangle; the size comes from the source, and the
  // blit is clipped to both surfaces.
  SDL_Rect to{int(dest.x), int(dest.y), 0, 0};
  SDL_BlitSurface(source._surface, &from, _surface, &to);
  touch();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, bool smoothing) {
  (void)smoothing;  // pictures are placed by the matrix; scaled pictures are always filtered
  if (!decoded() || _surface->w == 0 || _surface->h == 0) return;
  // Drawing blends onto premultiplied pixels; the result is turned back into straight alpha.
  if (_transparent) pixelops::premultiply(_surface);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(_surface);
  if (renderer) {
    // Moves the centre of projection to the middle of this picture, 100, 50 for one of 200 x 100.
    Projection p = source.projection();
    p.centerX = width() / 2.0;
    p.centerY = height() / 2.0;
    {
      // The inner block ends the context before the renderer it draws with is destroyed.
      RenderContext ctx(renderer, p, {}, _surface);
      ctx.drawObject(source, Transform3D::fromMatrix(matrix), 1.0, false);
      ctx.endFrame();
    }
    SDL_DestroyRenderer(renderer);
  }
  // Runs even when no renderer could be made, since the pixels were premultiplied before that was
  // known.
  if (_transparent) pixelops::unpremultiply(_surface);
  touch();
}

base::Status BitmapData::savePng(const std::string& path) const {
  if (!decoded()) return base::Error{1, "cannot save '" + path + "': the picture was disposed"};
  initImageCodecs();
  if (IMG_SavePNG(_surface, path.c_str()) != 0) return base::Error{1, "cannot save '" + path + "': " + SDL_GetError()};
  return base::okStatus();
}

void BitmapData::dispose() {
  // Forgetting the path keeps a later decoded() from bringing a disposed picture back from its
  // file.
  _pending.clear();
  if (!_surface) return;
  SDL_FreeSurface(_surface);
  _surface = nullptr;
  touch();
}

void BitmapData::touch() {
  ++_version;
  // Loops over a copy, so that a bitmap joining or leaving _viewers during the calls does not
  // upset the iteration.
  const auto viewers = _viewers;
  for (Bitmap* b : viewers) b->pixelsChanged();
}

}  // namespace platform::display
