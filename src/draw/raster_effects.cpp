#include "draw/raster_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/raster_quad.h"  // before dd_blit.h, which uses its stage type
#include "draw/dd_blit.h"
#include "draw/int_range.h"

// Positions worked out here from the callers' ints are summed in 64 bits and handed on through
// ClampToInt: the blits clip in 64 bits, so a piece placed past either end of int draws what it
// would draw at the end itself, nothing.

namespace {

constexpr double kDegToRad = 0.017453292519943295;  // pi / 180 as a double

// A fill of a rectangle given in 64 bits. The part of it beyond every surface is cut away first,
// so what is handed on fits an int and covers the same pixels.
void FillRectWide(DDSURFACEDATA* dst, long long x, long long y, long long w, long long h, DWORD colour) {
  constexpr long long kFar = 1LL << 29;  // past every surface, and twice it still an int
  const long long l = std::max(x, -kFar), t = std::max(y, -kFar);
  const long long r = std::min(x + w, kFar), b = std::min(y + h, kFar);
  if (l >= r || t >= b) return;
  DDFillRect(dst, static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t), colour);
}

void FrameRectWide(DDSURFACEDATA* dst, long long x, long long y, long long w, long long h, long long t, DWORD colour) {
  DDBeginFillBatch();
  FillRectWide(dst, x, y, w, t, colour);
  FillRectWide(dst, x, y + h - t, w, t, colour);
  FillRectWide(dst, x, y, t, h, colour);
  FillRectWide(dst, x + w - t, y, t, h, colour);
  DDFlushFillBatch();
}

}  // namespace

void DDFrameRect(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nThickness, DWORD dwPalNum) {
  FrameRectWide(lpDst, x, y, nWidth, nHeight, nThickness, dwPalNum);
}

void DDBltFrame(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int nThickness,
                DWORD dwPalNum) {
  DDBlt(lpDst, x, y, nWidth, nHeight, lpSrc, 0, 0, 0);
  const long long t = nThickness;
  FrameRectWide(lpDst, x - t, y - t, nWidth + 2 * t, nHeight + 2 * t, t, dwPalNum);
}

void DDDrawNumber(DDSURFACEDATA* lpDst, int x, int y, int nDigitWidth, int nDigitHeight, DDSURFACEDATA* lpStrip,
                  int nStripX, int nStripY, int nFlags, int nValue, int nDigits, int bCenter) {
  if (nValue < 0) return;
  int digits[10];
  int count = 0;
  int v = nValue;
  do {
    digits[count++] = v % 10;
    v /= 10;
  } while (v != 0);
  long long offset = 0;
  if (count < nDigits) {
    offset = (static_cast<long long>(nDigits) - count) * nDigitWidth;
    if (bCenter) offset /= 2;
  }
  for (int i = 0; i < count; ++i) {
    const long long d = digits[count - 1 - i];
    DDBlt(lpDst, ClampToInt(x + offset + i * static_cast<long long>(nDigitWidth)), y, nDigitWidth, nDigitHeight,
          lpStrip, ClampToInt(nStripX + nDigitWidth * d), nStripY, nFlags);
  }
}

void DDWave(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nFrequency, double dAmplitude, int nPhase,
            int nThickness, DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags, int bColumn) {
  if (nThickness <= 0) return;
  DDBeginSpriteBatch(0);
  int length = bColumn ? nWidth : nHeight;
  if (length > 0) {
    double increment = 360.0 / length;
    if (nThickness > 1) increment = increment * nThickness;
    double sum = 0.0;
    for (long long t = 0; t < length; t += nThickness) {
      sum += increment;
      // An amplitude past any screen moves the stripe off it: the displacement stops at int's end.
      const long long shift = TruncToInt(dAmplitude * std::sin((nPhase + sum) * nFrequency * kDegToRad));
      const int size = static_cast<int>(std::min<long long>(nThickness, length - t));
      if (bColumn)
        DDBlt(lpDst, ClampToInt(x + t), ClampToInt(y + shift), size, nHeight, lpSrc, ClampToInt(sx + t), sy, nFlags);
      else
        DDBlt(lpDst, ClampToInt(x + shift), ClampToInt(y + t), nWidth, size, lpSrc, sx, ClampToInt(sy + t), nFlags);
    }
  }
  DDFlushSpriteBatch();
}

void DDSplit(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nThickness, int nShift,
             DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags, int bColumn) {
  if (nThickness == 0) {
    DDBlt(lpDst, x, y, nWidth, nHeight, lpSrc, sx, sy, nFlags);
    return;
  }
  DDBeginSpriteBatch(0);
  // A negative thickness draws stripes of negative size, that is nothing.
  const int n = nThickness < 0 ? 0 : (bColumn ? nWidth : nHeight) / nThickness;
  auto stripe = [&](int k, long long shift) {
    const long long t = static_cast<long long>(k) * nThickness;
    if (bColumn)
      DDBlt(lpDst, ClampToInt(x + t), ClampToInt(y + shift), nThickness, nHeight, lpSrc, ClampToInt(sx + t), sy,
            nFlags);
    else
      DDBlt(lpDst, ClampToInt(x + shift), ClampToInt(y + t), nWidth, nThickness, lpSrc, sx, ClampToInt(sy + t), nFlags);
  };
  if (n > 1)
    for (int k = 1; k < n; k += 2) stripe(k, -static_cast<long long>(nShift));
  if (n > 0)
    for (int k = 0; k < n; k += 2) stripe(k, nShift);
  DDFlushSpriteBatch();
}

void DDTurn(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc1, int sx1, int sy1,
            DDSURFACEDATA* lpSrc2, int sx2, int sy2, int nSrcWidth, int nSrcHeight, int nFlags, int nCounter,
            int nAxis) {
  if (nAxis != 0 && nAxis != 1) return;
  int length = nAxis == 0 ? nWidth : nHeight;
  // Half the length divides the counter: under 2 pixels there is no turn to show.
  if (length < 2 || nCounter < 0) return;
  int half = length >> 1;
  int q = nCounter / half, m = nCounter % half;
  int inset = q % 2 == 0 ? m : half - m - 1;
  bool first = ((static_cast<long long>(nCounter) + half) / length) % 2 == 0;
  DDSURFACEDATA* src = first ? lpSrc1 : lpSrc2;
  int sx = first ? sx1 : sx2, sy = first ? sy1 : sy2;
  if (nAxis == 0)
    DDBltStretch(lpDst, ClampToInt(static_cast<long long>(x) + inset), y, nWidth - 2 * inset, nHeight, src, sx, sy,
                 nSrcWidth, nSrcHeight, nFlags);
  else
    DDBltStretch(lpDst, x, ClampToInt(static_cast<long long>(y) + inset), nWidth, nHeight - 2 * inset, src, sx, sy,
                 nSrcWidth, nSrcHeight, nFlags);
}

void DDBurst(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
             int nDistance, int nFlags) {
  const int hw = nWidth >> 1, hh = nHeight >> 1;
  const long long d = nDistance, near = -d;
  const long long farX = static_cast<long long>(hw) + d, farY = static_cast<long long>(hh) + d;
  const int sx2 = ClampToInt(static_cast<long long>(sx) + hw), sy2 = ClampToInt(static_cast<long long>(sy) + hh);
  DDBeginSpriteBatch(0);
  DDBlt(lpDst, ClampToInt(x + near), ClampToInt(y + near), hw, hh, lpSrc, sx, sy, nFlags);
  DDBlt(lpDst, ClampToInt(x + farX), ClampToInt(y + near), hw, hh, lpSrc, sx2, sy, nFlags);
  DDBlt(lpDst, ClampToInt(x + near), ClampToInt(y + farY), hw, hh, lpSrc, sx, sy2, nFlags);
  DDBlt(lpDst, ClampToInt(x + farX), ClampToInt(y + farY), hw, hh, lpSrc, sx2, sy2, nFlags);
  DDFlushSpriteBatch();
}
