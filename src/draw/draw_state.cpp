/*
 * Defines the drawing layer's shared globals with their start values; the controller pointers
 * begin null, so neither renderer counts as present. DDRasterOf is the common way from a surface
 * record to its pixels.
 */
#include "draw/draw_state.h"
#include "shell/global_order.h"

DTCONTROLLER* lpDTCon = nullptr;
DDCONTROLLER* lpDDCon = nullptr;
DDDISPLAYSETTINGS DDDisplay;

DDSURFACEDATA BackBuffer;
DDSURFACEDATA VirBackBuffer;
DDSURFACEDATA WorkSD;
DDSURFACEDATA PrimarySD;
DDSURFACEDATA DDWorkSD;

DDSURFACEDATA* lpStdSD = nullptr;
DDSURFACEINFO* lpStdInfo = nullptr;
int nStdCount = 0;

DWORD dwTransmit = 0;
DDRECT rcWindowClient{0, 0, 640, 480};
DDPIXELLAYOUT SurfacePixelFormat;
DDPIXELLAYOUT BackPixelFormat;
PALETTEENTRY SrcPalette[256];
PALETTEENTRY WorkPalette[256];
// Made before the global surfaces and fonts, which leave it when they are released at exit.
std::vector<DTSURFACE*> RestoreList GLOBAL_RANK(kRankRegistries);
std::int32_t bBltPresent = 0;
RGBTRIPLE TransmitRGB{};

plat::RasterPersonality DDPersonality() { return plat::GetRasterDevice().personality; }

plat::RasterSurface* DDRasterOf(DDSURFACEDATA* lpSD) {
  if (!lpSD) return nullptr;
  // The Direct3D part decides alone when present: its buffer is returned even if null, without
  // trying lpDD.
  if (lpSD->lpDT) return lpSD->lpDT->lpSurface;
  if (lpSD->lpDD) return lpSD->lpDD->lpDDSurface.get();
  return nullptr;
}
