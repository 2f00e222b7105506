// The drawing layer's shared records: a surface of either renderer (`DDSURFACEDATA` with its
// Direct3D and DirectDraw parts), the definition of a surface to create (`DDSURFACEINFO`), pixel
// layouts and the error codes of set-up and loading.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/raster_surface.h"
#include "platform/win_types.h"

using plat::BYTE;
using plat::DWORD;
using plat::PALETTEENTRY;
using plat::RGBTRIPLE;
using plat::WORD;

struct DTSURFACE;
struct DDRAWSURFACE;

// One drawing surface. A plain record: callers own it (arrays, vectors, lists), zero it before
// first use, and the layer fills it. Releasing it frees both parts and leaves it reusable.
struct DDSURFACEDATA {
  DTSURFACE* lpDT;      // Direct3D part, null under DirectDraw
  DDRAWSURFACE* lpDD;   // DirectDraw part, null under Direct3D
  char szName[260];     // "OffScreen", "OffScreenFromFile", "BackBuffer", "VirBackBuffer", "WorkSD"
  std::int32_t nWidth;  // image size: what callers draw from and clip against
  std::int32_t nHeight;
  std::int32_t nTexWidth;  // size of the texture behind it (may be larger under Direct3D)
  std::int32_t nTexHeight;
  char szFileName[260];       // bitmap file, "E" for an empty surface, "" for none
  std::int32_t nSysMem;       // DirectDraw memory: 0 video, 1 system
  std::int32_t nMirrorWidth;  // cell size of a mirrored sprite sheet, 0 when not mirrored
  std::int32_t nMirrorHeight;
  DDSURFACEDATA* lpAliasSD;  // the surface whose texture this one shares (Direct3D), or null
  std::int32_t bLost;        // recreated empty after a device loss: the owner must redraw it
};

// Direct3D memory types.
constexpr int DTMEMORYTYPE_VIDEO_RT = 0;    // render-target texture with a system-memory copy
constexpr int DTMEMORYTYPE_SYSTEM = 1;      // dynamic system-memory texture, survives a reset
constexpr int DTMEMORYTYPE_VIDEO_NORT = 2;  // not supported: treated as 0

// Texture description of level 0.
struct DTSURFACEDESC {
  plat::RasterFormat Format = plat::RasterFormat::A8R8G8B8;
  int Usage = 0;  // DTUSAGE_*
  int Pool = 0;   // DTPOOL_*
  int Width = 0;
  int Height = 0;
};
constexpr int DTUSAGE_RENDERTARGET = 1;
constexpr int DTUSAGE_DYNAMIC = 0x200;
constexpr int DTPOOL_DEFAULT = 0;
constexpr int DTPOOL_MANAGED = 1;
constexpr int DTPOOL_SYSTEMMEM = 2;

// One vertex of a quad (XYZRHW | DIFFUSE | TEX1, 28 bytes).
struct DTVERTEX {
  float x, y, z, rhw;
  DWORD diffuse;
  float u, v;
};
static_assert(sizeof(DTVERTEX) == 28);

// The Direct3D part of a surface; heap-allocated by the layer, so its address is stable even when
// the record that owns it moves.
struct DTSURFACE {
  std::int32_t nIndex = 0;                   // creation number; BackBuffer has 0
  plat::RasterSurface* lpSurface = nullptr;  // level 0 of the texture (BackBuffer: the device's back buffer)
  std::unique_ptr<plat::RasterSurface> lpSystemSurface;  // system copy of a render-target texture
  std::unique_ptr<DTVERTEX[]> lpVB;  // four vertices; each blit from this surface writes its quad here
  std::unique_ptr<plat::RasterSurface> lpTexture;
  DTSURFACEDESC TexDesc;
  std::int32_t nDTMemType = 0;
  std::int32_t bColorKey = 0;
  std::int32_t bRenderTarget = 0;
  std::unique_ptr<BYTE[]> lpPalIndexMap;  // one palette index per pixel, or null
  // The record this part belongs to. The layer points it at the record whenever it creates the
  // part or moves records (vector helpers); the restore walk reaches records through it.
  DDSURFACEDATA* lpOwner = nullptr;
};

// The DirectDraw part of a surface.
struct DDRAWSURFACE {
  std::unique_ptr<plat::RasterSurface> lpDDSurface;
  std::unique_ptr<BYTE[]> lpPalIndexMap;
};

// Definition of a surface to create.
struct DDSURFACEINFO {
  char szName[260];  // bitmap file, or "E" for an empty surface
  std::int32_t bColorKey;
  std::int32_t nSysMem;
  std::int32_t nDTMemType;
  std::int32_t bAlias;  // under Direct3D shares the texture of another standard surface
  std::int32_t bPalIndexMap;
  std::int32_t bMayFail;
  std::int32_t nMirrorWidth;
  std::int32_t nMirrorHeight;
  std::int32_t nWidth;  // size of an empty surface
  std::int32_t nHeight;
};

// Shift and mask per channel; a channel is (pixel >> shift) & mask.
struct DDPIXELLAYOUT {
  std::int32_t nShiftR, nShiftG, nShiftB, nShiftA;
  std::int32_t nMaskR, nMaskG, nMaskB, nMaskA;
};

// The blend parameter of the blended blits: a diffuse colour and a colour operation.
struct DDBLENDPARAM {
  DWORD dwDiffuse;
  std::int32_t nColorOp;
};

// Blit flags.
constexpr int DDBLT_OPAQUE = 0;
constexpr int DDBLT_COLORKEY = 1;

// Error codes of set-up and surface loading (0 = success).
enum DDERRORCODE : int {
  DD_OK_CODE = 0,
  CREATEEX_ERR = 1,
  SETCOOPLEVEL_ERR = 2,
  SETDISPLAYMODE_ERR = 3,
  CREATESURFACE_ERR = 4,
  GETATTACHEDSURFACE_ERR = 5,
  CREATEPALETTE_ERR = 6,
  SETPALETTE_ERR = 7,
  LOADIMAGE_ERR = 8,
  SETCOLORKEY_ERR = 9,
  CLIPPER_ERR = 10,
  SETHWND_ERR = 11,
  SETCLIPPER_ERR = 12,
};

// Copies a name into a 260-byte field, cut on a character boundary (never overflowing).
void DDCopyName(char (&dst)[260], const char* src);
