/*
 * Makes, fills and frees the surfaces that pictures are drawn from, as textures under Direct3D and
 * as raster surfaces in the back buffer's format under DirectDraw. A record (DDSURFACEDATA) owns
 * its Direct3D part in lpDT and its DirectDraw part in lpDD; both are made on demand and deleted
 * by DDFreeSurface. DDLoadSurfaces drives the standard set from lpStdInfo, and the vector and list
 * functions add single surfaces beside it. Finished Direct3D textures are entered in RestoreList,
 * which the recovery after a device loss walks through lpOwner, so a record that moves in memory
 * has to be linked again.
 */
#include "draw/dd_surfaces.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "platform/bitmap_image.h"
#include "platform/messages.h"
#include "platform/pixel_arithmetic.h"
#include "platform/raster_device.h"
#include "shell/globals.h"
#include "shell/log.h"

namespace {

// The memory a texture may take; a larger or empty size fails as the device would.
bool TextureSizeOk(int w, int h) { return w > 0 && h > 0 && static_cast<long long>(w) * h <= 64LL * 1024 * 1024; }

// What the texture loader answers when there is no memory for a texture.
constexpr unsigned kOutOfMemoryHr = 0x8007000Eu;

// A texture that cannot be made ends the program after the advice box.
void EndForTexture() {
  // The flag is set before the box opens, so a further failure skips the box and goes straight to
  // the close request.
  if (lpDTCon && !lpDTCon->strTexErrMsg.empty() && !lpDTCon->bTexErrShown) {
    lpDTCon->bTexErrShown = 1;
    ErrBox(lpDTCon->strTexErrMsg.c_str());
  }
  PostErrorClose();
}

void TextureCreationFailed() {
  ReportErr("D3DXCreateTexture Err hr = %x", kOutOfMemoryHr);
  EndForTexture();
}

// A part that is not on the list changes nothing, which DDFreeSurface relies on: aliases and
// failed textures were never entered.
void RemoveFromRestoreList(DTSURFACE* part) {
  RestoreList.erase(std::remove(RestoreList.begin(), RestoreList.end(), part), RestoreList.end());
}

// The part is allocated once per record and reused by later loads and restores. The owner link is
// refreshed on each call, because the restore walk skips a part whose owner does not point back at
// it.
DTSURFACE* EnsureDirect3DPart(DDSURFACEDATA* lpSD) {
  if (!lpSD->lpDT) lpSD->lpDT = new DTSURFACE();
  lpSD->lpDT->lpOwner = lpSD;
  return lpSD->lpDT;
}

// The colour the texture loader takes for transparent: at 16 bits the one the project may give as
// RGB, at 32 bits the transparent colour itself.
std::uint32_t TextureKey(plat::RasterFormat fmt) {
  const RGBTRIPLE& k = fmt == plat::RasterFormat::A8R8G8B8 ? lpDTCon->rgbTransmit : lpDTCon->rgbTransmit_16;
  return plat::Argb(255, k.rgbtRed, k.rgbtGreen, k.rgbtBlue);
}

// The texel a picture's pixel becomes when loaded as a texture: the key colour is replaced by a
// clear texel, everything else is converted to the texture format.
std::uint32_t TexelOf(std::uint32_t argb, std::uint32_t key, plat::RasterFormat fmt) {
  // The key has alpha 255, so a pixel of the same colour with another alpha is not taken for
  // transparent.
  if (argb == key) return 0;
  if (fmt == plat::RasterFormat::A8R8G8B8) return argb;
  // Packs alpha into bit 15, red into bits 10 to 14, green into 5 to 9 and blue into 0 to 4; a red
  // of 31 alone gives 0x7C00.
  return (plat::AlphaBit(plat::ArgbA(argb)) << 15) | (plat::NarrowChannel(plat::ArgbR(argb), 31) << 10) |
         (plat::NarrowChannel(plat::ArgbG(argb), 31) << 5) | plat::NarrowChannel(plat::ArgbB(argb), 31);
}

// Decodes the picture's rows straight into the texture.
bool FillTexture(plat::RasterSurface& tex, plat::PictureReader& picture) {
  // The texture may be larger than the picture; texels to the right of it and below it are not
  // written.
  const int w = std::min(tex.Width(), picture.Header().width);
  const std::uint32_t key = TextureKey(tex.Format());
  return picture.ReadRows([&](int y, const std::uint32_t* argb, const std::uint8_t*) {
    if (y >= tex.Height()) return false;
    for (int x = 0; x < w; ++x) tex.Put(x, y, TexelOf(argb[x], key, tex.Format()));
    return true;
  });
}

// Finds the SrcPalette entry with the smallest squared distance. For red 10 and no green or blue,
// an entry (12,0,0) scores 4 and beats (10,3,0), which scores 9. Only a strictly smaller distance
// replaces the best, so the lowest number wins a tie.
int NearestIndex(std::uint32_t argb) {
  int best = 0;
  long long bestDist = -1;
  for (int i = 0; i < 256; ++i) {
    // The entry is widened to a signed type first, so a negative difference does not wrap around.
    const long long dr = static_cast<long long>(SrcPalette[i].peRed) - plat::ArgbR(argb);
    const long long dg = static_cast<long long>(SrcPalette[i].peGreen) - plat::ArgbG(argb);
    const long long db = static_cast<long long>(SrcPalette[i].peBlue) - plat::ArgbB(argb);
    const long long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

// The DirectDraw pixel for one picture pixel at the current depth.
class DirectDrawPixelMaker {
 public:
  explicit DirectDrawPixelMaker(int bitCount) : m_bitCount(bitCount) {}
  // Pixel x of a decoded row (its colours, and its palette indices for a palette picture).
  std::uint32_t At(int x, const std::uint32_t* argb, const std::uint8_t* indices) {
    // Alpha is dropped, so the comparisons below build their keys with alpha 0.
    const std::uint32_t c = argb[x] & 0xFFFFFF;
    switch (DDPersonality()) {
      case plat::RasterPersonality::DirectDraw8: {
        // A palette picture keeps its own numbers at 8 bits, with no colour search and no key
        // test.
        if (m_bitCount == 8 && indices) return indices[x];
        // The transparent colour is tested before the search, which could otherwise settle on
        // another entry of a similar colour.
        if (c == plat::Argb(0, TransmitRGB.rgbtRed, TransmitRGB.rgbtGreen, TransmitRGB.rgbtBlue)) return dwTransmit;
        auto it = m_cache.find(c);
        if (it != m_cache.end()) return it->second;
        const std::uint32_t idx = static_cast<std::uint32_t>(NearestIndex(c));
        m_cache.emplace(c, idx);
        return idx;
      }
      case plat::RasterPersonality::DirectDraw16: {
        const DDPIXELLAYOUT& f = SurfacePixelFormat;
        // Each mask is the channel's largest value before shifting: with a mask of 31 and a shift
        // of 11, full red lands at 0xF800.
        std::uint32_t v = (plat::NarrowChannel(plat::ArgbR(c), f.nMaskR) << f.nShiftR) |
                          (plat::NarrowChannel(plat::ArgbG(c), f.nMaskG) << f.nShiftG) |
                          (plat::NarrowChannel(plat::ArgbB(c), f.nMaskB) << f.nShiftB);
        // Palette pictures are converted as they are: their transparent colour becomes the
        // transparent pixel because the palette picture's corner, which gives that pixel, is
        // converted the same way.
        if (m_bitCount < 24 || !lpDDCon) return v;
        // True-colour pictures are transparent where they have the colour the project gives as RGB
        // (or else the transparent colour).
        const RGBTRIPLE& k = lpDDCon->rgbSetting;
        if (c == plat::Argb(0, k.rgbtRed, k.rgbtGreen, k.rgbtBlue)) return dwTransmit;
        if (v == dwTransmit) {
          // Another colour that packs to the transparent pixel is moved one step so it stays visible.
          const std::uint32_t blue = (v >> f.nShiftB) & f.nMaskB;
          // With blue in the lowest bits, the step stays inside the blue channel: a blue of 31 out
          // of 31 goes down to 30, and a lower one goes up by one, so nothing carries into the
          // next channel.
          v = blue == static_cast<std::uint32_t>(f.nMaskB) ? v - 1 : v + 1;
        }
        return v;
      }
      default: return c;
    }
  }

 private:
  int m_bitCount;
  // Maps a colour to its nearest palette number, so the 256-entry search runs once per distinct
  // colour. CopyBitmap makes a new maker for each picture, so answers do not outlive a change of
  // SrcPalette.
  std::unordered_map<std::uint32_t, std::uint32_t> m_cache;
};

// Destination index of source column/row i in cells of size c (or i itself without cells);
// -1 for the part of an incomplete last cell, which is not copied.
int MirrorIndex(int i, int c, int size) {
  // With cells of 32 and a size of 100, whole cells cover 0 to 95, so 96 to 99 give -1. Index 33
  // is the second column of the second cell and goes to 32 + (31 - 1) = 62.
  if (c <= 0) return i;
  if (i >= (size / c) * c) return -1;
  return (i / c) * c + (c - 1 - i % c);
}

}  // namespace

// Needed whenever records have moved in memory, since lpOwner would otherwise point at the old
// place. Records without a Direct3D part are passed over.
void DDRelinkSurfaceOwners(DDSURFACEDATA* first, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (first[i].lpDT) first[i].lpDT->lpOwner = &first[i];
}

// A new Direct3D surface (not a restore): its names, memory type and key, no texture yet, and a
// number and vertex buffer of its own unless it shares another surface's picture.
static void StartDirect3DPart(DDSURFACEDATA* lpSD, DTSURFACE* dt, const char* name, const char* file, int nDTMemType,
                              int bColorKey, int bAlias) {
  DDCopyName(lpSD->szName, name);
  DDCopyName(lpSD->szFileName, file);
  dt->nDTMemType = nDTMemType;
  dt->lpTexture.reset();
  dt->lpSurface = nullptr;
  // Dropping the old system copy here means that a new render target gets a copy of its own, while
  // a restore, which does not come through here, can keep the one it has.
  dt->lpSystemSurface.reset();
  dt->bColorKey = bColorKey == 1 ? 1 : 0;
  if (!bAlias) {
    dt->nIndex = lpDTCon->nSurfaceCount++;
    dt->lpVB = std::make_unique<DTVERTEX[]>(4);
  }
}

// Makes an empty surface and returns false when its memory cannot be had. With bRestore set, a
// Direct3D record keeps its names, memory type, key and number, and only the texture is made
// again.
bool DDCreateSurface(DDSURFACEDATA* lpSD, int w, int h, int bColorKey, int nSysMem, int nDTMemType, int bAlias,
                     int bRestore) {
  if (!lpSD) return false;
  if (lpDTCon) {
    DTSURFACE* dt = EnsureDirect3DPart(lpSD);
    if (!bRestore) StartDirect3DPart(lpSD, dt, "OffScreen", "E", nDTMemType, bColorKey, bAlias);
    // An alias only records its size. It gets no texture and is not entered in RestoreList, so the
    // restore walk does not meet it.
    if (bAlias) {
      lpSD->nWidth = lpSD->nTexWidth = w;
      lpSD->nHeight = lpSD->nTexHeight = h;
      lpSD->nSysMem = nSysMem;
      return true;
    }
    int tw = w, th = h;
    // The fitted size may differ from the one asked for, so the record keeps both: nWidth and
    // nHeight for the picture, nTexWidth and nTexHeight for the texture.
    DDFitTextureSize(tw, th);
    // A failed check is only reported; creation goes on and may still succeed.
    if (!DDCheckTextureSize(tw, th)) ReportErr("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
    if (dt->nDTMemType == DTMEMORYTYPE_VIDEO_NORT) dt->nDTMemType = DTMEMORYTYPE_VIDEO_RT;
    if (!TextureSizeOk(tw, th)) {
      TextureCreationFailed();
      return false;
    }
    const plat::RasterFormat fmt = lpDTCon->fmtTexture;
    if (dt->nDTMemType == DTMEMORYTYPE_VIDEO_RT) {
      // A render target keeps a system copy of its own size beside it: both take the device's memory.
      dt->lpTexture.reset();
      const std::uint64_t bytes = plat::RasterBytes(tw, th, fmt);
      // The system copy survives a device loss, so a restore usually has to find room for the
      // texture alone. At 4 bytes a pixel, 256 by 256 takes 262144 bytes, or 524288 when the copy
      // must be made too.
      const bool haveCopy = dt->lpSystemSurface && dt->lpSystemSurface->Width() == tw &&
                            dt->lpSystemSurface->Height() == th && dt->lpSystemSurface->Format() == fmt;
      if (plat::SurfaceMemoryFits(haveCopy ? bytes : 2 * bytes)) {
        dt->bRenderTarget = 1;
        dt->lpTexture = std::make_unique<plat::RasterSurface>(tw, th, fmt);
        dt->TexDesc = DTSURFACEDESC{fmt, DTUSAGE_RENDERTARGET, DTPOOL_DEFAULT, tw, th};
        if (!haveCopy) dt->lpSystemSurface = std::make_unique<plat::RasterSurface>(tw, th, fmt);
      } else {
        ReportErr("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
        // The new type leads into the system-memory branch below. It also stays in the record, so
        // after a later device loss DDRestoreSurface leaves this texture in place.
        dt->nDTMemType = DTMEMORYTYPE_SYSTEM;
        dt->lpTexture.reset();
        dt->lpSystemSurface.reset();
      }
    }
    // On a restore, a system texture that still exists is kept with its pixels.
    if (dt->nDTMemType != DTMEMORYTYPE_VIDEO_RT && (!bRestore || !dt->lpTexture)) {
      dt->bRenderTarget = 0;
      dt->lpTexture.reset();  // an earlier picture of this record is not kept beside the new one
      dt->lpTexture = plat::MakeRasterSurface(tw, th, fmt);
      if (!dt->lpTexture) {
        dt->lpSurface = nullptr;
        TextureCreationFailed();
        return false;
      }
      dt->TexDesc = DTSURFACEDESC{fmt, DTUSAGE_DYNAMIC, DTPOOL_SYSTEMMEM, tw, th};
    }
    // lpSurface is a plain pointer into lpTexture and owns nothing, so it must be set again
    // whenever the texture is replaced.
    dt->lpSurface = dt->lpTexture.get();
    lpSD->nWidth = w;
    lpSD->nHeight = h;
    lpSD->nTexWidth = tw;
    lpSD->nTexHeight = th;
    if (dt->bRenderTarget) plat::RasterClear(*dt->lpSurface, 0, 0, tw, th, lpDTCon->dwClearColor);
    // A restored part is on the list already; a second entry would have it remade twice.
    if (!bRestore) RestoreList.push_back(dt);
    return true;
  }
  if (!lpDDCon) return false;
  // Video and system memory are one here: when video memory is out, so is system memory.
  const char* failed = nSysMem == 0 ? "CreateSurface Video -> System Err" : "CreateSurface System Err";
  if (!TextureSizeOk(w, h)) {
    ReportErr("%s", failed);
    return false;
  }
  if (!lpSD->lpDD) lpSD->lpDD = new DDRAWSURFACE();
  // Surfaces take the format of the back buffer, so that one has to exist first; until it does, P8
  // is used.
  const plat::RasterFormat fmt = DDRasterOf(&BackBuffer) ? DDRasterOf(&BackBuffer)->Format() : plat::RasterFormat::P8;
  lpSD->lpDD->lpDDSurface.reset();  // an earlier picture of this record is not kept beside the new one
  lpSD->lpDD->lpDDSurface = plat::MakeRasterSurface(w, h, fmt);
  if (!lpSD->lpDD->lpDDSurface) {
    ReportErr("%s", failed);
    return false;
  }
  if (bColorKey == 1) {
    // The key is copied at this moment: a later change of dwTransmit does not reach surfaces
    // already made.
    lpSD->lpDD->lpDDSurface->bSrcColorKey = true;
    lpSD->lpDD->lpDDSurface->dwSrcColorKey = dwTransmit;
  }
  lpSD->nWidth = lpSD->nTexWidth = w;
  lpSD->nHeight = lpSD->nTexHeight = h;
  lpSD->nSysMem = nSysMem;
  DDFillRect(lpSD, 0, 0, w, h, 0);
  return true;
}

// Returns 0 on success and a non-zero code otherwise. Direct3D decodes the picture into a new
// texture and then mirrors it by drawing; DirectDraw makes the surface first and leaves decoding
// and mirroring to CopyBitmap.
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* file, int bColorKey, int nBpp, int nSysMem, int nDTMemType,
                            int bAlias, int bPalIndexMap, int nMirrorWidth, int nMirrorHeight, int bRestore) {
  if (!lpSD) return CREATESURFACE_ERR;
  const char* name = file ? file : "";
  if (lpDTCon) {
    DTSURFACE* dt = EnsureDirect3DPart(lpSD);
    if (!bRestore) StartDirect3DPart(lpSD, dt, "OffScreenFromFile", name, nDTMemType, bColorKey, bAlias);
    plat::PictureReader picture;
    if (!picture.Open(name, plat::PictureKinds::BmpPngJpeg)) {
      // An empty name fails without a report.
      if (name[0]) ReportErr("LoadImage Err %s", name);
      return LOADIMAGE_ERR;
    }
    const int iw = picture.Header().width, ih = picture.Header().height;
    // The picture was opened only for its size.
    if (bAlias) {
      // An alias owns no texture; its mirrored cells are read from the shared sheet when drawing.
      lpSD->nWidth = lpSD->nTexWidth = iw;
      lpSD->nHeight = lpSD->nTexHeight = ih;
      lpSD->nMirrorWidth = nMirrorWidth;
      lpSD->nMirrorHeight = nMirrorHeight;
      lpSD->nSysMem = nSysMem;
      return 0;
    }
    int tw = iw, th = ih;
    DDFitTextureSize(tw, th);
    if (!DDCheckTextureSize(tw, th)) ReportErr("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", name);
    if (dt->nDTMemType == DTMEMORYTYPE_VIDEO_NORT) {
      LogPuts(
          "DDCreateSurfaceFromFile Err "
          "DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
      dt->nDTMemType = DTMEMORYTYPE_VIDEO_RT;
    }
    const plat::RasterFormat fmt = lpDTCon->fmtTexture;
    // Tells whether this call made a new texture. A restore that kept its system texture leaves it
    // false, and the picture is not decoded again.
    bool fresh = false;
    if (dt->nDTMemType == DTMEMORYTYPE_VIDEO_RT) {
      dt->lpTexture.reset();
      dt->lpTexture = plat::MakeRasterSurface(tw, th, fmt);
      if (dt->lpTexture) {
        dt->bRenderTarget = 0;
        dt->TexDesc = DTSURFACEDESC{fmt, 0, DTPOOL_MANAGED, tw, th};
        fresh = true;
      } else {
        ReportErr("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", name);
        dt->nDTMemType = DTMEMORYTYPE_SYSTEM;
      }
    }
    // Reached for system textures and also when the branch above has just fallen back to system
    // memory.
    if (dt->nDTMemType != DTMEMORYTYPE_VIDEO_RT && (!bRestore || !dt->lpTexture)) {
      dt->bRenderTarget = 0;
      dt->lpTexture.reset();
      dt->lpTexture = plat::MakeRasterSurface(tw, th, fmt);
      if (!dt->lpTexture) {
        dt->lpSurface = nullptr;
        ReportErr("D3DXCreateTextureFromFileEx Err %x %s", kOutOfMemoryHr, name);
        EndForTexture();
        return static_cast<int>(kOutOfMemoryHr);
      }
      dt->TexDesc = DTSURFACEDESC{fmt, DTUSAGE_DYNAMIC, DTPOOL_SYSTEMMEM, tw, th};
      fresh = true;
    }
    // The picture is decoded once, straight into its texture.
    if (fresh && !FillTexture(*dt->lpTexture, picture)) {
      dt->lpTexture.reset();
      dt->lpSurface = nullptr;
      // A picture that cannot be read returns an error the caller can handle, while a refusal of
      // memory asks the program to close.
      if (!picture.MemoryRefused()) {
        if (picture.TooManyScans())
          ReportPrintf("「%s」の読み込みを中止しました！ : JPEG のスキャンが %d を超えています", name,
                       plat::kMaxJpegScans);
        ReportErr("LoadImage Err %s", name);
        return LOADIMAGE_ERR;
      }
      // A picture that needs a buffer of its whole size to decode (interlaced, progressive) did not
      // fit beside its texture: in system memory it would need the same room, so it is a texture
      // that cannot be made.
      if (dt->nDTMemType == DTMEMORYTYPE_VIDEO_RT) {
        ReportErr("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", name);
        dt->nDTMemType = DTMEMORYTYPE_SYSTEM;
      }
      ReportErr("D3DXCreateTextureFromFileEx Err %x %s", kOutOfMemoryHr, name);
      EndForTexture();
      return static_cast<int>(kOutOfMemoryHr);
    }
    dt->lpSurface = dt->lpTexture.get();
    lpSD->nWidth = iw;
    lpSD->nHeight = ih;
    lpSD->nTexWidth = tw;
    lpSD->nTexHeight = th;
    if (nMirrorWidth || nMirrorHeight) {
      // Mirroring reads from a second, unmirrored load of the same file, because drawing a surface
      // onto itself would overwrite cells still to be read. The inner call passes mirror sizes of
      // 0, so it goes no deeper. DDFreeSurface also takes the temporary part off RestoreList, and
      // it runs whether or not the mirroring worked.
      DDSURFACEDATA temp;
      std::memset(&temp, 0, sizeof temp);
      const int code = DDCreateSurfaceFromFile(&temp, name, bColorKey, nBpp, nSysMem, nDTMemType, 0, 0, 0, 0, 0);
      const bool ok = code == 0 && CreateMirror(lpSD, &temp, nMirrorWidth, nMirrorHeight);
      DDFreeSurface(&temp);
      if (!ok) {
        ReportErr("CreateMirror Err");
        return 1;
      }
    }
    // Entered only now, so a load that failed above adds nothing to the list.
    if (!bRestore) RestoreList.push_back(dt);
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    lpSD->nSysMem = nSysMem;
    // At 8 bits no separate map is made. Otherwise it is built after the mirroring, because it is
    // read back from the finished pixels.
    if (bPalIndexMap && nBpp != 8) {
      DDCreatePalIndexMap(dt->lpPalIndexMap, lpSD);
    } else {
      dt->lpPalIndexMap.reset();
    }
    return 0;
  }
  int iw = 0, ih = 0;
  {
    plat::PictureReader picture;  // only the size: CopyBitmap decodes the rows into the surface
    if (!picture.Open(name)) {
      if (name[0]) LogPuts(name);
      return LOADIMAGE_ERR;
    }
    iw = picture.Header().width;
    ih = picture.Header().height;
  }
  // bAlias is not passed on: under DirectDraw the record gets a surface of its own, in line with
  // DDResolveAlias, which follows aliases only under Direct3D.
  if (!DDCreateSurface(lpSD, iw, ih, bColorKey, nSysMem, 0, 0, 0)) return CREATESURFACE_ERR;
  if (!CopyBitmap(lpSD, name, nBpp, bPalIndexMap, nMirrorWidth, nMirrorHeight)) return LOADIMAGE_ERR;
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMirrorHeight = nMirrorHeight;
  lpSD->nWidth = lpSD->nTexWidth = iw;
  lpSD->nHeight = lpSD->nTexHeight = ih;
  DDCopyName(lpSD->szFileName, name);
  lpSD->nSysMem = nSysMem;
  return 0;
}

// Only the three codes listed count as failures. The out-of-memory code passes as true, by which
// time EndForTexture has already asked for the close.
bool DDCheckError(int code) {
  switch (code) {
    case 4: LogPuts("CREATESURFACE_ERR"); return false;
    case 8: LogPuts("LOADIMAGE_ERR"); return false;
    case 9: LogPuts("SETCOLORKEY_ERR"); return false;
    default: return true;
  }
}

// Decodes a file into an existing DirectDraw surface, used both for first loads and for reloads
// after a loss. Under Direct3D or without a file name there is nothing to do, which counts as
// success.
bool CopyBitmap(DDSURFACEDATA* lpSD, const char* file, int nBpp, int bPalIndexMap, int mw, int mh) {
  if (lpDTCon || !file || !file[0]) return true;
  if (!lpSD || !lpSD->lpDD || !lpSD->lpDD->lpDDSurface) return false;
  plat::PictureReader picture;
  if (!picture.Open(file)) return false;
  const plat::PictureHeader& img = picture.Header();
  plat::RasterSurface& s = *lpSD->lpDD->lpDDSurface;
  // At 8 bits the sizes must match exactly; at other depths the copy is clipped to the smaller of
  // the two.
  if (DDPersonality() == plat::RasterPersonality::DirectDraw8 && (s.Width() != img.width || s.Height() != img.height)) {
    LogPrintf("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", file, s.Width(), s.Height(), img.width, img.height);
  } else {
    // The rows are decoded straight into the surface.
    DirectDrawPixelMaker maker(img.bitCount);
    const int w = std::min(s.Width(), img.width), h = std::min(s.Height(), img.height);
    const bool read = picture.ReadRows([&](int y, const std::uint32_t* argb, const std::uint8_t* indices) {
      if (y >= h) return false;
      // Cells are counted over the whole picture, not the clipped part, so the mirrored place can
      // fall outside a smaller surface and is checked before writing.
      const int dy = MirrorIndex(y, mh, img.height);
      // Returning true skips this row and goes on to the next.
      if (dy < 0 || dy >= s.Height()) return true;
      for (int x = 0; x < w; ++x) {
        const int dx = MirrorIndex(x, mw, img.width);
        if (dx < 0 || dx >= s.Width()) continue;
        s.Put(dx, dy, maker.At(x, argb, indices));
      }
      return true;
    });
    if (!read) return false;
  }
  lpSD->nWidth = lpSD->nTexWidth = img.width;
  lpSD->nHeight = lpSD->nTexHeight = img.height;
  lpSD->nMirrorWidth = mw;
  lpSD->nMirrorHeight = mh;
  DDCopyName(lpSD->szFileName, file);
  if (bPalIndexMap && nBpp != 8) return DDCreatePalIndexMap(lpSD->lpDD->lpPalIndexMap, lpSD);
  lpSD->lpDD->lpPalIndexMap.reset();
  return true;
}

// Draws each cell of width c from src into the same place in dst, turned left to right. Three
// cells of 32 make a sheet of 96: for k = 1 the target starts at 32, and the source starts at 64
// with a width of -32. A c of 0 returns before the division below.
bool CreateMirror(DDSURFACEDATA* dst, DDSURFACEDATA* src, int c, int bVertical) {
  if (!lpDTCon || c == 0 || bVertical) return true;
  if (!dst || !src) return false;
  if (dst->lpDT && dst->lpDT->bRenderTarget && dst->lpDT->lpSurface)
    plat::RasterClear(*dst->lpDT->lpSurface, 0, 0, dst->nTexWidth, dst->nTexHeight, lpDTCon->dwTransmit_32);
  const int cells = src->nWidth / c;
  for (int k = 0; k < cells; ++k) DDBltStretch(dst, k * c, 0, c, src->nHeight, src, k * c + c, 0, -c, src->nHeight, 0);
  return true;
}

// Reuses the surface and the file name and mirror sizes kept in the record. The palette map is
// rebuilt only if there was one, so its presence serves as the flag.
bool DDReloadBitmap(DDSURFACEDATA* lpSD, int nBpp) {
  if (lpDTCon) return true;
  if (!lpSD || !lpSD->lpDD) return false;
  return CopyBitmap(lpSD, lpSD->szFileName, nBpp, lpSD->lpDD->lpPalIndexMap ? 1 : 0, lpSD->nMirrorWidth,
                    lpSD->nMirrorHeight);
}

// Loads the entries of lpStdInfo named by lpIndex into the records of the same number. Numbers
// outside the table are skipped. A failure ends the loop unless the entry has bMayFail, and
// surfaces loaded before it stay loaded.
bool DDLoadSurfaces(DDSURFACEDATA* lpStd, const int* lpIndex, int nCount) {
  if (!lpStd || !lpIndex || !lpStdInfo) return false;
  for (int n = 0; n < nCount; ++n) {
    const int i = lpIndex[n];
    if (i < 0 || i >= nStdCount) continue;
    DDSURFACEDATA* sd = &lpStd[i];
    const DDSURFACEINFO& info = lpStdInfo[i];
    // Frees what the record held, so loading the same number twice does not leak or leave an old
    // part on RestoreList.
    DDReleaseSurface(sd);
    if (std::strcmp(info.szName, "E") == 0) {
      if (!DDCreateSurface(sd, info.nWidth, info.nHeight, info.bColorKey, info.nSysMem, info.nDTMemType, info.bAlias,
                           0)) {
        if (!info.bMayFail) {
          MemoryErrorExit();
          return false;
        }
      }
    } else {
      const int code =
          DDCreateSurfaceFromFile(sd, info.szName, info.bColorKey, DDDisplay.nBpp, info.nSysMem, info.nDTMemType,
                                  info.bAlias, info.bPalIndexMap, info.nMirrorWidth, info.nMirrorHeight, 0);
      // DDCheckError stands first so that a failure is logged even where bMayFail lets the loading
      // go on.
      if (!DDCheckError(code) && !info.bMayFail) {
        ErrBoxPrintf("%s の読み込みに失敗！", info.szName);
        return false;
      }
    }
  }
  return true;
}

namespace {

DDSURFACEINFO InfoFor(int bColorKey, int nSysMem, int nDTMemType, int bAlias) {
  DDSURFACEINFO info;
  std::memset(&info, 0, sizeof info);
  info.bColorKey = bColorKey;
  info.nSysMem = nSysMem;
  info.nDTMemType = nDTMemType;
  info.bAlias = bAlias;
  return info;
}

// The pointers must start as null: creation tests them to decide whether to allocate, and
// DDFreeSurface deletes whatever they hold.
DDSURFACEDATA ZeroSurface() {
  DDSURFACEDATA sd;
  std::memset(&sd, 0, sizeof sd);
  return sd;
}

}  // namespace

// The record and its info are added at the same position. If the creation fails, both entries
// stay, and pointers the caller held into either vector may no longer be valid.
bool DDAddSurfaceToVector(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEINFO>& infos, int w, int h,
                          int bColorKey, int nSysMem, int nDTMemType, int bAlias) {
  surfaces.push_back(ZeroSurface());
  infos.push_back(InfoFor(bColorKey, nSysMem, nDTMemType, bAlias));
  // The vector may have moved its records: the restore walk must still find them.
  DDRelinkSurfaceOwners(surfaces.data(), surfaces.size());
  return DDCreateSurface(&surfaces.back(), w, h, bColorKey, nSysMem, nDTMemType, bAlias, 0);
}

// A list does not move its records when it grows, so no owner needs linking again.
bool DDAddSurfaceToList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, int w, int h,
                        int bColorKey, int nSysMem, int nDTMemType, int bAlias) {
  surfaces.push_back(ZeroSurface());
  infos.push_back(InfoFor(bColorKey, nSysMem, nDTMemType, bAlias));
  return DDCreateSurface(&surfaces.back(), w, h, bColorKey, nSysMem, nDTMemType, bAlias, 0);
}

// A negative position inserts at the front, and one at or past the end appends. With five
// surfaces, position 2 makes the new one third and moves the old third to fourth.
bool DDInsertSurfaceToList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, int pos, int w, int h,
                           int bColorKey, int nSysMem, int nDTMemType, int bAlias) {
  if (pos < 0) pos = 0;
  if (static_cast<std::size_t>(pos) >= surfaces.size())
    return DDAddSurfaceToList(surfaces, infos, w, h, bColorKey, nSysMem, nDTMemType, bAlias);
  auto sit = surfaces.insert(std::next(surfaces.begin(), pos), ZeroSurface());
  auto iit = infos.begin();
  // Limited by its own size, so a shorter info list gets the entry at its end.
  std::advance(iit, std::min<std::size_t>(static_cast<std::size_t>(pos), infos.size()));
  infos.insert(iit, InfoFor(bColorKey, nSysMem, nDTMemType, bAlias));
  return DDCreateSurface(&*sit, w, h, bColorKey, nSysMem, nDTMemType, bAlias, 0);
}

// The record is found by its address, and the position counted on the way picks the matching info.
// Returns false, with nothing released, when lpSD is not in the list.
bool DDRemoveSurfaceFromList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, DDSURFACEDATA* lpSD) {
  std::size_t pos = 0;
  for (auto it = surfaces.begin(); it != surfaces.end(); ++it, ++pos) {
    if (&*it != lpSD) continue;
    // The parts must go before the record, as erasing it would lose the only pointers that free
    // them.
    DDReleaseSurface(lpSD);
    surfaces.erase(it);
    if (pos < infos.size()) infos.erase(std::next(infos.begin(), static_cast<long>(pos)));
    return true;
  }
  return false;
}

void DDReleaseSurface(DDSURFACEDATA* lpSD) { DDFreeSurface(lpSD); }

void DDFreeSurface(DDSURFACEDATA* lpSD) {
  if (!lpSD) return;
  if (lpSD->lpDT) {
    // Off the list before the delete, or the restore walk would use freed memory.
    RemoveFromRestoreList(lpSD->lpDT);
    delete lpSD->lpDT;
    // Clearing the pointer makes a second release harmless and lets the record be filled again.
    lpSD->lpDT = nullptr;
  }
  if (lpSD->lpDD) {
    delete lpSD->lpDD;
    lpSD->lpDD = nullptr;
  }
}

// Only the parts are freed; the records stay in the container with their names and sizes.
void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>& v) {
  for (auto& sd : v) DDReleaseSurface(&sd);
}

void DDReleaseSurfaceList(std::list<DDSURFACEDATA>& l) {
  for (auto& sd : l) DDReleaseSurface(&sd);
}

void DDResolveAlias(DDSURFACEDATA*& lpSD) {
  // Follows a single link, so an alias has to name the surface that owns the texture, not another
  // alias.
  if (lpDTCon && lpSD && lpSD->lpAliasSD) lpSD = lpSD->lpAliasSD;
}

// Sets result to 1 if the picture exceeds either limit: with limits of 640 and 480, a width of 641
// gives 1 and exactly 640 by 480 gives 0. A file that cannot be opened gives 0 and a false return.
// Under Direct3D result is left untouched.
bool DDCheckBitmapSize(int& result, const char* file, int maxW, int maxH) {
  if (lpDTCon) return true;
  plat::PictureReader picture;
  if (!picture.Open(file ? file : "")) {
    result = 0;
    return false;
  }
  result = (picture.Header().width > maxW || picture.Header().height > maxH) ? 1 : 0;
  return true;
}

// Works backwards from a surface's finished pixels to SrcPalette numbers, one byte per pixel. A
// missing surface is treated as a fatal memory error.
bool DDCreatePalIndexMap(std::unique_ptr<BYTE[]>& map, DDSURFACEDATA* lpSD) {
  plat::RasterSurface* s = DDRasterOf(lpSD);
  if (!s) {
    MemoryErrorExit();
    return false;
  }
  // Rows are a pitch apart, not a width: with a pitch of 64, column 5 of row 2 is entry 133.
  // Readers of the map must use the same step.
  const std::size_t n = static_cast<std::size_t>(s->Pitch()) * lpSD->nHeight;
  // The bytes start as 0, so a pixel that matches no palette entry reads as number 0.
  map = std::make_unique<BYTE[]>(n);
  const plat::RasterPersonality p = DDPersonality();
  const bool keyed = lpSD->lpDT && lpSD->lpDT->bColorKey;
  std::unordered_map<std::uint32_t, int> cache;
  auto lookup = [&](std::uint32_t px) -> int {
    auto it = cache.find(px);
    if (it != cache.end()) return it->second;
    int found = -1;
    // The search stops at the first match, so the lowest number wins among equal entries.
    for (int i = 0; i < 256 && found < 0; ++i) {
      const PALETTEENTRY& e = SrcPalette[i];
      bool eq;
      if (p == plat::RasterPersonality::DirectDraw16) {
        eq = px == DDPalToRGB16(e);
      } else if (p == plat::RasterPersonality::Direct3D16Window || p == plat::RasterPersonality::Direct3D16FullScreen) {
        // The texel holds 5 bits a channel, which are widened to 8 before the exact comparison;
        // the alpha in bit 15 takes no part.
        eq = plat::WidenChannel((px >> 10) & 31, 31) == e.peRed &&
             plat::WidenChannel((px >> 5) & 31, 31) == e.peGreen && plat::WidenChannel(px & 31, 31) == e.peBlue;
      } else {
        eq = ((px >> 16) & 0xFF) == e.peRed && ((px >> 8) & 0xFF) == e.peGreen && (px & 0xFF) == e.peBlue;
      }
      if (eq) found = i;
    }
    // Misses are kept too, as -1, so a colour without an entry costs only one full search.
    cache.emplace(px, found);
    return found;
  };
  const int w = std::min(lpSD->nWidth, s->Width()), h = std::min(lpSD->nHeight, s->Height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t px = s->Get(x, y);
      // A keyed texture stores its transparent pixels as 0. They go straight to number 0, since a
      // search would compare them as black.
      int idx = (keyed && px == 0) ? 0 : lookup(px);
      if (idx >= 0) map[static_cast<std::size_t>(y) * s->Pitch() + x] = static_cast<BYTE>(idx);
    }
  }
  return true;
}
