#include "draw/shape_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "draw/circle_spans.h"
#include "platform/raster_quad.h"  // before dd_blit.h, which uses its stage type
#include "draw/dd_blit.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/surface_lock.h"
#include "draw/tint_effects.h"
#include "platform/vectorize.h"

void DDCircleBlt(DDSURFACEDATA* lpDst, int cx, int cy, int nHalfWidth, int nHalfHeight, int nRadius, int nBand,
                 DDSURFACEDATA* lpSrc, int scx, int scy, int nFlags) {
  if (nRadius <= 0 || nBand <= 0 || !lpDst || !lpSrc) return;
  DDResolveAlias(lpDst);
  DDResolveAlias(lpSrc);
  DDBeginSpriteBatch(0);
  // Spans are made only for the destination's rows: a radius or a half height far past the screen
  // costs what the screen's rows cost.
  for (const CircleSpan& s :
       CircleSpans(cx, cy, nHalfWidth, nHalfHeight, nRadius, nBand, scx, scy, lpSrc->nWidth, 0, lpDst->nHeight - 1)) {
    if (lpDTCon)
      DDBltStretch(lpDst, s.dstX, s.dstY, s.width, s.height, lpSrc, s.srcX, s.srcY, s.width, s.height, nFlags);
    else
      DDBlt(lpDst, s.dstX, s.dstY, s.width, s.height, lpSrc, s.srcX, s.srcY, nFlags);
  }
  DDFlushSpriteBatch();
}

namespace {

// The lens offsets of distances a = first .. first + n - 1 on one row, a v / z and j v / z, as plain
// loops the compiler makes vector code of (the same division, two at a time); z = 0 is left to the
// caller.
PLAYER_VECTORIZE void LensQuotients(const double* z, int n, long long first, double jv, int v, double* qx, double* qy) {
  for (int k = 0; k < n; ++k) {
    const double q = z[k] != 0.0 ? z[k] : 1.0;
    qx[k] = static_cast<double>(first + k) * v / q;
    qy[k] = jv / q;
  }
}

}  // namespace

bool DDLens(DDSURFACEDATA* lpDst, int cx, int cy, int nRadius, int nDepth, DDSURFACEDATA* lpSrc, int scx, int scy,
            int nFlags, int bClear) {
  // Distances are taken in 64 bits: a radius or a depth may be anything a project gives.
  const long long r = nRadius, v = nDepth;
  if (r < 0 || v < 0) return false;
  const long long e = static_cast<long long>(std::sqrt(static_cast<double>(r) * r + static_cast<double>(v) * v));
  if (v >= e) return false;
  cSurfaceLock dl, sl;
  if (!dl.Lock(lpDst) || !sl.Lock(lpSrc, true)) return false;
  PixelPath path = CurrentPixelPath();
  int bytes = PixelPathBytes(path);
  if (bytes == 0 || dl.nBytes != bytes || sl.nBytes != bytes) return true;
  const bool keyed = nFlags == 1;
  const bool fullBack = path == PixelPath::D3D16 && DDIsFullScreenBackBuffer(lpDst);
  const bool clear = path == PixelPath::D3D32 && bClear;
  const double e2 = static_cast<double>(e) * e;
  const DDPIXELLAYOUT& f = SurfacePixelFormat;
  const long long srcW = lpSrc->nWidth, srcH = lpSrc->nHeight;
  // The source pixel a lens pixel shows, or false when it leaves the pixel as it is.
  auto look = [&](long long px, long long py, std::uint32_t& p) {
    if (px < 0 || py < 0 || px >= srcW || py >= srcH || !sl.Inside(static_cast<int>(px), static_cast<int>(py)))
      return false;
    p = sl.Get(static_cast<int>(px), static_cast<int>(py));
    switch (path) {
      case PixelPath::D3D16:
        if (keyed && (p & 0xA000) == 0) return false;
        if (fullBack)
          p = PackD3D16(true, (p >> f.nShiftR) & f.nMaskR, (p >> f.nShiftG) & f.nMaskG, (p >> f.nShiftB) & f.nMaskB);
        return true;
      case PixelPath::D3D32: return (p >> 24) != 0;
      default: return p != dwTransmit;
    }
  };
  // A pixel at distance d from the centre looks through a sphere of radius e whose cap rises v above
  // the picture; the offsets it reads at are those of -i negated, so each row works them out once
  // for every distance |i| (the same double operations as pixel by pixel: -(a / z) is (-a) / z).
  // Only the destination's rows and columns are visited, however large the lens.
  std::vector<double> z, qx, qy;
  const long long dxFirst = std::max<long long>(cx - r, 0);
  const long long dxLast = std::min({cx + r, static_cast<long long>(lpDst->nWidth) - 1, dl.Width() - 1LL});
  if (dxFirst > dxLast) return true;
  const long long rowLast = std::min<long long>(lpDst->nHeight, dl.Height()) - 1;
  const long long jFirst = std::max<long long>(-r, -static_cast<long long>(cy));
  const long long jLast = std::min<long long>(r, rowLast - cy);
  // The distances |i| of the destination's columns: from aNear (0 when the centre column is one of
  // them) to aFar.
  const long long aNear = cx >= dxFirst && cx <= dxLast ? 0 : std::min(std::abs(dxFirst - cx), std::abs(dxLast - cx));
  const long long aFar = std::max(std::abs(dxFirst - cx), std::abs(dxLast - cx));
  for (long long j = jFirst; j <= jLast; ++j) {
    const int dy = static_cast<int>(cy + j);
    // The columns of this row inside the circle: |i| <= half.
    const long long sq = r * r - j * j;
    long long half = static_cast<long long>(std::sqrt(static_cast<double>(sq)));
    while (half * half > sq) --half;
    while ((half + 1) * (half + 1) <= sq) ++half;
    const long long reach = std::min(half, aFar);
    const int n = reach >= aNear ? static_cast<int>(reach - aNear + 1) : 0;
    z.resize(static_cast<std::size_t>(n));
    qx.resize(z.size());
    qy.resize(z.size());
    for (int k = 0; k < n; ++k) {
      const long long a = aNear + k;
      z[static_cast<std::size_t>(k)] = std::sqrt(e2 - static_cast<double>(a * a + j * j));
    }
    LensQuotients(z.data(), n, aNear, static_cast<double>(j * v), static_cast<int>(v), qx.data(), qy.data());
    std::uint8_t* drow = dl.Row(dy);
    for (long long dx = dxFirst; dx <= dxLast; ++dx) {
      const long long i = dx - cx;
      const long long a = std::abs(i);
      bool drawn = false;
      if (a <= half) {
        const std::size_t k = static_cast<std::size_t>(a - aNear);
        const bool flat = z[k] == 0.0;  // the rim of a lens without depth reads its own place
        const long long ox = flat ? i : static_cast<long long>((i < 0 ? -qx[k] : qx[k]) + 0.5);
        const long long oy = flat ? j : static_cast<long long>(qy[k] + 0.5);
        std::uint32_t p = 0;
        if (path == PixelPath::D3D32) {
          // Direct3D 32-bit, the usual case, on the rows themselves: a texel with any alpha replaces.
          const long long px = scx + ox, py = scy + oy;
          if (px >= 0 && py >= 0 && px < srcW && py < srcH && sl.Inside(static_cast<int>(px), static_cast<int>(py))) {
            std::memcpy(&p, sl.Row(static_cast<int>(py)) + static_cast<std::size_t>(px) * 4, 4);
            if ((p >> 24) != 0) {
              std::memcpy(drow + static_cast<std::size_t>(dx) * 4, &p, 4);
              drawn = true;
            }
          }
        } else if (look(scx + ox, scy + oy, p)) {
          dl.Put(static_cast<int>(dx), dy, p);
          drawn = true;
        }
      }
      if (clear && !drawn) dl.Put(static_cast<int>(dx), dy, 0);
    }
  }
  return true;
}

namespace {

constexpr double kRotateDegToRad = 0.017453292519943278;

bool RotateDevice(DDSURFACEDATA* dst, int x, int y, int w, int h, int px, int py, double theta, DDSURFACEDATA* src,
                  int sx, int sy, int sw, int sh) {
  const double c = std::cos(theta), s = std::sin(theta);
  // In doubles and 64 bits: pivots and sizes may be anything a caller passes.
  const double ox = x - 0.5 + (static_cast<double>(px) - w / 2), oy = y - 0.5 + (static_cast<double>(py) - h / 2);
  const float tw = src->nTexWidth > 0 ? static_cast<float>(src->nTexWidth) : 1.0f;
  const float th = src->nTexHeight > 0 ? static_cast<float>(src->nTexHeight) : 1.0f;
  // Corners as offsets from the pivot: top left, bottom left, top right, bottom right.
  const long long ax[4] = {-static_cast<long long>(px), -static_cast<long long>(px), static_cast<long long>(w) - px,
                           static_cast<long long>(w) - px};
  const long long by[4] = {-static_cast<long long>(py), static_cast<long long>(h) - py, -static_cast<long long>(py),
                           static_cast<long long>(h) - py};
  const float sx1 = static_cast<float>(static_cast<long long>(sx) + sw);
  const float sy1 = static_cast<float>(static_cast<long long>(sy) + sh);
  const float us[4] = {sx / tw, sx / tw, sx1 / tw, sx1 / tw};
  const float vs[4] = {sy / th, sy1 / th, sy / th, sy1 / th};
  DWORD diffuse = lpDTCon->dwDiffuse;
  DTVERTEX v[4];
  for (int k = 0; k < 4; ++k) {
    const double rx = static_cast<double>(ax[k]) * c - static_cast<double>(by[k]) * s;
    const double ry = static_cast<double>(ax[k]) * s + static_cast<double>(by[k]) * c;
    v[k] = {static_cast<float>(ox + rx), static_cast<float>(oy + ry), 0.0f, 1.0f, diffuse, us[k], vs[k]};
  }
  plat::RasterStage stage;
  stage.colorOp = lpDTCon->dwColorOp;
  stage.colorArg1 = plat::RasterArg::Texture;
  stage.colorArg2 = plat::RasterArg::Diffuse;
  stage.alphaOp = lpDTCon->dwAlphaOp;
  stage.alphaArg1 = plat::RasterArg::Texture;
  stage.alphaArg2 = plat::RasterArg::Diffuse;
  return DDDrawDeviceQuad(dst, src, v, stage);
}

}  // namespace

bool DDRotate(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nPivotX, int nPivotY, int nAngle,
              DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags) {
  const double theta = nAngle * kRotateDegToRad;
  int sw = nWidth, sh = nHeight;
  if (lpDTCon) {
    if (!lpDst || !lpSrc) return true;
    DDMirrorAdjust(lpSrc, sx, sy, sw, sh);
    DDResolveAlias(lpDst);
    DDResolveAlias(lpSrc);
    DDRedirectBackBuffer(lpDst);
    DDRedirectBackBuffer(lpSrc);
    if (DDUsesDevicePath(lpDst, lpSrc))
      return RotateDevice(lpDst, x, y, nWidth, nHeight, nPivotX, nPivotY, theta, lpSrc, sx, sy, sw, sh);
  }
  if (!lpDst || !lpSrc) return true;
  cSurfaceLock dl, sl;
  if (!dl.Lock(lpDst) || !sl.Lock(lpSrc, true)) return false;
  PixelPath path = CurrentPixelPath();
  int bytes = PixelPathBytes(path);
  if (bytes == 0 || dl.nBytes != bytes || sl.nBytes != bytes) return true;
  const bool keyed = nFlags == 1;

  // Bounding box of the turned rectangle, in fixed point with 10 fraction bits (in 64 bits, for any
  // size and pivot).
  const long long s = static_cast<int>(std::sin(theta) * 1024), c = static_cast<int>(std::cos(theta) * 1024);
  long long minX = 0, maxX = 0, minY = 0, maxY = 0;
  const long long cornersX[4] = {0, nWidth - 1LL, 0, nWidth - 1LL};
  const long long cornersY[4] = {0, 0, nHeight - 1LL, nHeight - 1LL};
  for (int k = 0; k < 4; ++k) {
    const long long a = cornersX[k] - nPivotX, b = cornersY[k] - nPivotY;
    const long long rx = nPivotX + ((a * c - b * s) >> 10), ry = nPivotY + ((a * s + b * c) >> 10);
    if (k == 0 || rx < minX) minX = rx;
    if (k == 0 || rx > maxX) maxX = rx;
    if (k == 0 || ry < minY) minY = ry;
    if (k == 0 || ry > maxY) maxY = ry;
  }
  minX -= 2;
  minY -= 2;
  maxX += 2;
  maxY += 2;
  // Only the part of the box that lands inside the destination is visited: point (p, q) of the box
  // is destination pixel (x - pivot x + p, y - pivot y + q).
  const long long offX = static_cast<long long>(x) - nPivotX, offY = static_cast<long long>(y) - nPivotY;
  minX = std::max(minX, -offX);
  maxX = std::min(maxX, std::min<long long>(lpDst->nWidth, dl.Width()) - 1 - offX);
  minY = std::max(minY, -offY);
  maxY = std::min(maxY, std::min<long long>(lpDst->nHeight, dl.Height()) - 1 - offY);

  // Inverse map from each destination point back into the source, stepped along the rows.
  const long long si = static_cast<int>(std::sin(-theta) * 1024), ci = static_cast<int>(std::cos(-theta) * 1024);
  for (long long q = minY; q <= maxY; ++q) {
    const int dy = static_cast<int>(offY + q);
    const long long b = q - nPivotY;
    long long fx = ci * (minX - nPivotX) - si * b;
    long long fy = si * (minX - nPivotX) + ci * b;
    for (long long p = minX; p <= maxX; ++p, fx += ci, fy += si) {
      const int dx = static_cast<int>(offX + p);
      const long long u = nPivotX + (fx >> 10), w = nPivotY + (fy >> 10);
      if (u < 0 || w < 0 || u >= nWidth || w >= nHeight) continue;
      const long long px = static_cast<long long>(sw < 0 ? sx - 1 - u : sx + u);
      const long long py = static_cast<long long>(sh < 0 ? sy - 1 - w : sy + w);
      if (px >= lpSrc->nWidth || py >= lpSrc->nHeight || px < 0 || py < 0 ||
          !sl.Inside(static_cast<int>(px), static_cast<int>(py)))
        continue;
      const std::uint32_t pixel = sl.Get(static_cast<int>(px), static_cast<int>(py));
      if (keyed && pixel == dwTransmit) continue;
      dl.Put(dx, dy, pixel);
    }
  }
  return true;
}
