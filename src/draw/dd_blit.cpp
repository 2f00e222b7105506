/*
 * Fills rectangles and copies pictures between surfaces along one of two paths, chosen by whether
 * lpDTCon is set. With it, drawing on a render target becomes textured or plain quads, and other
 * destinations are written pixel by pixel; without it, the surfaces' memory is filled or copied
 * directly. Rectangles are clipped before they are drawn or queued. While a batch is open, quads
 * for render targets are queued with their clipped rectangles, and the flush draws them, so the
 * surfaces named must live until then. Circles and debug text are built from these same fills and
 * blits.
 */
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
#include "draw/int_range.h"
#include "platform/pixel_arithmetic.h"
#include "platform/vectorize.h"
#include "shell/log.h"

namespace {

// A queued fill. The rectangle is already clipped to the image, and dst is borrowed, not owned.
struct FillEntry {
  DDSURFACEDATA* dst;
  int x, y, w, h;
  DWORD color;
};

// A queued blit. The diffuse colour and both operations are copied from lpDTCon when the sprite is
// queued, so changes of state before the flush do not affect it.
struct SpriteEntry {
  // Order in a sorted batch: the base number of the source surface plus the running draw counter.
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

// The fills waiting for DDFlushFillBatch, kept in call order.
struct FillBatch {
  bool open = false;
  std::vector<FillEntry> entries;
} g_fill;

// The sprites waiting for DDFlushSpriteBatch. The keys pair each listed source surface with its
// base number, and the counter numbers the sprites as they are queued.
struct SpriteBatch {
  bool open = false;
  bool sort = false;
  int counter = 0;
  std::vector<SpriteEntry> entries;
  std::vector<std::pair<DDSURFACEDATA*, int>> keys;
} g_sprite;

// A true result also means that lpDT and its lpSurface exist, so callers may dereference both
// without a further test.
bool IsRenderTarget(const DDSURFACEDATA* s) { return s && s->lpDT && s->lpDT->bRenderTarget && s->lpDT->lpSurface; }
bool IsSystemTexture(const DDSURFACEDATA* s) { return s && s->lpDT && s->lpDT->nDTMemType == DTMEMORYTYPE_SYSTEM; }

// The colour a keyed area is cleared to: the opaque transparent colour on the back buffer, a clear
// texel elsewhere. Both are colours, so every back-buffer format gets the same transparent colour.
DWORD TransparentClearColor(const DDSURFACEDATA* dst) {
  return dst == &BackBuffer ? lpDTCon->dwClearColor : lpDTCon->dwTransmit_32;
}

// The texture is the first argument and the diffuse colour the second in both channels, so the
// operation alone decides how the two are combined.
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

// Stores the four corners in the source's vertex buffer, left pair first and top before bottom,
// which is triangle strip order. A texture size of 0 counts as 1 to keep the divisions defined.
void WriteQuad(DDSURFACEDATA* src, int x, int y, int w, int h, int sx, int sy, int sw, int sh, DWORD diffuse) {
  if (!src->lpDT || !src->lpDT->lpVB) return;
  const float tw = static_cast<float>(src->nTexWidth ? src->nTexWidth : 1);
  const float th = static_cast<float>(src->nTexHeight ? src->nTexHeight : 1);
  // Direct3D 9 puts pixel centres on whole coordinates, so the edges move by half a pixel to line
  // texels up with pixels: x = 10 and w = 20 give 9.5 and 29.5.
  const float l = x - 0.5f, t = y - 0.5f;
  const float r = static_cast<float>(static_cast<long long>(x) + w) - 0.5f;
  const float b = static_cast<float>(static_cast<long long>(y) + h) - 0.5f;
  const float u0 = sx / tw, v0 = sy / th;
  const float u1 = static_cast<float>(static_cast<long long>(sx) + sw) / tw;
  const float v1 = static_cast<float>(static_cast<long long>(sy) + sh) / th;
  DTVERTEX* v = src->lpDT->lpVB.get();
  v[0] = DTVERTEX{l, t, 0, 1, diffuse, u0, v0};
  v[1] = DTVERTEX{l, b, 0, 1, diffuse, u0, v1};
  v[2] = DTVERTEX{r, t, 0, 1, diffuse, u1, v0};
  v[3] = DTVERTEX{r, b, 0, 1, diffuse, u1, v1};
}

// Draws at once. The caller must have made sure that both surfaces have lpDT and lpSurface,
// because they are dereferenced here untested.
void DeviceQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
                DWORD diffuse, int colorOp, int alphaOp) {
  DDBeginScene();
  plat::RasterDrawRectQuad(*dst->lpDT->lpSurface, x, y, w, h, src->lpDT->lpSurface, sx, sy, sw, sh, diffuse,
                           BlitStage(colorOp, alphaOp));
}

// Source column for destination column i of a w-wide stretch from sx, sw (negative: backwards).
inline int StretchIndex(int s, int i, int ssize, int dsize) {
  // Stretching 4 columns from s = 10 over 8 reads 10 + 3 * 4 / 8 = 11 for i = 3. The product is
  // taken in 64 bits because i * ssize can pass the range of int.
  if (ssize >= 0) return s + static_cast<int>(static_cast<long long>(i) * ssize / dsize);
  // A backward source starts on the column before s: s = 8 and ssize = -8 over 8 columns read 7
  // down to 0.
  return s - 1 - static_cast<int>(static_cast<long long>(i) * -ssize / dsize);
}

bool Direct3DOpaque(const plat::RasterSurface& s, std::uint32_t px) {
  if (s.BytesPerPixel() == 2) return (px & 0xA000) != 0;
  // Any alpha but 0 counts as opaque, so a half-transparent pixel is copied whole on this path and
  // not blended.
  return (px >> 24) != 0;
}

// The pixel path of a Direct3D blit: nearest-neighbour copy through the surfaces' memory.
void Direct3DPixelBlit(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags) {
  plat::RasterSurface* d = DDRasterOf(dst);
  plat::RasterSurface* s = DDRasterOf(src);
  if (!d || !s) return;
  // Pixels are copied raw, so the packed full-screen format needs a conversion on the way. For
  // example 0xFFFF becomes 0xFFDF, because green 31 turns into 62 out of 63.
  const bool repack = dst == &BackBuffer && !DDDisplay.bWindowed && d->BytesPerPixel() == 2;
  // Only the rows and columns that land inside the destination are visited, however large the
  // rectangle.
  const int j0 = static_cast<int>(std::clamp<long long>(-static_cast<long long>(y), 0, h));
  // The lower limit j0 keeps the range empty when the rectangle lies wholly outside. With a height
  // of 480, y = -5 and h = 20 visit rows 5 to 19, while y = 600 visits none.
  const int j1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(d->Height()) - y, j0, h));
  const int i0 = static_cast<int>(std::clamp<long long>(-static_cast<long long>(x), 0, w));
  const int i1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(d->Width()) - x, i0, w));
  for (int j = j0; j < j1; ++j) {
    const int dy = y + j, syy = StretchIndex(sy, j, sh, h);
    // The image size and the size of the raster surface can differ, so a row must lie inside both,
    // in the source as well as in the destination.
    if (dy < 0 || dy >= dst->nHeight || dy >= d->Height() || syy < 0 || syy >= src->nHeight || syy >= s->Height())
      continue;
    for (int i = i0; i < i1; ++i) {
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
  // Pixels are copied without conversion, so surfaces of different pixel sizes draw nothing.
  if (!d || !s || d->BytesPerPixel() != s->BytesPerPixel()) return;
  // A surface made without colour key has no key to compare: its blits copy every pixel.
  const bool keyed = flags == 1 && s->bSrcColorKey;
  const std::uint32_t key = s->dwSrcColorKey;
  const bool unscaled = sw == w && sh == h;
  for (int j = 0; j < h; ++j) {
    const int dy = y + j, syy = unscaled ? sy + j : StretchIndex(sy, j, sh, h);
    if (dy < 0 || dy >= d->Height() || syy < 0 || syy >= s->Height()) continue;
    // A row is copied in one go when its whole span lies inside both surfaces. Otherwise the loop
    // below tests each pixel.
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

// The part of a rectangle inside the surface's image, as edges (right and bottom exclusive); false
// when nothing is left. Any ints: the edges are summed in 64 bits.
bool ClipToImage(const DDSURFACEDATA* sd, int x, int y, int w, int h, int& l, int& t, int& r, int& b) {
  const long long right = std::min<long long>(static_cast<long long>(x) + w, sd->nWidth);
  const long long bottom = std::min<long long>(static_cast<long long>(y) + h, sd->nHeight);
  l = std::max(x, 0);
  t = std::max(y, 0);
  // A negative width or height ends here as well. On false r and b stay unset, so callers must not
  // read them. For x = -5 and w = 20 the edges are 0 and 15.
  if (right <= l || bottom <= t) return false;
  r = static_cast<int>(right);
  b = static_cast<int>(bottom);
  return true;
}

// Draws a quad without texture. SELECTARG2 passes the second argument through unchanged: the
// vertex colour for batched fills, the constant texture factor for immediate ones. Batched fills
// also switch the alpha operation off.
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

// The stage that a blit would use with the operations set now; a default stage when there is no
// lpDTCon.
plat::RasterStage DDCurrentStage() {
  if (!lpDTCon) return plat::RasterStage{};
  plat::RasterStage st = BlitStage(lpDTCon->dwColorOp, lpDTCon->dwAlphaOp);
  return st;
}

// Just marks the scene as open, so the drawing functions can call it before every quad without
// tracking whether one is open already.
bool DDBeginScene() {
  if (!lpDTCon) return false;
  lpDTCon->bInScene = 1;
  return true;
}

void DDEndScene() {
  if (lpDTCon && lpDTCon->bInScene) lpDTCon->bInScene = 0;
}

// Switches nothing: it answers whether the surface could be drawn on as a target. Each draw names
// its own destination, so no current target is kept here.
bool DDSetRenderTarget(int, DDSURFACEDATA* lpSD) { return lpDTCon && IsRenderTarget(lpSD); }

void DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD n) {
  if (!lpSD) return;
  if (lpDTCon) {
    DDFillRectRGB(lpSD, x, y, w, h, PalNumToRGB(n));
    return;
  }
  plat::RasterSurface* s = DDRasterOf(lpSD);
  if (!s) return;
  int l, t, r, b;
  if (!ClipToImage(lpSD, x, y, w, h, l, t, r, b)) return;
  // Fill stores the converted number as it stands; this path does no packing by channel.
  s->Fill(l, t, r - l, b - t, PalNumToRGB(n));
}

void DDFillSurface(DDSURFACEDATA* lpSD, DWORD n) {
  if (lpSD) DDFillRect(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, n);
}

// Takes an ARGB colour and does nothing without lpDTCon. The alias and the back buffer are
// resolved before clipping, so that the limits are those of the surface really written.
void DDFillRectRGB(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD color) {
  if (!lpDTCon || !lpSD) return;
  DDResolveAlias(lpSD);
  DDRedirectBackBuffer(lpSD);
  if (!lpSD->lpDT || !lpSD->lpDT->lpSurface) return;
  int l, t, r, b;
  if (!ClipToImage(lpSD, x, y, w, h, l, t, r, b)) return;
  if (IsRenderTarget(lpSD)) {
    const DWORD clearValue = TransparentClearColor(lpSD);
    // Filling a keyed surface with its clear value is a clear, not a quad. It runs at once even
    // while a fill batch is open, and so lands before fills that were queued earlier.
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
  // Fill writes raw pixels, so on a 2-byte surface each channel is narrowed and shifted into place
  // first. Other pixel sizes take the ARGB value unchanged.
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
  // Tested against the size of the surface passed in, before any alias is resolved, so a point
  // outside an alias's own size is dropped even if the surface behind it is larger.
  if (!lpSD || x < 0 || y < 0 || x >= lpSD->nWidth || y >= lpSD->nHeight) return;
  DDFillRect(lpSD, x, y, 1, 1, n);
}

// Fills still queued from a batch that was not flushed are dropped.
void DDBeginFillBatch() {
  if (!lpDTCon) return;
  g_fill.open = true;
  g_fill.entries.clear();
}

// Draws the fills in the order they were queued. The texture is tested again because it may have
// been released since then. Without lpDTCon the queue is emptied undrawn.
void DDFlushFillBatch() {
  if (lpDTCon) {
    for (const FillEntry& e : g_fill.entries)
      if (e.dst->lpDT && e.dst->lpDT->lpSurface) FillQuad(e.dst, e.x, e.y, e.w, e.h, e.color, true);
  }
  g_fill.entries.clear();
  g_fill.open = false;
}

// Cuts a blit down to what both surfaces hold, rewriting the arguments in place, and returns
// whether anything is left. Destination sizes must be positive; a negative source size means
// reading backwards from sx or sy, and its sign is kept.
bool DDClipBlt(DDSURFACEDATA* dst, int& x, int& y, int& w, int& h, DDSURFACEDATA* src, int& sx, int& sy, int& sw,
               int& sh) {
  if (!dst || !src) return false;
  if (w <= 0 || h <= 0 || sw == 0 || sh == 0) return false;
  // Worked out in 64 bits: a project's positions and sizes may lie anywhere in int, and their sums
  // beyond it; what is left to draw always lies inside the surfaces, where it fits an int again.
  long long X = x, Y = y, W = w, H = h, SX = sx, SY = sy, SW = sw, SH = sh;
  const long long sw0 = SW, sh0 = SH;
  bool left;
  // Equal sizes are clipped without scaling. A negative source origin is simply set to 0 here and
  // the destination stays where it is, so sx = -5 draws from column 0 at x.
  if (SW == W && SH == H) {
    if (SX < 0) SX = 0;
    if (SY < 0) SY = 0;
    // The source's right and bottom edges are fixed before SX and SY move. With X = -10, W = 100,
    // SX = 0 and a source 64 wide, sr is 64, SX becomes 10 and W the smaller of 90 and 54.
    const long long sr = std::min<long long>(SX + SW, src->nWidth), sb = std::min<long long>(SY + SH, src->nHeight);
    long long dr = X + W, db = Y + H;
    if (X < 0) {
      SX -= X;
      X = 0;
    }
    if (Y < 0) {
      SY -= Y;
      Y = 0;
    }
    dr = std::min<long long>(dr, dst->nWidth);
    db = std::min<long long>(db, dst->nHeight);
    W = std::min(dr - X, sr - SX);
    H = std::min(db - Y, sb - SY);
    SW = W;
    SH = H;
    left = W > 0 && H > 0;
  } else {
    // Scaled: clip the source to its image and scale the destination by the part kept.
    auto clipAxis = [](long long& s, long long& size, long long limit, long long& dsize) {
      // A backward span covers s + size up to s. With s = 32, size = -40 and limit 64, it runs
      // from -8 to 32; 32 of its 40 columns are kept, and a destination size of 80 shrinks to 64.
      // The destination corner does not move.
      const bool neg = size < 0;
      long long lo = neg ? s + size : s, hi = neg ? s : s + size;
      const long long whole = hi - lo;
      lo = std::max<long long>(lo, 0);
      hi = std::min(hi, limit);
      const long long kept = hi - lo;
      if (kept <= 0) {
        size = 0;
        return;
      }
      dsize = dsize * kept / whole;
      if (neg) {
        s = hi;
        size = -kept;
      } else {
        s = lo;
        size = kept;
      }
    };
    clipAxis(SX, SW, src->nWidth, W);
    clipAxis(SY, SH, src->nHeight, H);
    if (SW == 0 || SH == 0) return false;
    // With lpDTCon a scaled rectangle may still reach outside the destination, which is why
    // Direct3DPixelBlit limits its own loops.
    if (!lpDTCon) {
      // DirectDraw clips the destination too, moving and shrinking the source in proportion.
      auto clipDst = [](long long& d, long long& dsize, long long limit, long long& s, long long& ssize) {
        if (dsize <= 0) return;
        if (d < 0) {
          const long long cut = -d;
          // With d = -10, dsize = 40 and ssize = 20, the cut of 10 takes 5 from the source,
          // leaving 15 columns for 30. A negative ssize gives a negative scut, so s moves the
          // right way there too.
          const long long scut = cut * ssize / dsize;
          s += scut;
          ssize -= scut;
          dsize -= cut;
          d = 0;
        }
        if (dsize > 0 && d + dsize > limit) {
          const long long cut = d + dsize - limit;
          ssize -= cut * ssize / dsize;
          dsize -= cut;
        }
      };
      clipDst(X, W, dst->nWidth, SX, SW);
      clipDst(Y, H, dst->nHeight, SY, SH);
    }
    // A cut larger than the rectangle would turn a size round, so a source size that has changed
    // its sign counts as nothing left.
    left = W > 0 && H > 0 && SW != 0 && SH != 0 && ((SW > 0) == (sw0 > 0)) && ((SH > 0) == (sh0 > 0));
  }
  // When nothing is left the values may lie far outside int; clamping keeps the write-back well
  // defined even then.
  x = ClampToInt(X);
  y = ClampToInt(Y);
  w = ClampToInt(W);
  h = ClampToInt(H);
  sx = ClampToInt(SX);
  sy = ClampToInt(SY);
  sw = ClampToInt(SW);
  sh = ClampToInt(SH);
  return left;
}

// Turns a source rectangle on a mirrored alias into a backward one on the real picture. It reads
// the alias's own cell sizes, so it must run before DDResolveAlias replaces the pointer.
// Rectangles larger than a cell are left as they are.
void DDMirrorAdjust(DDSURFACEDATA* src, int& sx, int& sy, int& sw, int& sh) {
  if (!lpDTCon || !src || !src->lpAliasSD) return;
  const int cw = src->nMirrorWidth, ch = src->nMirrorHeight;
  if (cw != 0) {
    if (sw == cw) {
      sx += cw;
      sw = -sw;
    } else if (sw > 0 && sw < cw) {
      // Reflects the start inside its cell. With cw = 32, sx = 40 and sw = 10 the offset is 8, sx
      // becomes 40 + 32 - 16 = 56, and columns 55 down to 46 are read. The double remainder keeps
      // the offset positive for a negative sx.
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

// Chooses the path for a blit: direct copy without lpDTCon, a quad when the destination is a
// render target and the source is not a system-memory texture, and the pixel loop otherwise.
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
  // In this mode both surfaces passed in are replaced: whatever the call names, VirBackBuffer is
  // copied to BackBuffer.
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
      // A source that was not listed keeps base 0 and sorts before the listed ones. The eighth
      // sprite of a batch, from the second listed surface, gets 200000 + 7.
      int key = 0;
      for (const auto& k : g_sprite.keys)
        if (k.first == src) key = k.second;
      g_sprite.entries.push_back(SpriteEntry{key + g_sprite.counter, dst, src, x, y, w, h, sx, sy, sw, sh, flags,
                                             lpDTCon->dwDiffuse, lpDTCon->dwColorOp, lpDTCon->dwAlphaOp, 0});
      ++g_sprite.counter;
      return;
    }
    WriteQuad(src, x, y, w, h, sx, sy, sw, sh, lpDTCon->dwDiffuse);
    // A copy with flags 0 should replace the area, so for a keyed source it is cleared first;
    // otherwise old pixels could show where the picture is transparent.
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
    // Equal sizes go through the stretch so that mirroring applies. A mirrored source then has sw
    // = -w and takes the scaled branch of DDClipBlt.
    DDBltStretch(dst, x, y, w, h, src, sx, sy, w, h, flags);
    return;
  }
  int sw = w, sh = h;
  if (DDClipBlt(dst, x, y, w, h, src, sx, sy, sw, sh)) DirectDrawBlit(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
}

// The blend reaches the draw through the shared device state, which is reset afterwards. A sprite
// queued in a batch has copied the state by then, so the reset does not touch it. Without lpDTCon
// the blend is ignored.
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

// Batches do not nest: beginning one drops the sprites and listed surfaces of a batch still open.
void DDBeginSpriteBatch(int bSort) {
  if (!lpDTCon) return;
  g_sprite.open = true;
  g_sprite.sort = bSort != 0;
  g_sprite.entries.clear();
  g_sprite.keys.clear();
  g_sprite.counter = 0;
}

// Lists a source surface for a sorted batch; surfaces listed earlier are drawn earlier. List it
// before drawing from it, because the key is worked out when the sprite is queued.
void DDAddBatchSurface(DDSURFACEDATA* lpSD) {
  if (!lpDTCon || !g_sprite.open || !g_sprite.sort || !lpSD) return;
  // Draws record the surface that owns the texture, so an alias is listed as that surface.
  DDResolveAlias(lpSD);
  // A surface listed twice keeps its first place.
  for (const auto& k : g_sprite.keys)
    if (k.first == lpSD) return;
  // Bases are 100000, 200000 and so on. The gap keeps the groups apart as long as the draw counter
  // stays below 100000.
  g_sprite.keys.emplace_back(lpSD, 100000 * static_cast<int>(g_sprite.keys.size()) + 100000);
}

// Draws the queue, sorted by key if asked, and closes the batch. Without lpDTCon the sprites are
// dropped undrawn.
void DDFlushSpriteBatch() {
  if (lpDTCon && !g_sprite.entries.empty()) {
    std::vector<SpriteEntry>& e = g_sprite.entries;
    if (g_sprite.sort)
      std::stable_sort(e.begin(), e.end(), [](const SpriteEntry& a, const SpriteEntry& b) { return a.key < b.key; });
    std::size_t i = 0;
    while (i < e.size()) {
      std::size_t j = i + 1;
      // Neighbours that share surfaces, flags and blend state form a run from i up to j.
      while (j < e.size() && e[j].src == e[i].src && e[j].dst == e[i].dst && e[j].flags == e[i].flags &&
             e[j].diffuse == e[i].diffuse && e[j].colorOp == e[i].colorOp && e[j].alphaOp == e[i].alphaOp &&
             e[j].reserved == e[i].reserved)
        ++j;
      DDSURFACEDATA* dst = e[i].dst;
      DDSURFACEDATA* src = e[i].src;
      if (dst->lpDT && dst->lpDT->lpSurface && src->lpDT && src->lpDT->lpSurface) {
        // The whole run is cleared before its first quad is drawn, so sprites that overlap within
        // a run do not erase one another.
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

// Walks one eighth of the circle with an integer error term and mirrors each point into the other
// seven. A radius below 1 draws nothing.
void DDCircle(DDSURFACEDATA* lpSD, int cx, int cy, int r, DWORD n) {
  if (!lpSD || r < 1) return;
  // The image the points are drawn on (an alias draws on the surface it stands for).
  DDSURFACEDATA* image = lpSD;
  DDResolveAlias(image);
  const long long iw = std::max(lpSD->nWidth, image->nWidth), ih = std::max(lpSD->nHeight, image->nHeight);
  if (iw <= 0 || ih <= 0) return;
  // Every point lies less than a pixel from the circle: a circle that passes outside the image, or
  // round it, has no point on it, and its walk (as long as the radius) is not taken.
  auto nearest = [](long long c, long long size) { return c < 0 ? -c : c >= size ? c - size + 1 : 0; };
  auto farthest = [](long long c, long long size) { return std::max(c, size - 1 - c); };
  const double nx = static_cast<double>(nearest(cx, iw)), ny = static_cast<double>(nearest(cy, ih));
  const double fx = static_cast<double>(farthest(cx, iw)), fy = static_cast<double>(farthest(cy, ih));
  // With centre (320, 240) on a 640 by 480 image the farthest corner is 400 away, so a radius over
  // 402 is skipped. The margin of 2 covers the rounding of points to whole pixels.
  if (r > std::sqrt(fx * fx + fy * fy) + 2 || r < std::sqrt(nx * nx + ny * ny) - 2) return;
  long long d = 3 - 2LL * r;
  int x = 0, y = r;
  auto plot = [&](long long px, long long py) {
    if (px < 0 || py < 0 || px >= iw || py >= ih) return;
    // Without lpDTCon the fill is limited to the size of lpSD itself, so points beyond it are left
    // out here.
    if (lpDTCon || (px < lpSD->nWidth && py < lpSD->nHeight))
      DDFillRect(lpSD, static_cast<int>(px), static_cast<int>(py), 1, 1, n);
  };
  while (x <= y) {
    // Widened to 64 bits because the centre plus the offset can pass the range of int.
    const long long X = x, Y = y;
    plot(cx + X, cy + Y);
    plot(cx - X, cy + Y);
    plot(cx + X, cy - Y);
    plot(cx - X, cy - Y);
    plot(cx + Y, cy + X);
    plot(cx - Y, cy + X);
    plot(cx + Y, cy - X);
    plot(cx - Y, cy - X);
    // A negative d keeps the row; otherwise y steps inward. For r = 3, d starts at -3 and the walk
    // visits (0, 3), (1, 3) and (2, 2).
    if (d < 0) {
      d += 4 * X + 6;
    } else {
      d += 4 * (X - Y) + 10;
      --y;
    }
    ++x;
  }
}

// With lpDTCon this returns true but fills in neither desc nor bits, so callers must not use them
// in that mode. Otherwise either pointer may be null, and false means the surface has no raster
// memory.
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

// DDLock hands out the surface's own memory, so there is no copy to write back.
void DDUnlock(DDSURFACEDATA*) {}

// Prints single-byte characters from a font picture of 16 cells per row. With lpDTCon it runs a
// sprite batch of its own, so it must not be called while another is open, whose queued sprites
// would be lost.
bool DDDebugPrint(DDSURFACEDATA* dst, int x, int y, int cw, int ch, DDSURFACEDATA* font, const char* text) {
  if (!dst || !font || !text || cw <= 0 || ch <= 0) return false;
  if (lpDTCon) DDBeginSpriteBatch(0);
  int off = 0, line = y;
  // Read as unsigned so that bytes from 0x80 up do not become negative cell numbers.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const unsigned b = *p;
    if (b == '\n') {
      off = 0;
      line += ch;
      continue;
    }
    // The high four bits give the row and the low four the column. Two upper ranges are moved up
    // in the picture: 0x41 is row 4, column 1; 0xB1 goes from row 11 to row 1; 0xC5 from row 12 to
    // row 8.
    int row = static_cast<int>(b / 16);
    if (b >= 0xA6 && b <= 0xBF)
      row -= 10;
    else if (b >= 0xC0 && b <= 0xDD)
      row -= 4;
    DDBlt(dst, x + off, line, cw, ch, font, cw * static_cast<int>(b % 16), row * ch, 1);
    off += cw;
    // Wraps back to x once the next cell would start at or beyond the display width.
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
  // Formatting comes before printing, so a line feed inside an argument starts a new line as well.
  const std::string text = FormatBounded(256, format, ap);  // cut on a character boundary
  va_end(ap);
  return DDDebugPrint(dst, x, y, cw, ch, font, text.c_str());
}
