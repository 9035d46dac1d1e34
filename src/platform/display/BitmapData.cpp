#include "platform/display/BitmapData.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/display/Bitmap.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/PixelOps.hpp"
#include "platform/display/RenderContext.hpp"

namespace platform::display {

namespace {

constexpr int kMaxSide = 8192;

std::uint64_t nextId() {
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}

void initImageCodecs() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

SDL_Surface* newSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::clamp(w, 0, kMaxSide), std::clamp(h, 0, kMaxSide), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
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
  SDL_FreeSurface(in);
  if (out) SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
  return out;
}

bool hasAlpha(const SDL_Surface* s) { return s->format->Amask != 0 || SDL_HasColorKey(const_cast<SDL_Surface*>(s)); }

base::Result<std::shared_ptr<BitmapData>> fromDecoded(SDL_Surface* decoded, std::string_view name) {
  if (!decoded) return base::Error{1, "cannot read image '" + std::string(name) + "': " + SDL_GetError()};
  if (decoded->w > kMaxSide || decoded->h > kMaxSide) {
    SDL_FreeSurface(decoded);
    return base::Error{1, "image '" + std::string(name) + "' is too large"};
  }
  const bool transparent = hasAlpha(decoded);
  SDL_Surface* argb = toArgb(decoded);
  if (!argb) return base::Error{1, "cannot convert image '" + std::string(name) + "': " + SDL_GetError()};
  return BitmapData::adopt(argb, transparent);
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : _surface(newSurface(width, height)), _transparent(transparent), _id(nextId()) {
  if (!transparent) fillColor |= 0xFF000000u;
  if (_surface) SDL_FillRect(_surface, nullptr, fillColor);
}

BitmapData::BitmapData(SDL_Surface* surface, bool transparent)
    : _surface(surface), _transparent(transparent), _id(nextId()) {}

BitmapData::~BitmapData() {
  if (_surface) SDL_FreeSurface(_surface);
}

std::shared_ptr<BitmapData> BitmapData::adopt(SDL_Surface* surface, bool transparent) {
  SDL_Surface* argb = toArgb(surface);
  if (!argb) argb = newSurface(0, 0);
  return std::shared_ptr<BitmapData>(new BitmapData(argb, transparent));
}

base::Result<std::shared_ptr<BitmapData>> BitmapData::load(const std::string& path) {
  initImageCodecs();
  return fromDecoded(IMG_Load(path.c_str()), path);
}

base::Result<std::shared_ptr<BitmapData>> BitmapData::decode(const void* bytes, std::size_t size,
                                                             std::string_view name) {
  initImageCodecs();
  if (!bytes || size == 0) return base::Error{1, "cannot read image '" + std::string(name) + "': no data"};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(std::min<std::size_t>(size, 0x7FFFFFFF)));
  return fromDecoded(IMG_Load_RW(rw, 1), name);
}

int BitmapData::width() const { return _surface ? _surface->w : 0; }
int BitmapData::height() const { return _surface ? _surface->h : 0; }

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return 0;
  const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return;
  if (!_transparent) argb |= 0xFF000000u;
  auto* row = static_cast<std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
  reinterpret_cast<std::uint32_t*>(row)[x] = argb;
  touch();
}

void BitmapData::fillRect(const Rectangle& area, std::uint32_t argb) {
  if (!_surface) return;
  if (!_transparent) argb |= 0xFF000000u;
  const Rectangle r = area.intersection(rect());
  if (r.isEmpty()) return;
  SDL_Rect sr{int(r.x), int(r.y), int(r.width), int(r.height)};
  SDL_FillRect(_surface, &sr, argb);
  touch();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, Point dest) {
  if (!_surface || !source._surface) return;
  SDL_Rect from{int(sourceRect.x), int(sourceRect.y), int(sourceRect.width), int(sourceRect.height)};
  SDL_Rect to{int(dest.x), int(dest.y), 0, 0};
  SDL_BlitSurface(source._surface, &from, _surface, &to);
  touch();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, bool smoothing) {
  (void)smoothing;  // pictures are placed by the matrix; scaled pictures are always filtered
  if (!_surface || _surface->w == 0 || _surface->h == 0) return;
  // Drawing blends onto premultiplied pixels; the result is turned back into straight alpha.
  if (_transparent) pixelops::premultiply(_surface);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(_surface);
  if (renderer) {
    Projection p = source.projection();
    p.centerX = width() / 2.0;
    p.centerY = height() / 2.0;
    {
      RenderContext ctx(renderer, p, {}, _surface);
      ctx.drawObject(source, Transform3D::fromMatrix(matrix), 1.0, false);
      ctx.endFrame();
    }
    SDL_DestroyRenderer(renderer);
  }
  if (_transparent) pixelops::unpremultiply(_surface);
  touch();
}

base::Status BitmapData::savePng(const std::string& path) const {
  if (!_surface) return base::Error{1, "cannot save '" + path + "': the picture was disposed"};
  initImageCodecs();
  if (IMG_SavePNG(_surface, path.c_str()) != 0) return base::Error{1, "cannot save '" + path + "': " + SDL_GetError()};
  return base::okStatus();
}

void BitmapData::dispose() {
  if (!_surface) return;
  SDL_FreeSurface(_surface);
  _surface = nullptr;
  touch();
}

void BitmapData::touch() {
  ++_version;
  const auto viewers = _viewers;
  for (Bitmap* b : viewers) b->pixelsChanged();
}

}  // namespace platform::display
