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
  for (const CircleSpan& s : CircleSpans(cx, cy, nHalfWidth, nHalfHeight, nRadius, nBand, scx, scy, lpSrc->nWidth)) {
    if (lpDTCon)
      DDBltStretch(lpDst, s.dstX, s.dstY, s.width, s.height, lpSrc, s.srcX, s.srcY, s.width, s.height, nFlags);
    else
      DDBlt(lpDst, s.dstX, s.dstY, s.width, s.height, lpSrc, s.srcX, s.srcY, nFlags);
  }
  DDFlushSpriteBatch();
}

namespace {

// The lens offsets of distances a = 0 .. n - 1 on one row, a v / z and j v / z, as plain loops the
// compiler makes vector code of (the same division, two at a time); z = 0 is left to the caller.
PLAYER_VECTORIZE void LensQuotients(const double* z, int n, int jv, int v, double* qx, double* qy) {
  for (int a = 0; a < n; ++a) {
    const double q = z[a] != 0.0 ? z[a] : 1.0;
    qx[a] = a * v / q;
    qy[a] = jv / q;
  }
}

}  // namespace

bool DDLens(DDSURFACEDATA* lpDst, int cx, int cy, int nRadius, int nDepth, DDSURFACEDATA* lpSrc, int scx, int scy,
            int nFlags, int bClear) {
  const int r = nRadius, v = nDepth;
  if (r < 0 || v < 0) return false;
  const int e = static_cast<int>(std::sqrt(static_cast<double>(r) * r + static_cast<double>(v) * v));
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
  // The source pixel a lens pixel shows, or false when it leaves the pixel as it is.
  auto look = [&](int px, int py, std::uint32_t& p) {
    if (px < 0 || py < 0 || px >= lpSrc->nWidth || py >= lpSrc->nHeight || !sl.Inside(px, py)) return false;
    p = sl.Get(px, py);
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
  std::vector<double> z, qx, qy;
  const int dxFirst = std::max(cx - r, 0), dxLast = std::min({cx + r, lpDst->nWidth - 1, dl.Width() - 1});
  for (int j = -r; j <= r; ++j) {
    const int dy = cy + j;
    if (dy < 0 || dy >= lpDst->nHeight || !dl.Inside(0, dy) || dxFirst > dxLast) continue;
    // The columns of this row inside the circle: |i| <= half.
    int half = static_cast<int>(std::sqrt(static_cast<double>(r * r - j * j)));
    while (half * half + j * j > r * r) --half;
    while ((half + 1) * (half + 1) + j * j <= r * r) ++half;
    const int reach = std::min(half, std::max(std::abs(dxFirst - cx), std::abs(dxLast - cx)));
    z.resize(static_cast<std::size_t>(reach) + 1);
    qx.resize(z.size());
    qy.resize(z.size());
    for (int a = 0; a <= reach; ++a) z[static_cast<std::size_t>(a)] = std::sqrt(e2 - (a * a + j * j));
    LensQuotients(z.data(), reach + 1, j * v, v, qx.data(), qy.data());
    std::uint8_t* drow = dl.Row(dy);
    for (int dx = dxFirst; dx <= dxLast; ++dx) {
      const int i = dx - cx;
      const int a = std::abs(i);
      bool drawn = false;
      if (a <= half) {
        const std::size_t k = static_cast<std::size_t>(a);
        const bool flat = z[k] == 0.0;  // the rim of a lens without depth reads its own place
        const int ox = flat ? i : static_cast<int>((i < 0 ? -qx[k] : qx[k]) + 0.5);
        const int oy = flat ? j : static_cast<int>(qy[k] + 0.5);
        std::uint32_t p = 0;
        if (path == PixelPath::D3D32) {
          // Direct3D 32-bit, the usual case, on the rows themselves: a texel with any alpha replaces.
          const int px = scx + ox, py = scy + oy;
          if (px >= 0 && py >= 0 && px < lpSrc->nWidth && py < lpSrc->nHeight && sl.Inside(px, py)) {
            std::memcpy(&p, sl.Row(py) + static_cast<std::size_t>(px) * 4, 4);
            if ((p >> 24) != 0) {
              std::memcpy(drow + static_cast<std::size_t>(dx) * 4, &p, 4);
              drawn = true;
            }
          }
        } else if (look(scx + ox, scy + oy, p)) {
          dl.Put(dx, dy, p);
          drawn = true;
        }
      }
      if (clear && !drawn) dl.Put(dx, dy, 0);
    }
  }
  return true;
}

namespace {

constexpr double kRotateDegToRad = 0.017453292519943278;

bool RotateDevice(DDSURFACEDATA* dst, int x, int y, int w, int h, int px, int py, double theta, DDSURFACEDATA* src,
                  int sx, int sy, int sw, int sh) {
  const double c = std::cos(theta), s = std::sin(theta);
  const double ox = x - 0.5 + (px - w / 2), oy = y - 0.5 + (py - h / 2);
  const float tw = src->nTexWidth > 0 ? static_cast<float>(src->nTexWidth) : 1.0f;
  const float th = src->nTexHeight > 0 ? static_cast<float>(src->nTexHeight) : 1.0f;
  // Corners as offsets from the pivot: top left, bottom left, top right, bottom right.
  const int ax[4] = {-px, -px, w - px, w - px};
  const int by[4] = {-py, h - py, -py, h - py};
  const float us[4] = {sx / tw, sx / tw, (sx + sw) / tw, (sx + sw) / tw};
  const float vs[4] = {sy / th, (sy + sh) / th, sy / th, (sy + sh) / th};
  DWORD diffuse = lpDTCon->dwDiffuse;
  DTVERTEX v[4];
  for (int k = 0; k < 4; ++k) {
    double rx = ax[k] * c - by[k] * s, ry = ax[k] * s + by[k] * c;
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

  // Bounding box of the turned rectangle, in fixed point with 10 fraction bits.
  const int s = static_cast<int>(std::sin(theta) * 1024), c = static_cast<int>(std::cos(theta) * 1024);
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  const int cornersX[4] = {0, nWidth - 1, 0, nWidth - 1};
  const int cornersY[4] = {0, 0, nHeight - 1, nHeight - 1};
  for (int k = 0; k < 4; ++k) {
    int a = cornersX[k] - nPivotX, b = cornersY[k] - nPivotY;
    int rx = nPivotX + ((a * c - b * s) >> 10), ry = nPivotY + ((a * s + b * c) >> 10);
    if (k == 0 || rx < minX) minX = rx;
    if (k == 0 || rx > maxX) maxX = rx;
    if (k == 0 || ry < minY) minY = ry;
    if (k == 0 || ry > maxY) maxY = ry;
  }
  minX -= 2;
  minY -= 2;
  maxX += 2;
  maxY += 2;

  // Inverse map from each destination point back into the source, stepped along the rows.
  const int si = static_cast<int>(std::sin(-theta) * 1024), ci = static_cast<int>(std::cos(-theta) * 1024);
  for (int q = minY; q <= maxY; ++q) {
    const int dy = y - nPivotY + q;
    if (dy < 0 || dy >= lpDst->nHeight || !dl.Inside(0, dy)) continue;
    const int b = q - nPivotY;
    int fx = ci * (minX - nPivotX) - si * b;
    int fy = si * (minX - nPivotX) + ci * b;
    for (int p = minX; p <= maxX; ++p, fx += ci, fy += si) {
      const int dx = x - nPivotX + p;
      if (dx < 0 || dx >= lpDst->nWidth || !dl.Inside(dx, dy)) continue;
      const int u = nPivotX + (fx >> 10), w = nPivotY + (fy >> 10);
      if (u < 0 || w < 0 || u >= nWidth || w >= nHeight) continue;
      const int px = DDSpanPixel(sx, sw, u), py = DDSpanPixel(sy, sh, w);
      if (px >= lpSrc->nWidth || py >= lpSrc->nHeight || px < 0 || py < 0 || !sl.Inside(px, py)) continue;
      const std::uint32_t pixel = sl.Get(px, py);
      if (keyed && pixel == dwTransmit) continue;
      dl.Put(dx, dy, pixel);
    }
  }
  return true;
}
