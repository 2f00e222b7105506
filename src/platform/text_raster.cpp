/*
 * Turns CP932 text into coverage pixels in two stages: finding a font file for a face name, then
 * rendering and caching glyphs from it. `TextFont::Create` gets the path from `ResolveFontFile`,
 * and `Open` loads the face and scales it so that ascent plus descent fills the requested cell.
 * Measuring and drawing both go through `Glyph`, which calls `Render` on the first use of a
 * character and keeps the result in the font. One FreeType library serves all fonts, so opening,
 * rendering and closing a face take `g_libLock`, while the path cache has its own lock.
 */
#include "platform/text_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace plat {

void CoverageBitmap::Resize(int w, int h) {
  // Negative sizes become 0, which gives an empty bitmap that `DrawGlyph` clips everything
  // against.
  width = std::max(0, w);
  height = std::max(0, h);
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
}

void CoverageBitmap::Clear() { std::fill(pixels.begin(), pixels.end(), 0); }

namespace {

// One FreeType library and one fontconfig answer per face name for the whole run. Faces are
// opened per font; the library itself is shared and guarded.
std::mutex g_libLock;
FT_Library g_library = nullptr;

// The caller holds `g_libLock`. A failed start leaves the pointer null, so the next call tries
// again.
FT_Library Library() {
  if (!g_library && FT_Init_FreeType(&g_library) != 0) g_library = nullptr;
  return g_library;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Asks fontconfig for a family; gives the file and the family it actually matched.
bool MatchFamily(const std::string& familyUtf8, std::string& file, std::string& matchedFamily) {
  FcConfig* config = FcConfigGetCurrent();
  if (!config && !FcInit()) return false;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // Fontconfig needs both substitutions before a match: the first applies the configured rules and
  // aliases, the second fills in properties still unset.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  bool ok = false;
  if (match) {
    FcChar8* f = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) {
      // The string belongs to `match`, so it is copied before the pattern is destroyed below.
      file = reinterpret_cast<const char*>(f);
      ok = true;
      matchedFamily.clear();
      FcChar8* fam = nullptr;
      // A face may carry several family names (Latin and Japanese); any of them counts.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
        if (Lower(reinterpret_cast<const char*>(fam)) == Lower(familyUtf8)) {
          matchedFamily = familyUtf8;
          break;
        }
        // The first name is kept in case no later one equals the request; the caller then sees a
        // different name and can tell that this is a substitute.
        if (i == 0) matchedFamily = reinterpret_cast<const char*>(fam);
      }
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return ok;
}

// The installed family that stands for a Windows face name (CP932, as the literals here).
// Gothic and Mincho names, in their Japanese or Latin spelling, go to the IPA faces; a 'P'
// (proportional) or "UI" name to the proportional IPA face.
std::string StandInFamily(const std::string& name) {
  // `Lower` works on single bytes and can alter the trail byte of a two-byte character, so the
  // Japanese parts are searched for in the untouched `name` and only the Latin ones in `lower`.
  std::string lower = Lower(name);
  bool mincho = Contains(name, "明朝") || Contains(lower, "mincho");
  bool gothic = Contains(name, "ゴシック") || Contains(lower, "gothic");
  if (!mincho && !gothic) return std::string();
  bool proportional = Contains(name, "Ｐ") || Contains(name, "UI") || Contains(name, "ＵＩ") ||
                      Contains(lower, "pgothic") || Contains(lower, "p gothic") || Contains(lower, "pmincho") ||
                      Contains(lower, "p mincho") || Contains(name, "Pゴシック") || Contains(name, "P明朝");
  // Mincho wins when a name contains both words. "MS PGothic" contains "pgothic" and so ends at
  // IPAPGothic, "MS Gothic" at IPAGothic.
  if (mincho) return proportional ? "IPAPMincho" : "IPAMincho";
  return proportional ? "IPAPGothic" : "IPAGothic";
}

}  // namespace

std::string StandInFamilyName(std::string_view faceCp932) { return StandInFamily(std::string(faceCp932)); }

std::string ResolveFontFile(std::string_view faceCp932) {
  static std::mutex cacheLock;
  static std::map<std::string, std::string, std::less<>> cache;
  std::lock_guard<std::mutex> g(cacheLock);
  // The key is the raw CP932 name. Failures are stored too, as an empty path, so a font installed
  // during the run is not noticed for a name already asked for.
  auto it = cache.find(faceCp932);
  if (it != cache.end()) return it->second;

  std::string nameUtf8 = Cp932ToUtf8(faceCp932);
  std::string file;
  std::string family = StandInFamily(std::string(faceCp932));
  std::string matched;
  if (family.empty() && !nameUtf8.empty()) {
    // Another face: take it when it is installed under that very name.
    if (MatchFamily(nameUtf8, file, matched) && Lower(matched) == Lower(nameUtf8))
      family = nameUtf8;
    else
      file.clear();
  }
  if (file.empty()) {
    if (family.empty()) family = "IPAGothic";
    // Here the matched name is not compared, so whatever font fontconfig finds nearest is
    // accepted.
    if (!MatchFamily(family, file, matched)) file.clear();
  }
  cache.emplace(std::string(faceCp932), file);
  return file;
}

struct TextFont::Impl {
  FT_Face face = nullptr;
  ~Impl() {
    if (face) {
      // Closing a face changes the library's own list of faces, hence the shared lock.
      std::lock_guard<std::mutex> g(g_libLock);
      FT_Done_Face(face);
    }
  }
};

// Defined here because `Impl` is complete only in this file, and the `unique_ptr` needs that to
// delete it.
TextFont::~TextFont() = default;

std::unique_ptr<TextFont> TextFont::Create(std::string_view faceCp932, int cellHeight, int width, bool antialias) {
  std::string file = ResolveFontFile(faceCp932);
  if (file.empty()) return nullptr;
  std::unique_ptr<TextFont> font(new TextFont());
  if (!font->Open(file, cellHeight, width, antialias)) return nullptr;
  return font;
}

bool TextFont::Open(const std::string& file, int cellHeight, int width, bool antialias) {
  m_impl = std::make_unique<Impl>();
  {
    std::lock_guard<std::mutex> g(g_libLock);
    FT_Library lib = Library();
    if (!lib || FT_New_Face(lib, file.c_str(), 0, &m_impl->face) != 0) {
      // A null face tells `~Impl` that there is nothing to close.
      m_impl->face = nullptr;
      return false;
    }
  }
  FT_Face face = m_impl->face;
  m_filePath = file;
  m_antialias = antialias;
  if (cellHeight < 0) cellHeight = -cellHeight;
  m_cellHeight = std::max(1, cellHeight);
  if (width < 0) width = -width;

  // Windows measures a font by its cell: the OS/2 table's Windows ascent plus descent.
  long ascentUnits = face->ascender;
  long descentUnits = -face->descender;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF; the face's own ascender and descender
  // then stay in use.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascentUnits = os2->usWinAscent;
    descentUnits = os2->usWinDescent;
  }
  long cellUnits = ascentUnits + descentUnits;
  if (cellUnits <= 0) cellUnits = face->units_per_EM > 0 ? face->units_per_EM : 1;
  // With 1000 units per em, ascent 1000 and descent 280, a 32-pixel cell gives an em of 32 × 1000
  // / 1280 = 25 pixels and, below, an ascent of 25.
  double emPixels = static_cast<double>(m_cellHeight) * face->units_per_EM / cellUnits;
  FT_F26Dot6 emY = static_cast<FT_F26Dot6>(std::lround(emPixels * 64.0));
  FT_F26Dot6 emX = width > 0 ? static_cast<FT_F26Dot6>(width) * 2 * 64 : emY;
  // Sizes are in 1/64 point, and at 72 dpi a point is a pixel. The minimum of 64 keeps the em at
  // one pixel or more.
  if (FT_Set_Char_Size(face, std::max<FT_F26Dot6>(emX, 64), std::max<FT_F26Dot6>(emY, 64), 72, 72) != 0) return false;
  m_ascent = static_cast<int>(std::lround(static_cast<double>(m_cellHeight) * ascentUnits / cellUnits));
  return true;
}

// The caller holds `g_libLock`. If loading fails, the glyph stays empty with advance 0; if only
// rendering fails, it keeps its advance, so the pen still moves.
void TextFont::Render(std::uint32_t code, GlyphImage& out) {
  out = GlyphImage();
  FT_Face face = m_impl->face;
  FT_UInt index = code ? FT_Get_Char_Index(face, code) : 0;
  FT_Int32 loadFlags = m_antialias ? (FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) : (FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP);
  if (FT_Load_Glyph(face, index, loadFlags) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  // Rounds 1/64 pixels to the nearest whole one: 500 gives 532 >> 6 = 8.
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, m_antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = slot->bitmap_left;
  // `bitmap_top` counts upwards from the baseline, while `top` counts down from the cell's top:
  // ascent 25 and `bitmap_top` 20 give 5. Ink above the cell gives a negative value.
  out.top = m_ascent - slot->bitmap_top;
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by `pitch` because they may be padded beyond the glyph's width.
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < out.width; ++x) {
      std::uint8_t v = 0;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Eight pixels share a byte, leftmost in the highest bit: x = 10 tests 0x20 in byte 1.
        v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
        v = static_cast<std::uint8_t>(row[x] * 255 / levels);
        if (!m_antialias) v = v >= 128 ? 255 : 0;
      }
      out.coverage[static_cast<std::size_t>(y) * out.width + x] = v;
    }
  }
}

const GlyphImage& TextFont::Glyph(std::string_view cp932Char) {
  std::uint32_t key = cp932Char.empty() ? 0 : static_cast<unsigned char>(cp932Char[0]);
  // The bytes 0x82 0xA0 make the key 0x82A0.
  if (cp932Char.size() >= 2) key = key << 8 | static_cast<unsigned char>(cp932Char[1]);
  auto it = m_glyphs.find(key);
  if (it != m_glyphs.end()) return it->second;
  // The entry exists before rendering, so a failed glyph is cached as it is and not tried again.
  // References into an `unordered_map` survive later insertions, so returned glyphs stay valid as
  // long as the font. The lock below does not cover the map, so calls on one font must not
  // overlap.
  GlyphImage& g = m_glyphs[key];
  std::lock_guard<std::mutex> lock(g_libLock);
  Render(static_cast<std::uint32_t>(Cp932CharToCodePoint(cp932Char.substr(0, 2))), g);
  return g;
}

int TextFont::MeasureLine(std::string_view cp932Line) {
  int w = 0;
  ForEachCp932Char(cp932Line, [&](std::string_view ch) { w += Glyph(ch).advance; });
  return w;
}

void TextFont::DrawGlyph(const GlyphImage& glyph, int x, int y, CoverageBitmap& target) const {
  int x0 = x + glyph.left;
  int y0 = y + glyph.top;
  for (int gy = 0; gy < glyph.height; ++gy) {
    int ty = y0 + gy;
    // Clipping is done per row and per pixel, since `left` and `top` may be negative and a glyph
    // may lie partly outside the target.
    if (ty < 0 || ty >= target.height) continue;
    const std::uint8_t* src = glyph.coverage.data() + static_cast<std::size_t>(gy) * glyph.width;
    std::uint8_t* dst = target.pixels.data() + static_cast<std::size_t>(ty) * target.width;
    for (int gx = 0; gx < glyph.width; ++gx) {
      int tx = x0 + gx;
      if (tx < 0 || tx >= target.width) continue;
      if (src[gx] > dst[tx]) dst[tx] = src[gx];
    }
  }
}

int TextFont::DrawLine(std::string_view cp932Line, int x, int y, CoverageBitmap& target) {
  int pen = x;
  ForEachCp932Char(cp932Line, [&](std::string_view ch) {
    const GlyphImage& g = Glyph(ch);
    DrawGlyph(g, pen, y, target);
    pen += g.advance;
  });
  // Equals `MeasureLine` for the same text, as both add up the same cached advances; clipping does
  // not shorten it.
  return pen - x;
}

}  // namespace plat
