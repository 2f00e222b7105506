#include "platform/raster_quad.h"  // before dd_blit.h, which uses its stage type
#include "draw/tint_effects.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "draw/dd_blit.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/surface_lock.h"
#include "platform/file_system.h"
#include "platform/pixel_arithmetic.h"
#include "platform/vectorize.h"
#include "shell/log.h"

BYTE BlendTable8[kHbtTableSize];

bool DDLoadBlendTable(BYTE* lpTable, const char* lpFileName) {
  if (lpDTCon) return true;
  return plat::ReadFileStart(lpFileName ? lpFileName : "", lpTable, kHbtTableSize);
}

namespace {

// x / 255 for 0 <= x <= 255 * 255 + 127 (every value Blend8 divides), in adds and shifts.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// True when every texel of the row has the alpha of the first.
PLAYER_VECTORIZE bool SameAlpha(const std::uint32_t* s, int n) {
  std::uint32_t differ = 0;
  for (int i = 0; i < n; ++i) differ |= (s[i] ^ s[0]) & 0xFF000000u;
  return differ == 0;
}

// A row of texels whose colour the stage passes through, all with output alpha a, blended onto the
// target as Blend8 does channel by channel; `opaque` marks an X8R8G8B8 target (read and written
// with alpha 255).
PLAYER_VECTORIZE void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t a, std::uint32_t opaque) {
  const std::uint32_t b = 255 - a;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t t = s[i], u = d[i] | opaque;
    const std::uint32_t ca = Div255(a * a + (u >> 24) * b + 127);
    const std::uint32_t cr = Div255(((t >> 16) & 0xFF) * a + ((u >> 16) & 0xFF) * b + 127);
    const std::uint32_t cg = Div255(((t >> 8) & 0xFF) * a + ((u >> 8) & 0xFF) * b + 127);
    const std::uint32_t cb = Div255((t & 0xFF) * a + (u & 0xFF) * b + 127);
    d[i] = (ca << 24 | cr << 16 | cg << 8 | cb) | opaque;
  }
}

PLAYER_VECTORIZE void PutRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t alpha) {
  for (int i = 0; i < n; ++i) d[i] = (s[i] & 0x00FFFFFFu) | alpha;
}

// The same-size quad on 32-bit surfaces, pixel for pixel what the device's general quad gives:
// every stage operation in use works channel by channel, so the stage's output for each texel
// channel is looked up in tables made from the stage itself. False when the draw does not fit
// (other formats, stretching, mirroring, texels outside the texture); the general quad draws it.
bool DrawSameSizeQuad32(plat::RasterSurface& target, const plat::RasterSurface& texture, const DDDEVICERECT& r,
                        DWORD diffuse, const plat::RasterStage& stage) {
  const bool keepAlpha = target.Format() == plat::RasterFormat::A8R8G8B8;
  if ((!keepAlpha && target.Format() != plat::RasterFormat::X8R8G8B8) ||
      texture.Format() != plat::RasterFormat::A8R8G8B8 || r.sw != r.w || r.sh != r.h || r.w <= 0 || r.h <= 0 ||
      r.sx < 0 || r.sy < 0 || static_cast<long long>(r.sx) + r.w > texture.Width() ||
      static_cast<long long>(r.sy) + r.h > texture.Height())
    return false;
  std::uint8_t lr[256], lg[256], lb[256], la[256];
  for (std::uint32_t c = 0; c < 256; ++c) {
    const std::uint32_t rgb = plat::RasterStageColor(stage, plat::Argb(255, c, c, c), diffuse);
    lr[c] = static_cast<std::uint8_t>(plat::ArgbR(rgb));
    lg[c] = static_cast<std::uint8_t>(plat::ArgbG(rgb));
    lb[c] = static_cast<std::uint8_t>(plat::ArgbB(rgb));
    la[c] = static_cast<std::uint8_t>(plat::ArgbA(plat::RasterStageColor(stage, plat::Argb(c, 0, 0, 0), diffuse)));
  }
  // Colours the stage passes through unchanged (a white diffuse colour, say): a row of texels of one
  // alpha is then one alpha for the whole row, copied or blended in vector code.
  bool passColour = true;
  for (std::uint32_t c = 0; c < 256; ++c) passColour = passColour && lr[c] == c && lg[c] == c && lb[c] == c;
  // The texture holds the whole source rectangle, so the part drawn lies within the texture's
  // size of the rectangle's corner (whatever int that is).
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(r.x) + r.w, target.Width()));
  const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(r.y) + r.h, target.Height()));
  for (int py = y0; py < y1; ++py) {
    const auto* srow = reinterpret_cast<const std::uint32_t*>(
                           texture.Row(static_cast<int>(r.sy + (static_cast<long long>(py) - r.y)))) +
                       (static_cast<std::ptrdiff_t>(r.sx) - r.x);
    auto* drow = reinterpret_cast<std::uint32_t*>(target.Row(py));
    if (passColour && x0 < x1 && SameAlpha(srow + x0, x1 - x0)) {
      const std::uint32_t a = la[srow[x0] >> 24];
      const std::uint32_t opaque = keepAlpha ? 0 : 0xFF000000u;
      if (stage.alphaBlend && a == 0) continue;
      if (!stage.alphaBlend || a == 255)
        PutRow(drow + x0, srow + x0, x1 - x0, a << 24 | opaque);
      else
        BlendRow(drow + x0, srow + x0, x1 - x0, a, opaque);
      continue;
    }
    for (int px = x0; px < x1; ++px) {
      const std::uint32_t t = srow[px];
      const std::uint32_t a = la[t >> 24];
      if (stage.alphaBlend && a == 0) continue;
      const std::uint32_t out = a << 24 | static_cast<std::uint32_t>(lr[(t >> 16) & 0xFF]) << 16 |
                                static_cast<std::uint32_t>(lg[(t >> 8) & 0xFF]) << 8 | lb[t & 0xFF];
      if (!stage.alphaBlend || a == 255) {
        drow[px] = keepAlpha ? out : (out | 0xFF000000u);
        continue;
      }
      const std::uint32_t d = keepAlpha ? drow[px] : (drow[px] | 0xFF000000u);
      const std::uint32_t o = plat::RasterBlendArgb(out, d);
      drow[px] = keepAlpha ? o : (o | 0xFF000000u);
    }
  }
  return true;
}

}  // namespace

bool DDUsesDevicePath(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc) {
  return lpDTCon && lpDst && lpSrc && lpDst->lpDT && lpSrc->lpDT && lpDst->lpDT->bRenderTarget &&
         lpSrc->lpDT->nDTMemType != DTMEMORYTYPE_SYSTEM;
}

bool DDDrawDeviceQuad(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, const DTVERTEX v[4], const plat::RasterStage& stage,
                      const DDDEVICERECT* rect) {
  DTSURFACE* sdt = lpSrc->lpDT;
  if (!sdt || !sdt->lpVB) return true;
  std::memcpy(sdt->lpVB.get(), v, sizeof(DTVERTEX) * 4);
  if (!DDBeginScene() || !DDSetRenderTarget(0, lpDst)) return true;
  plat::RasterSurface* target = DDRasterOf(lpDst);
  plat::RasterSurface* texture = DDRasterOf(lpSrc);
  if (target && texture) {
    // Drawing a surface onto itself reads a copy, so no pixel reads what the quad already wrote.
    std::unique_ptr<plat::RasterSurface> copy;
    if (target == texture) {
      copy = std::make_unique<plat::RasterSurface>(texture->Width(), texture->Height(), texture->Format());
      copy->CopyFrom(*texture);
      texture = copy.get();
    }
    if (rect && DrawSameSizeQuad32(*target, *texture, *rect, v[0].diffuse, stage)) {
      // drawn
    } else if (rect) {
      plat::RasterDrawRectQuad(*target, rect->x, rect->y, rect->w, rect->h, texture, rect->sx, rect->sy, rect->sw,
                               rect->sh, v[0].diffuse, stage);
    } else {
      plat::RasterVertex rv[4];
      for (int i = 0; i < 4; ++i) rv[i] = {v[i].x, v[i].y, v[i].diffuse, v[i].u, v[i].v};
      plat::RasterDrawQuad(*target, rv, texture, stage);
    }
  }
  DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
  return true;
}

namespace {

// The quad of a same-size draw from (sx, sy, sw, sh) of the source into (x, y, w, h).
void RectQuad(DTVERTEX v[4], DDSURFACEDATA* src, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
              DWORD diffuse) {
  float tw = src->nTexWidth > 0 ? static_cast<float>(src->nTexWidth) : 1.0f;
  float th = src->nTexHeight > 0 ? static_cast<float>(src->nTexHeight) : 1.0f;
  float l = x - 0.5f, t = y - 0.5f;
  float r = static_cast<float>(static_cast<long long>(x) + w) - 0.5f;
  float b = static_cast<float>(static_cast<long long>(y) + h) - 0.5f;
  float u0 = sx / tw, v0 = sy / th;
  float u1 = static_cast<float>(static_cast<long long>(sx) + sw) / tw;
  float v1 = static_cast<float>(static_cast<long long>(sy) + sh) / th;
  v[0] = {l, t, 0.0f, 1.0f, diffuse, u0, v0};
  v[1] = {l, b, 0.0f, 1.0f, diffuse, u0, v1};
  v[2] = {r, t, 0.0f, 1.0f, diffuse, u1, v0};
  v[3] = {r, b, 0.0f, 1.0f, diffuse, u1, v1};
}

// Resolves both ends as every Direct3D draw does; the source rectangle is first mirrored when the
// source is a mirrored alias.
void ResolveForDevice(DDSURFACEDATA*& dst, DDSURFACEDATA*& src, int& sx, int& sy, int& sw, int& sh) {
  if (!lpDTCon) return;
  DDMirrorAdjust(src, sx, sy, sw, sh);
  DDResolveAlias(dst);
  DDResolveAlias(src);
  DDRedirectBackBuffer(dst);
  DDRedirectBackBuffer(src);
}

int TintDeviceAlpha(int level) {
  switch (level) {
    case 1: return 128;
    case 2: return 80;
    case 3: return 48;
    case 4: return 16;
    default: return 0;
  }
}

int TintPixelAlpha(int level) {
  switch (level) {
    case 2: return 64;
    case 3: return 32;
    case 4: return 16;
    default: return 0;
  }
}

struct Channels {
  std::uint32_t r, g, b;
};

Channels Split16(std::uint32_t p, const DDPIXELLAYOUT& f) {
  return {(p >> f.nShiftR) & f.nMaskR, (p >> f.nShiftG) & f.nMaskG, (p >> f.nShiftB) & f.nMaskB};
}

// The source rectangle of a pixel path: its start and its width and height, negative where a
// mirrored alias reads its cell backwards.
struct SourceSpan {
  int sx, sy, sw, sh;
};

// Source position of pixel `offset` of a span (see DDSpanPixel), in 64 bits.
long long SpanPixel(long long start, int size, long long offset) {
  return size < 0 ? start - 1 - offset : start + offset;
}

// Runs fn(srcPixel, dstX, dstY) for every pixel of the rectangle whose source and destination
// positions lie inside their surfaces. Only the rows and columns that land inside the destination
// are visited, however large the rectangle.
template <class Fn>
void ForEachPixel(cSurfaceLock& dl, DDSURFACEDATA* dst, int x, int y, int w, int h, cSurfaceLock& sl,
                  DDSURFACEDATA* src, const SourceSpan& s, Fn&& fn) {
  const long long r0 = std::clamp<long long>(-static_cast<long long>(y), 0, std::max(h, 0));
  const long long r1 = std::clamp<long long>(static_cast<long long>(dst->nHeight) - y, r0, std::max(h, 0));
  const long long c0 = std::clamp<long long>(-static_cast<long long>(x), 0, std::max(w, 0));
  const long long c1 = std::clamp<long long>(static_cast<long long>(dst->nWidth) - x, c0, std::max(w, 0));
  for (long long r = r0; r < r1; ++r) {
    const int dy = static_cast<int>(y + r);
    const long long py = SpanPixel(s.sy, s.sh, r);
    if (py < 0 || py >= src->nHeight) continue;
    for (long long c = c0; c < c1; ++c) {
      const int dx = static_cast<int>(x + c);
      const long long px = SpanPixel(s.sx, s.sw, c);
      if (px < 0 || px >= src->nWidth) continue;
      if (!dl.Inside(dx, dy) || !sl.Inside(static_cast<int>(px), static_cast<int>(py))) continue;
      fn(sl.Get(static_cast<int>(px), static_cast<int>(py)), dx, dy);
    }
  }
}

// The halving steps of the DirectDraw tint that can change a channel. A step takes a channel's
// distance d to the tint to d / 2 above it and to (d + 1) / 2 below it, never across, so a distance
// below 2^k is 0 or 1 after k steps and stays there: a channel of 0 .. 255 and a tint of bytes need
// at most 8 steps, and the picture of any higher level is that of 8.
int TintHalvings(int level, std::uint32_t largestTint) {
  const int settle = std::bit_width(std::max<std::uint32_t>(255, largestTint));
  return std::max(0, std::min(level, settle));
}

// The 8-bit tint: `level` lookups in the colour-mixing table with the same tint index, for every
// palette index at once. Any table may come with a project, whose lookups need not settle, so the
// table of `level` lookups is made by doubling (level 2k from level k twice): 31 doublings at most.
struct TintSteps8 {
  BYTE After[256];
  TintSteps8(int tintIndex, int level) {
    BYTE step[256];
    for (int p = 0; p < 256; ++p) {
      After[p] = static_cast<BYTE>(p);
      step[p] = BlendTable8[256 * p + (tintIndex & 0xFF)];
    }
    for (unsigned n = static_cast<unsigned>(std::max(level, 0)); n != 0; n >>= 1) {
      if (n & 1)
        for (int p = 0; p < 256; ++p) After[p] = step[After[p]];
      BYTE twice[256];
      for (int p = 0; p < 256; ++p) twice[p] = step[step[p]];
      std::memcpy(step, twice, sizeof step);
    }
  }
};

bool TintPixels(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, const SourceSpan& span, int flags,
                const PALETTEENTRY& tint, int tintIndex, int level) {
  cSurfaceLock dl, sl;
  if (!dl.Lock(dst) || !sl.Lock(src, true)) return false;
  PixelPath path = CurrentPixelPath();
  int bytes = PixelPathBytes(path);
  if (bytes == 0 || dl.nBytes != bytes || sl.nBytes != bytes) return true;
  bool keyed = flags == 1;
  const DDPIXELLAYOUT& f = SurfacePixelFormat;
  switch (path) {
    case PixelPath::D3D16:
    case PixelPath::D3D32: {
      bool is16 = path == PixelPath::D3D16;
      bool fullBack = is16 && DDIsFullScreenBackBuffer(dst);
      std::uint32_t mr = is16 ? f.nMaskR : 255, mg = is16 ? f.nMaskG : 255, mb = is16 ? f.nMaskB : 255;
      std::uint32_t tr = tint.peRed * mr / 255, tg = tint.peGreen * mg / 255, tb = tint.peBlue * mb / 255;
      // The weight of the picture's own colour, in single precision as the mixing always was.
      float wt = static_cast<float>(TintPixelAlpha(level)) * 0.003921568859368563f;
      auto mix = [&](std::uint32_t s, std::uint32_t t) -> std::uint32_t {
        return static_cast<std::uint32_t>(wt * static_cast<float>(s) + (1.0f - wt) * static_cast<float>(t));
      };
      ForEachPixel(dl, dst, x, y, w, h, sl, src, span, [&](std::uint32_t p, int dx, int dy) {
        if (keyed && !PixelIsOpaque(path, p)) return;
        Channels s = is16 ? Split16(p, f) : Channels{(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
        std::uint32_t out;
        if (fullBack) {
          std::uint32_t r, g, b;
          if (level == 1) {
            r = (s.r + tr) >> 1;
            g = s.g + tg;
            b = (s.b + tb) >> 1;
          } else {
            r = mix(s.r, tr) & mr;
            g = mix(s.g, tg) * 2;
            b = mix(s.b, tb) & mb;
          }
          out = r << BackPixelFormat.nShiftR | g << BackPixelFormat.nShiftG | b << BackPixelFormat.nShiftB;
        } else {
          std::uint32_t r, g, b;
          if (level == 1) {
            r = ((s.r + tr) >> 1) & mr;
            g = ((s.g + tg) >> 1) & mg;
            b = ((s.b + tb) >> 1) & mb;
          } else {
            r = mix(s.r, tr) & mr;
            g = mix(s.g, tg) & mg;
            b = mix(s.b, tb) & mb;
          }
          out = is16 ? PackD3D16(false, r, g, b) : (0xFF000000u | r << 16 | g << 8 | b);
        }
        dl.Put(dx, dy, out);
      });
      break;
    }
    case PixelPath::DD8: {
      const TintSteps8 steps(tintIndex, level);
      ForEachPixel(dl, dst, x, y, w, h, sl, src, span, [&](std::uint32_t p, int dx, int dy) {
        if (keyed && p == dwTransmit) return;
        dl.Put(dx, dy, steps.After[p & 0xFF]);
      });
      break;
    }
    case PixelPath::DD16: {
      // The 16-bit DirectDraw palette holds channel values at surface width.
      std::uint32_t tr = tint.peRed * 255 / f.nMaskR, tg = tint.peGreen * 255 / f.nMaskG,
                    tb = tint.peBlue * 255 / f.nMaskB;
      const int halvings = TintHalvings(level, std::max({tr, tg, tb}));
      ForEachPixel(dl, dst, x, y, w, h, sl, src, span, [&](std::uint32_t p, int dx, int dy) {
        if (keyed && p == dwTransmit) return;
        Channels s = Split16(p, f);
        std::uint32_t r = s.r * 255 / f.nMaskR, g = s.g * 255 / f.nMaskG, b = s.b * 255 / f.nMaskB;
        for (int i = 0; i < halvings; ++i) {
          r = (r + tr) >> 1;
          g = (g + tg) >> 1;
          b = (b + tb) >> 1;
        }
        dl.Put(
            dx, dy,
            (r * f.nMaskR / 255) << f.nShiftR | (g * f.nMaskG / 255) << f.nShiftG | (b * f.nMaskB / 255) << f.nShiftB);
      });
      break;
    }
    case PixelPath::DD32: {
      const int halvings = TintHalvings(level, 255);
      ForEachPixel(dl, dst, x, y, w, h, sl, src, span, [&](std::uint32_t p, int dx, int dy) {
        if (keyed && p == dwTransmit) return;
        std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        for (int i = 0; i < halvings; ++i) {
          r = (r + tint.peRed) >> 1;
          g = (g + tint.peGreen) >> 1;
          b = (b + tint.peBlue) >> 1;
        }
        dl.Put(dx, dy, (dl.Get(dx, dy) & 0xFF000000u) | r << 16 | g << 8 | b);
      });
      break;
    }
    default: break;
  }
  return true;
}

// The mean of two 32-bit pixels' colour channels, without the alpha byte.
std::uint32_t HalfMix32(std::uint32_t p, std::uint32_t q) {
  std::uint32_t r = (((p >> 16) & 0xFF) + ((q >> 16) & 0xFF)) >> 1;
  std::uint32_t g = (((p >> 8) & 0xFF) + ((q >> 8) & 0xFF)) >> 1;
  std::uint32_t b = ((p & 0xFF) + (q & 0xFF)) >> 1;
  return r << 16 | g << 8 | b;
}

bool HalfMixPixels(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, const SourceSpan& span,
                   int flags, const BYTE* table) {
  cSurfaceLock dl, sl;
  if (!dl.Lock(dst) || !sl.Lock(src, true)) return false;
  PixelPath path = CurrentPixelPath();
  int bytes = PixelPathBytes(path);
  if (bytes == 0 || dl.nBytes != bytes || sl.nBytes != bytes) return true;
  bool keyed = flags == 1;
  const DDPIXELLAYOUT& f = SurfacePixelFormat;
  const DDPIXELLAYOUT& bf = BackPixelFormat;
  switch (path) {
    case PixelPath::D3D16: {
      bool fullBack = DDIsFullScreenBackBuffer(dst);
      ForEachPixel(dl, dst, x, y, w, h, sl, src, span, [&](std::uint32_t p, int dx, int dy) {
        if (keyed && !PixelIsOpaque(path, p)) return;
        Channels s = Split16(p, f);
        std::uint32_t q = dl.Get(dx, dy);
        if (fullBack) {
          Channels d = {(q >> bf.nShiftR) & bf.nMaskR, (q >> bf.nShiftG) & bf.nMaskG, (q >> bf.nShiftB) & bf.nMaskB};
          std::uint32_t r = (s.r + d.r) >> 1, g = (d.g + 2 * s.g) >> 1, b = (s.b + d.b) >> 1;
          dl.Put(dx, dy, r << bf.nShiftR | g << bf.nShiftG | b << bf.nShiftB);
        } else {
          Channels d = Split16(q, f);
          dl.Put(dx, dy, PackD3D16(false, (s.r + d.r) >> 1, (s.g + d.g) >> 1, (s.b + d.b) >> 1));
        }
      });
      break;
    }
    case PixelPath::D3D32:
      ForEachPixel(dl, dst, x, y, w, h, sl, src, span, [&](std::uint32_t p, int dx, int dy) {
        if (keyed && !PixelIsOpaque(path, p)) return;
        std::uint32_t q = dl.Get(dx, dy);
        dl.Put(dx, dy, 0xFF000000u | HalfMix32(p, q));
      });
      break;
    case PixelPath::DD8:
      ForEachPixel(dl, dst, x, y, w, h, sl, src, span, [&](std::uint32_t p, int dx, int dy) {
        if (keyed && p == 0) return;
        std::uint32_t d = dl.Get(dx, dy);
        dl.Put(dx, dy, d == 0 ? p : (table ? table[256 * d + p] : p));
      });
      break;
    case PixelPath::DD16:
      ForEachPixel(dl, dst, x, y, w, h, sl, src, span, [&](std::uint32_t p, int dx, int dy) {
        if (keyed && p == dwTransmit) return;
        std::uint32_t q = dl.Get(dx, dy);
        if (q == dwTransmit) {
          dl.Put(dx, dy, p);
          return;
        }
        Channels s = Split16(p, f), d = Split16(q, f);
        auto avg = [](std::uint32_t a, std::uint32_t b, std::uint32_t m) {
          return (((a * 255 / m) + (b * 255 / m)) >> 1) * m / 255;
        };
        dl.Put(dx, dy,
               avg(s.r, d.r, f.nMaskR) << f.nShiftR | avg(s.g, d.g, f.nMaskG) << f.nShiftG |
                   avg(s.b, d.b, f.nMaskB) << f.nShiftB);
      });
      break;
    case PixelPath::DD32:
      ForEachPixel(dl, dst, x, y, w, h, sl, src, span, [&](std::uint32_t p, int dx, int dy) {
        if (keyed && p == dwTransmit) return;
        std::uint32_t q = dl.Get(dx, dy);
        if (q == dwTransmit) {
          dl.Put(dx, dy, p);
          return;
        }
        dl.Put(dx, dy, (q & 0xFF000000u) | HalfMix32(p, q));
      });
      break;
    default: break;
  }
  return true;
}

}  // namespace

bool DDTintBlt(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
               int nFlags, const PALETTEENTRY* lpPalette, const BYTE* /*lpTable*/, int nTintIndex, int nLevel) {
  if (nLevel == 0 || (nLevel < 0 && lpDTCon)) return true;
  if (!lpDst || !lpSrc || !lpPalette) return true;
  const PALETTEENTRY& tint = lpPalette[nTintIndex & 0xFF];
  int sw = nWidth, sh = nHeight;
  ResolveForDevice(lpDst, lpSrc, sx, sy, sw, sh);
  if (DDUsesDevicePath(lpDst, lpSrc)) {
    DTVERTEX v[4];
    RectQuad(v, lpSrc, x, y, nWidth, nHeight, sx, sy, sw, sh, 0xFFFFFFFF);
    DDDEVICERECT rect{x, y, nWidth, nHeight, sx, sy, sw, sh};
    plat::RasterStage stage;
    stage.colorOp = plat::TOP_BLENDFACTORALPHA;
    stage.colorArg1 = plat::RasterArg::Texture;
    stage.colorArg2 = plat::RasterArg::TextureFactor;
    stage.alphaOp = plat::TOP_SELECTARG1;
    stage.alphaArg1 = plat::RasterArg::Texture;
    stage.textureFactor = static_cast<std::uint32_t>(TintDeviceAlpha(nLevel)) << 24 |
                          static_cast<std::uint32_t>(tint.peRed) << 16 | tint.peGreen << 8 | tint.peBlue;
    return DDDrawDeviceQuad(lpDst, lpSrc, v, stage, &rect);
  }
  // A negative level under DirectDraw copies the picture through the pixel path without mixing.
  return TintPixels(lpDst, x, y, nWidth, nHeight, lpSrc, {sx, sy, sw, sh}, nFlags, tint, nTintIndex,
                    nLevel < 0 ? 0 : nLevel);
}

bool DDAlphaBlt(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                int nFlags, const BYTE* lpTable, int nTransparency) {
  if (!lpDst || !lpSrc) return true;
  int sw = nWidth, sh = nHeight;
  ResolveForDevice(lpDst, lpSrc, sx, sy, sw, sh);
  if (DDUsesDevicePath(lpDst, lpSrc)) {
    DTVERTEX v[4];
    DWORD diffuse = static_cast<DWORD>(255 - static_cast<long long>(nTransparency)) << 24 | 0x00FFFFFFu;
    RectQuad(v, lpSrc, x, y, nWidth, nHeight, sx, sy, sw, sh, diffuse);
    DDDEVICERECT rect{x, y, nWidth, nHeight, sx, sy, sw, sh};
    plat::RasterStage stage;
    stage.colorOp = plat::TOP_MODULATE;
    stage.alphaOp = plat::TOP_MODULATE;
    return DDDrawDeviceQuad(lpDst, lpSrc, v, stage, &rect);
  }
  return HalfMixPixels(lpDst, x, y, nWidth, nHeight, lpSrc, {sx, sy, sw, sh}, nFlags, lpTable);
}

bool DDHalfTrans(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int nFlags, const BYTE* lpTable) {
  return DDAlphaBlt(lpDst, x, y, nWidth, nHeight, lpSrc, sx, sy, nFlags, lpTable, 128);
}

int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed, BYTE bGreen,
                  BYTE bBlue) {
  return DDChangeColorBlt(lpDstSD, x, y, nWidth, nHeight, lpDstSD, nAlpha, bRed, bGreen, bBlue);
}

int DDChangeColorBlt(DDSURFACEDATA* lpDst, int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/, DDSURFACEDATA* lpSrc,
                     int nAlpha, BYTE bRed, BYTE bGreen, BYTE bBlue) {
  if (!lpDTCon) {
    LogPuts(
        "DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,BYTE bRed,BYTE "
        "bGreen,BYTE bBlue) は未対応");
    return 1;
  }
  if (!lpDst || !lpSrc) return 1;
  DDResolveAlias(lpDst);
  DDResolveAlias(lpSrc);
  DDRedirectBackBuffer(lpDst);
  DDRedirectBackBuffer(lpSrc);
  if (!lpSrc->lpDT) return 1;
  int w = lpDst->nWidth, h = lpDst->nHeight;
  DWORD diffuse = static_cast<DWORD>(255 - static_cast<long long>(nAlpha)) << 24 | static_cast<DWORD>(bRed) << 16 |
                  static_cast<DWORD>(bGreen) << 8 | bBlue;
  DTVERTEX v[4];
  RectQuad(v, lpSrc, 0, 0, w, h, 0, 0, w, h, diffuse);
  DDDEVICERECT rect{0, 0, w, h, 0, 0, w, h};
  plat::RasterStage stage;
  stage.colorOp = plat::TOP_MODULATE;
  stage.alphaOp = plat::TOP_MODULATE;
  DDDrawDeviceQuad(lpDst, lpSrc, v, stage, &rect);
  return 1;
}
