#include "draw/raster_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/raster_quad.h"  // before dd_blit.h, which uses its stage type
#include "draw/dd_blit.h"

namespace {
constexpr double kDegToRad = 0.017453292519943295;  // pi / 180 as a double
}

void DDFrameRect(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nThickness, DWORD dwPalNum) {
  DDBeginFillBatch();
  DDFillRect(lpDst, x, y, nWidth, nThickness, dwPalNum);
  DDFillRect(lpDst, x, y + nHeight - nThickness, nWidth, nThickness, dwPalNum);
  DDFillRect(lpDst, x, y, nThickness, nHeight, dwPalNum);
  DDFillRect(lpDst, x + nWidth - nThickness, y, nThickness, nHeight, dwPalNum);
  DDFlushFillBatch();
}

void DDBltFrame(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int nThickness,
                DWORD dwPalNum) {
  DDBlt(lpDst, x, y, nWidth, nHeight, lpSrc, 0, 0, 0);
  DDFrameRect(lpDst, x - nThickness, y - nThickness, nWidth + 2 * nThickness, nHeight + 2 * nThickness, nThickness,
              dwPalNum);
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
  int offset = 0;
  if (count < nDigits) {
    offset = (nDigits - count) * nDigitWidth;
    if (bCenter) offset /= 2;
  }
  for (int i = 0; i < count; ++i) {
    int d = digits[count - 1 - i];
    DDBlt(lpDst, x + offset + i * nDigitWidth, y, nDigitWidth, nDigitHeight, lpStrip, nStripX + nDigitWidth * d,
          nStripY, nFlags);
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
    for (int t = 0; t < length; t += nThickness) {
      sum += increment;
      int shift = static_cast<int>(dAmplitude * std::sin((nPhase + sum) * nFrequency * kDegToRad));
      int size = std::min(nThickness, length - t);
      if (bColumn)
        DDBlt(lpDst, x + t, y + shift, size, nHeight, lpSrc, sx + t, sy, nFlags);
      else
        DDBlt(lpDst, x + shift, y + t, nWidth, size, lpSrc, sx, sy + t, nFlags);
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
  int n = (bColumn ? nWidth : nHeight) / nThickness;
  auto stripe = [&](int k, int shift) {
    int t = k * nThickness;
    if (bColumn)
      DDBlt(lpDst, x + t, y + shift, nThickness, nHeight, lpSrc, sx + t, sy, nFlags);
    else
      DDBlt(lpDst, x + shift, y + t, nWidth, nThickness, lpSrc, sx, sy + t, nFlags);
  };
  if (n > 1)
    for (int k = 1; k < n; k += 2) stripe(k, -nShift);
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
  bool first = ((nCounter + half) / length) % 2 == 0;
  DDSURFACEDATA* src = first ? lpSrc1 : lpSrc2;
  int sx = first ? sx1 : sx2, sy = first ? sy1 : sy2;
  if (nAxis == 0)
    DDBltStretch(lpDst, x + inset, y, nWidth - 2 * inset, nHeight, src, sx, sy, nSrcWidth, nSrcHeight, nFlags);
  else
    DDBltStretch(lpDst, x, y + inset, nWidth, nHeight - 2 * inset, src, sx, sy, nSrcWidth, nSrcHeight, nFlags);
}

void DDBurst(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
             int nDistance, int nFlags) {
  int hw = nWidth >> 1, hh = nHeight >> 1, d = nDistance;
  DDBeginSpriteBatch(0);
  DDBlt(lpDst, x - d, y - d, hw, hh, lpSrc, sx, sy, nFlags);
  DDBlt(lpDst, x + hw + d, y - d, hw, hh, lpSrc, sx + hw, sy, nFlags);
  DDBlt(lpDst, x - d, y + hh + d, hw, hh, lpSrc, sx, sy + hh, nFlags);
  DDBlt(lpDst, x + hw + d, y + hh + d, hw, hh, lpSrc, sx + hw, sy + hh, nFlags);
  DDFlushSpriteBatch();
}
