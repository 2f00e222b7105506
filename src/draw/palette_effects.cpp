/*
 * Mixes and rotates 256-entry palettes, fades true-colour surfaces and reads a palette out of a
 * picture. The two palette functions work on plain arrays. The two surface functions first lock
 * their surfaces, then let CurrentPixelPath choose how a pixel is decoded, with SurfacePixelFormat
 * giving the channel shifts and masks for 16-bit pixels.
 */
#include "draw/palette_effects.h"

#include <algorithm>
#include <vector>

#include "draw/surface_lock.h"
#include "shell/log.h"

// nWeight is the source's share out of 256: 256 keeps the source colour and 0 gives the flat
// colour. A source value of 200 mixed with 0 at weight 128 becomes 25600 >> 8 = 100. Entries
// outside the clipped range are not written, and lpDst may be lpSrc because each entry depends
// only on itself.
void DDBlendPalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue,
                    const PALETTEENTRY* lpSrc) {
  nFirst = std::max(nFirst, 0);
  nLast = std::min(nLast, 255);
  // In 64 bits: a weight outside 0 .. 256 (a caller's value) mixes without overflow, and is cut to
  // a byte as one inside would be.
  const long long w = nWeight, rest = 256 - w;
  for (int i = nFirst; i <= nLast; ++i) {
    const PALETTEENTRY& s = lpSrc[i];
    PALETTEENTRY& d = lpDst[i];
    d.peRed = static_cast<BYTE>((s.peRed * w + bRed * rest) >> 8);
    d.peGreen = static_cast<BYTE>((s.peGreen * w + bGreen * rest) >> 8);
    d.peBlue = static_cast<BYTE>((s.peBlue * w + bBlue * rest) >> 8);
    d.peFlags = 1;
  }
}

void DDRotatePalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nCount, int nDirection,
                     const PALETTEENTRY* lpSrc) {
  int bpp = DDDisplay.nBpp;
  if (bpp != 8 && bpp != 16 && bpp != 32) return;
  // The copy comes before the range checks, so a refused range, count or direction still leaves
  // lpDst as a full copy of lpSrc.
  if (lpDst != lpSrc) std::copy(lpSrc, lpSrc + 256, lpDst);
  if (nFirst < 0 || nLast > 255 || nFirst > nLast || nCount < 1 || nCount > nLast - nFirst + 1) return;
  if (nDirection != 0 && nDirection != 1) return;
  int len = nLast - nFirst + 1;
  // The range is copied out because lpDst is overwritten in an order that would destroy entries
  // still to be moved.
  std::vector<PALETTEENTRY> range(lpDst + nFirst, lpDst + nLast + 1);
  for (int k = 0; k < len; ++k) {
    // Direction 0 moves toward the end, 1 toward the start. Adding len keeps the second form from
    // going negative: for 208..211 with a count of 1, k = 0 gives (0 - 1 + 4) % 4 = 3, so entry
    // 208 goes to 211.
    int to = nDirection == 0 ? (k + nCount) % len : (k - nCount + len) % len;
    lpDst[nFirst + to] = range[k];
  }
}

int DDFade_UnPal(DDSURFACEDATA* lpDst, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrc) {
  if (lpDTCon) {
    LogPuts("D3DではDDFade_UnPalは未対応");
    return 1;
  }
  cSurfaceLock dl, sl;
  if (!dl.Lock(lpDst) || !sl.Lock(lpSrc, true)) return 0;
  PixelPath path = CurrentPixelPath();
  int bytes = PixelPathBytes(path);
  // Other pixel formats are left untouched and still count as success; 0 is returned only for a
  // failed lock.
  if ((path != PixelPath::DD16 && path != PixelPath::DD32) || dl.nBytes != bytes || sl.nBytes != bytes) return 1;
  int w = lpDst->nWidth, h = lpDst->nHeight;
  const std::uint32_t inv = static_cast<std::uint32_t>(256 - nWeight);
  const std::uint32_t wt = static_cast<std::uint32_t>(nWeight);
  const DDPIXELLAYOUT& f = SurfacePixelFormat;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The loop runs over the destination's size, so where the source is smaller the remaining
      // destination pixels keep their old values.
      if (!dl.Inside(x, y) || !sl.Inside(x, y)) continue;
      std::uint32_t p = sl.Get(x, y);
      if (path == PixelPath::DD16) {
        auto chan = [&](int shift, int mask, BYTE colour) -> std::uint32_t {
          // Channels are widened to 0..255 so that they mix with the 8-bit colour, then narrowed
          // again. With a mask of 31, a full channel is 255; at weight 128 toward 0 it becomes
          // 127, stored as 127 * 31 / 255 = 15.
          std::uint32_t c8 = ((p >> shift) & mask) * 255 / mask;
          std::uint32_t mixed = (c8 * wt + colour * inv) >> 8;
          return (mixed * mask / 255) << shift;
        };
        dl.Put(x, y,
               chan(f.nShiftR, f.nMaskR, bRed) | chan(f.nShiftG, f.nMaskG, bGreen) | chan(f.nShiftB, f.nMaskB, bBlue));
      } else {
        std::uint32_t r = (bRed * inv + ((p >> 16) & 0xFF) * wt) >> 8;
        std::uint32_t g = (bGreen * inv + ((p >> 8) & 0xFF) * wt) >> 8;
        std::uint32_t b = (bBlue * inv + (p & 0xFF) * wt) >> 8;
        // The top byte stays the destination's own and is not taken from the source.
        dl.Put(x, y, (dl.Get(x, y) & 0xFF000000u) | r << 16 | g << 8 | b);
      }
    }
  }
  return 1;
}

bool DDSetPalette_UnPal(PALETTEENTRY* lpPalette, DDSURFACEDATA* lpSD) {
  if (!lpSD) return false;
  cSurfaceLock lock;
  if (!lock.Lock(lpSD)) {
    if (lpDTCon) LogPuts("DDSetPalette_UnPal Lock Err");
    return false;
  }
  // The colour block reaches row 23 and column 15; a smaller picture holds no palette.
  if (lpSD->nWidth < 16 || lpSD->nHeight < 24 || !lock.Inside(15, 23)) {
    LogPrintf("DDSetPalette_UnPal Size Err %d x %d", lpSD->nWidth, lpSD->nHeight);
    return false;
  }
  PixelPath path = CurrentPixelPath();
  if (PixelPathBytes(path) != lock.nBytes) return false;
  const DDPIXELLAYOUT& f = SurfacePixelFormat;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      // The colours lie in a 16 x 16 block starting at row 8, one pixel per entry: the pixel at
      // column 3, row 10 gives entry 16 * 2 + 3 = 35.
      std::uint32_t p = lock.Get(c, 8 + r);
      PALETTEENTRY& e = lpPalette[16 * r + c];
      switch (path) {
        case PixelPath::D3D16:
          // A pixel with zero alpha leaves its palette entry as the caller had it; the 32-bit
          // Direct3D case does the same.
          if (((p >> f.nShiftA) & f.nMaskA) == 0) break;
          e.peRed = static_cast<BYTE>(((p >> f.nShiftR) & f.nMaskR) * 255 / f.nMaskR);
          e.peGreen = static_cast<BYTE>(((p >> f.nShiftG) & f.nMaskG) * 255 / f.nMaskG);
          e.peBlue = static_cast<BYTE>(((p >> f.nShiftB) & f.nMaskB) * 255 / f.nMaskB);
          break;
        case PixelPath::D3D32:
          if ((p >> 24) == 0) break;
          [[fallthrough]];
        case PixelPath::DD32:
          e.peRed = static_cast<BYTE>(p >> 16);
          e.peGreen = static_cast<BYTE>(p >> 8);
          e.peBlue = static_cast<BYTE>(p);
          e.peFlags = static_cast<BYTE>(p >> 24);
          break;
        case PixelPath::DD16:
          e.peRed = static_cast<BYTE>((p >> f.nShiftR) & f.nMaskR);
          e.peGreen = static_cast<BYTE>((p >> f.nShiftG) & f.nMaskG);
          e.peBlue = static_cast<BYTE>((p >> f.nShiftB) & f.nMaskB);
          break;
        default: break;
      }
    }
  }
  return true;
}
