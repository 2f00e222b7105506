// The two pixel-loop effects: the box blur (draw method ぼかし) and the mosaic (draw method and
// screen effect モザイク). Source and destination are different surfaces of the same rectangle size.
#pragma once
#include "draw/draw_state.h"

// True when drawn or when a radius is 0; false when a lock fails.
bool DDBlur(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags);
// True when drawn or when the cell size is 0; false when a lock fails.
bool DDMosaic(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrc, int sx,
              int sy, int nFlags);
