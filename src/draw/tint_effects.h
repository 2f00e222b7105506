// Blits that mix a picture's colours with something else: a tint toward a palette colour, the
// half-transparent and translucent blits, the colour wash over a surface, and the 64 KB colour-mix
// table (the hbt table) that the 8-bit display needs for all of them.
//
// Under Direct3D, when the destination is a render target and the source is not a system-memory
// texture, the device mixes (one textured quad); otherwise the pixels are mixed in locked memory.
// The two ways give slightly different results, as they always have.
#pragma once
#include "draw/draw_state.h"
#include "platform/raster_quad.h"

constexpr int kHbtTableSize = 65536;
// The one hbt table of the run, which the colour scheme loads and the 8-bit tint reads: entry
// 256 × a + b is the palette index of the half-and-half mix of palette colours a and b.
extern BYTE BlendTable8[kHbtTableSize];

// Reads one block of up to 65,536 bytes: true under Direct3D (no table needed) or when the file
// opens (a short file leaves the rest of the buffer as it was); false when it cannot be opened.
bool DDLoadBlendTable(BYTE* lpTable, const char* lpFileName);
bool DDTintBlt(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
               int nFlags, const PALETTEENTRY* lpPalette, const BYTE* lpTable, int nTintIndex, int nLevel);
bool DDAlphaBlt(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                int nFlags, const BYTE* lpTable, int nTransparency);
bool DDHalfTrans(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int nFlags, const BYTE* lpTable);
int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed, BYTE bGreen,
                  BYTE bBlue);
int DDChangeColorBlt(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int nAlpha,
                     BYTE bRed, BYTE bGreen, BYTE bBlue);

// Shared with the rotation: true when a draw from lpSrc into lpDst goes through the device (both
// already resolved: aliases and the virtual back buffer).
bool DDUsesDevicePath(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc);
// An axis-aligned quad: destination (x, y, w, h) from source texels (sx, sy, sw, sh).
struct DDDEVICERECT {
  int x, y, w, h, sx, sy, sw, sh;
};
// The device path's drawing sequence: scene, render target, the quad, default target again.
// Vertices in strip order (top left, bottom left, top right, bottom right); the quad is also
// written into the source's vertex buffer. With lpRect the quad is drawn as that rectangle (the
// same pixels, faster). Always true: device failures only skip the drawing.
bool DDDrawDeviceQuad(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, const DTVERTEX lpVertices[4],
                      const plat::RasterStage& stage, const DDDEVICERECT* lpRect = nullptr);
