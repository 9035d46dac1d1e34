#include "platform/display/SoftwareRaster.hpp"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform::display::raster {

namespace {

/** Picture coordinates this close below a whole texel count as on it (see drawQuad). */
constexpr double kSnap = 1.0 / 65536;

inline std::uint32_t div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

/** SDL's BLEND: rgb = src*a + dst*(1-a), alpha = a + dstA*(1-a); `a` already includes the fade. */
inline std::uint32_t blend(std::uint32_t dst, std::uint32_t src, std::uint32_t a) {
  if (a == 0) return dst;
  if (a == 255) return src | 0xFF000000u;
  const std::uint32_t ia = 255 - a;
  // Red and blue share one multiply; the sums stay below 2^32.
  std::uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = (src & 0xFF00u) * a + (dst & 0xFF00u) * ia + 0x8000u;
  g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
  const std::uint32_t outA = a + div255((dst >> 24) * ia);
  return (outA << 24) | rb | g;
}

inline std::uint32_t fetch(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

/** The texel weights of a bilinear sample: 1/256ths of a texel right of (ix, iy) and below it. */
struct TexelSpot {  // four 32-bit lanes, read as one vector by sampleSpotsSse2
  int ix, iy;
  std::uint32_t fx, fy;
};

/**
 * bilinear() at a spot already found, with the same weights and roundings: each row's two texels
 * weighed across (below 2^16), then the two rows weighed down in single floats, whose sums stay below
 * 2^24 and so are exact.
 */
inline std::uint32_t bilinearAt(const SDL_Surface* s, const TexelSpot& at, int x0, int y0, int x1, int y1) {
  const int ax = std::clamp(at.ix, x0, x1), bx = std::clamp(at.ix + 1, x0, x1);
  const int ay = std::clamp(at.iy, y0, y1), by = std::clamp(at.iy + 1, y0, y1);
  const auto* top = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + ay * s->pitch);
  const auto* bottom =
      reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + by * s->pitch);
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const auto pair = [&](std::uint32_t left, std::uint32_t right) {  // b b g g r r a a in 16-bit lanes
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(left)), _mm_cvtsi32_si128(int(right))), zero);
  };
  const __m128i across = _mm_set1_epi32(int((at.fx << 16) | (256 - at.fx)));
  const __m128 upper = _mm_cvtepi32_ps(_mm_madd_epi16(pair(top[ax], top[bx]), across));
  const __m128 lower = _mm_cvtepi32_ps(_mm_madd_epi16(pair(bottom[ax], bottom[bx]), across));
  const __m128 sum = _mm_add_ps(
      _mm_add_ps(_mm_mul_ps(upper, _mm_set1_ps(float(256 - at.fy))), _mm_mul_ps(lower, _mm_set1_ps(float(at.fy)))),
      _mm_set1_ps(32768.0f));
  const __m128i channels = _mm_cvttps_epi32(_mm_mul_ps(sum, _mm_set1_ps(1.0f / 65536)));
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(channels, zero), zero)));
#else
  const std::uint32_t p[4] = {top[ax], top[bx], bottom[ax], bottom[bx]};
  const std::uint32_t w[4] = {(256 - at.fx) * (256 - at.fy), at.fx * (256 - at.fy), (256 - at.fx) * at.fy,
                              at.fx * at.fy};
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    std::uint32_t acc = 0;
    for (int k = 0; k < 4; ++k) acc += ((p[k] >> sh) & 255) * w[k];
    out |= ((acc + 32768) >> 16) << sh;
  }
  return out;
#endif
}

/** Where bilinear() samples (u, v): the texel left of and above the spot and the spot's 1/256ths past it. */
inline TexelSpot spotOf(double u, double v) {
  u -= 0.5;
  v -= 0.5;
  const int ix = int(std::floor(u)), iy = int(std::floor(v));
  return {ix, iy, std::uint32_t((u - ix) * 256), std::uint32_t((v - iy) * 256)};
}

inline std::uint32_t bilinear(const SDL_Surface* s, double u, double v, int x0, int y0, int x1, int y1) {
  return bilinearAt(s, spotOf(u, v), x0, y0, x1, y1);
}

/** The projective map taking the unit square's corners (0,0) (1,0) (1,1) (0,1) to the quad. */
struct Homography {
  double m[9];
  static bool fromSquare(const Point q[4], Homography& h) {
    const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x, sx = q[0].x - q[1].x + q[2].x - q[3].x;
    const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y, sy = q[0].y - q[1].y + q[2].y - q[3].y;
    double g = 0, hh = 0;
    if (std::abs(sx) > 1e-9 || std::abs(sy) > 1e-9) {
      const double det = dx1 * dy2 - dx2 * dy1;
      if (std::abs(det) < 1e-12) return false;
      g = (sx * dy2 - dx2 * sy) / det;
      hh = (dx1 * sy - sx * dy1) / det;
    }
    h.m[0] = q[1].x - q[0].x + g * q[1].x;
    h.m[1] = q[3].x - q[0].x + hh * q[3].x;
    h.m[2] = q[0].x;
    h.m[3] = q[1].y - q[0].y + g * q[1].y;
    h.m[4] = q[3].y - q[0].y + hh * q[3].y;
    h.m[5] = q[0].y;
    h.m[6] = g;
    h.m[7] = hh;
    h.m[8] = 1;
    return true;
  }
  bool inverted(Homography& r) const {
    const double* a = m;
    const double c0 = a[4] * a[8] - a[5] * a[7], c1 = a[5] * a[6] - a[3] * a[8], c2 = a[3] * a[7] - a[4] * a[6];
    const double det = a[0] * c0 + a[1] * c1 + a[2] * c2;
    if (std::abs(det) < 1e-12) return false;
    const double k = 1 / det;
    r.m[0] = c0 * k;
    r.m[1] = (a[2] * a[7] - a[1] * a[8]) * k;
    r.m[2] = (a[1] * a[5] - a[2] * a[4]) * k;
    r.m[3] = c1 * k;
    r.m[4] = (a[0] * a[8] - a[2] * a[6]) * k;
    r.m[5] = (a[2] * a[3] - a[0] * a[5]) * k;
    r.m[6] = c2 * k;
    r.m[7] = (a[1] * a[6] - a[0] * a[7]) * k;
    r.m[8] = (a[0] * a[4] - a[1] * a[3]) * k;
    return true;
  }
};

/** The span [x0, x1) of target pixel centres on row y inside the convex quad. */
bool rowSpan(const Point q[4], double y, double& x0, double& x1) {
  x0 = 1e30;
  x1 = -1e30;
  for (int i = 0; i < 4; ++i) {
    const Point a = q[i], b = q[(i + 1) % 4];
    if ((y < a.y && y < b.y) || (y > a.y && y > b.y) || a.y == b.y) continue;
    const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
  }
  return x1 > x0;
}

constexpr long long kWholeTexel = 1 << 16;

#if defined(__SSE2__)
/** Four pixels' channels in 16-bit lanes, b g r a b g r a. */
inline __m128i lanes(std::uint16_t b, std::uint16_t g, std::uint16_t r, std::uint16_t a) {
  return _mm_setr_epi16(short(b), short(g), short(r), short(a), short(b), short(g), short(r), short(a));
}

/**
 * blend() of each picture pixel over its target pixel by the pixel's own alpha times `fade`, four at a
 * time in 16-bit lanes: the same sums and roundings per channel, so the same pixels. Returns how many
 * pixels it did (a multiple of four).
 */
int blendPixelsSse2(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t fade) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), faded = _mm_set1_epi16(short(fade));
  const __m128i alphaLane = lanes(0, 0, 0, 0xFFFF), colourLanes = lanes(0xFFFF, 0xFFFF, 0xFFFF, 0);
  const __m128i rounding = lanes(128, 128, 128, 1), one = _mm_set1_epi16(1);
  const __m128i opaqueAlpha = _mm_set1_epi32(int(0xFF000000u));
  // Colour channels: s * a + d * (255 - a) + 128, rounded as (t + (t >> 8)) >> 8; alpha: a + div255(dA * (255 - a)).
  const auto half = [&](__m128i s, __m128i d) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    if (fade != 255) {
      const __m128i x = _mm_mullo_epi16(a, faded);  // div255(sa * fade)
      a = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    }
    const __m128i u = _mm_mullo_epi16(d, _mm_sub_epi16(full, a));
    const __m128i t = _mm_add_epi16(u, _mm_add_epi16(_mm_and_si128(_mm_mullo_epi16(s, a), colourLanes), rounding));
    const __m128i carry = _mm_or_si128(_mm_and_si128(t, colourLanes), _mm_and_si128(u, alphaLane));
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(carry, 8)), 8), _mm_and_si128(a, alphaLane));
  };
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaqueAlpha), opaqueAlpha));
    if (fade == 255 && opaque == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaqueAlpha), zero)) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
  }
  return x;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define VP_BLEND_AVX2 1
/** Whether this processor has AVX2, asked once. */
inline bool hasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

/** blendPixelsSse2()'s pixels in 16-bit lanes, `s` over `d`, four at a time in each 128-bit half. */
__attribute__((target("avx2"))) inline __m256i blendLanesAvx2(__m256i s, __m256i d, std::uint32_t fade) {
  const __m256i alphaLane = _mm256_set1_epi64x(std::int64_t(0xFFFF000000000000ull));
  const __m256i colourLanes = _mm256_set1_epi64x(std::int64_t(0x0000FFFFFFFFFFFFull));
  const __m256i rounding = _mm256_set1_epi64x(std::int64_t(0x0001008000800080ull));
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  if (fade != 255) {
    const __m256i x = _mm256_mullo_epi16(a, _mm256_set1_epi16(short(fade)));
    a = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
  }
  const __m256i u = _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a));
  const __m256i t =
      _mm256_add_epi16(u, _mm256_add_epi16(_mm256_and_si256(_mm256_mullo_epi16(s, a), colourLanes), rounding));
  const __m256i carry = _mm256_or_si256(_mm256_and_si256(t, colourLanes), _mm256_and_si256(u, alphaLane));
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(carry, 8)), 8),
                          _mm256_and_si256(a, alphaLane));
}

/**
 * blendPixelsSse2() eight pixels at a time, on processors that have AVX2: the same lanes, sums and
 * roundings, so the same pixels. Returns how many pixels it did (a multiple of eight).
 */
__attribute__((target("avx2"))) int blendPixelsAvx2(std::uint32_t* dst, const std::uint32_t* src, int count,
                                                     std::uint32_t fade) {
  const __m256i zero = _mm256_setzero_si256(), opaqueAlpha = _mm256_set1_epi32(int(0xFF000000u));
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    const __m256i alphas = _mm256_and_si256(s, opaqueAlpha);
    if (fade == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, opaqueAlpha)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), s);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, zero)) == -1) continue;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
    const __m256i lo = blendLanesAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), fade);
    const __m256i hi = blendLanesAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), fade);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_packus_epi16(lo, hi));
  }
  return x;
}
#endif

/** blend() of `count` picture pixels over the target's, each by its own alpha times `fade` (0..255). */
void blendPixels(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t fade) {
  int x = 0;
#if defined(VP_BLEND_AVX2)
  if (hasAvx2()) x = blendPixelsAvx2(dst, src, count, fade);
#endif
#if defined(__SSE2__)
  x += blendPixelsSse2(dst + x, src + x, count - x, fade);
#endif
  for (; x < count; ++x) {
    const std::uint32_t s = src[x];
    dst[x] = blend(dst[x], s, fade == 255 ? s >> 24 : div255((s >> 24) * fade));
  }
}

/**
 * How drawQuad's texels meet the target: blended over it by their alpha (an opaque picture's as
 * opaque) times `alpha`, or, with `keep`, stored as they are (an opaque picture's alpha made opaque),
 * so that blending them later by the fade makes the very pixels the blend would have made.
 */
struct Landing {
  int alpha = 255;
  bool opaque = false;
  bool keep = false;

  void put(std::uint32_t& dst, std::uint32_t s) const {
    if (keep) {
      dst = opaque ? s | 0xFF000000u : s;
      return;
    }
    const std::uint32_t sa = opaque ? 255u : s >> 24;
    dst = blend(dst, s, alpha == 255 ? sa : div255(sa * std::uint32_t(alpha)));
  }
  /** put() of src[0, count) onto dst[0, count). */
  void copy(std::uint32_t* dst, const std::uint32_t* src, int count) const {
    if (opaque && (keep || alpha == 255)) {
      for (int i = 0; i < count; ++i) dst[i] = src[i] | 0xFF000000u;
    } else if (keep) {
      std::copy(src, src + count, dst);
    } else if (!opaque) {
      blendPixels(dst, src, count, std::uint32_t(alpha));
    } else {
      for (int i = 0; i < count; ++i) put(dst[i], src[i]);
    }
  }
};

/**
 * Where drawQuad draws: target pixel (x, y) is `pixels[(y - y0) * pitch + x - x0]`; it draws within
 * `clip` only.
 */
struct Canvas {
  std::uint32_t* pixels;
  int pitch;  ///< in pixels
  int x0, y0;
  SDL_Rect clip;
  std::uint32_t* at(int x, int y) const { return pixels + std::ptrdiff_t(y - y0) * pitch + (x - x0); }
};

/**
 * Target pixels [first, last] of a row (`dst` at pixel `first`) showing the picture's row `sy` from texel
 * `sx` on, one texel a pixel (scale 1, not turned), the texels clamped to [px0, px1]: as drawQuad's
 * stepping samples them.
 */
void copyRow(std::uint32_t* dst, int first, int last, const SDL_Surface* p, int sx, int sy, int px0, int px1,
             const Landing& landing) {
  const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(p->pixels) + sy * p->pitch);
  // Where the texels run off the picture they repeat its edge.
  const int inFrom = std::clamp(first + (px0 - sx), first, last + 1),
            inTo = std::clamp(first + (px1 - sx), first - 1, last);
  for (int x = first; x < inFrom; ++x) landing.put(dst[x - first], src[px0]);
  if (inFrom <= inTo) landing.copy(dst + (inFrom - first), src + inFrom + (sx - first), inTo - inFrom + 1);
  for (int x = std::max(inTo + 1, inFrom); x <= last; ++x) landing.put(dst[x - first], src[px1]);
}

/** Straight copy of a picture at whole-pixel offsets and scale 1: the common case of a still screen. */
void blitAligned(SDL_Surface* t, const SDL_Surface* p, int sx, int sy, int w, int h, int dx, int dy, int alpha,
                 bool opaque) {
  const SDL_Rect& clip = t->clip_rect;
  if (dx < clip.x) {
    sx += clip.x - dx;
    w -= clip.x - dx;
    dx = clip.x;
  }
  if (dy < clip.y) {
    sy += clip.y - dy;
    h -= clip.y - dy;
    dy = clip.y;
  }
  w = std::min(w, clip.x + clip.w - dx);
  h = std::min(h, clip.y + clip.h - dy);
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(p->pixels) + (sy + y) * p->pitch) + sx;
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + (dy + y) * t->pitch) + dx;
    if (opaque && alpha == 255) {
      std::copy(src, src + w, dst);
      continue;
    }
    if (!opaque) {
      blendPixels(dst, src, w, std::uint32_t(alpha));
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const std::uint32_t s = src[x];
      const std::uint32_t a = opaque ? std::uint32_t(alpha) : (alpha == 255 ? s >> 24 : div255((s >> 24) * alpha));
      if (a == 255)
        dst[x] = s | 0xFF000000u;
      else if (a)
        dst[x] = blend(dst[x], s, a);
    }
  }
}

#if defined(__SSE2__)
/**
 * blend() of one colour over four pixels at a time, in 16-bit lanes: the same sums and roundings per
 * channel, so the same pixels. Returns how many pixels it did (a multiple of four).
 */
int blendRunSse2(std::uint32_t* dst, int count, std::uint32_t color, std::uint32_t alpha) {
  const std::uint32_t ia = 255 - alpha;
  // Colour channels: c * alpha + 128, rounded as (t + (t >> 8)) >> 8; alpha: alpha + (x + 1 + (x >> 8)) >> 8.
  const __m128i terms =
      lanes(std::uint16_t((color & 255) * alpha + 128), std::uint16_t(((color >> 8) & 255) * alpha + 128),
            std::uint16_t(((color >> 16) & 255) * alpha + 128), 1);
  const __m128i alphaLane = lanes(0, 0, 0, 0xFFFF), colourLanes = lanes(0xFFFF, 0xFFFF, 0xFFFF, 0);
  const __m128i outAlpha = lanes(0, 0, 0, std::uint16_t(alpha));
  const __m128i inverse = _mm_set1_epi16(short(ia)), zero = _mm_setzero_si128();
  const auto half = [&](__m128i d) {
    const __m128i u = _mm_mullo_epi16(d, inverse);
    const __m128i t = _mm_add_epi16(u, terms);
    const __m128i carry = _mm_or_si128(_mm_and_si128(t, colourLanes), _mm_and_si128(u, alphaLane));
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(carry, 8)), 8), outAlpha);
  };
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    const __m128i lo = half(_mm_unpacklo_epi8(d, zero)), hi = half(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
  }
  return x;
}
#endif

#if defined(VP_BLEND_AVX2)
/** blendRunSse2()'s sums over four pixels in 16-bit lanes, the colour's `terms` taken once. */
__attribute__((target("avx2"))) inline __m256i blendRunLanesAvx2(__m256i d, __m256i terms, __m256i inverse,
                                                                  __m256i outAlpha) {
  const __m256i alphaLane = _mm256_set1_epi64x(std::int64_t(0xFFFF000000000000ull));
  const __m256i colourLanes = _mm256_set1_epi64x(std::int64_t(0x0000FFFFFFFFFFFFull));
  const __m256i u = _mm256_mullo_epi16(d, inverse);
  const __m256i t = _mm256_add_epi16(u, terms);
  const __m256i carry = _mm256_or_si256(_mm256_and_si256(t, colourLanes), _mm256_and_si256(u, alphaLane));
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(carry, 8)), 8), outAlpha);
}

/** blendRunSse2() eight pixels at a time, on processors that have AVX2: the same sums, so the same pixels. */
__attribute__((target("avx2"))) int blendRunAvx2(std::uint32_t* dst, int count, std::uint32_t color,
                                                  std::uint32_t alpha) {
  const auto term = [&](int shift) { return std::int64_t(((color >> shift) & 255) * alpha + 128); };
  const __m256i terms = _mm256_set1_epi64x(std::int64_t(1) << 48 | term(16) << 32 | term(8) << 16 | term(0));
  const __m256i outAlpha = _mm256_set1_epi64x(std::int64_t(alpha) << 48);
  const __m256i inverse = _mm256_set1_epi16(short(255 - alpha)), zero = _mm256_setzero_si256();
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
    const __m256i lo = blendRunLanesAvx2(_mm256_unpacklo_epi8(d, zero), terms, inverse, outAlpha);
    const __m256i hi = blendRunLanesAvx2(_mm256_unpackhi_epi8(d, zero), terms, inverse, outAlpha);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_packus_epi16(lo, hi));
  }
  return x;
}
#endif

/** A run of one colour: opaque runs are stored whole, translucent ones blended with the colour's terms once. */
void fillRun(std::uint32_t* dst, int from, int to, std::uint32_t color, std::uint32_t alpha) {
  if (from >= to) return;
  if (alpha == 255) {
    std::fill(dst + from, dst + to, color | 0xFF000000u);
    return;
  }
#if defined(VP_BLEND_AVX2)
  if (hasAvx2()) from += blendRunAvx2(dst + from, to - from, color, alpha);
#endif
#if defined(__SSE2__)
  from += blendRunSse2(dst + from, to - from, color, alpha);
#endif
  // blend() with the source's products taken out of the loop: the same sums, so the same pixels.
  const std::uint32_t ia = 255 - alpha;
  const std::uint32_t rbSrc = (color & 0xFF00FFu) * alpha + 0x800080u, gSrc = (color & 0xFF00u) * alpha + 0x8000u;
  for (int x = from; x < to; ++x) {
    const std::uint32_t d = dst[x];
    std::uint32_t rb = rbSrc + (d & 0xFF00FFu) * ia;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = gSrc + (d & 0xFF00u) * ia;
    g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
    dst[x] = ((alpha + div255((d >> 24) * ia)) << 24) | rb | g;
  }
}

/** One edge of a triangle as it was given (its direction decides the rounding of its crossings). */
struct Edge {
  double px = 0, py = 0, dx = 0, dy = 0, lo = 0, hi = 0;
  /** Where the edge crosses the row through cy (lo <= cy <= hi). */
  double at(double cy) const { return px + (cy - py) * dx / dy; }
};

/**
 * Calls run(row, from, to) for each row's run [from, to) of pixels whose centres lie inside the
 * triangle (top and left edges included), within `box`.
 */
template <typename Run>
void scanTriangle(const SDL_Rect& box, const Point& a, const Point& b, const Point& c, Run&& run) {
  const Point tri[3] = {a, b, c};
  const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  const int y0 = std::max(box.y, int(std::ceil(minY - 0.5)));
  const int y1 = std::min(box.y + box.h, int(std::ceil(maxY - 0.5)));
  if (y0 >= y1) return;
  Edge edges[3];
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const Point p = tri[i], q = tri[(i + 1) % 3];
    if (p.y == q.y) continue;  // a flat edge crosses no row
    edges[n++] = {p.x, p.y, q.x - p.x, q.y - p.y, std::min(p.y, q.y), std::max(p.y, q.y)};
  }
  for (int y = y0; y < y1; ++y) {
    const double cy = y + 0.5;
    double x0 = 1e30, x1 = -1e30;
    for (int i = 0; i < n; ++i) {
      if (cy < edges[i].lo || cy > edges[i].hi) continue;
      const double x = edges[i].at(cy);
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
    }
    const int from = std::max(box.x, int(std::ceil(x0 - 0.5)));
    const int to = std::min(box.x + box.w, int(std::ceil(x1 - 0.5)));
    if (from < to) run(y, from, to);
  }
}

/**
 * Where an edge crosses the rows through pixel centres, stepped in 32.32 fixed point from row to row;
 * a crossing that lands within the stepping's error of a pixel centre's boundary is computed again as
 * the triangle fill computes it, so the pixels are the same to the last one.
 */
class EdgeStepper {
 public:
  EdgeStepper(const Point& p, const Point& q, int firstRow, int rows)
      : _edge{p.x, p.y, q.x - p.x, q.y - p.y, std::min(p.y, q.y), std::max(p.y, q.y)}, _row(firstRow) {
    const double x = _edge.at(firstRow + 0.5) - 0.5, step = _edge.dx / _edge.dy;
    _fixed = std::abs(x) < kFixedRange && std::abs(step) < kFixedRange && std::abs(x + step * rows) < kFixedRange;
    if (!_fixed) return;
    _x = std::llround(x * kOne);
    _step = std::llround(step * kOne);
    _slack = 2 * std::int64_t(rows) + 64;
  }
  /** The first pixel whose centre lies right of the crossing on the current row (then steps down a row). */
  int next() {
    const int row = _row++;
    if (!_fixed) return int(std::ceil(_edge.at(row + 0.5) - 0.5));
    const std::int64_t x = _x;
    _x += _step;
    const std::int64_t frac = x & (kOne - 1);
    if (frac <= _slack || frac >= kOne - _slack) return int(std::ceil(_edge.at(row + 0.5) - 0.5));
    return int((x >> 32) + 1);
  }

 private:
  static constexpr std::int64_t kOne = std::int64_t(1) << 32;
  static constexpr double kFixedRange = double(1 << 20);
  Edge _edge;
  int _row;
  bool _fixed = false;
  std::int64_t _x = 0, _step = 0, _slack = 0;
};

/** The rows [r0, r1] whose centres lie within [lo, hi], as the triangle fill's test decides them. */
void rowsWithin(double lo, double hi, int& r0, int& r1) {
  r0 = int(std::ceil(lo - 0.5));
  while (r0 + 0.5 < lo) ++r0;
  while (r0 - 0.5 >= lo) --r0;
  r1 = int(std::floor(hi - 0.5));
  while (r1 + 0.5 > hi) --r1;
  while (r1 + 1.5 <= hi) ++r1;
}

/**
 * Calls run(row, from, to) for each row of the convex polygon (corners in order) within `box`: the
 * pixels the fan of triangles from its first corner fills, found from its outline alone. Each outline
 * edge's crossings are stepped down its rows; a row's run goes from its leftmost to its rightmost.
 */
template <typename Run>
void scanConvex(const SDL_Rect& box, const Point* poly, std::size_t n, Run&& run) {
  if (n < 3) return;
  double minY = poly[0].y, maxY = poly[0].y;
  for (std::size_t i = 1; i < n; ++i) {
    minY = std::min(minY, poly[i].y);
    maxY = std::max(maxY, poly[i].y);
  }
  const int y0 = std::max(box.y, int(std::ceil(minY - 0.5)));
  const int y1 = std::min(box.y + box.h, int(std::ceil(maxY - 0.5)));
  if (y0 >= y1) return;
  std::vector<int> bounds(2 * std::size_t(y1 - y0));
  int* left = bounds.data();
  int* right = left + (y1 - y0);
  std::fill(left, right, std::numeric_limits<int>::max());
  std::fill(right, right + (y1 - y0), std::numeric_limits<int>::min());
  for (std::size_t i = 0; i < n; ++i) {
    const Point& p = poly[i];
    const Point& q = poly[(i + 1) % n];
    if (p.y == q.y) continue;  // a flat edge crosses no row
    int r0, r1;
    rowsWithin(std::min(p.y, q.y), std::max(p.y, q.y), r0, r1);
    r0 = std::max(r0, y0);
    r1 = std::min(r1, y1 - 1);
    if (r0 > r1) continue;
    EdgeStepper edge(p, q, r0, r1 - r0 + 1);
    for (int r = r0; r <= r1; ++r) {
      const int x = edge.next();
      left[r - y0] = std::min(left[r - y0], x);
      right[r - y0] = std::max(right[r - y0], x);
    }
  }
  for (int y = y0; y < y1; ++y) {
    const int from = std::max(box.x, left[y - y0]), to = std::min(box.x + box.w, right[y - y0]);
    if (from < to) run(y, from, to);
  }
}

/** Calls run(row, from, to) for the outline's runs: a convex polygon's, or each triangle's of a list. */
template <typename Run>
void scan(const SDL_Rect& box, const Point* points, std::size_t count, bool convex, Run&& run) {
  if (convex) {
    scanConvex(box, points, count, run);
    return;
  }
  for (std::size_t i = 0; i + 2 < count; i += 3) scanTriangle(box, points[i], points[i + 1], points[i + 2], run);
}

inline std::uint32_t* rowOf(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

inline const std::uint32_t* rowOf(const SDL_Surface* s, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
}

/** A run recorded into a layer (see recordTriangles); false where it covers a translucent pixel. */
bool recordRun(std::uint32_t* dst, int from, int to, std::uint32_t color, std::uint32_t alpha) {
  if (alpha == 255) {
    std::fill(dst + from, dst + to, color | 0xFF000000u);
    return true;
  }
  for (int x = from; x < to; ++x) {
    const std::uint32_t d = dst[x], da = d >> 24;
    if (da != 0 && da != 255) return false;  // a pixel the fill covers twice
    // Over an opaque pixel the result is opaque, so it stands for itself over any background.
    dst[x] = da == 0 ? color | (alpha << 24) : blend(d, color, alpha);
  }
  return true;
}

bool translucentIn(const std::uint32_t* row, int from, int to) {
  for (int x = from; x < to; ++x) {
    const std::uint32_t a = row[x] >> 24;
    if (a != 0 && a != 255) return true;
  }
  return false;
}

}  // namespace

void fill(SDL_Surface* t, const Point* points, std::size_t count, bool convex, std::uint32_t rgb, int alpha) {
  if (!t || !t->pixels || alpha <= 0) return;
  const auto a = std::uint32_t(std::min(alpha, 255));
  scan(t->clip_rect, points, count, convex,
       [&](int y, int from, int to) { fillRun(rowOf(t, y), from, to, rgb & 0xFFFFFF, a); });
}

void fillTriangles(SDL_Surface* t, const Point* points, std::size_t count, std::uint32_t rgb, int alpha) {
  fill(t, points, count, false, rgb, alpha);
}

void fillConvex(SDL_Surface* t, const Point* corners, std::size_t count, std::uint32_t rgb, int alpha) {
  fill(t, corners, count, true, rgb, alpha);
}

Recorded record(SDL_Surface* layer, const Point* points, std::size_t count, bool convex, std::uint32_t rgb, int alpha) {
  if (!layer || !layer->pixels) return Recorded::spoilt;
  if (alpha <= 0) return Recorded::yes;
  const auto a = std::uint32_t(std::min(alpha, 255));
  const SDL_Rect whole{0, 0, layer->w, layer->h};
  if (a < 255) {
    bool clash = false;
    scan(whole, points, count, convex,
         [&](int y, int from, int to) { clash = clash || translucentIn(rowOf(layer, y), from, to); });
    if (clash) return Recorded::clash;
  }
  bool kept = true;
  scan(whole, points, count, convex,
       [&](int y, int from, int to) { kept = recordRun(rowOf(layer, y), from, to, rgb & 0xFFFFFF, a) && kept; });
  return kept ? Recorded::yes : Recorded::spoilt;
}

Runs runsOf(const SDL_Surface* layer, int x, int y) {
  Runs out;
  out.x = x;
  out.y = y;
  if (!layer || !layer->pixels) return out;
  out.rowStart.reserve(std::size_t(layer->h) + 1);
  for (int row = 0; row < layer->h; ++row) {
    out.rowStart.push_back(std::uint32_t(out.runs.size()));
    const std::uint32_t* px = rowOf(layer, row);
    for (int i = 0; i < layer->w;) {
      int j = i + 1;
      while (j < layer->w && px[j] == px[i]) ++j;
      if (px[i] >> 24) out.runs.push_back({i, j, px[i]});
      i = j;
    }
  }
  out.rowStart.push_back(std::uint32_t(out.runs.size()));
  // Rows with nothing at the top and the bottom are dropped.
  std::size_t top = 0, bottom = std::size_t(layer->h);
  while (top < bottom && out.rowStart[top] == out.rowStart[top + 1]) ++top;
  while (bottom > top && out.rowStart[bottom - 1] == out.rowStart[bottom]) --bottom;
  out.rowStart.erase(out.rowStart.begin() + std::ptrdiff_t(bottom) + 1, out.rowStart.end());
  out.rowStart.erase(out.rowStart.begin(), out.rowStart.begin() + std::ptrdiff_t(top));
  out.y += int(top);
  if (out.rows() == 0) out.rowStart.clear();
  return out;
}

void drawRuns(SDL_Surface* t, const Runs& runs, int dx, int dy) {
  if (!t || !t->pixels || runs.rows() == 0) return;
  const SDL_Rect& clip = t->clip_rect;
  const int top = runs.y + dy, ox = runs.x + dx;
  const int r0 = std::max(0, clip.y - top), r1 = std::min(runs.rows(), clip.y + clip.h - top);
  for (int r = r0; r < r1; ++r) {
    std::uint32_t* dst = rowOf(t, top + r);
    for (std::uint32_t k = runs.rowStart[std::size_t(r)]; k < runs.rowStart[std::size_t(r) + 1]; ++k) {
      const Run& run = runs.runs[k];
      const int from = std::max(clip.x, ox + run.from), to = std::min(clip.x + clip.w, ox + run.to);
      fillRun(dst, from, to, run.argb & 0xFFFFFFu, run.argb >> 24);
    }
  }
}

namespace {

/** A row's pixels are sampled this many at a time into a buffer, which is then blended over the row. */
constexpr int kBatch = 256;

#if defined(__SSE2__)
/**
 * bilinearAt() of each spot, four at a time in 16-bit lanes: across each row texel * (256 - fx) +
 * next * fx (below 2^16, moved by -2^15 into signed lanes), then down the two rows' sums weighed by
 * 256 - fy and fy in 32 bits, the move taken back with the rounding: the same sums, so the same texels.
 * Returns how many spots it did (a multiple of four).
 */
int sampleSpotsSse2(const SDL_Surface* s, const TexelSpot* spots, int count, int x0, int y0, int x1, int y1,
                    std::uint32_t* out) {
  const auto* pixels = static_cast<const std::uint8_t*>(s->pixels);
  const int pitch = s->pitch;
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(256), signedMove = _mm_set1_epi16(short(0x8000));
  const __m128i rounding = _mm_set1_epi32(32768 * 256 + 32768);
  // The texels round a spot, as bilinearAt() clamps them, in the 32-bit lanes of two vectors: its top
  // left and right in the first and second lane of one, its bottom left and right in the other's.
  const auto corners = [&](const TexelSpot& at, __m128i& top, __m128i& bottom) {
    const int ax = std::clamp(at.ix, x0, x1), bx = std::clamp(at.ix + 1, x0, x1);
    const auto* upper = reinterpret_cast<const std::int32_t*>(pixels + std::clamp(at.iy, y0, y1) * pitch);
    const auto* lower = reinterpret_cast<const std::int32_t*>(pixels + std::clamp(at.iy + 1, y0, y1) * pitch);
    top = _mm_unpacklo_epi32(_mm_cvtsi32_si128(upper[ax]), _mm_cvtsi32_si128(upper[bx]));
    bottom = _mm_unpacklo_epi32(_mm_cvtsi32_si128(lower[ax]), _mm_cvtsi32_si128(lower[bx]));
  };
  // Within the texels it may read, a spot's four texels are two pairs side by side: no clamping.
  const auto inner = [&](const TexelSpot& at, __m128i& top, __m128i& bottom) {
    const auto* upper = reinterpret_cast<const std::uint32_t*>(pixels + at.iy * pitch) + at.ix;
    top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper));
    bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + pitch / 4));
  };
  const __m128i lowest = _mm_set_epi32(y0 - 1, x0 - 1, y0 - 1, x0 - 1), highest = _mm_set_epi32(y1, x1, y1, x1);
  const auto within = [&](__m128i spotPair) {  // (ix, iy) of two spots inside [x0, x1 - 1] x [y0, y1 - 1]
    return _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi32(spotPair, lowest), _mm_cmpgt_epi32(highest, spotPair))) ==
           0xFFFF;
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const auto spot = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(spots + i + k)); };
    const __m128i s0 = spot(0), s1 = spot(1), s2 = spot(2), s3 = spot(3);
    __m128i top0, top1, top2, top3, bottom0, bottom1, bottom2, bottom3;
    if (within(_mm_unpacklo_epi64(s0, s1)) && within(_mm_unpacklo_epi64(s2, s3))) {
      inner(spots[i], top0, bottom0);
      inner(spots[i + 1], top1, bottom1);
      inner(spots[i + 2], top2, bottom2);
      inner(spots[i + 3], top3, bottom3);
    } else {
      corners(spots[i], top0, bottom0);
      corners(spots[i + 1], top1, bottom1);
      corners(spots[i + 2], top2, bottom2);
      corners(spots[i + 3], top3, bottom3);
    }
    // (tl0 tr0 tl1 tr1) -> lefts and rights of four pixels.
    const __m128i topA = _mm_unpacklo_epi64(top0, top1), topB = _mm_unpacklo_epi64(top2, top3);
    const __m128i bottomA = _mm_unpacklo_epi64(bottom0, bottom1), bottomB = _mm_unpacklo_epi64(bottom2, bottom3);
    const auto lefts = [](__m128i a, __m128i b) {
      return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), 0x88));
    };
    const auto rights = [](__m128i a, __m128i b) {
      return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), 0xDD));
    };
    const __m128i tl = lefts(topA, topB), tr = rights(topA, topB);
    const __m128i bl = lefts(bottomA, bottomB), br = rights(bottomA, bottomB);
    // The spots' (ix, iy, fx, fy) are four 32-bit lanes: their fx and fy gathered into a vector each.
    const __m128i s01 = _mm_unpackhi_epi32(s0, s1), s23 = _mm_unpackhi_epi32(s2, s3);
    const __m128i fx = _mm_unpacklo_epi64(s01, s23), fy = _mm_unpackhi_epi64(s01, s23);
    // Each pixel's weights across in the lanes of its four channels: pixels 0 and 1 in one vector, 2 and 3
    // in the next.
    const __m128i fx16 = _mm_packs_epi32(fx, fx), ifx16 = _mm_packs_epi32(_mm_sub_epi32(full, fx), zero);
    const __m128i right = _mm_unpacklo_epi16(fx16, fx16), left = _mm_unpacklo_epi16(ifx16, ifx16);
    const __m128i right01 = _mm_unpacklo_epi32(right, right), right23 = _mm_unpackhi_epi32(right, right);
    const __m128i left01 = _mm_unpacklo_epi32(left, left), left23 = _mm_unpackhi_epi32(left, left);
    // Each pixel's weights down, (256 - fy, fy), in one 32-bit element.
    const __m128i down =
        _mm_unpacklo_epi16(_mm_packs_epi32(_mm_sub_epi32(full, fy), zero), _mm_packs_epi32(fy, zero));
    const auto across = [&](__m128i l, __m128i r, __m128i lw, __m128i rw) {
      return _mm_xor_si128(_mm_add_epi16(_mm_mullo_epi16(l, lw), _mm_mullo_epi16(r, rw)), signedMove);
    };
    const __m128i top01 = across(_mm_unpacklo_epi8(tl, zero), _mm_unpacklo_epi8(tr, zero), left01, right01);
    const __m128i bottom01 = across(_mm_unpacklo_epi8(bl, zero), _mm_unpacklo_epi8(br, zero), left01, right01);
    const __m128i top23 = across(_mm_unpackhi_epi8(tl, zero), _mm_unpackhi_epi8(tr, zero), left23, right23);
    const __m128i bottom23 = across(_mm_unpackhi_epi8(bl, zero), _mm_unpackhi_epi8(br, zero), left23, right23);
    const auto downward = [&](__m128i pairs, __m128i weights) {
      return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, weights), rounding), 16);
    };
    const __m128i t0 = downward(_mm_unpacklo_epi16(top01, bottom01), _mm_shuffle_epi32(down, 0x00));
    const __m128i t1 = downward(_mm_unpackhi_epi16(top01, bottom01), _mm_shuffle_epi32(down, 0x55));
    const __m128i t2 = downward(_mm_unpacklo_epi16(top23, bottom23), _mm_shuffle_epi32(down, 0xAA));
    const __m128i t3 = downward(_mm_unpackhi_epi16(top23, bottom23), _mm_shuffle_epi32(down, 0xFF));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packus_epi16(_mm_packs_epi32(t0, t1), _mm_packs_epi32(t2, t3)));
  }
  return i;
}
#endif

/** bilinearAt() of each spot into `out`. */
void sampleSpots(const SDL_Surface* s, const TexelSpot* spots, int count, int x0, int y0, int x1, int y1,
                 std::uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  i = sampleSpotsSse2(s, spots, count, x0, y0, x1, y1, out);
#endif
  for (; i < count; ++i) out[i] = bilinearAt(s, spots[i], x0, y0, x1, y1);
}

/**
 * What a row of a picture samples and how it lands. The texels of a row's pixels are gathered into a
 * buffer first and then blended over the row together, as blend() does each one.
 */
struct Sampling {
  const SDL_Surface* picture;
  Rectangle src;
  int px0, py0, px1, py1;  ///< the texels it may read
  Landing landing;
  const Runs* runs;  ///< the picture's, when known

  /** Where bilinear() samples the picture at unit-square (a, b) over w. */
  TexelSpot spotAt(double a, double b, double w) const {
    return spotOf(src.x + (a / w) * src.width, src.y + (b / w) * src.height);
  }
  /** The nearest texel at picture (u, v) in 16.16 fixed point. */
  std::uint32_t nearest(long long u, long long v) const {
    return fetch(picture, std::clamp(int(u >> 16), px0, px1), std::clamp(int(v >> 16), py0, py1));
  }
  void sample(const TexelSpot* spots, int count, std::uint32_t* out) const {
    sampleSpots(picture, spots, count, px0, py0, px1, py1, out);
  }
  /**
   * The texels onto dst[0, count) as the landing puts them: blended, each by its alpha (an opaque
   * picture's as opaque) times the fade, what blend(dst, texel, fade of its alpha) makes of each; or kept.
   */
  void land(std::uint32_t* dst, std::uint32_t* texels, int count) const {
    if (landing.opaque)
      for (int i = 0; i < count; ++i) texels[i] |= 0xFF000000u;
    if (landing.keep)
      std::copy(texels, texels + count, dst);
    else
      blendPixels(dst, texels, count, std::uint32_t(landing.alpha));
  }
};

constexpr double kFixedOne = 4294967296.0;                 // 32.32 fixed point
constexpr std::int64_t kSpotStep = std::int64_t(1) << 24;  // a 256th of a texel

/**
 * A row of a smoothed picture without perspective (w constant): the sampling spot steps by constants in
 * 32.32 fixed point, no division. Where a spot lands within the stepping's error of a 256th of a texel,
 * it is found again from the exact unit-square coordinates (stepped as drawQuad steps them, as far as
 * such a spot needs), so the pixels are those bilinear() makes, to the last one.
 */
void smoothAffineRow(std::uint32_t* dst, int first, int last, const Sampling& s, double a, double b, double w,
                     const double* m) {
  const double u0 = s.src.x + (a / w) * s.src.width - 0.5, v0 = s.src.y + (b / w) * s.src.height - 0.5;
  const double du = m[0] / w * s.src.width, dv = m[3] / w * s.src.height;
  const int n = last - first + 1;
  constexpr double kRange = double(1 << 28);
  const bool fixed = std::abs(u0) < kRange && std::abs(v0) < kRange && std::abs(u0 + du * n) < kRange &&
                     std::abs(v0 + dv * n) < kRange;
  std::int64_t u = 0, v = 0, stepU = 0, stepV = 0;
  if (fixed) {
    u = std::llround(u0 * kFixedOne);
    v = std::llround(v0 * kFixedOne);
    stepU = std::llround(du * kFixedOne);
    stepV = std::llround(dv * kFixedOne);
  }
  const std::int64_t slack = std::int64_t(n) + 4096;
  const auto near = [slack](std::int64_t f) {
    const std::int64_t r = f & (kSpotStep - 1);
    return r <= slack || r >= kSpotStep - slack;
  };
  int stepped = 0;  // the pixels a and b have been stepped over
  const auto exactAt = [&](int k) {
    for (; stepped < k; ++stepped) {
      a += m[0];
      b += m[3];
    }
    return s.spotAt(a, b, w);
  };
  const auto spotAt = [&](int k, std::int64_t fu, std::int64_t fv) {
    return !fixed || near(fu) || near(fv) ? exactAt(k)
                                          : TexelSpot{int(fu >> 32), int(fv >> 32), std::uint32_t(fu >> 24) & 255u,
                                                      std::uint32_t(fv >> 24) & 255u};
  };
  TexelSpot spots[kBatch];
  std::uint32_t texels[kBatch];
  for (int from = 0; from < n; from += kBatch) {
    const int count = std::min(kBatch, n - from);
    int i = 0;
#if defined(__SSE2__)
    if (fixed && slack < kSpotStep / 4) {
      // Two pixels at a time: (u, v) of each in 64-bit lanes; a pair with a spot near a 256th is done one by one.
      __m128i us = _mm_set_epi64x(u + stepU, u), vs = _mm_set_epi64x(v + stepV, v);
      const __m128i stepUs = _mm_set1_epi64x(2 * stepU), stepVs = _mm_set1_epi64x(2 * stepV);
      const __m128i fraction = _mm_set1_epi32(int(kSpotStep - 1)), nearLow = _mm_set1_epi32(int(slack + 1)),
                    nearHigh = _mm_set1_epi32(int(kSpotStep - slack - 1));
      const auto dwords = [](__m128i a, __m128i b, int order) {
        return _mm_castps_si128(order == 0 ? _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), 0x88)
                                           : _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), 0xDD));
      };
      for (; i + 2 <= count; i += 2, u += 2 * stepU, v += 2 * stepV) {
        const __m128i lows = dwords(us, vs, 0), highs = dwords(us, vs, 1);  // u0 u1 v0 v1
        us = _mm_add_epi64(us, stepUs);
        vs = _mm_add_epi64(vs, stepVs);
        const __m128i r = _mm_and_si128(lows, fraction);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi32(nearLow, r), _mm_cmpgt_epi32(r, nearHigh))) != 0) {
          spots[i] = spotAt(from + i, u, v);
          spots[i + 1] = spotAt(from + i + 1, u + stepU, v + stepV);
          continue;
        }
        // (u >> 32, v >> 32, (u >> 24) & 255, (v >> 24) & 255) of each pixel.
        const __m128i texel = _mm_shuffle_epi32(highs, 0xD8), weight = _mm_shuffle_epi32(_mm_srli_epi32(lows, 24), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(spots + i), _mm_unpacklo_epi64(texel, weight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(spots + i + 1), _mm_unpackhi_epi64(texel, weight));
      }
    }
#endif
    for (; i < count; ++i, u += stepU, v += stepV) spots[i] = spotAt(from + i, u, v);
    s.sample(spots, count, texels);
    s.land(dst + from, texels, count);
  }
}

constexpr double kNear = 1.0 / (1 << 20);  // how near a 256th of a texel the reciprocal's rounding may land

/**
 * The spot of a pixel under perspective from its unit-square (a, b) over w: with w's reciprocal rather
 * than two divisions, found again with bilinear()'s divisions where that rounding may have moved it
 * across a 256th of a texel.
 */
TexelSpot perspectiveSpot(const Sampling& s, double a, double b, double w) {
  const double r = 1 / w;
  const double fu = (s.src.x + (a * r) * s.src.width - 0.5) * 256, fv = (s.src.y + (b * r) * s.src.height - 0.5) * 256;
  if (!(std::abs(fu) < double(1 << 30) && std::abs(fv) < double(1 << 30))) return s.spotAt(a, b, w);
  const double iu = std::floor(fu), iv = std::floor(fv);
  if (fu - iu < kNear || fu - iu > 1 - kNear || fv - iv < kNear || fv - iv > 1 - kNear) return s.spotAt(a, b, w);
  const int tu = int(iu), tv = int(iv);
  return {tu >> 8, tv >> 8, std::uint32_t(tu) & 255u, std::uint32_t(tv) & 255u};
}

#if defined(__SSE2__)
/**
 * perspectiveSpot() of two pixels at once, (a0, b0, w0) and (a1, b1, w1), in the two lanes of double
 * vectors: the same operations in the same order, so the same spots. False, with nothing written, where
 * either pixel needs perspectiveSpot()'s care (past the range, or near a 256th of a texel).
 */
bool perspectiveSpots(const Sampling& s, double a0, double a1, double b0, double b1, double w0, double w1,
                      TexelSpot* out) {
  const __m128d r = _mm_div_pd(_mm_set1_pd(1), _mm_set_pd(w1, w0));
  const __m128d half = _mm_set1_pd(0.5), scale = _mm_set1_pd(256);
  const __m128d fu = _mm_mul_pd(
      _mm_sub_pd(_mm_add_pd(_mm_set1_pd(s.src.x), _mm_mul_pd(_mm_mul_pd(_mm_set_pd(a1, a0), r), _mm_set1_pd(s.src.width))),
                 half),
      scale);
  const __m128d fv = _mm_mul_pd(
      _mm_sub_pd(_mm_add_pd(_mm_set1_pd(s.src.y), _mm_mul_pd(_mm_mul_pd(_mm_set_pd(b1, b0), r), _mm_set1_pd(s.src.height))),
                 half),
      scale);
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL)), range = _mm_set1_pd(double(1 << 30));
  const __m128d inRange =
      _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(fu, magnitude), range), _mm_cmplt_pd(_mm_and_pd(fv, magnitude), range));
  if (_mm_movemask_pd(inRange) != 3) return false;
  // floor(): truncated, less one where that went up (below zero); exact within the range.
  const auto floorOf = [](__m128d x, __m128i& whole) {
    const __m128i t = _mm_cvttpd_epi32(x);
    const __m128d td = _mm_cvtepi32_pd(t);
    const __m128d up = _mm_cmpgt_pd(td, x);
    whole = _mm_add_epi32(t, _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(up), _mm_castpd_ps(up), 0x88)));
    return _mm_sub_pd(td, _mm_and_pd(up, _mm_set1_pd(1)));
  };
  __m128i tu, tv;
  const __m128d du = _mm_sub_pd(fu, floorOf(fu, tu)), dv = _mm_sub_pd(fv, floorOf(fv, tv));
  const __m128d low = _mm_set1_pd(kNear), high = _mm_set1_pd(1 - kNear);
  const __m128d near = _mm_or_pd(_mm_or_pd(_mm_cmplt_pd(du, low), _mm_cmpgt_pd(du, high)),
                                 _mm_or_pd(_mm_cmplt_pd(dv, low), _mm_cmpgt_pd(dv, high)));
  if (_mm_movemask_pd(near) != 0) return false;
  // (tu >> 8, tv >> 8, tu & 255, tv & 255) of each pixel.
  const __m128i texel = _mm_unpacklo_epi32(_mm_srai_epi32(tu, 8), _mm_srai_epi32(tv, 8));
  const __m128i weight = _mm_unpacklo_epi32(_mm_and_si128(tu, _mm_set1_epi32(255)), _mm_and_si128(tv, _mm_set1_epi32(255)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(texel, weight));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 1), _mm_unpackhi_epi64(texel, weight));
  return true;
}
#endif

/** A row of a smoothed picture under perspective: its pixels' spots as perspectiveSpot() finds them. */
void smoothRow(std::uint32_t* dst, int first, int last, const Sampling& s, double a, double b, double w,
               const double* m) {
  TexelSpot spots[kBatch];
  std::uint32_t texels[kBatch];
  const int n = last - first + 1;
  for (int from = 0; from < n; from += kBatch) {
    const int count = std::min(kBatch, n - from);
    int i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= count; i += 2) {
      // The unit-square coordinates step pixel by pixel, as the former drawing stepped them.
      const double a0 = a, b0 = b, w0 = w;
      const double a1 = a0 + m[0], b1 = b0 + m[3], w1 = w0 + m[6];
      a = a1 + m[0];
      b = b1 + m[3];
      w = w1 + m[6];
      if (perspectiveSpots(s, a0, a1, b0, b1, w0, w1, spots + i)) continue;
      spots[i] = perspectiveSpot(s, a0, b0, w0);
      spots[i + 1] = perspectiveSpot(s, a1, b1, w1);
    }
#endif
    for (; i < count; ++i, a += m[0], b += m[3], w += m[6]) spots[i] = perspectiveSpot(s, a, b, w);
    s.sample(spots, count, texels);
    s.land(dst + from, texels, count);
  }
}

/**
 * The nearest texels of a row that stays on one picture row (not turned): looked up in that row, the
 * clamping to [px0, px1] kept to the pixels past its ends.
 */
void nearestAlongRow(std::uint32_t* out, int count, const std::uint32_t* row, long long u, long long du, int px0,
                     int px1) {
  const auto clamped = [&](long long at) { return row[std::clamp(int(at >> 16), px0, px1)]; };
  int i = 0;
  for (; i < count && (u >> 16 < px0 || u >> 16 > px1); ++i, u += du) out[i] = clamped(u);
  // u moves one way, so once inside [px0, px1] it stays there for the steps left before it leaves.
  const long long lo = (long long)px0 << 16, hi = ((long long)px1 + 1) << 16;
  if (i < count && u >= lo && u < hi) {
    const long long inside = du > 0 ? (hi - 1 - u) / du + 1 : du < 0 ? (u - lo) / -du + 1 : count;
    const int end = int(std::min<long long>(count, i + inside));
    for (; i < end; ++i, u += du) out[i] = row[u >> 16];
  }
  for (; i < count; ++i, u += du) out[i] = clamped(u);
}

/** A row of a picture without perspective nor smoothing: the nearest texels, stepped in 16.16 fixed point. */
void nearestAffineRow(std::uint32_t* dst, int first, int last, const Sampling& s, long long u, long long v,
                      long long du, long long dv) {
  std::uint32_t texels[kBatch];
  const int n = last - first + 1;
  const std::uint32_t* row =
      dv == 0 ? reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.picture->pixels) +
                                                       std::clamp(int(v >> 16), s.py0, s.py1) * s.picture->pitch)
              : nullptr;
  for (int from = 0; from < n; from += kBatch) {
    const int count = std::min(kBatch, n - from);
    if (row) {
      nearestAlongRow(texels, count, row, u, du, s.px0, s.px1);
      u += du * count;
    } else {
      for (int i = 0; i < count; ++i, u += du, v += dv) texels[i] = s.nearest(u, v);
    }
    s.land(dst + from, texels, count);
  }
}

/**
 * nearestAffineRow() of a row that stays on one picture row, not mirrored, blending a translucent
 * picture: each run of equal texels of that row is blended at once over the pixels whose nearest texel
 * lies in it (blend() of one texel over each, as blendPixels() makes it).
 */
void runsAlongRow(std::uint32_t* dst, int first, int last, const Sampling& s, long long u, long long v, long long du) {
  const Runs& runs = *s.runs;
  const int row = std::clamp(int(v >> 16), s.py0, s.py1) - runs.y;
  if (row < 0 || row >= runs.rows()) return;  // a row of transparent texels only
  const long long n = last - first + 1;
  // The first pixel whose texel is texel t or past it; texels before px0 and past px1 stand for the ends.
  const auto pixelAt = [&](int t) {
    if (t <= s.px0) return 0LL;
    if (t > s.px1) return n;
    const long long to = ((long long)t << 16) - u;
    return std::clamp(to <= 0 ? 0 : (to + du - 1) / du, 0LL, n);
  };
  const auto fade = std::uint32_t(s.landing.alpha);
  for (std::uint32_t k = runs.rowStart[std::size_t(row)]; k < runs.rowStart[std::size_t(row) + 1]; ++k) {
    const Run& run = runs.runs[k];
    const long long from = pixelAt(run.from + runs.x);
    if (from >= n) break;
    const long long to = pixelAt(run.to + runs.x);
    const std::uint32_t sa = run.argb >> 24, a = fade == 255 ? sa : div255(sa * fade);
    if (from < to && a) fillRun(dst, int(from), int(to), run.argb & 0xFFFFFFu, a);
  }
}

/** A pixel index from a coordinate, held within reach of an int. */
inline int pixelIndex(double v) { return int(std::clamp(v, -double(1 << 30), double(1 << 30))); }

/** How far left of what it draws a row's stepping may start (past that, a picture many screens wide). */
constexpr int kMaxLead = 1 << 16;

/**
 * The picture's rows sampled over the quad onto the canvas, within its clip (drawQuad without its
 * straight copy). Everything is worked out in the quad's own pixels (placeOf), so the same quad moved
 * by whole pixels makes the same texels there.
 */
void sampleOnto(const Canvas& canvas, const SDL_Surface* p, const Rectangle& src, const Point corners[4],
                bool smoothing, const Landing& landing, const Runs* runs = nullptr) {
  const int px0 = std::clamp(int(std::floor(src.left())), 0, p->w - 1),
            py0 = std::clamp(int(std::floor(src.top())), 0, p->h - 1);
  const int px1 = std::clamp(int(std::ceil(src.right())) - 1, 0, p->w - 1),
            py1 = std::clamp(int(std::ceil(src.bottom())) - 1, 0, p->h - 1);
  const QuadPlace place = placeOf(corners);
  const Point* q = place.corners;
  Homography h, inv;
  if (!Homography::fromSquare(q, h) || !h.inverted(inv)) return;
  const double minY = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), maxY = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
  // The clip in the quad's pixels.
  const int clipLeft = canvas.clip.x - place.x, clipRight = clipLeft + canvas.clip.w - 1;
  const int clipTop = canvas.clip.y - place.y, clipBottom = clipTop + canvas.clip.h - 1;
  const int y0 = std::max(clipTop, pixelIndex(std::ceil(minY - 0.5)));
  const int y1 = std::min(clipBottom, pixelIndex(std::floor(maxY - 0.5)));
  const double* m = inv.m;
  const bool affine = std::abs(m[6]) < 1e-12 && std::abs(m[7]) < 1e-12;
  const Sampling sampling{p, src, px0, py0, px1, py1, landing, runs};
  const bool byRuns = runs && !landing.keep && !landing.opaque;
  for (int y = y0; y <= y1; ++y) {
    const double cy = y + 0.5;
    double sx0, sx1;
    if (!rowSpan(q, cy, sx0, sx1)) continue;
    // The row's values start where the picture's span starts, clipped or not, so a clipped drawing
    // shows exactly the pixels of a full one.
    int x0 = pixelIndex(std::ceil(sx0 - 0.5));
    const int x1 = std::min(clipRight, pixelIndex(std::ceil(sx1 - 0.5)) - 1);
    const int first = std::max(x0, clipLeft);
    if (x1 < first) continue;
    x0 = std::max(x0, first - kMaxLead);
    std::uint32_t* dst = canvas.at(first + place.x, y + place.y);
    // Unit-square coordinates step linearly along the row before the perspective division.
    double a = m[0] * (x0 + 0.5) + m[1] * cy + m[2];
    double b = m[3] * (x0 + 0.5) + m[4] * cy + m[5];
    double w = m[6] * (x0 + 0.5) + m[7] * cy + m[8];
    if (affine && !smoothing) {
      // Without perspective the picture coordinates step by constants: 16.16 fixed point, no division.
      // Rounded, not truncated: a picture placed on a half pixel samples texel edges exactly, and a
      // value a hair below one would fetch the row above (a row shown twice, the next one lost).
      const double k = 65536.0 / w;
      auto u = std::llround((src.x + a / w * src.width) * 65536.0),
           v = std::llround((src.y + b / w * src.height) * 65536.0);
      const auto du = std::llround(m[0] * src.width * k), dv = std::llround(m[3] * src.height * k);
      u += du * (first - x0);
      v += dv * (first - x0);
      if (du == kWholeTexel && dv == 0) {
        copyRow(dst, first, x1, p, int(u >> 16), std::clamp(int(v >> 16), py0, py1), px0, px1, landing);
        continue;
      }
      if (byRuns && dv == 0 && du > 0) {
        runsAlongRow(dst, first, x1, sampling, u, v, du);
        continue;
      }
      nearestAffineRow(dst, first, x1, sampling, u, v, du, dv);
      continue;
    }
    for (int x = x0; x < first; ++x, a += m[0], b += m[3], w += m[6]) {}
    if (smoothing) {
      if (m[6] == 0 && m[7] == 0)
        smoothAffineRow(dst, first, x1, sampling, a, b, w, m);
      else
        smoothRow(dst, first, x1, sampling, a, b, w, m);
      continue;
    }
    for (int x = first; x <= x1; ++x, a += m[0], b += m[3], w += m[6]) {
      const double u = src.x + (a / w) * src.width, v = src.y + (b / w) * src.height;
      landing.put(dst[x - first], fetch(p, std::clamp(int(std::floor(u + kSnap)), px0, px1),
                                        std::clamp(int(std::floor(v + kSnap)), py0, py1)));
    }
  }
}

}  // namespace

QuadPlace placeOf(const Point corners[4]) {
  constexpr double kGrid = 1024, kFar = double(1 << 30);
  QuadPlace place;
  std::copy(corners, corners + 4, place.corners);
  for (int i = 0; i < 4; ++i)
    if (!(std::abs(corners[i].x) < kFar && std::abs(corners[i].y) < kFar)) return place;
  const auto onGrid = [](double v) { return std::round(v * kGrid) / kGrid; };
  place.x = int(std::floor(onGrid(corners[0].x)));
  place.y = int(std::floor(onGrid(corners[0].y)));
  // Exact: the corners on the grid and the whole pixel are both multiples of a 1024th well within a double.
  for (int i = 0; i < 4; ++i) place.corners[i] = {onGrid(corners[i].x) - place.x, onGrid(corners[i].y) - place.y};
  return place;
}

bool unturned(const Point q[4]) {
  return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x;
}

bool copiesStraight(const Rectangle& src, const Point q[4]) {
  return unturned(q) && q[1].x - q[0].x == src.width && q[3].y - q[0].y == src.height && q[0].x == std::floor(q[0].x) &&
         q[0].y == std::floor(q[0].y) && src.x == std::floor(src.x) && src.y == std::floor(src.y);
}

void drawQuad(SDL_Surface* t, const SDL_Surface* p, const Rectangle& src, const Point q[4], int alpha, bool smoothing,
              bool opaque, const Runs* pictureRuns) {
  if (!t || !p || !t->pixels || !p->pixels || alpha <= 0 || src.isEmpty()) return;
  alpha = std::min(alpha, 255);
  // Axis-aligned at scale 1 on whole pixels: rows are copied straight.
  if (copiesStraight(src, q)) {
    blitAligned(t, p, int(src.x), int(src.y), int(src.width), int(src.height), int(q[0].x), int(q[0].y), alpha, opaque);
    return;
  }
  const Canvas canvas{static_cast<std::uint32_t*>(t->pixels), t->pitch / 4, 0, 0, t->clip_rect};
  sampleOnto(canvas, p, src, q, smoothing, Landing{alpha, opaque, false}, pictureRuns);
}

void sampleQuad(SDL_Surface* out, int outX, int outY, const SDL_Surface* p, const Rectangle& src, const Point q[4],
                bool smoothing, bool opaque) {
  if (!out || !p || !out->pixels || !p->pixels || src.isEmpty()) return;
  const Canvas canvas{static_cast<std::uint32_t*>(out->pixels), out->pitch / 4, outX, outY,
                      SDL_Rect{outX, outY, out->w, out->h}};
  sampleOnto(canvas, p, src, q, smoothing, Landing{255, opaque, true});
}

}  // namespace platform::display::raster
