#include "draw/dd_palette.h"

#include <cstring>

#include "draw/dd_surfaces.h"
#include "draw/palette_effects.h"
#include "platform/bitmap_image.h"
#include "platform/pixel_arithmetic.h"
#include "shell/log.h"

namespace {

bool IsD3D16() {
  return DDPersonality() == plat::RasterPersonality::Direct3D16Window ||
         DDPersonality() == plat::RasterPersonality::Direct3D16FullScreen;
}

DWORD PackSurface16(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  const DDPIXELLAYOUT& f = SurfacePixelFormat;
  return (plat::NarrowChannel(r, f.nMaskR) << f.nShiftR) | (plat::NarrowChannel(g, f.nMaskG) << f.nShiftG) |
         (plat::NarrowChannel(b, f.nMaskB) << f.nShiftB);
}

// The first palette entry nearest to a colour (an equal one when there is one).
int NearestPaletteIndex(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  int best = 0;
  long long bestDist = -1;
  for (int i = 0; i < 256; ++i) {
    const long long dr = static_cast<long long>(SrcPalette[i].peRed) - r;
    const long long dg = static_cast<long long>(SrcPalette[i].peGreen) - g;
    const long long db = static_cast<long long>(SrcPalette[i].peBlue) - b;
    const long long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      best = i;
      bestDist = d;
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace

void DDSetDisplayPalette(const PALETTEENTRY* entries, int first, int count) {
  if (lpDTCon || DDPersonality() != plat::RasterPersonality::DirectDraw8 || !entries) return;
  plat::RasterDevice& dev = plat::GetRasterDevice();
  for (int i = 0; i < count; ++i) {
    const int k = first + i;
    if (k >= 0 && k < 256) dev.displayPalette[static_cast<std::size_t>(k)] = entries[i];
  }
}

bool DDLoadPaletteFromFile(PALETTEENTRY* pal, const char* file, int) {
  // The colour table is in the header; the pixels are read only through a surface below.
  plat::PictureReader picture;
  if (!picture.Open(file ? file : "")) return false;
  const plat::PictureHeader& img = picture.Header();
  const plat::RasterPersonality p = DDPersonality();
  if (!file) return false;
  if (lpDTCon && img.bitCount == 8) {
    for (int i = 0; i < 256; ++i) {
      const bool have = static_cast<std::size_t>(i) < img.colorTable.size();
      const PALETTEENTRY e = have ? img.colorTable[static_cast<std::size_t>(i)] : PALETTEENTRY{0, 0, 0, 0};
      pal[i] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0xFF};
    }
  }
  if (!lpDTCon && p == plat::RasterPersonality::DirectDraw8) {
    if (img.bitCount == 8) {
      for (int i = 0; i < 256; ++i) {
        const bool have = static_cast<std::size_t>(i) < img.colorTable.size();
        const PALETTEENTRY e = have ? img.colorTable[static_cast<std::size_t>(i)] : PALETTEENTRY{0, 0, 0, 0};
        pal[i] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, static_cast<BYTE>(i >= 10 && i <= 245 ? 1 : 2)};
      }
      DDSetDisplayPalette(pal, 0, 256);
    }
    return true;
  }
  // Other depths read the colours from the picture's pixels, as a temporary surface holds them.
  DDSURFACEDATA temp;
  std::memset(&temp, 0, sizeof temp);
  if (DDCreateSurfaceFromFile(&temp, file, 0, DDDisplay.nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) == 0)
    DDSetPalette_UnPal(pal, &temp);
  DDFreeSurface(&temp);
  return true;
}

void DDSetTransmit(BYTE r, BYTE g, BYTE b) {
  TransmitRGB = RGBTRIPLE{b, g, r};
  if (lpDTCon) {
    // Textures of both depths are keyed with this colour: the loader compares it with the
    // pictures' pixels, which have 8 bits a channel at either depth.
    lpDTCon->rgbTransmit = RGBTRIPLE{b, g, r};
    lpDTCon->rgbTransmit_16 = RGBTRIPLE{b, g, r};
    LogPrintf(
        "SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,lpDTCon->rgbTransmit.rgbtBlue "
        "= %d",
        r, g, b);
    lpDTCon->dwTransmit_32 = 0;
    lpDTCon->dwClearColor = plat::Argb(255, r, g, b);
    lpDTCon->wTransmit_16 = 0;
    lpDTCon->wOpaqueTransmit_16 =
        IsD3D16() ? static_cast<WORD>(PackSurface16(r, g, b) | (1u << SurfacePixelFormat.nShiftA)) : 0;
    // A transparent texel is 0 at both depths, and the effects that work on locked texels skip
    // the pixels equal to dwTransmit: 0 at 16 bits too, not the corner's texel.
    dwTransmit = 0;
    return;
  }
  if (lpDDCon) lpDDCon->rgbSetting = RGBTRIPLE{b, g, r};
  switch (DDPersonality()) {
    case plat::RasterPersonality::DirectDraw32:
      dwTransmit = plat::Argb(0, r, g, b);
      if (lpDDCon) lpDDCon->rgbTransmit = RGBTRIPLE{b, g, r};
      break;
    case plat::RasterPersonality::DirectDraw16: dwTransmit = PackSurface16(r, g, b); break;
    case plat::RasterPersonality::DirectDraw8: dwTransmit = static_cast<DWORD>(NearestPaletteIndex(r, g, b)); break;
    default: break;
  }
}

bool DDSetTransmit(const char* file) {
  // Only the top-left pixel is wanted: the first row decoded is the top one.
  plat::PictureReader picture;
  std::uint32_t px = 0;
  int index = 0;
  const bool read = picture.Open(file ? file : "") &&
                    picture.ReadRows([&](int, const std::uint32_t* argb, const std::uint8_t* indices) {
                      px = argb[0];
                      index = indices ? indices[0] : 0;
                      return false;
                    });
  if (!read) {
    LogPrintf("%s 作成失敗！", file ? file : "");
    return false;
  }
  const plat::PictureHeader& img = picture.Header();
  const BYTE r = static_cast<BYTE>(plat::ArgbR(px)), g = static_cast<BYTE>(plat::ArgbG(px)),
             b = static_cast<BYTE>(plat::ArgbB(px));
  if (!lpDTCon && DDPersonality() == plat::RasterPersonality::DirectDraw8) {
    TransmitRGB = RGBTRIPLE{b, g, r};
    dwTransmit = img.IsIndexed() ? static_cast<DWORD>(index) : static_cast<DWORD>(NearestPaletteIndex(r, g, b));
    return true;
  }
  // The corner's colour is passed as the picture holds it, 8 bits a channel, at every depth. Its
  // channels as a 16-bit texel (0 to 31 or 63) would name a near-black colour that the pictures do
  // not have: their transparent parts would be drawn, and render targets cleared to near black. The
  // corner, not entry 0 of a colour table, gives the 16-bit textures' key as well: the two differ
  // when the corner has another index, and a true-colour palette picture has no table.
  DDSetTransmit(r, g, b);
  if (lpDTCon && IsD3D16()) LogPrintf("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", lpDTCon->wTransmit_16);
  return true;
}

DWORD PalNumToRGB(DWORD n) {
  if (n > 255) {
    LogPrintf("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", static_cast<int>(n));
    return 0;
  }
  const PALETTEENTRY& e = SrcPalette[n];
  if (lpDTCon) {
    if (n == 0) return lpDTCon->dwTransmit_32;
    return plat::Argb(255, e.peRed, e.peGreen, e.peBlue);
  }
  switch (DDPersonality()) {
    case plat::RasterPersonality::DirectDraw8: return n;
    case plat::RasterPersonality::DirectDraw16: return DDPalToRGB16(e);
    case plat::RasterPersonality::DirectDraw32: return plat::Argb(0, e.peRed, e.peGreen, e.peBlue);
    default: return 0;
  }
}

WORD DDPalToRGB16(const PALETTEENTRY& e) {
  if (lpDTCon) {
    LogPuts("DDPalToRGB16はDirect3Dでは未対応");
    return 0;
  }
  const DDPIXELLAYOUT& f = SurfacePixelFormat;
  return static_cast<WORD>(((e.peBlue & f.nMaskB) << f.nShiftB) | ((e.peGreen & f.nMaskG) << f.nShiftG) |
                           ((e.peRed & f.nMaskR) << f.nShiftR));
}
