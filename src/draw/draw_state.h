// The global state of the drawing layer: the Direct3D controller `lpDTCon` (present exactly while
// Direct3D is the renderer, so its presence tells the renderers apart), the DirectDraw controller,
// the fixed surfaces, the set-up settings, pixel layouts, palettes and the restore list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "draw/surface_records.h"
#include "platform/raster_device.h"
#include "platform/win_types.h"

// Present parameters kept for device creation and reset.
struct DTPRESENTPARAMS {
  std::int32_t bWindowed = 1;
  std::int32_t nBackBufferWidth = 0;
  std::int32_t nBackBufferHeight = 0;
  plat::RasterFormat fmtBackBuffer = plat::RasterFormat::X8R8G8B8;
  std::int32_t nBackBufferCount = 1;
  std::int32_t nRefreshRate = 0;
  std::int32_t bPresentImmediate = 0;  // 1: immediate, 0: wait for vertical blank
  std::int32_t nSwapEffect = 0;        // 1 discard, 3 copy
  std::int32_t bLockableBackBuffer = 1;
};

struct DTCONTROLLER {
  plat::RasterFormat fmtDisplay = plat::RasterFormat::X8R8G8B8;
  plat::RasterFormat fmtTexture = plat::RasterFormat::A8R8G8B8;
  DTPRESENTPARAMS PresentParams;
  std::int32_t nAdapter = 0;
  std::int32_t DeviceType = 1;  // hardware
  plat::RasterFormat fmtBackBuffer = plat::RasterFormat::X8R8G8B8;
  plat::RasterCaps Caps;
  std::int32_t bPow2 = 0;
  std::int32_t bSquareOnly = 0;
  std::int32_t bDynamicTextures = 0;
  std::int32_t bVirBack = 0;
  DDSURFACEDATA* lpDefaultTarget = nullptr;
  std::int32_t bVirCopy = 0;
  RGBTRIPLE rgbTransmit{};
  RGBTRIPLE rgbTransmit_16{};
  DWORD dwTransmit_32 = 0;
  DWORD dwClearColor = 0;
  WORD wTransmit_16 = 0;
  WORD wOpaqueTransmit_16 = 0;
  std::int32_t bInScene = 0;
  DWORD dwDiffuse = 0xFFFFFFFF;
  std::int32_t dwColorOp = 4;
  std::int32_t dwAlphaOp = 4;
  std::int32_t nSurfaceCount = 0;
  std::int32_t nFontCount = 0;
  std::string strTexErrMsg;
  // The advice has been shown and the program is ending: a texture that fails again meanwhile (one
  // made on every tick) is reported without another box.
  std::int32_t bTexErrShown = 0;
};

struct DDCONTROLLER {
  RGBTRIPLE rgbTransmit{};  // from a 32-bit pixel
  RGBTRIPLE rgbSetting{};   // from the project's settings
  std::int32_t nReserved = 0;
};

// The settings given to DDInit.
struct DDDISPLAYSETTINGS {
  std::int32_t bDirect3D = 0;
  plat::HWND hWnd = nullptr;
  std::int32_t nWidth = 640;
  std::int32_t nHeight = 480;
  std::int32_t nBpp = 32;
  std::int32_t nBytePerPixel = 4;
  std::int32_t bWindowed = 1;
  std::int32_t nBackBufferCount = 1;
  std::int32_t nRefreshRate = 60;
  std::int32_t bUseRefreshRate = 0;
  std::int32_t bVSync = 0;
  std::int32_t bInitialized = 0;      // set up now
  std::int32_t bInitializedOnce = 0;  // set up at least once
  std::int32_t nDesktopBpp = 32;      // DirectDraw window mode
};

struct DDRECT {
  std::int32_t left, top, right, bottom;
};

extern DTCONTROLLER* lpDTCon;
extern DDCONTROLLER* lpDDCon;
extern DDDISPLAYSETTINGS DDDisplay;

extern DDSURFACEDATA BackBuffer;
extern DDSURFACEDATA VirBackBuffer;
extern DDSURFACEDATA WorkSD;
extern DDSURFACEDATA PrimarySD;
extern DDSURFACEDATA DDWorkSD;

// The caller-supplied standard surfaces and their table (set by DDInit).
extern DDSURFACEDATA* lpStdSD;
extern DDSURFACEINFO* lpStdInfo;
extern int nStdCount;

extern DWORD dwTransmit;  // the transparent colour as a pixel of the current depth
extern DDRECT rcWindowClient;
extern DDPIXELLAYOUT SurfacePixelFormat;
extern DDPIXELLAYOUT BackPixelFormat;
extern PALETTEENTRY SrcPalette[256];
extern PALETTEENTRY WorkPalette[256];

// Every Direct3D surface created from a file or empty (not aliases), in creation order. Entries are
// the heap parts, whose addresses never change; the walk reaches each record through lpOwner.
extern std::vector<DTSURFACE*> RestoreList;

// Under DirectDraw the frame presentation blits instead of flipping.
extern std::int32_t bBltPresent;

// The one transparent colour as 8-bit red, green, blue, from which every personality derives its
// pixel values (set by DDSetTransmit).
extern RGBTRIPLE TransmitRGB;

// The raster personality running now (meaningful while set up).
plat::RasterPersonality DDPersonality();
// The raster buffer behind a surface record of either renderer (null when it has none).
plat::RasterSurface* DDRasterOf(DDSURFACEDATA* lpSD);
