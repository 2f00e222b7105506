#include "draw/dd_blit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "platform/pixel_arithmetic.h"
#include "platform/vectorize.h"
#include "shell/log.h"

namespace {

struct FillEntry {
  DDSURFACEDATA* dst;
  int x, y, w, h;
  DWORD color;
};

struct SpriteEntry {
  int key;
  DDSURFACEDATA* dst;
  DDSURFACEDATA* src;
  int x, y, w, h, sx, sy, sw, sh;
  int flags;
  DWORD diffuse;
  int colorOp;
  int alphaOp;
  int reserved;
};

struct FillBatch {
  bool open = false;
  std::vector<FillEntry> entries;
} g_fill;

struct SpriteBatch {
  bool open = false;
  bool sort = false;
  int counter = 0;
  std::vector<SpriteEntry> entries;
  std::vector<std::pair<DDSURFACEDATA*, int>> keys;
} g_sprite;

bool IsRenderTarget(const DDSURFACEDATA* s) { return s && s->lpDT && s->lpDT->bRenderTarget && s->lpDT->lpSurface; }
bool IsSystemTexture(const DDSURFACEDATA* s) { return s && s->lpDT && s->lpDT->nDTMemType == DTMEMORYTYPE_SYSTEM; }

// The colour a keyed area is cleared to: the opaque transparent colour on the back buffer, a clear
// texel elsewhere. Both are colours, so every back-buffer format gets the same transparent colour.
DWORD TransparentClearColor(const DDSURFACEDATA* dst) {
  return dst == &BackBuffer ? lpDTCon->dwClearColor : lpDTCon->dwTransmit_32;
}

plat::RasterStage BlitStage(int colorOp, int alphaOp) {
  plat::RasterStage st;
  st.colorOp = colorOp;
  st.colorArg1 = plat::RasterArg::Texture;
  st.colorArg2 = plat::RasterArg::Diffuse;
  st.alphaOp = alphaOp;
  st.alphaArg1 = plat::RasterArg::Texture;
  st.alphaArg2 = plat::RasterArg::Diffuse;
  return st;
}

void WriteQuad(DDSURFACEDATA* src, int x, int y, int w, int h, int sx, int sy, int sw, int sh, DWORD diffuse) {
  if (!src->lpDT || !src->lpDT->lpVB) return;
  const float tw = static_cast<float>(src->nTexWidth ? src->nTexWidth : 1);
  const float th = static_cast<float>(src->nTexHeight ? src->nTexHeight : 1);
  const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
  const float u0 = sx / tw, v0 = sy / th, u1 = (sx + sw) / tw, v1 = (sy + sh) / th;
  DTVERTEX* v = src->lpDT->lpVB.get();
  v[0] = DTVERTEX{l, t, 0, 1, diffuse, u0, v0};
  v[1] = DTVERTEX{l, b, 0, 1, diffuse, u0, v1};
  v[2] = DTVERTEX{r, t, 0, 1, diffuse, u1, v0};
  v[3] = DTVERTEX{r, b, 0, 1, diffuse, u1, v1};
}

void DeviceQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
                DWORD diffuse, int colorOp, int alphaOp) {
  DDBeginScene();
  plat::RasterDrawRectQuad(*dst->lpDT->lpSurface, x, y, w, h, src->lpDT->lpSurface, sx, sy, sw, sh, diffuse,
                           BlitStage(colorOp, alphaOp));
}

// Source column for destination column i of a w-wide stretch from sx, sw (negative: backwards).
inline int StretchIndex(int s, int i, int ssize, int dsize) {
  if (ssize >= 0) return s + static_cast<int>(static_cast<long long>(i) * ssize / dsize);
  return s - 1 - static_cast<int>(static_cast<long long>(i) * -ssize / dsize);
}

bool Direct3DOpaque(const plat::RasterSurface& s, std::uint32_t px) {
  if (s.BytesPerPixel() == 2) return (px & 0xA000) != 0;
  return (px >> 24) != 0;
}

// The pixel path of a Direct3D blit: nearest-neighbour copy through the surfaces' memory.
void Direct3DPixelBlit(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags) {
  plat::RasterSurface* d = DDRasterOf(dst);
  plat::RasterSurface* s = DDRasterOf(src);
  if (!d || !s) return;
  const bool repack = dst == &BackBuffer && !DDDisplay.bWindowed && d->BytesPerPixel() == 2;
  for (int j = 0; j < h; ++j) {
    const int dy = y + j, syy = StretchIndex(sy, j, sh, h);
    if (dy < 0 || dy >= dst->nHeight || dy >= d->Height() || syy < 0 || syy >= src->nHeight || syy >= s->Height())
      continue;
    for (int i = 0; i < w; ++i) {
      const int dx = x + i, sxx = StretchIndex(sx, i, sw, w);
      if (dx < 0 || dx >= dst->nWidth || dx >= d->Width() || sxx < 0 || sxx >= src->nWidth || sxx >= s->Width())
        continue;
      std::uint32_t px = s->Get(sxx, syy);
      if (flags == 1 && !Direct3DOpaque(*s, px)) continue;
      if (repack) {
        // The full-screen back buffer is R5G6B5: green gains a bit, the alpha bit goes.
        px = (((px >> 10) & 0x1F) << 11) | ((((px >> 5) & 0x1F) * 2) << 5) | (px & 0x1F);
      }
      d->Put(dx, dy, px);
    }
  }
}

// Keyed row copies as selects, so the compiler can make vector code of them.
template <class T>
PLAYER_VECTORIZE void KeyedRow(T* d, const T* s, int n, T key) {
  for (int i = 0; i < n; ++i) d[i] = s[i] != key ? s[i] : d[i];
}

// DirectDraw Blt / BltFast: nearest-neighbour, with the source colour key when asked.
void DirectDrawBlit(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
                    int flags) {
  plat::RasterSurface* d = DDRasterOf(dst);
  plat::RasterSurface* s = DDRasterOf(src);
  if (!d || !s || d->BytesPerPixel() != s->BytesPerPixel()) return;
  // A surface made without colour key has no key to compare: its blits copy every pixel.
  const bool keyed = flags == 1 && s->bSrcColorKey;
  const std::uint32_t key = s->dwSrcColorKey;
  const bool unscaled = sw == w && sh == h;
  for (int j = 0; j < h; ++j) {
    const int dy = y + j, syy = unscaled ? sy + j : StretchIndex(sy, j, sh, h);
    if (dy < 0 || dy >= d->Height() || syy < 0 || syy >= s->Height()) continue;
    if (unscaled && x >= 0 && sx >= 0 && x + w <= d->Width() && sx + w <= s->Width()) {
      const int bpp = d->BytesPerPixel();
      std::uint8_t* dp = d->Row(dy) + static_cast<std::size_t>(x) * bpp;
      const std::uint8_t* sp = s->Row(syy) + static_cast<std::size_t>(sx) * bpp;
      if (!keyed) {
        std::memcpy(dp, sp, static_cast<std::size_t>(w) * bpp);
      } else if (bpp == 1) {
        KeyedRow<std::uint8_t>(dp, sp, w, static_cast<std::uint8_t>(key));
      } else if (bpp == 2) {
        KeyedRow<std::uint16_t>(reinterpret_cast<std::uint16_t*>(dp), reinterpret_cast<const std::uint16_t*>(sp), w,
                                static_cast<std::uint16_t>(key));
      } else {
        KeyedRow<std::uint32_t>(reinterpret_cast<std::uint32_t*>(dp), reinterpret_cast<const std::uint32_t*>(sp), w,
                                key);
      }
      continue;
    }
    for (int i = 0; i < w; ++i) {
      const int dx = x + i, sxx = unscaled ? sx + i : StretchIndex(sx, i, sw, w);
      if (dx < 0 || dx >= d->Width() || sxx < 0 || sxx >= s->Width()) continue;
      const std::uint32_t px = s->Get(sxx, syy);
      if (keyed && px == key) continue;
      d->Put(dx, dy, px);
    }
  }
}

void FillQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DWORD color, bool fromDiffuse) {
  plat::RasterStage st;
  st.colorOp = plat::TOP_SELECTARG2;
  st.alphaOp = fromDiffuse ? plat::TOP_DISABLE : plat::TOP_SELECTARG2;
  st.colorArg2 = st.alphaArg2 = fromDiffuse ? plat::RasterArg::Diffuse : plat::RasterArg::TextureFactor;
  st.textureFactor = color;
  DDBeginScene();
  plat::RasterDrawRectQuad(*dst->lpDT->lpSurface, x, y, w, h, nullptr, 0, 0, w, h, color, st);
}

}  // namespace

plat::RasterStage DDCurrentStage() {
  if (!lpDTCon) return plat::RasterStage{};
  plat::RasterStage st = BlitStage(lpDTCon->dwColorOp, lpDTCon->dwAlphaOp);
  return st;
}

bool DDBeginScene() {
  if (!lpDTCon) return false;
  lpDTCon->bInScene = 1;
  return true;
}

void DDEndScene() {
  if (lpDTCon && lpDTCon->bInScene) lpDTCon->bInScene = 0;
}

bool DDSetRenderTarget(int, DDSURFACEDATA* lpSD) { return lpDTCon && IsRenderTarget(lpSD); }

void DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD n) {
  if (!lpSD) return;
  if (lpDTCon) {
    DDFillRectRGB(lpSD, x, y, w, h, PalNumToRGB(n));
    return;
  }
  plat::RasterSurface* s = DDRasterOf(lpSD);
  if (!s) return;
  const int l = std::max(x, 0), t = std::max(y, 0);
  const int r = std::min(x + w, lpSD->nWidth), b = std::min(y + h, lpSD->nHeight);
  if (l >= r || t >= b) return;
  s->Fill(l, t, r - l, b - t, PalNumToRGB(n));
}

void DDFillSurface(DDSURFACEDATA* lpSD, DWORD n) {
  if (lpSD) DDFillRect(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, n);
}

void DDFillRectRGB(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD color) {
  if (!lpDTCon || !lpSD) return;
  DDResolveAlias(lpSD);
  DDRedirectBackBuffer(lpSD);
  if (!lpSD->lpDT || !lpSD->lpDT->lpSurface) return;
  const int l = std::max(x, 0), t = std::max(y, 0);
  const int r = std::min(x + w, lpSD->nWidth), b = std::min(y + h, lpSD->nHeight);
  if (l >= r || t >= b) return;
  if (IsRenderTarget(lpSD)) {
    const DWORD clearValue = TransparentClearColor(lpSD);
    if (lpSD->lpDT->bColorKey && color == clearValue) {
      DDBeginScene();
      plat::RasterClear(*lpSD->lpDT->lpSurface, l, t, r - l, b - t, clearValue);
    } else if (g_fill.open) {
      g_fill.entries.push_back(FillEntry{lpSD, l, t, r - l, b - t, color});
    } else {
      FillQuad(lpSD, l, t, r - l, b - t, color, false);
    }
    return;
  }
  plat::RasterSurface& s = *lpSD->lpDT->lpSurface;
  std::uint32_t raw = color;
  if (s.BytesPerPixel() == 2) {
    const DDPIXELLAYOUT& f = SurfacePixelFormat;
    raw = (plat::NarrowChannel(plat::ArgbR(color), f.nMaskR) << f.nShiftR) |
          (plat::NarrowChannel(plat::ArgbG(color), f.nMaskG) << f.nShiftG) |
          (plat::NarrowChannel(plat::ArgbB(color), f.nMaskB) << f.nShiftB) |
          (plat::NarrowChannel(plat::ArgbA(color), f.nMaskA) << f.nShiftA);
  }
  s.Fill(l, t, r - l, b - t, raw);
}

void DDFillSurfaceRGB(DDSURFACEDATA* lpSD, DWORD color) {
  if (lpSD) DDFillRectRGB(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, color);
}

void DDPutPixel(DDSURFACEDATA* lpSD, int x, int y, DWORD n) {
  if (!lpSD || x < 0 || y < 0 || x >= lpSD->nWidth || y >= lpSD->nHeight) return;
  DDFillRect(lpSD, x, y, 1, 1, n);
}

void DDBeginFillBatch() {
  if (!lpDTCon) return;
  g_fill.open = true;
  g_fill.entries.clear();
}

void DDFlushFillBatch() {
  if (lpDTCon) {
    for (const FillEntry& e : g_fill.entries)
      if (e.dst->lpDT && e.dst->lpDT->lpSurface) FillQuad(e.dst, e.x, e.y, e.w, e.h, e.color, true);
  }
  g_fill.entries.clear();
  g_fill.open = false;
}

bool DDClipBlt(DDSURFACEDATA* dst, int& x, int& y, int& w, int& h, DDSURFACEDATA* src, int& sx, int& sy, int& sw,
               int& sh) {
  if (!dst || !src) return false;
  if (w <= 0 || h <= 0 || sw == 0 || sh == 0) return false;
  const int sw0 = sw, sh0 = sh;
  if (sw == w && sh == h) {
    if (sx < 0) sx = 0;
    if (sy < 0) sy = 0;
    const int sr = std::min(sx + sw, src->nWidth), sb = std::min(sy + sh, src->nHeight);
    int dr = x + w, db = y + h;
    if (x < 0) {
      sx -= x;
      x = 0;
    }
    if (y < 0) {
      sy -= y;
      y = 0;
    }
    dr = std::min(dr, dst->nWidth);
    db = std::min(db, dst->nHeight);
    w = std::min(dr - x, sr - sx);
    h = std::min(db - y, sb - sy);
    sw = w;
    sh = h;
    return w > 0 && h > 0;
  }
  // Scaled: clip the source to its image and scale the destination by the part kept.
  auto clipAxis = [](int& s, int& size, int limit, int& dsize) {
    const bool neg = size < 0;
    int lo = neg ? s + size : s, hi = neg ? s : s + size;
    const int whole = hi - lo;
    lo = std::max(lo, 0);
    hi = std::min(hi, limit);
    const int kept = hi - lo;
    if (kept <= 0) {
      size = 0;
      return;
    }
    dsize = static_cast<int>(static_cast<long long>(dsize) * kept / whole);
    if (neg) {
      s = hi;
      size = -kept;
    } else {
      s = lo;
      size = kept;
    }
  };
  clipAxis(sx, sw, src->nWidth, w);
  clipAxis(sy, sh, src->nHeight, h);
  if (sw == 0 || sh == 0) return false;
  if (!lpDTCon) {
    // DirectDraw clips the destination too, moving and shrinking the source in proportion.
    auto clipDst = [](int& d, int& dsize, int limit, int& s, int& ssize) {
      if (dsize <= 0) return;
      if (d < 0) {
        const int cut = -d;
        const int scut = static_cast<int>(static_cast<long long>(cut) * ssize / dsize);
        s += scut;
        ssize -= scut;
        dsize -= cut;
        d = 0;
      }
      if (dsize > 0 && d + dsize > limit) {
        const int cut = d + dsize - limit;
        ssize -= static_cast<int>(static_cast<long long>(cut) * ssize / dsize);
        dsize -= cut;
      }
    };
    clipDst(x, w, dst->nWidth, sx, sw);
    clipDst(y, h, dst->nHeight, sy, sh);
  }
  return w > 0 && h > 0 && sw != 0 && sh != 0 && ((sw > 0) == (sw0 > 0)) && ((sh > 0) == (sh0 > 0));
}

void DDMirrorAdjust(DDSURFACEDATA* src, int& sx, int& sy, int& sw, int& sh) {
  if (!lpDTCon || !src || !src->lpAliasSD) return;
  const int cw = src->nMirrorWidth, ch = src->nMirrorHeight;
  if (cw != 0) {
    if (sw == cw) {
      sx += cw;
      sw = -sw;
    } else if (sw > 0 && sw < cw) {
      sx = sx + cw - 2 * (((sx % cw) + cw) % cw);
      sw = -sw;
    }
  }
  if (ch != 0) {
    if (sh == ch) {
      sy += ch;
      sh = -sh;
    } else if (sh > 0 && sh < ch) {
      sy = sy + ch - 2 * (((sy % ch) + ch) % ch);
      sh = -sh;
    }
  }
}

void DDBltStretch(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
                  int flags) {
  if (!dst || !src) return;
  if (!lpDTCon) {
    if (DDClipBlt(dst, x, y, w, h, src, sx, sy, sw, sh)) DirectDrawBlit(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
    return;
  }
  DDMirrorAdjust(src, sx, sy, sw, sh);
  DDResolveAlias(dst);
  DDResolveAlias(src);
  if (lpDTCon->bVirCopy) {
    dst = &BackBuffer;
    src = &VirBackBuffer;
  } else {
    DDRedirectBackBuffer(dst);
    DDRedirectBackBuffer(src);
  }
  if (!dst->lpDT || !src->lpDT || !src->lpDT->lpSurface) return;
  if (IsRenderTarget(dst) && !IsSystemTexture(src)) {
    if (!DDClipBlt(dst, x, y, w, h, src, sx, sy, sw, sh)) return;
    if (g_sprite.open) {
      int key = 0;
      for (const auto& k : g_sprite.keys)
        if (k.first == src) key = k.second;
      g_sprite.entries.push_back(SpriteEntry{key + g_sprite.counter, dst, src, x, y, w, h, sx, sy, sw, sh, flags,
                                             lpDTCon->dwDiffuse, lpDTCon->dwColorOp, lpDTCon->dwAlphaOp, 0});
      ++g_sprite.counter;
      return;
    }
    WriteQuad(src, x, y, w, h, sx, sy, sw, sh, lpDTCon->dwDiffuse);
    if (flags == 0 && src->lpDT->bColorKey) {
      DDBeginScene();
      plat::RasterClear(*dst->lpDT->lpSurface, x, y, w, h, TransparentClearColor(dst));
    }
    DeviceQuad(dst, x, y, w, h, src, sx, sy, sw, sh, lpDTCon->dwDiffuse, lpDTCon->dwColorOp, lpDTCon->dwAlphaOp);
    return;
  }
  if (!DDClipBlt(dst, x, y, w, h, src, sx, sy, sw, sh)) return;
  Direct3DPixelBlit(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
}

void DDBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags) {
  if (!dst || !src) return;
  if (lpDTCon) {
    DDBltStretch(dst, x, y, w, h, src, sx, sy, w, h, flags);
    return;
  }
  int sw = w, sh = h;
  if (DDClipBlt(dst, x, y, w, h, src, sx, sy, sw, sh)) DirectDrawBlit(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
}

void DDBltStretchBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags, const DDBLENDPARAM& blend) {
  if (!lpDTCon) {
    DDBltStretch(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
    return;
  }
  DDSetDiffuse(blend.dwDiffuse);
  DDSetColorOp(blend.nColorOp);
  DDBltStretch(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
  DDResetDiffuse();
  DDResetColorOp();
}

void DDBltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                const DDBLENDPARAM& blend) {
  if (!lpDTCon) {
    DDBlt(dst, x, y, w, h, src, sx, sy, flags);
    return;
  }
  DDBltStretchBlend(dst, x, y, w, h, src, sx, sy, w, h, flags, blend);
}

void DDBeginSpriteBatch(int bSort) {
  if (!lpDTCon) return;
  g_sprite.open = true;
  g_sprite.sort = bSort != 0;
  g_sprite.entries.clear();
  g_sprite.keys.clear();
  g_sprite.counter = 0;
}

void DDAddBatchSurface(DDSURFACEDATA* lpSD) {
  if (!lpDTCon || !g_sprite.open || !g_sprite.sort || !lpSD) return;
  // Draws record the surface that owns the texture, so an alias is listed as that surface.
  DDResolveAlias(lpSD);
  for (const auto& k : g_sprite.keys)
    if (k.first == lpSD) return;
  g_sprite.keys.emplace_back(lpSD, 100000 * static_cast<int>(g_sprite.keys.size()) + 100000);
}

void DDFlushSpriteBatch() {
  if (lpDTCon && !g_sprite.entries.empty()) {
    std::vector<SpriteEntry>& e = g_sprite.entries;
    if (g_sprite.sort)
      std::stable_sort(e.begin(), e.end(), [](const SpriteEntry& a, const SpriteEntry& b) { return a.key < b.key; });
    std::size_t i = 0;
    while (i < e.size()) {
      std::size_t j = i + 1;
      while (j < e.size() && e[j].src == e[i].src && e[j].dst == e[i].dst && e[j].flags == e[i].flags &&
             e[j].diffuse == e[i].diffuse && e[j].colorOp == e[i].colorOp && e[j].alphaOp == e[i].alphaOp &&
             e[j].reserved == e[i].reserved)
        ++j;
      DDSURFACEDATA* dst = e[i].dst;
      DDSURFACEDATA* src = e[i].src;
      if (dst->lpDT && dst->lpDT->lpSurface && src->lpDT && src->lpDT->lpSurface) {
        if (e[i].flags == 0 && src->lpDT->bColorKey)
          for (std::size_t k = i; k < j; ++k)
            plat::RasterClear(*dst->lpDT->lpSurface, e[k].x, e[k].y, e[k].w, e[k].h, TransparentClearColor(dst));
        for (std::size_t k = i; k < j; ++k)
          DeviceQuad(dst, e[k].x, e[k].y, e[k].w, e[k].h, src, e[k].sx, e[k].sy, e[k].sw, e[k].sh, e[k].diffuse,
                     e[i].colorOp, e[i].alphaOp);
      }
      i = j;
    }
  }
  g_sprite.entries.clear();
  g_sprite.keys.clear();
  g_sprite.counter = 0;
  g_sprite.open = false;
}

void DDCircle(DDSURFACEDATA* lpSD, int cx, int cy, int r, DWORD n) {
  if (!lpSD || r < 1) return;
  int d = 3 - 2 * r, x = 0, y = r;
  auto plot = [&](int px, int py) {
    if (lpDTCon) {
      DDFillRect(lpSD, px, py, 1, 1, n);
    } else if (px >= 0 && py >= 0 && px < lpSD->nWidth && py < lpSD->nHeight) {
      DDFillRect(lpSD, px, py, 1, 1, n);
    }
  };
  while (x <= y) {
    plot(cx + x, cy + y);
    plot(cx - x, cy + y);
    plot(cx + x, cy - y);
    plot(cx - x, cy - y);
    plot(cx + y, cy + x);
    plot(cx - y, cy + x);
    plot(cx + y, cy - x);
    plot(cx - y, cy - x);
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      --y;
    }
    ++x;
  }
}

bool DDLock(DDSURFACEDATA* lpSD, DDLOCKDESC* desc, void** bits, int) {
  if (lpDTCon) {
    LogPuts("D3DではDDLockは未対応");
    return true;
  }
  plat::RasterSurface* s = DDRasterOf(lpSD);
  if (!s) return false;
  if (desc) {
    desc->dwSize = 124;
    desc->dwWidth = static_cast<DWORD>(s->Width());
    desc->dwHeight = static_cast<DWORD>(s->Height());
    desc->lPitch = s->PitchBytes();
    desc->lpSurface = s->Bits();
  }
  if (bits) *bits = s->Bits();
  return true;
}

void DDUnlock(DDSURFACEDATA*) {}

bool DDDebugPrint(DDSURFACEDATA* dst, int x, int y, int cw, int ch, DDSURFACEDATA* font, const char* text) {
  if (!dst || !font || !text || cw <= 0 || ch <= 0) return false;
  if (lpDTCon) DDBeginSpriteBatch(0);
  int off = 0, line = y;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const unsigned b = *p;
    if (b == '\n') {
      off = 0;
      line += ch;
      continue;
    }
    int row = static_cast<int>(b / 16);
    if (b >= 0xA6 && b <= 0xBF)
      row -= 10;
    else if (b >= 0xC0 && b <= 0xDD)
      row -= 4;
    DDBlt(dst, x + off, line, cw, ch, font, cw * static_cast<int>(b % 16), row * ch, 1);
    off += cw;
    if (x + off >= DDDisplay.nWidth) {
      off = 0;
      line += ch;
    }
  }
  if (lpDTCon) DDFlushSpriteBatch();
  return true;
}

bool DDDebugPrintf(DDSURFACEDATA* dst, int x, int y, int cw, int ch, DDSURFACEDATA* font, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const std::string text = FormatBounded(256, format, ap);  // cut on a character boundary
  va_end(ap);
  return DDDebugPrint(dst, x, y, cw, ch, font, text.c_str());
}
