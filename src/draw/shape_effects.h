// Effects that change the shape of a picture: only the part inside a circle, a spherical lens, and
// a rotation about a pivot by whole degrees. Stateless: callers pass radius, depth or angle each
// frame.
#pragma once
#include "draw/draw_state.h"

void DDCircleBlt(DDSURFACEDATA* lpDst, int cx, int cy, int nHalfWidth, int nHalfHeight, int nRadius, int nBand,
                 DDSURFACEDATA* lpSrc, int scx, int scy, int nFlags);
// False (nothing drawn) for a negative radius or depth, a lens too flat to magnify (r² < 2v + 1),
// or a failed lock.
bool DDLens(DDSURFACEDATA* lpDst, int cx, int cy, int nRadius, int nDepth, DDSURFACEDATA* lpSrc, int scx, int scy,
            int nFlags, int bClear);
// The source rectangle turned by nAngle degrees about the pivot (in rectangle coordinates), the
// pivot drawn at (x, y). False only when a lock of the pixel path fails.
bool DDRotate(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nPivotX, int nPivotY, int nAngle,
              DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags);
