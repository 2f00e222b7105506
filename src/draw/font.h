// Fonts and glyph caches. All text of the game is drawn through Font objects: a face and size, a
// palette colour, character and line spacing, a framed box style for text windows, an optional icon
// sheet that stands for the lowercase letters a to z, and two glyph caches (FastFont) that keep
// rendered glyphs in surfaces so that repeated text is blitted instead of rendered.
//
// Text is CP932. Glyphs come from the platform's text rasteriser; under Direct3D their coverage is
// alpha, under DirectDraw they are solid (palette indices in 8-bit colour).
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw/draw_state.h"
#include "shell/log.h"

namespace plat {
class TextFont;
struct GlyphImage;
}  // namespace plat

// A font definition as the system data stores it (296 bytes).
struct FONTDEF {
  char szFace[256];
  std::int32_t nWidth;
  std::int32_t nHeight;
  std::int32_t nPitchX;      // character spacing; 0: proportional text
  std::int32_t nPitchY;      // line spacing
  std::int32_t nColor;       // palette number
  std::int32_t nFrameSD;     // frame background: index into the standard surfaces
  std::int32_t nFrameWidth;  // frame thickness
  std::int32_t nFrameColor;  // frame colour palette number
  std::int32_t nIconSD;      // icon sheet: index into the standard surfaces
  std::int32_t nCacheMode;   // 0 no caches, 1 caches, 2 the System.ini choice (replaced before creation)
};
static_assert(sizeof(FONTDEF) == 296);

// A glyph cache: a surface of cells, each one glyph of the font's spacing.
class FastFont {
 public:
  struct GLYPH {
    char szChar[3];  // one or two bytes and a terminator
    int nSlot;
    int nCellX;
    int nCellY;
  };

  FastFont(int nKind, int nCellWidth, int nCellHeight, int nColumns, int nRows);
  ~FastFont();
  FastFont(const FastFont&) = delete;
  FastFont& operator=(const FastFont&) = delete;

  // Makes the cache surface; false when it cannot be made.
  bool CreateSurface();
  // The next free cell for a glyph; false when the cache is full.
  bool Add(const char* lpGlyph);
  // Blits the half-width cell of a byte value.
  void DrawCell(DDSURFACEDATA* lpDst, int x, int y, unsigned char byte, int nFlags);
  // Blits the cell of a glyph held; false when it is not held.
  bool Draw(DDSURFACEDATA* lpDst, int x, int y, const char* lpGlyph, int nFlags);
  // The glyph's entry, or null.
  const GLYPH* Find(const char* lpGlyph) const;

  int nKind;  // 0 half-width, 1 full-width
  int nCellWidth;
  int nCellHeight;
  int nColumns;
  int nRows;
  int nCapacity;
  int nCount = 0;
  DDSURFACEDATA Surface{};
  std::vector<GLYPH> Glyphs;

 private:
  static std::uint16_t Key(const char* lpGlyph);
  std::unordered_map<std::uint16_t, int> m_index;  // glyph bytes -> entry
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Create(const char* lpszFace, int nWidth, int nHeight, int nPitchX, int nPitchY, DWORD dwPalNum,
              DDSURFACEDATA* lpFrameSD, int nFrameWidth, DWORD dwFramePalNum, DDSURFACEDATA* lpIconSD, int nCacheMode);
  void Release();
  int Draw(DDSURFACEDATA* lpDst, int x, int y, const char* lpText, int bNoIcons);
  int Printf(DDSURFACEDATA* lpDst, int x, int y, const char* lpFormat, ...) PLAYER_PRINTF(5, 6);
  void DrawFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h);
  void DrawBox(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const char* lpText, int nMargin);
  static void PrintfBox(Font* lpFont, DDSURFACEDATA* lpDst, int x, int y, int w, int h, const char* lpFormat, ...)
      PLAYER_PRINTF(7, 8);
  void Rebuild();

  // Monospaced text size: the widest line's character count × nPitchX, lines × nPitchY.
  void MeasureText(int size[2], const char* lpText) const;
  // Text size for either kind of font (proportional lines measured in the face).
  void TextSize(int size[2], const char* lpText);

  int nIndex = 0;
  std::int32_t hFont = 0;  // the face is open (the text rasteriser stands for the GDI font)
  std::unique_ptr<plat::TextFont> lpFont;
  std::string lpszFace;
  int nWidth = 0;
  int nHeight = 0;
  int nPitchX = 0;
  int nPitchY = 0;
  DWORD dwPalNum = 0;
  DWORD dwColor = 0;
  int bCenter = 0;
  DDSURFACEDATA Work{};
  DDSURFACEDATA* lpFrameSD = nullptr;
  int nFrameWidth = 0;
  DWORD dwFramePalNum = 0;
  DDSURFACEDATA* lpIconSD = nullptr;
  int bIcons = 0;
  int nCacheMode = 0;
  std::unique_ptr<FastFont> m_lpFastFont_Half;
  std::unique_ptr<FastFont> m_lpFastFont_FullAdd;

 private:
  friend class FastFont;
  void ComputeColor();
  void FreeCaches();
  void FillHalfCache();
  void FillFullCache(bool bRebuild);
  // Lays the text out on the font's grid (or line by line when proportional) and draws it into
  // lpTarget at (x, y). bCaches: glyphs come from the caches where possible.
  void LayOut(DDSURFACEDATA* lpTarget, int x, int y, const char* lpText, bool bCaches, bool bIcons);
  void DrawIcons(DDSURFACEDATA* lpDst, int x, int y, const char* lpText);
  // Renders one glyph directly into a surface at a position (cell top-left of the glyph box).
  void RenderGlyph(DDSURFACEDATA* lpTarget, int x, int y, const plat::GlyphImage& glyph, bool bKeyedTarget);
  // Renders a glyph at a pen position on the grid (offset, or centred in the spacing cell).
  void RenderGridGlyph(DDSURFACEDATA* lpTarget, int penX, int penY, const char* ch, int len, bool bKeyedTarget);
  bool UseIcons(int bNoIcons) const;

  std::uint32_t m_argb = 0;  // the colour as 0xAARRGGBB for rendering
  bool m_bCreated = false;
};

// Every created font, walked by the device-loss recovery.
extern std::list<Font*> FontList;

bool CreateFonts(Font* lpFonts, const FONTDEF* lpDefs, int nCount);
bool CreateNumberFonts(DDSURFACEDATA* lpSurfaces, const DDSURFACEINFO* lpInfos, int nCount, Font* lpFonts,
                       const FONTDEF* lpDefs);
void DrawNumberFont(DDSURFACEDATA* lpSD, Font* lpFont);
