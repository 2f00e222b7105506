#include "draw/blur_mosaic.h"

#include <algorithm>
#include <climits>
#include <bit>
#include <type_traits>
#include <vector>

#include "draw/surface_lock.h"
#include "platform/vectorize.h"
#include "shell/log.h"

namespace {

// A source position counts only inside the source surface: its image and its buffer.
bool InSource(const cSurfaceLock& lock, const DDSURFACEDATA* sd, int x, int y) {
  return x >= 0 && y >= 0 && x < sd->nWidth && y < sd->nHeight && lock.Inside(x, y);
}

struct Rgb {
  std::uint32_t r, g, b;
};

// Offsets first .. end - 1 of a rectangle's side (length n, at d in the destination and at s in the
// source) whose pixels lie inside both surfaces (dLimit and sLimit long); empty when there are none.
struct RectSpan {
  int first, end;
};
RectSpan Visible(long long d, long long s, int n, int dLimit, int sLimit) {
  const long long first = std::max({0LL, -d, -s});
  const long long end = std::min({static_cast<long long>(n), dLimit - d, sLimit - s});
  if (end <= first) return {0, 0};
  return {static_cast<int>(first), static_cast<int>(end)};
}

template <PixelPath P>
Rgb Split(std::uint32_t p) {
  if constexpr (P == PixelPath::D3D16 || P == PixelPath::DD16) {
    const DDPIXELLAYOUT& f = SurfacePixelFormat;
    return {(p >> f.nShiftR) & f.nMaskR, (p >> f.nShiftG) & f.nMaskG, (p >> f.nShiftB) & f.nMaskB};
  } else {
    return {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
  }
}

template <PixelPath P>
using PixelT = std::conditional_t<P == PixelPath::D3D16 || P == PixelPath::DD16, std::uint16_t, std::uint32_t>;

template <PixelPath P>
void BlurLoop(cSurfaceLock& dl, DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, cSurfaceLock& sl,
              DDSURFACEDATA* src, int sx, int sy, bool keyed) {
  using T = PixelT<P>;
  const bool fullBack = P == PixelPath::D3D16 && DDIsFullScreenBackBuffer(dst);
  // Samples exist only inside the source surface (image and buffer) and inside the rectangle.
  const int srcW = std::min(src->nWidth, sl.Width()), srcH = std::min(src->nHeight, sl.Height());
  const int dstW = std::min(dst->nWidth, dl.Width()), dstH = std::min(dst->nHeight, dl.Height());
  // Only the rectangle's pixels that are in both surfaces are visited (positions in 64 bits).
  const RectSpan rows = Visible(y, sy, h, dstH, srcH), cols = Visible(x, sx, w, dstW, srcW);
  for (int r = rows.first; r < rows.end; ++r) {
    const int py = sy + r, dy = y + r;
    const int j0 = std::max({-ry, -r, -py}), j1 = std::min({ry - 1, h - 1 - r, srcH - 1 - py});
    const T* centreRow = reinterpret_cast<const T*>(sl.Row(py));
    T* outRow = reinterpret_cast<T*>(dl.Row(dy));
    for (int c = cols.first; c < cols.end; ++c) {
      const int px = sx + c, dx = x + c;
      if (keyed && !PixelIsOpaque(P, centreRow[px])) continue;
      const int i0 = std::max({-rx, -c, -px}), i1 = std::min({rx - 1, w - 1 - c, srcW - 1 - px});
      std::uint32_t sr = 0, sg = 0, sb = 0, n = 0;
      for (int j = j0; j <= j1; ++j) {
        const T* row = reinterpret_cast<const T*>(sl.Row(py + j)) + px;
        for (int i = i0; i <= i1; ++i) {
          const std::uint32_t q = row[i];
          if (keyed && !PixelIsOpaque(P, q)) continue;
          const Rgb v = Split<P>(q);
          sr += v.r;
          sg += v.g;
          sb += v.b;
          ++n;
        }
      }
      if (n == 0) continue;
      std::uint32_t ar, ag, ab;
      if ((n & (n - 1)) == 0) {
        // The full window of the usual radii holds a power of two of samples: a shift divides.
        const int k = std::countr_zero(n);
        ar = sr >> k;
        ag = sg >> k;
        ab = sb >> k;
      } else {
        ar = sr / n;
        ag = sg / n;
        ab = sb / n;
      }
      std::uint32_t out;
      if constexpr (P == PixelPath::D3D16) {
        out = PackD3D16(fullBack, ar, ag, ab);
      } else if constexpr (P == PixelPath::D3D32) {
        out = 0xFF000000u | ar << 16 | ag << 8 | ab;
      } else if constexpr (P == PixelPath::DD16) {
        const DDPIXELLAYOUT& f = SurfacePixelFormat;
        out = (ar & f.nMaskR) << f.nShiftR | (ag & f.nMaskG) << f.nShiftG | (ab & f.nMaskB) << f.nShiftB;
      } else {
        out = (outRow[dx] & 0xFF000000u) | ar << 16 | ag << 8 | ab;
      }
      outRow[dx] = static_cast<T>(out);
    }
  }
}

// The channels of a row of 32-bit pixels added to per-column sums, in a form the compiler turns
// into vector code.
PLAYER_VECTORIZE void AddChannels(const std::uint32_t* __restrict s, int n, std::uint32_t* __restrict r,
                                  std::uint32_t* __restrict g, std::uint32_t* __restrict b) {
  for (int i = 0; i < n; ++i) {
    r[i] += (s[i] >> 16) & 0xFF;
    g[i] += (s[i] >> 8) & 0xFF;
    b[i] += s[i] & 0xFF;
  }
}

// Means of windows `width` columns wide that no edge cuts, from running sums (window i covers
// running-sum entries i .. i + width), a power of two of samples each: a shift divides.
template <bool kKeepTop>
PLAYER_VECTORIZE void WindowMeans(std::uint32_t* __restrict out, const std::uint32_t* __restrict r,
                                  const std::uint32_t* __restrict g, const std::uint32_t* __restrict b, int count,
                                  int width, int shift) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t ar = (r[i + width] - r[i]) >> shift, ag = (g[i + width] - g[i]) >> shift,
                        ab = (b[i + width] - b[i]) >> shift;
    out[i] = (kKeepTop ? (out[i] & 0xFF000000u) : 0xFF000000u) | ar << 16 | ag << 8 | ab;
  }
}

// The 32-bit blur without a key. Every sample of a window counts, so a window's sum is the
// difference of two running sums along the row of column sums; the sums are taken modulo 2^32
// like the direct ones, so the averages are the same.
template <PixelPath P>
void BlurLoop32Unkeyed(cSurfaceLock& dl, DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry,
                       cSurfaceLock& sl, DDSURFACEDATA* src, int sx, int sy) {
  constexpr bool kKeepTop = P == PixelPath::DD32;  // DirectDraw leaves byte 3 of the destination
  const int srcW = std::min(src->nWidth, sl.Width()), srcH = std::min(src->nHeight, sl.Height());
  const int dstW = std::min(dst->nWidth, dl.Width()), dstH = std::min(dst->nHeight, dl.Height());
  // Columns a window can reach: inside the rectangle and the source.
  const int colLo = std::max(sx, 0);
  const int colHi = static_cast<int>(std::min<long long>(static_cast<long long>(sx) + w, srcW) - 1);
  // Rectangle columns whose source and destination pixels both exist.
  const RectSpan cols = Visible(x, sx, w, dstW, srcW);
  const int c0 = cols.first, c1 = cols.end;
  if (colLo > colHi || c0 >= c1) return;
  // Columns whose window no edge cuts: px - rx >= colLo and px + rx - 1 <= colHi.
  const int cIn0 = static_cast<int>(std::clamp<long long>(static_cast<long long>(colLo) + rx - sx, c0, c1));
  const int cIn1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(colHi) - rx + 2 - sx, cIn0, c1));
  const int width = colHi - colLo + 1;
  static thread_local std::vector<std::uint32_t> colR, colG, colB, runR, runG, runB;
  colR.resize(static_cast<std::size_t>(width));
  colG.resize(static_cast<std::size_t>(width));
  colB.resize(static_cast<std::size_t>(width));
  runR.assign(static_cast<std::size_t>(width) + 1, 0);
  runG.assign(static_cast<std::size_t>(width) + 1, 0);
  runB.assign(static_cast<std::size_t>(width) + 1, 0);
  const RectSpan visibleRows = Visible(y, sy, h, dstH, srcH);
  for (int r = visibleRows.first; r < visibleRows.end; ++r) {
    const int py = sy + r, dy = y + r;
    const int j0 = std::max({-ry, -r, -py}), j1 = std::min({ry - 1, h - 1 - r, srcH - 1 - py});
    if (j0 > j1) continue;
    std::fill(colR.begin(), colR.end(), 0u);
    std::fill(colG.begin(), colG.end(), 0u);
    std::fill(colB.begin(), colB.end(), 0u);
    for (int j = j0; j <= j1; ++j)
      AddChannels(reinterpret_cast<const std::uint32_t*>(sl.Row(py + j)) + colLo, width, colR.data(), colG.data(),
                  colB.data());
    for (int k = 0; k < width; ++k) {
      runR[static_cast<std::size_t>(k) + 1] = runR[static_cast<std::size_t>(k)] + colR[static_cast<std::size_t>(k)];
      runG[static_cast<std::size_t>(k) + 1] = runG[static_cast<std::size_t>(k)] + colG[static_cast<std::size_t>(k)];
      runB[static_cast<std::size_t>(k) + 1] = runB[static_cast<std::size_t>(k)] + colB[static_cast<std::size_t>(k)];
    }
    const std::uint32_t rows = static_cast<std::uint32_t>(j1 - j0 + 1);
    std::uint32_t* outRow = reinterpret_cast<std::uint32_t*>(dl.Row(dy));
    auto cutWindow = [&](int c) {
      const int px = sx + c;
      // Window columns px - rx .. px + rx - 1, cut at the rectangle and the source.
      const int lo = std::max(px - rx, colLo), hi = std::min(px + rx - 1, colHi);
      if (lo > hi) return;
      const std::size_t a = static_cast<std::size_t>(lo - colLo), b = static_cast<std::size_t>(hi - colLo) + 1;
      const std::uint32_t n = static_cast<std::uint32_t>(hi - lo + 1) * rows;
      std::uint32_t ar = runR[b] - runR[a], ag = runG[b] - runG[a], ab = runB[b] - runB[a];
      if ((n & (n - 1)) == 0) {
        const int k = std::countr_zero(n);
        ar >>= k;
        ag >>= k;
        ab >>= k;
      } else {
        ar /= n;
        ag /= n;
        ab /= n;
      }
      std::uint32_t& out = outRow[x + c];
      out = (kKeepTop ? (out & 0xFF000000u) : 0xFF000000u) | ar << 16 | ag << 8 | ab;
    };
    const std::uint32_t whole = static_cast<std::uint32_t>(2 * rx) * rows;
    int c = c0;
    for (; c < cIn0; ++c) cutWindow(c);
    if ((whole & (whole - 1)) == 0 && cIn0 < cIn1) {
      const std::size_t first = static_cast<std::size_t>(sx + cIn0 - rx - colLo);
      WindowMeans<kKeepTop>(outRow + x + cIn0, runR.data() + first, runG.data() + first, runB.data() + first,
                            cIn1 - cIn0, 2 * rx, std::countr_zero(whole));
      c = cIn1;
    }
    for (; c < c1; ++c) cutWindow(c);
  }
}

// The colour of one mosaic cell: false when the cell is left undrawn. The cell is cw x ch from
// (c0, r0) of the rectangle.
template <PixelPath P>
bool CellColour(cSurfaceLock& sl, DDSURFACEDATA* src, int sx, int sy, long long c0, long long r0, long long cw,
                long long ch, bool keyed, std::uint32_t& colour) {
  if constexpr (P == PixelPath::DD16 || P == PixelPath::DD32) {
    std::uint32_t sr = 0, sg = 0, sb = 0, n = 0;
    const DDPIXELLAYOUT& f = SurfacePixelFormat;
    // Only the cell's pixels inside the source count.
    const long long srcW = std::min(src->nWidth, sl.Width()), srcH = std::min(src->nHeight, sl.Height());
    const long long rFirst = std::max(r0, -static_cast<long long>(sy)), rEnd = std::min(r0 + ch, srcH - sy);
    const long long cFirst = std::max(c0, -static_cast<long long>(sx)), cEnd = std::min(c0 + cw, srcW - sx);
    for (long long r = rFirst; r < rEnd; ++r)
      for (long long c = cFirst; c < cEnd; ++c) {
        std::uint32_t p = sl.Get(static_cast<int>(sx + c), static_cast<int>(sy + r));
        if (keyed && !PixelIsOpaque(P, p)) continue;
        Rgb v = Split<P>(p);
        if constexpr (P == PixelPath::DD16) {
          v = {v.r * 255 / f.nMaskR, v.g * 255 / f.nMaskG, v.b * 255 / f.nMaskB};
        }
        sr += v.r;
        sg += v.g;
        sb += v.b;
        ++n;
      }
    if (n == 0) return false;
    sr /= n;
    sg /= n;
    sb /= n;
    if constexpr (P == PixelPath::DD16) {
      colour =
          (sr * f.nMaskR / 255) << f.nShiftR | (sg * f.nMaskG / 255) << f.nShiftG | (sb * f.nMaskB / 255) << f.nShiftB;
    } else {
      colour = sr << 16 | sg << 8 | sb;
    }
    return !(keyed && colour == dwTransmit);
  } else {
    const long long px = sx + c0, py = sy + r0;
    if (px < 0 || py < 0 || px > INT_MAX || py > INT_MAX ||
        !InSource(sl, src, static_cast<int>(px), static_cast<int>(py)))
      return false;
    colour = sl.Get(static_cast<int>(px), static_cast<int>(py));
    return !(keyed && !PixelIsOpaque(P, colour));
  }
}

template <PixelPath P>
void MosaicLoop(cSurfaceLock& dl, DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, cSurfaceLock& sl,
                DDSURFACEDATA* src, int sx, int sy, bool keyed) {
  bool fullBack = P == PixelPath::D3D16 && DDIsFullScreenBackBuffer(dst);
  // Only the cells with pixels inside the destination are visited, and of those only these pixels
  // are written: a cell or a rectangle of any size costs what the destination holds.
  const long long dstW = std::min(dst->nWidth, dl.Width()), dstH = std::min(dst->nHeight, dl.Height());
  const long long rowFirst = std::max(0LL, -static_cast<long long>(y)), rowEnd = std::min<long long>(h, dstH - y);
  const long long colFirst = std::max(0LL, -static_cast<long long>(x)), colEnd = std::min<long long>(w, dstW - x);
  if (rowFirst >= rowEnd || colFirst >= colEnd) return;
  for (long long r0 = rowFirst / cell * cell; r0 < rowEnd; r0 += cell) {
    const long long ch = std::min<long long>(cell, h - r0);
    for (long long c0 = colFirst / cell * cell; c0 < colEnd; c0 += cell) {
      const long long cw = std::min<long long>(cell, w - c0);
      std::uint32_t colour = 0;
      if (!CellColour<P>(sl, src, sx, sy, c0, r0, cw, ch, keyed, colour)) continue;
      if constexpr (P == PixelPath::D3D16) {
        if (fullBack) {
          Rgb v = Split<P>(colour);
          colour = PackD3D16(true, v.r, v.g, v.b);
        }
      } else if constexpr (P == PixelPath::D3D32) {
        colour |= 0xFF000000u;
      }
      const long long rEnd = std::min(r0 + ch, rowEnd), cEnd = std::min(c0 + cw, colEnd);
      for (long long r = std::max(r0, rowFirst); r < rEnd; ++r)
        for (long long c = std::max(c0, colFirst); c < cEnd; ++c) {
          const int dx = static_cast<int>(x + c), dy = static_cast<int>(y + r);
          if constexpr (P == PixelPath::DD32) {
            dl.Put(dx, dy, (dl.Get(dx, dy) & 0xFF000000u) | colour);
          } else {
            dl.Put(dx, dy, colour);
          }
        }
    }
  }
}

}  // namespace

bool DDBlur(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags) {
  if (nRadiusX == 0 || nRadiusY == 0) return true;
  cSurfaceLock dl, sl;
  if (!dl.Lock(lpDst) || !sl.Lock(lpSrc, true)) return false;
  PixelPath path = CurrentPixelPath();
  if (path == PixelPath::DD8) {
    LogPuts("8ビットぼかしは不可能！");
    return true;
  }
  int bytes = PixelPathBytes(path);
  if (bytes == 0 || dl.nBytes != bytes || sl.nBytes != bytes) return true;
  // A negative radius has an empty window: no pixel has a sample, none is written. A window wider
  // than the rectangle or the source takes every sample there is, as one just as wide does, so
  // the radii stop there (and their doubles fit an int).
  if (nRadiusX < 0 || nRadiusY < 0) return true;
  nRadiusX = std::min({nRadiusX, std::max(nWidth, 1), std::max(std::min(lpSrc->nWidth, sl.Width()), 1)});
  nRadiusY = std::min({nRadiusY, std::max(nHeight, 1), std::max(std::min(lpSrc->nHeight, sl.Height()), 1)});
  bool keyed = nFlags == 1;
  switch (path) {
    case PixelPath::D3D16:
      BlurLoop<PixelPath::D3D16>(dl, lpDst, x, y, nWidth, nHeight, nRadiusX, nRadiusY, sl, lpSrc, sx, sy, keyed);
      break;
    case PixelPath::D3D32:
      if (keyed)
        BlurLoop<PixelPath::D3D32>(dl, lpDst, x, y, nWidth, nHeight, nRadiusX, nRadiusY, sl, lpSrc, sx, sy, keyed);
      else
        BlurLoop32Unkeyed<PixelPath::D3D32>(dl, lpDst, x, y, nWidth, nHeight, nRadiusX, nRadiusY, sl, lpSrc, sx, sy);
      break;
    case PixelPath::DD16:
      BlurLoop<PixelPath::DD16>(dl, lpDst, x, y, nWidth, nHeight, nRadiusX, nRadiusY, sl, lpSrc, sx, sy, keyed);
      break;
    case PixelPath::DD32:
      if (keyed)
        BlurLoop<PixelPath::DD32>(dl, lpDst, x, y, nWidth, nHeight, nRadiusX, nRadiusY, sl, lpSrc, sx, sy, keyed);
      else
        BlurLoop32Unkeyed<PixelPath::DD32>(dl, lpDst, x, y, nWidth, nHeight, nRadiusX, nRadiusY, sl, lpSrc, sx, sy);
      break;
    default: break;
  }
  return true;
}

bool DDMosaic(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrc, int sx,
              int sy, int nFlags) {
  if (nCellSize == 0) return true;
  cSurfaceLock dl, sl;
  if (!dl.Lock(lpDst) || !sl.Lock(lpSrc, true)) return false;
  PixelPath path = CurrentPixelPath();
  int bytes = PixelPathBytes(path);
  // A negative cell size would never advance; it draws nothing, like the depths without a path.
  if (nCellSize < 0 || bytes == 0 || dl.nBytes != bytes || sl.nBytes != bytes) return true;
  bool keyed = nFlags == 1;
  switch (path) {
    case PixelPath::D3D16:
      MosaicLoop<PixelPath::D3D16>(dl, lpDst, x, y, nWidth, nHeight, nCellSize, sl, lpSrc, sx, sy, keyed);
      break;
    case PixelPath::D3D32:
      MosaicLoop<PixelPath::D3D32>(dl, lpDst, x, y, nWidth, nHeight, nCellSize, sl, lpSrc, sx, sy, keyed);
      break;
    case PixelPath::DD8:
      MosaicLoop<PixelPath::DD8>(dl, lpDst, x, y, nWidth, nHeight, nCellSize, sl, lpSrc, sx, sy, keyed);
      break;
    case PixelPath::DD16:
      MosaicLoop<PixelPath::DD16>(dl, lpDst, x, y, nWidth, nHeight, nCellSize, sl, lpSrc, sx, sy, keyed);
      break;
    case PixelPath::DD32:
      MosaicLoop<PixelPath::DD32>(dl, lpDst, x, y, nWidth, nHeight, nCellSize, sl, lpSrc, sx, sy, keyed);
      break;
    default: break;
  }
  return true;
}
