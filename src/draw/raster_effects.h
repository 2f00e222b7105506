// Frames, numbers and the raster effects that cut a picture into lines, stripes or quarters and
// draw the pieces displaced. All are built from the general blits and fills, so they work alike
// under both renderers and at every depth; none keeps state between calls.
#pragma once
#include "draw/draw_state.h"

// Four bars inside the rectangle in the palette colour (top, bottom, left, right).
void DDFrameRect(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nThickness, DWORD dwPalNum);
// The whole source from (0, 0) into the rectangle, framed on the outside.
void DDBltFrame(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int nThickness,
                DWORD dwPalNum);
// A non-negative number from a strip of the ten digit pictures, right-aligned (or centred) in a
// field of nDigits digits; wider numbers run on to the right. Negative values draw nothing.
void DDDrawNumber(DDSURFACEDATA* lpDst, int x, int y, int nDigitWidth, int nDigitHeight, DDSURFACEDATA* lpStrip,
                  int nStripX, int nStripY, int nFlags, int nValue, int nDigits, int bCenter);
void DDWave(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nFrequency, double dAmplitude, int nPhase,
            int nThickness, DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags, int bColumn);
void DDSplit(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nThickness, int nShift,
             DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags, int bColumn);
// A picture turning about its vertical (axis 0) or horizontal (axis 1) axis with the second source
// on its back. A length under 2 along the axis, or a negative counter, draws nothing.
void DDTurn(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc1, int sx1, int sy1,
            DDSURFACEDATA* lpSrc2, int sx2, int sy2, int nSrcWidth, int nSrcHeight, int nFlags, int nCounter,
            int nAxis);
void DDBurst(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
             int nDistance, int nFlags);
