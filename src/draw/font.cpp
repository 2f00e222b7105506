/*
 * Draws CP932 text onto surfaces of either renderer, from glyph images or through two cache
 * surfaces of ready glyphs. Font::Create comes first: it sets the colour, platform font, work
 * surface and caches, and enters the font in FontList, through which one device hook refills the
 * caches. Draw picks the destination or the work surface and hands the text to LayOut, which
 * places glyphs on a grid or proportionally; DrawIcons then fills the cells left for lowercase
 * letters. Missing full-width characters join the cache during layout, so drawing changes the
 * font's state.
 */
#include "draw/font.h"
#include "platform/raster_quad.h"  // before dd_blit.h, which uses its stage type

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string_view>

#include "draw/dd_blit.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/raster_effects.h"
#include "draw/standard_surfaces.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/pixel_arithmetic.h"
#include "platform/text_raster.h"
#include "shell/global_order.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "shell/strings.h"

// Made before the global fonts, which leave it when they are released at exit.
std::list<Font*> FontList GLOBAL_RANK(kRankRegistries);

namespace {

// The fixed full-width characters that fill a new full-width cache, in slot order.
const char kFullWidthSet[] =
    "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま"
    "み"
    "むめもやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカキクケ"
    "コサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデトバビブベボ"
    "ヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：";

// A lead byte at the very end of the text, or one without a valid trail byte, counts as a
// single-byte character, so callers that step by two never run past the end.
bool IsDoubleByteAt(std::string_view text, std::size_t i) {
  return i + 1 < text.size() && plat::IsCp932Lead(static_cast<unsigned char>(text[i])) &&
         plat::IsCp932Trail(static_cast<unsigned char>(text[i + 1]));
}

void CloseOnFatal(const char* line) {
  LogPuts(line);
  PostErrorClose();
}

bool g_hooksInstalled = false;

void RebuildAllFonts() {
  for (Font* f : FontList) f->Rebuild();
}

// Hands each line of a text (split at line feeds) to `take`; the number of lines.
template <class Take>
int ForEachLine(const char* lpText, Take take) {
  // Null is taken as empty text, and empty text still gives one empty line. "A\n" gives two lines,
  // because a trailing line feed starts another. The views point into lpText and are not
  // zero-terminated.
  std::string_view text = lpText ? lpText : "";
  int lines = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    take(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    ++lines;
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FastFont

FastFont::FastFont(int kind, int cellWidth, int cellHeight, int columns, int rows)
    : nKind(kind),
      nCellWidth(cellWidth),
      nCellHeight(cellHeight),
      nColumns(columns),
      nRows(rows),
      nCapacity(columns * rows) {}

FastFont::~FastFont() { DDReleaseSurface(&Surface); }

bool FastFont::CreateSurface() {
  if (nColumns <= 0 || nRows <= 0) return false;
  return DDCreateSurface(&Surface, nColumns * nCellWidth, nRows * nCellHeight, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
}

// Packs the two bytes into one number, so bytes 0x82 0xA0 give 0x82A0. The second byte is not read
// when the first is zero, since the string may end there.
std::uint16_t FastFont::Key(const char* g) {
  auto b0 = static_cast<unsigned char>(g[0]);
  auto b1 = b0 ? static_cast<unsigned char>(g[1]) : 0;
  return static_cast<std::uint16_t>(b0 << 8 | b1);
}

// Takes the next free slot and never reuses an old one. With 32 columns, slot 33 lies at column 1,
// row 1. Duplicates are not looked for: a second Add of the same character would use up another
// slot, so callers try Find or Draw first. Only the bookkeeping happens here; the caller renders
// the glyph into the cell.
bool FastFont::Add(const char* lpGlyph) {
  if (nCount >= nCapacity) return false;
  GLYPH g{};
  g.szChar[0] = lpGlyph[0];
  g.szChar[1] = lpGlyph[0] ? lpGlyph[1] : 0;
  g.nSlot = nCount;
  g.nCellX = (nCount % nColumns) * nCellWidth;
  g.nCellY = (nCount / nColumns) * nCellHeight;
  m_index[Key(g.szChar)] = static_cast<int>(Glyphs.size());
  Glyphs.push_back(g);
  ++nCount;
  return true;
}

// The pointer leads into the Glyphs vector, so it must not be kept across an Add, which may move
// the entries.
const FastFont::GLYPH* FastFont::Find(const char* lpGlyph) const {
  auto it = m_index.find(Key(lpGlyph));
  return it == m_index.end() ? nullptr : &Glyphs[static_cast<std::size_t>(it->second)];
}

// The byte value itself gives the cell in the 16 by 16 sheet: 'A' is 65, so column 1, row 4. No
// index is needed for single-byte characters.
void FastFont::DrawCell(DDSURFACEDATA* lpDst, int x, int y, unsigned char byte, int nFlags) {
  DDBlt(lpDst, x, y, nCellWidth, nCellHeight, &Surface, (byte % 16) * nCellWidth, (byte / 16) * nCellHeight, nFlags);
}

bool FastFont::Draw(DDSURFACEDATA* lpDst, int x, int y, const char* lpGlyph, int nFlags) {
  const GLYPH* g = Find(lpGlyph);
  if (!g) return false;
  DDBlt(lpDst, x, y, nCellWidth, nCellHeight, &Surface, g->nCellX, g->nCellY, nFlags);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Font

Font::Font() = default;

Font::~Font() { Release(); }

// Keeps the colour in two forms: m_argb is ARGB under both renderers, while dwColor is ARGB under
// Direct3D but has blue high and red low under DirectDraw.
void Font::ComputeColor() {
  const PALETTEENTRY& e = SrcPalette[dwPalNum & 0xFF];
  if (lpDTCon) {
    dwColor = 0xFF000000u | static_cast<DWORD>(e.peRed) << 16 | static_cast<DWORD>(e.peGreen) << 8 | e.peBlue;
    m_argb = dwColor;
    return;
  }
  DWORD r = e.peRed, g = e.peGreen, b = e.peBlue;
  if (DDDisplay.nBpp == 16) {
    // The 16-bit DirectDraw palette holds channel values at surface width.
    const DDPIXELLAYOUT& f = SurfacePixelFormat;
    // Widens a channel to 8 bits: with a mask of 31, a stored 16 becomes 16 * 255 / 31 = 131. A
    // zero mask leaves the channel unchanged and avoids a division by zero.
    if (f.nMaskR) r = r * 255 / f.nMaskR;
    if (f.nMaskG) g = g * 255 / f.nMaskG;
    if (f.nMaskB) b = b * 255 / f.nMaskB;
    r = std::min<DWORD>(r, 255);
    g = std::min<DWORD>(g, 255);
    b = std::min<DWORD>(b, 255);
  }
  dwColor = b << 16 | g << 8 | r;
  m_argb = 0xFF000000u | r << 16 | g << 8 | b;
}

void Font::FreeCaches() {
  m_lpFastFont_Half.reset();
  m_lpFastFont_FullAdd.reset();
}

// May be called again on the same font: the settings, platform font and usable caches are
// replaced, while the work surface and the place in FontList are kept.
bool Font::Create(const char* face, int width, int height, int pitchX, int pitchY, DWORD palNum, DDSURFACEDATA* frameSD,
                  int frameWidth, DWORD framePalNum, DDSURFACEDATA* iconSD, int cacheMode) {
  std::string_view faceView = face ? face : "";
  // The platform font takes 32 bytes of the face name, terminator included.
  lpszFace.assign(faceView.substr(0, plat::Cp932CutLength(faceView, 31)));
  nWidth = width;
  nHeight = height;
  nPitchX = pitchX;
  nPitchY = pitchY;
  dwPalNum = palNum;
  lpFrameSD = frameSD;
  nFrameWidth = frameWidth;
  dwFramePalNum = framePalNum;
  lpIconSD = iconSD;
  bIcons = iconSD ? 1 : 0;
  nCacheMode = cacheMode;
  if (lpDTCon || DDDisplay.bInitialized) ComputeColor();

  // DirectDraw text goes through colour-keyed surfaces (the work surface and the caches), which have
  // no room for grey levels: its glyphs are rendered solid, hinted for that, as GDI draws them.
  bool antialias = lpDTCon != nullptr;
  lpFont = plat::TextFont::Create(lpszFace, height, lpDTCon ? 0 : width, antialias);
  hFont = lpFont ? 1 : 0;

  if (lpDTCon) {
    if (!Work.lpDT) DDCreateSurface(&Work, BackBuffer.nWidth, BackBuffer.nHeight, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
  } else if (!Work.lpDD) {
    if (!DDCreateSurface(&Work, BackBuffer.nWidth, BackBuffer.nHeight, 1, 0, 0, 0, 0)) {
      CloseOnFatal("DDCreateSurface Font::Work");
      return false;
    }
  }

  // Registration happens once per creation, so a second Create neither takes a new index nor
  // enters the font twice. The device hook is shared by all fonts and is installed by the first
  // one.
  if (!m_bCreated) {
    if (lpDTCon)
      nIndex = lpDTCon->nFontCount++;
    else if (lpDDCon)
      nIndex = lpDDCon->nReserved++;
    FontList.push_back(this);
    m_bCreated = true;
    if (!g_hooksInstalled) {
      DDSetFontDeviceHooks(nullptr, RebuildAllFonts);
      g_hooksInstalled = true;
    }
  }

  if (cacheMode == 0) {
    FreeCaches();
  } else if (nPitchX != 0 && nPitchY != 0) {
    FreeCaches();
    m_lpFastFont_Half = std::make_unique<FastFont>(0, nPitchX, nPitchY, 16, 16);
    if (!m_lpFastFont_Half->CreateSurface()) {
      m_lpFastFont_Half.reset();
      CloseOnFatal("m_lpFastFont_Half Err");
      return false;
    }
    // The sheet is limited by size and by cell count. With pitch 24 Direct3D gets min(42, 32) = 32
    // columns; DirectDraw with a 640 by 480 back buffer gets 26 columns and 20 rows, 520 slots. A
    // pitch larger than the limit gives 0, which CreateSurface refuses.
    int columns, rows;
    if (lpDTCon) {
      columns = std::min(1024 / nPitchX, 32);
      rows = std::min(1024 / nPitchY, 32);
    } else {
      columns = std::min(BackBuffer.nWidth / nPitchX, 32);
      rows = std::min(BackBuffer.nHeight / nPitchY, 30);
    }
    m_lpFastFont_FullAdd = std::make_unique<FastFont>(1, nPitchX, nPitchY, columns, rows);
    if (!m_lpFastFont_FullAdd->CreateSurface()) {
      FreeCaches();
      CloseOnFatal("m_lpFastFont_FullAdd Err");
      return false;
    }
    // Both caches exist before either is filled, and LayOut recognises their surfaces by address
    // to choose solid glyphs under DirectDraw.
    FillHalfCache();
    FillFullCache(false);
  } else {
    LogPuts("※フォントクラスで文字間が未設定！");
  }
  return true;
}

// Can be called more than once, and the destructor calls it too; m_bCreated keeps the removal from
// FontList to registered fonts.
void Font::Release() {
  FreeCaches();
  lpFont.reset();
  hFont = 0;
  DDReleaseSurface(&Work);
  if (m_bCreated) {
    FontList.remove(this);
    m_bCreated = false;
  }
}

bool Font::UseIcons(int bNoIcons) const {
  if (!bIcons || bNoIcons || !lpIconSD) return false;
  // A scene that has not loaded the icon sheet gets the lowercase letters as letters.
  DDSURFACEDATA* sheet = lpIconSD;
  DDResolveAlias(sheet);
  if (lpDTCon) return sheet->lpDT && sheet->lpDT->lpSurface;
  return sheet->lpDD && sheet->lpDD->lpDDSurface;
}

// Lays the byte values out as text, so that each line of 16 matches a sheet row. The leading line
// feed skips row 0, whose control bytes include zero and the line feed itself and could not stand
// in the string.
void Font::FillHalfCache() {
  FastFont* cache = m_lpFastFont_Half.get();
  if (!cache) return;
  DDFillSurface(&cache->Surface, 0);
  std::string text = "\n";
  for (int row = 1; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) text.push_back(static_cast<char>(16 * row + col));
    text.push_back('\n');
  }
  LayOut(&cache->Surface, 0, 0, text.c_str(), false, false);
}

// A rebuild keeps the glyph list and only draws the pixels again, so characters added during
// drawing return to the slots already recorded for them. A first fill enters the fixed set until
// the slots run out.
void Font::FillFullCache(bool bRebuild) {
  FastFont* cache = m_lpFastFont_FullAdd.get();
  if (!cache) return;
  DDFillSurface(&cache->Surface, 0);
  if (!bRebuild) {
    std::string_view set = kFullWidthSet;
    // The set is read two bytes per character, so it must be compiled as CP932 and contain no
    // single-byte characters.
    for (std::size_t i = 0; i + 1 < set.size() && cache->nCount < cache->nCapacity; i += 2) {
      char g[3] = {set[i], set[i + 1], 0};
      if (!cache->Find(g)) cache->Add(g);
    }
  }
  std::string text;
  int inLine = 0;
  for (const FastFont::GLYPH& g : cache->Glyphs) {
    text.append(g.szChar);
    // Breaking after nColumns characters makes the grid layout land on the cells that Add
    // computed: slot order and text order are the same.
    if (++inLine == cache->nColumns) {
      text.push_back('\n');
      inLine = 0;
    }
  }
  // Caches are turned off here because the cache surface is the target; the glyphs have to be
  // rendered rather than copied from it.
  LayOut(&cache->Surface, 0, 0, text.c_str(), false, false);
}

void Font::RenderGlyph(DDSURFACEDATA* target, int x, int y, const plat::GlyphImage& glyph, bool keyedTarget) {
  plat::RasterSurface* rs = DDRasterOf(target);
  if (!rs || glyph.width <= 0) return;
  // Clips to the smaller of the recorded size and the real buffer, so a glyph that hangs over an
  // edge writes nothing outside either.
  const int w = std::min(target->nWidth, rs->Width()), h = std::min(target->nHeight, rs->Height());
  const bool palette = rs->Format() == plat::RasterFormat::P8;
  // A colour-keyed work or cache surface under DirectDraw has no alpha to carry grey levels; the
  // glyph goes in solid so no pixel mixes with the transparent colour.
  const bool solid = palette || (!lpDTCon && keyedTarget);
  const std::uint32_t rgb = m_argb & 0x00FFFFFFu;
  const std::uint32_t alpha = m_argb >> 24;
  for (int gy = 0; gy < glyph.height; ++gy) {
    const int ty = y + glyph.top + gy;
    if (ty < 0 || ty >= h) continue;
    const std::uint8_t* cov = glyph.coverage.data() + static_cast<std::size_t>(gy) * glyph.width;
    for (int gx = 0; gx < glyph.width; ++gx) {
      const int tx = x + glyph.left + gx;
      if (tx < 0 || tx >= w || cov[gx] == 0) continue;
      if (solid) {
        // Solid glyphs take a pixel from half coverage upward: 128 is drawn, 127 is left out.
        if (cov[gx] < 128) continue;
        if (palette)
          rs->Put(tx, ty, dwPalNum & 0xFF);
        else
          rs->PutArgb(tx, ty, m_argb);
        continue;
      }
      const std::uint32_t a = cov[gx] * alpha / 255;
      if (a == 255)
        rs->PutArgb(tx, ty, m_argb);
      else
        rs->PutArgb(tx, ty, plat::RasterBlendArgb(a << 24 | rgb, rs->GetArgb(tx, ty)));
    }
  }
}

// Places one glyph in its grid cell. Centring uses the glyph's advance and the font's cell height.
// Otherwise only single-byte characters are shifted: with a 16 by 16 pitch they move 2 to the
// right and 16 / 16 - 1 = 0 down; full-width ones start at the cell corner.
void Font::RenderGridGlyph(DDSURFACEDATA* target, int penX, int penY, const char* ch, int len, bool keyedTarget) {
  if (!lpFont) return;
  const plat::GlyphImage& g = lpFont->Glyph(std::string_view(ch, static_cast<std::size_t>(len)));
  int gx = penX, gy = penY;
  if (bCenter) {
    gx = penX + (nPitchX - g.advance) / 2;
    gy = penY + (nPitchY - lpFont->CellHeight()) / 2;
  } else if (len == 1) {
    gx = penX + nPitchX / 8;
    gy = penY + nPitchY / 16 - 1;
  }
  RenderGlyph(target, gx, gy, g, keyedTarget);
}

// A pitch of 0 selects proportional text, which ignores both caches and icons. Otherwise each
// character, single-byte or full-width, takes one cell nPitchX wide, and a line feed returns to x
// and goes down by nPitchY.
void Font::LayOut(DDSURFACEDATA* target, int x, int y, const char* lpText, bool caches, bool icons) {
  if (!target || !lpText) return;
  std::string_view text = lpText;
  const bool keyed = target == &Work || (m_lpFastFont_Half && target == &m_lpFastFont_Half->Surface) ||
                     (m_lpFastFont_FullAdd && target == &m_lpFastFont_FullAdd->Surface);
  if (nPitchX == 0) {
    // Proportional text: each line as a whole at the line start.
    if (!lpFont) return;
    int lineY = y;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      int pen = x;
      plat::ForEachCp932Char(text.substr(start, end - start), [&](std::string_view ch) {
        const plat::GlyphImage& g = lpFont->Glyph(ch);
        RenderGlyph(target, pen, lineY, g, keyed);
        pen += g.advance;
      });
      lineY += nPitchY;
      start = end + 1;
    }
    return;
  }
  caches = caches && m_lpFastFont_Half && m_lpFastFont_FullAdd;
  // The batch opened here is flushed after the loop; an early return added in between would leave
  // it open.
  if (lpDTCon) DDBeginSpriteBatch(1);
  int pen = x, penY = y;
  for (std::size_t i = 0; i < text.size();) {
    const char* p = text.data() + i;
    if (*p == '\n') {
      pen = x;
      penY += nPitchY;
      ++i;
      continue;
    }
    if (IsDoubleByteAt(text, i)) {
      char g[3] = {p[0], p[1], 0};
      // The full-width space, 0x8140, never takes a cache slot.
      bool wideSpace = static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0x40;
      if (wideSpace || !caches) {
        RenderGridGlyph(target, pen, penY, g, 2, keyed);
      } else if (!m_lpFastFont_FullAdd->Draw(target, pen, penY, g, 1)) {
        FastFont* cache = m_lpFastFont_FullAdd.get();
        // A character seen for the first time is rendered into its new cell and then copied out
        // like a cached one. The cell needs no clearing, since the sheet was filled with 0 and
        // slots are not reused. Once the cache is full, further characters are rendered straight
        // onto the target at every drawing.
        if (cache->Add(g)) {
          const FastFont::GLYPH* entry = cache->Find(g);
          RenderGridGlyph(&cache->Surface, entry->nCellX, entry->nCellY, g, 2, true);
          cache->Draw(target, pen, penY, g, 1);
        } else {
          RenderGridGlyph(target, pen, penY, g, 2, keyed);
        }
      }
      pen += nPitchX;
      i += 2;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(*p);
    // A lowercase letter that will become an icon leaves its cell empty but still moves the pen,
    // so DrawIcons, walking the same text, finds the same position.
    if (b != ' ' && !(icons && b >= 'a' && b <= 'z')) {
      if (caches)
        m_lpFastFont_Half->DrawCell(target, pen, penY, b, 1);
      else
        RenderGridGlyph(target, pen, penY, p, 1, keyed);
    }
    pen += nPitchX;
    ++i;
  }
  if (lpDTCon) DDFlushSpriteBatch();
}

// Walks the text with the same steps as LayOut. The sheet is one row of cells in letter order, so
// 'c' is taken from x = 2 * nPitchX.
void Font::DrawIcons(DDSURFACEDATA* lpDst, int x, int y, const char* lpText) {
  if (!lpIconSD || nPitchX == 0) return;
  std::string_view text = lpText;
  if (lpDTCon) DDBeginSpriteBatch(0);
  int pen = x, penY = y;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      pen = x;
      penY += nPitchY;
      ++i;
      continue;
    }
    // Both bytes of a full-width character are skipped together, because its trail byte may lie
    // between 'a' and 'z' and would otherwise draw an icon.
    std::size_t n = IsDoubleByteAt(text, i) ? 2 : 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (n == 1 && c >= 'a' && c <= 'z') DDBlt(lpDst, pen, penY, nPitchX, nPitchY, lpIconSD, nPitchX * (c - 'a'), 0, 1);
    pen += nPitchX;
    i += n;
  }
  if (lpDTCon) DDFlushSpriteBatch();
}

// Returns 0 for a null destination or text and when the Direct3D scene or target cannot be set,
// otherwise 1. Under Direct3D a render target receives the text directly, while other surfaces get
// it through Work.
int Font::Draw(DDSURFACEDATA* lpDst, int x, int y, const char* lpText, int bNoIcons) {
  if (!lpDst || !lpText) return 0;
  const bool icons = UseIcons(bNoIcons);
  const bool caches = m_lpFastFont_Half && m_lpFastFont_FullAdd;
  if (lpDTCon) {
    DDResolveAlias(lpDst);
    DDRedirectBackBuffer(lpDst);
    if (lpDst->lpDT && lpDst->lpDT->nDTMemType == DTMEMORYTYPE_VIDEO_RT) {
      // Without caches the glyphs are written to the surface itself, so the target is set first
      // and the default target is restored afterwards.
      bool direct = !caches;
      if (direct && (!DDBeginScene() || !DDSetRenderTarget(0, lpDst))) return 0;
      LayOut(lpDst, x, y, lpText, caches, icons);
      if (icons) DrawIcons(lpDst, x, y, lpText);
      if (direct) DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
      return 1;
    }
    int size[2];
    TextSize(size, lpText);
    // Only the measured box is cleared and copied, so older text may remain elsewhere in Work
    // without showing.
    DDFillRect(&Work, 0, 0, size[0], size[1], 0);
    LayOut(&Work, 0, 0, lpText, caches, icons);
    if (icons) DrawIcons(&Work, 0, 0, lpText);
    DDBlt(lpDst, x, y, size[0], size[1], &Work, 0, 0, 1);
    return 1;
  }
  // DirectDraw: the text goes into the work surface and onto the destination with the key, so it
  // is cut to its measured box; the icons come after, straight onto the destination.
  int size[2];
  TextSize(size, lpText);
  DDFillRect(&Work, 0, 0, size[0], size[1], 0);
  LayOut(&Work, 0, 0, lpText, caches, icons);
  DDBlt(lpDst, x, y, size[0], size[1], &Work, 0, 0, 1);
  if (icons) DrawIcons(lpDst, x, y, lpText);
  return 1;
}

int Font::Printf(DDSURFACEDATA* lpDst, int x, int y, const char* lpFormat, ...) {
  va_list ap;
  va_start(ap, lpFormat);
  std::string text = FormatBounded(256, lpFormat, ap);
  va_end(ap);
  // Icons stay enabled, so lowercase letters in the formatted text appear as icons when an icon
  // sheet is loaded.
  return Draw(lpDst, x, y, text.c_str(), 0);
}

void Font::DrawFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h) {
  if (lpFrameSD) {
    if (x == 10000) x = lpFrameSD->nWidth / 2 - w / 2;
    if (y == 10000) y = lpFrameSD->nHeight / 2 - h / 2;
  }
  DDBltFrame(lpDst, x, y, w, h, lpFrameSD, nFrameWidth, dwFramePalNum);
}

void Font::DrawBox(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const char* lpText, int nMargin) {
  if (!lpText) lpText = "";
  // A zero width or height is measured from the text, each on its own, and the margin is added to
  // the width once, for the left side. This precedes the placing below, which needs the final
  // size: 10000 is a marker, and with lpFrameSD 640 wide and w 200, x becomes 320 - 100 = 220.
  if (w == 0 || h == 0) {
    int size[2];
    TextSize(size, lpText);
    if (w == 0) w = nMargin + size[0];
    if (h == 0) h = size[1];
  }
  if (lpFrameSD) {
    if (x == 10000) x = lpFrameSD->nWidth / 2 - w / 2;
    if (y == 10000) y = lpFrameSD->nHeight / 2 - h / 2;
  }
  DDBltFrame(lpDst, x, y, w, h, lpFrameSD, nFrameWidth, dwFramePalNum);
  Draw(lpDst, x + nMargin, y, lpText, 0);
}

// The parameter lpFont hides the member of the same name; it is the Font that draws the box.
void Font::PrintfBox(Font* lpFont, DDSURFACEDATA* lpDst, int x, int y, int w, int h, const char* lpFormat, ...) {
  if (!lpFont) return;
  va_list ap;
  va_start(ap, lpFormat);
  std::string text = FormatBounded(256, lpFormat, ap);
  va_end(ap);
  lpFont->DrawBox(lpDst, x, y, w, h, text.c_str(), 0);
}

// Under Direct3D only a cache whose surface is marked lost is drawn again, and the mark is cleared
// after filling. Under DirectDraw both are refilled on each call; a cache that does not exist is
// passed over.
void Font::Rebuild() {
  if (lpDTCon) {
    if (m_lpFastFont_Half && m_lpFastFont_Half->Surface.bLost) {
      FillHalfCache();
      m_lpFastFont_Half->Surface.bLost = 0;
    }
    if (m_lpFastFont_FullAdd && m_lpFastFont_FullAdd->Surface.bLost) {
      FillFullCache(true);
      m_lpFastFont_FullAdd->Surface.bLost = 0;
    }
    return;
  }
  FillHalfCache();
  FillFullCache(true);
}

void Font::MeasureText(int size[2], const char* lpText) const {
  int widest = 0;
  const int lines = ForEachLine(lpText, [&](std::string_view line) {
    // A line is taken through a 512-byte buffer: at most 511 bytes of it count.
    std::string buf(line.substr(0, plat::Cp932CutLength(line, 511)));
    widest = std::max(widest, GetCharCount(buf.c_str()));
  });
  // The widest line sets the width: counts of 2 and 3 at a 16 by 16 pitch give 48 by 32. Empty
  // text is 0 wide but one line high.
  size[0] = widest * nPitchX;
  size[1] = lines * nPitchY;
}

// Proportional text is measured by glyph advances, matching LayOut. Without a platform font it
// falls back to the grid sum, which gives width 0 at pitch 0.
void Font::TextSize(int size[2], const char* lpText) {
  if (nPitchX != 0 || !lpFont) {
    MeasureText(size, lpText);
    return;
  }
  int widest = 0;
  const int lines =
      ForEachLine(lpText, [&](std::string_view line) { widest = std::max(widest, lpFont->MeasureLine(line)); });
  size[0] = widest;
  size[1] = lines * nPitchY;
}

// ---------------------------------------------------------------------------------------------

bool CreateFonts(Font* lpFonts, const FONTDEF* lpDefs, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    const FONTDEF& d = lpDefs[i];
    // An index outside the standard table, such as -1, means no frame or icon surface.
    auto standard = [](int index) -> DDSURFACEDATA* {
      return index >= 0 && index < STD_SURFACE_COUNT ? &StdSurface[index] : nullptr;
    };
    lpFonts[i].Create(d.szFace, d.nWidth, d.nHeight, d.nPitchX, d.nPitchY, static_cast<DWORD>(d.nColor),
                      standard(d.nFrameSD), d.nFrameWidth, static_cast<DWORD>(d.nFrameColor), standard(d.nIconSD),
                      d.nCacheMode);
  }
  return true;
}

// Makes one strip of ten digits per font, where digit d starts at d * nPitchX; a pitch of 12 gives
// a strip 120 wide. The fonts must already be created, with the pitches given in lpDefs, or the
// digits will not match the cells.
bool CreateNumberFonts(DDSURFACEDATA* lpSurfaces, const DDSURFACEINFO* lpInfos, int nCount, Font* lpFonts,
                       const FONTDEF* lpDefs) {
  for (int i = 0; i < nCount; ++i) {
    const DDSURFACEINFO& info = lpInfos[i];
    DDCreateSurface(&lpSurfaces[i], 10 * lpDefs[i].nPitchX, lpDefs[i].nPitchY, info.bColorKey, info.nSysMem,
                    info.nDTMemType, info.bAlias, 0);
    DrawNumberFont(&lpSurfaces[i], &lpFonts[i]);
  }
  return true;
}

void DrawNumberFont(DDSURFACEDATA* lpSD, Font* lpFont) {
  DDFillSurface(lpSD, 0);
  lpFont->Draw(lpSD, 0, 0, "0123456789", 0);
}
