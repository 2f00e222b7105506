// Text rendering over FreeType and fontconfig: the stand-in for the GDI fonts and the Direct3D
// text object. Text arrives as CP932 bytes; glyphs are looked up by their Unicode code points.
//
// A font is made as Windows makes one: from a face name and a height that is the character cell
// height (ascent plus descent), not the em size. The Japanese face names of the projects are served
// by the IPA fonts that Debian installs (fonts-ipafont-gothic), proportional names by the
// proportional face.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cp932.h"

namespace plat {

// One rendered glyph: a coverage bitmap placed relative to the pen and the cell top.
struct GlyphImage {
  int width = 0;                       // bitmap columns
  int height = 0;                      // bitmap rows
  int left = 0;                        // from the pen position to the bitmap's first column
  int top = 0;                         // from the cell's top row to the bitmap's first row
  int advance = 0;                     // pen advance in whole pixels
  std::vector<std::uint8_t> coverage;  // width × height, 0..255 (only 0 or 255 without antialiasing)
};

// A coverage picture into which text is drawn; the drawing layer turns it into pixels.
struct CoverageBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width × height, row after row
  void Resize(int w, int h);
  void Clear();
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The installed font file that stands for a Windows face name given in CP932 ("ＭＳ ゴシック" and
// the like). Empty when not even the fallback face is installed.
std::string ResolveFontFile(std::string_view faceCp932);
// The installed family name that stands for a Japanese Windows face ("IPAPGothic" for
// "ＭＳ Ｐゴシック"); empty for a face that is not one of them.
std::string StandInFamilyName(std::string_view faceCp932);

class TextFont {
 public:
  // cellHeight: the Windows font height (> 0; a value ≤ 0 is taken as its magnitude, at least 1).
  // width: the average character width, 0 for the face's own proportions; for the Japanese faces
  // a half-width character is half an em, so the em is made 2 × width wide.
  // antialias: grey coverage, or only 0 and 255 (the 8-bit display has no room for grey levels).
  // Null when no face could be opened.
  static std::unique_ptr<TextFont> Create(std::string_view faceCp932, int cellHeight, int width, bool antialias);
  ~TextFont();
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  int CellHeight() const { return m_cellHeight; }
  int Ascent() const { return m_ascent; }
  bool Antialiased() const { return m_antialias; }
  const std::string& FilePath() const { return m_filePath; }

  // The glyph of one CP932 character (one byte, or a lead and a trail byte). Rendered once and
  // kept. A character with no Unicode form or no glyph in the face gives the face's missing glyph.
  const GlyphImage& Glyph(std::string_view cp932Char);
  // Width in pixels of one line of CP932 text (the sum of the advances); the height is the cell.
  int MeasureLine(std::string_view cp932Line);
  // Draws one line with the top-left corner of its first cell at (x, y); coverage is combined by
  // taking the larger value, pixels outside the bitmap are dropped. Returns the pen advance.
  int DrawLine(std::string_view cp932Line, int x, int y, CoverageBitmap& target);
  // Draws one glyph at pen position (x, y) (cell top-left), as DrawLine does for each character.
  void DrawGlyph(const GlyphImage& glyph, int x, int y, CoverageBitmap& target) const;

 private:
  TextFont() = default;
  bool Open(const std::string& file, int cellHeight, int width, bool antialias);
  void Render(std::uint32_t code, GlyphImage& out);

  struct Impl;
  std::unique_ptr<Impl> m_impl;
  std::string m_filePath;
  int m_cellHeight = 0;
  int m_ascent = 0;
  bool m_antialias = true;
  std::unordered_map<std::uint32_t, GlyphImage> m_glyphs;  // by CP932 code (lead << 8 | trail)
};

// Splits CP932 text into characters: a lead byte followed by a valid trail byte is one character,
// anything else one byte. Calls fn(std::string_view character) for each.
template <class Fn>
void ForEachCp932Char(std::string_view text, Fn&& fn);

template <class Fn>
void ForEachCp932Char(std::string_view text, Fn&& fn) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = 1;
    if (i + 1 < text.size() && IsCp932Lead(static_cast<unsigned char>(text[i])) &&
        IsCp932Trail(static_cast<unsigned char>(text[i + 1])))
      n = 2;
    fn(text.substr(i, n));
    i += n;
  }
}

}  // namespace plat
