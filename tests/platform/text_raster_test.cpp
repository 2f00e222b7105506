#include "platform/text_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

std::string InstalledName(const std::string& file) {
  std::error_code ec;
  return std::filesystem::canonical(file, ec).filename().string();
}

bool HasInk(const plat::GlyphImage& g) {
  return std::any_of(g.coverage.begin(), g.coverage.end(), [](std::uint8_t v) { return v != 0; });
}

}  // namespace

TEST(TextRaster, FaceNamesMapToTheIpaFaces) {
  struct Case {
    const char* face;
    const char* file;
  } cases[] = {
      {"ＭＳ ゴシック", "ipag.ttf"},      {"ＭＳ Ｐゴシック", "ipagp.ttf"},
      {"MS Gothic", "ipag.ttf"},          {"MS PGothic", "ipagp.ttf"},
      {"MS UI Gothic", "ipagp.ttf"},      {"ＭＳ 明朝", "ipam.ttf"},
      {"ＭＳ Ｐ明朝", "ipamp.ttf"},       {"", "ipag.ttf"},
      {"NoSuchFaceAnywhere", "ipag.ttf"},
  };
  for (const Case& c : cases) EXPECT_EQ(InstalledName(plat::ResolveFontFile(c.face)), c.file) << c.face;
}

// The height given to a font is the cell: every glyph lies inside rows 0 .. height - 1, and the
// tallest glyphs and the descenders together reach near both ends of the cell.
TEST(TextRaster, HeightIsTheCellHeight) {
  for (int h : {12, 16, 24, 32}) {
    auto font = plat::TextFont::Create("ＭＳ ゴシック", h, 0, true);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->CellHeight(), h);
    int top = h, bottom = 0;
    for (const char* ch : {"あ", "漢", "A", "g", "j", "|"}) {
      const plat::GlyphImage& g = font->Glyph(ch);
      ASSERT_TRUE(HasInk(g)) << ch;
      EXPECT_GE(g.top, 0) << h << ' ' << ch;
      EXPECT_LE(g.top + g.height, h) << h << ' ' << ch;
      top = std::min(top, g.top);
      bottom = std::max(bottom, g.top + g.height);
    }
    EXPECT_LE(top, h / 8 + 1) << h;
    EXPECT_GE(bottom, h - h / 8 - 1) << h;
    // A monospaced Japanese face: full-width characters are twice as wide as half-width ones.
    EXPECT_NEAR(font->Glyph("あ").advance, 2 * font->Glyph("A").advance, 1) << h;
  }
}

TEST(TextRaster, WidthSetsTheHalfWidthAdvance) {
  auto font = plat::TextFont::Create("ＭＳ ゴシック", 16, 8, true);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Glyph("A").advance, 8);
  EXPECT_EQ(font->Glyph("あ").advance, 16);
}

TEST(TextRaster, MonochromeHasNoGreyLevels) {
  auto mono = plat::TextFont::Create("ＭＳ ゴシック", 16, 0, false);
  auto grey = plat::TextFont::Create("ＭＳ ゴシック", 16, 0, true);
  ASSERT_TRUE(mono && grey);
  bool greyLevels = false;
  for (const char* ch : {"あ", "漢", "S", "@"}) {
    const plat::GlyphImage& m = mono->Glyph(ch);
    ASSERT_TRUE(HasInk(m)) << ch;
    for (std::uint8_t v : m.coverage) EXPECT_TRUE(v == 0 || v == 255) << ch;
    for (std::uint8_t v : grey->Glyph(ch).coverage) greyLevels |= v != 0 && v != 255;
  }
  EXPECT_TRUE(greyLevels);
}

// CP932 lookups: double-byte characters, half-width katakana (single bytes 0xA1..0xDF), and a
// lead byte without its trail byte, which stays a byte of its own.
TEST(TextRaster, GlyphsAreLookedUpThroughCp932) {
  auto font = plat::TextFont::Create("ＭＳ ゴシック", 16, 0, true);
  ASSERT_TRUE(font);
  const plat::GlyphImage& kana = font->Glyph("ｱ");
  EXPECT_TRUE(HasInk(kana));
  EXPECT_EQ(kana.advance, font->Glyph("A").advance);
  EXPECT_NE(font->Glyph("ア").coverage, kana.coverage);

  std::vector<std::string> chars;
  plat::ForEachCp932Char("Aあ\x82", [&](std::string_view c) { chars.emplace_back(c); });
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[1], "あ");
  EXPECT_EQ(chars[2], "\x82");
}

TEST(TextRaster, LinesAreMeasuredAndDrawnGlyphByGlyph) {
  auto font = plat::TextFont::Create("ＭＳ Ｐゴシック", 16, 0, true);
  ASSERT_TRUE(font);
  std::string text = "あiW漢字";
  int sum = 0;
  plat::ForEachCp932Char(text, [&](std::string_view c) { sum += font->Glyph(c).advance; });
  EXPECT_EQ(font->MeasureLine(text), sum);
  EXPECT_LT(font->Glyph("i").advance, font->Glyph("W").advance);  // proportional face

  plat::CoverageBitmap whole, parts;
  whole.Resize(100, 20);
  parts.Resize(100, 20);
  EXPECT_EQ(font->DrawLine(text, 3, 2, whole), sum);
  int pen = 3;
  plat::ForEachCp932Char(text, [&](std::string_view c) {
    font->DrawGlyph(font->Glyph(c), pen, 2, parts);
    pen += font->Glyph(c).advance;
  });
  EXPECT_EQ(whole.pixels, parts.pixels);

  // Partly outside the bitmap: clipped, the visible part identical to an unclipped drawing.
  plat::CoverageBitmap clipped;
  clipped.Resize(20, 10);
  font->DrawLine(text, -5, -4, clipped);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      if (x + 8 >= 100 || y + 6 >= 20) continue;
      EXPECT_EQ(clipped.At(x, y), whole.At(x + 8, y + 6)) << x << ',' << y;
    }
}
