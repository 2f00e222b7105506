// Blits, fills, batches, the scene bracket, single pixels, circles, the DirectDraw lock and the
// bitmap debug font.
#pragma once
#include "draw/draw_state.h"
#include "platform/raster_quad.h"

void DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwPalNum);
void DDFillSurface(DDSURFACEDATA* lpSD, DWORD dwPalNum);
void DDFillRectRGB(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwColor);
void DDFillSurfaceRGB(DDSURFACEDATA* lpSD, DWORD dwColor);
void DDPutPixel(DDSURFACEDATA* lpSD, int x, int y, DWORD dwPalNum);

void DDBeginFillBatch();
void DDFlushFillBatch();

bool DDBeginScene();
void DDEndScene();
bool DDSetRenderTarget(int nIndex, DDSURFACEDATA* lpSD);

bool DDClipBlt(DDSURFACEDATA* lpDst, int& x, int& y, int& w, int& h, DDSURFACEDATA* lpSrc, int& sx, int& sy, int& sw,
               int& sh);
void DDMirrorAdjust(DDSURFACEDATA* lpSrc, int& sx, int& sy, int& sw, int& sh);
// The source position of pixel `offset` of a span that DDMirrorAdjust may have turned: a negative
// size reads leftwards (upwards) from start - 1, as the device samples a mirrored quad.
inline int DDSpanPixel(int start, int size, int offset) { return size < 0 ? start - 1 - offset : start + offset; }

void DDBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags);
void DDBltStretch(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                  int sh, int nFlags);
void DDBltBlend(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags,
                const DDBLENDPARAM& blend);
void DDBltStretchBlend(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                       int sh, int nFlags, const DDBLENDPARAM& blend);

void DDBeginSpriteBatch(int bSort);
void DDAddBatchSurface(DDSURFACEDATA* lpSD);
void DDFlushSpriteBatch();

void DDCircle(DDSURFACEDATA* lpSD, int cx, int cy, int nRadius, DWORD dwPalNum);

// The DirectDraw lock description.
struct DDLOCKDESC {
  DWORD dwSize;
  DWORD dwWidth;
  DWORD dwHeight;
  std::int32_t lPitch;  // bytes
  void* lpSurface;
};
bool DDLock(DDSURFACEDATA* lpSD, DDLOCKDESC* lpDesc, void** lplpBits, int nBpp);
void DDUnlock(DDSURFACEDATA* lpSD);

bool DDDebugPrint(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpFont,
                  const char* lpText);
bool DDDebugPrintf(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpFont,
                   const char* lpFormat, ...) __attribute__((format(printf, 7, 8)));

// The texture-stage state the next device draw uses (diffuse, colour and alpha operations); for the
// effects that draw with the device themselves.
plat::RasterStage DDCurrentStage();
