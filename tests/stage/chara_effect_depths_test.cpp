// The character drawn plainly and through the effects 回転A (from a bitmap of large cells), 回転（奥）,
// 円, 拡大, 色変化, 半透明, モザイク and ぼかし, through cChara::Draw in every DirectDraw depth and under
// Direct3D while the character blinks in its invincible colour. The display is set
// up as start-up and the play scene leave it: the palette picture gives the palette and the
// transparent colour, 8-bit colour loads its colour-mixing table, the character sheet and the work
// surfaces are loaded from the table of standard surfaces. The whole back buffer is compared with a
// picture built here from each effect's rule for the depth: 8-bit colour mixes through the table,
// 16-bit DirectDraw works on 5- and 6-bit channels (widened to 0..255 and narrowed again where the
// rule says so), the true-colour depths on bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "circle_band_walk.h"
#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/mode_palette.h"
#include "draw/palette_setup.h"
#include "draw/standard_surfaces.h"
#include "draw/tint_effects.h"
#include "platform/frame_presenter.h"
#include "platform/raster_device.h"
#include "platform/raster_surface.h"
#include "records/database.h"
#include "records/system_data.h"
#include "shell/system_ini.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/draw_src.h"
#include "stage_fixture.h"
#include "support/bmp_writer.h"
#include "support/byte_builder.h"
#include "support/effect_db_fixture.h"
#include "support/temp_dir.h"

namespace chara_effect_depths_test {

struct Display {
  const char* name;
  int bDirect3D, nBpp, bWindowed;
  plat::RasterPersonality personality;
  bool blink;  // the character is in its invincible time and blinks in an animated colour
};

const Display kDisplays[] = {
    {"DirectDraw8", 0, 8, 0, plat::RasterPersonality::DirectDraw8, false},
    {"DirectDraw16", 0, 16, 1, plat::RasterPersonality::DirectDraw16, false},
    {"DirectDraw32", 0, 32, 0, plat::RasterPersonality::DirectDraw32, false},
    {"Direct3D32Blinking", 1, 32, 1, plat::RasterPersonality::Direct3D32, true},
};
void PrintTo(const Display& d, std::ostream* os) { *os << d.name; }

constexpr int kX = 100, kY = 50;  // the screen rectangle's top-left corner
constexpr int kCellX = 32;        // cell 1 of the first character sheet
constexpr int kTint = 5;          // the palette colour of 色変化 (the low byte of 0x105)
constexpr int kBackground = 9;    // the palette colour the back buffer is filled with

// The palette picture's colours that the tests use; entry 0, its top-left pixel, is the
// transparent colour. Every channel is 8k + 7 (red, blue) or 4k + 3 (green), so that its 5- and
// 6-bit form k is the same whichever way it is narrowed.
PALETTEENTRY PaletteColour(int i) {
  switch (i) {
    case 0: return {255, 0, 255, 0};
    case kTint: return {167, 43, 207, 0};  // 20, 10, 25 at 16 bits
    case kBackground: return {55, 131, 95, 0};
    default: {
      const int k = i % 32;
      return {static_cast<BYTE>(8 * k + 7), static_cast<BYTE>(4 * (i % 64) + 3), static_cast<BYTE>(8 * (31 - k) + 7),
              0};
    }
  }
}

// The colour-mixing table of 8-bit colour: entry 256 a + b. Any fixed mix that never gives index 0
// and is not symmetric, so that a lookup with the two indices exchanged shows.
int Mix8(int a, int b) { return 1 + (a * 5 + b * 3) % 255; }

// A pixel as the depth holds it: a palette index (8 bits) in r, or red, green and blue at the
// depth's channel widths (5, 6 and 5 bits at 16 bits, bytes otherwise).
struct Px {
  int r, g, b;
};

// The character sheet (96 x 256): every pixel differs from every other. The true-colour picture has
// red 8 (x mod 32) + 7, green 4 (y mod 64) + 3 and blue 8 k + 7 with k = 1 + (5x + 3y) mod 29, so at
// 16 bits it holds x mod 32, y mod 64 and k; no pixel has the transparent colour.
constexpr int kSheetW = 96, kSheetH = 256;
int SheetIndex(int x, int y) { return 1 + (x * 7 + y * 13) % 250; }
std::uint32_t SheetRgb(int x, int y) {
  const int k = 1 + (x * 5 + y * 3) % 29;
  return static_cast<std::uint32_t>(8 * (x % 32) + 7) << 16 | static_cast<std::uint32_t>(4 * (y % 64) + 3) << 8 |
         static_cast<std::uint32_t>(8 * k + 7);
}

// An 8-bit bitmap file with the palette's colours as its table.
std::string PaletteBmp(int w, int h, int (*index)(int, int)) {
  const int stride = (w + 3) & ~3;
  const auto size = static_cast<std::uint32_t>(stride * h);
  ByteBuilder b;
  b.U8('B').U8('M').U32(54 + 1024 + size).U32(0).U32(54 + 1024);
  b.U32(40).I32(w).I32(h).I16(1).I16(8).U32(0).U32(size).I32(2835).I32(2835).U32(256).U32(0);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY e = PaletteColour(i);
    b.U8(e.peBlue).U8(e.peGreen).U8(e.peRed).U8(0);
  }
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < stride; ++x) b.U8(static_cast<std::uint8_t>(x < w ? index(x, y) : 0));
  return b.bytes;
}
// The palette picture: colour 16 r + c at (c, 8 + r), the transparent colour above.
int PaletteIndexAt(int x, int y) { return y < 8 ? 0 : 16 * (y - 8) + x; }

class CharaEffectDepths : public StageFixture, public EffectDb, public ::testing::WithParamInterface<Display> {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    dir = std::make_unique<TempDir>();
    StartFreshReport();
    savedIni = SystemIni;
    savedSystem = SystemData;
    std::memcpy(savedSrc, SrcPalette, sizeof savedSrc);
    std::memcpy(savedWork, WorkPalette, sizeof savedWork);
    std::memcpy(savedCurrent, palCurrent, sizeof savedCurrent);
    std::memcpy(savedBase, palBase, sizeof savedBase);
    std::memcpy(savedTable, BlendTable8, sizeof savedTable);
    std::memcpy(savedColours, AnimColorTable, sizeof savedColours);
    const Display& d = GetParam();
    const bool eight = d.nBpp == 8;

    dir->Write("bmp/plt/Palette.bmp", PaletteBmp(16, 24, PaletteIndexAt));
    std::string table(kHbtTableSize, '\0');
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(256 * a + b)] = static_cast<char>(Mix8(a, b));
    dir->Write("bmp/hbt/hbt00.dat", table);
    dir->Write("bmp/Character1.bmp",
               eight ? Bmp8File(kSheetW, kSheetH, SheetIndex) : Bmp24File(kSheetW, kSheetH, SheetRgb));

    // Start-up: the device, the shared textures, the palette and transparent colour, the colour
    // scheme of 8-bit colour; then the play scene's choice of image set and its surfaces.
    SystemIni.DD_VideoStretch = 0;
    plat::GetRasterDevice().caps = plat::RasterCaps{};
    std::memset(StdSurface, 0, sizeof StdSurface);
    BuildStdSurfaceInfo(StdSurfaceInfo);
    ASSERT_TRUE(DDInit(d.bDirect3D, nullptr, 640, 480, d.nBpp, 0, d.bWindowed, 1, 60, 0, StdSurface, StdSurfaceInfo,
                       STD_SURFACE_COUNT, 0));
    ASSERT_EQ(DDPersonality(), d.personality);
    if (lpDTCon) LinkMirrorSurfaces(StdSurface);
    ASSERT_TRUE(SetUpPaletteAndTransparentColour(d.nBpp));
    if (eight) {
      ASSERT_EQ(LoadModePalette(0), 1);
    }
    SelectImageSet();
    const int surfaces[] = {4, 5, 22, 23, 67, 68, 69, 70};
    ASSERT_TRUE(DDLoadSurfaces(StdSurface, surfaces, 8));

    // Cell 1 of the first sheet, picture row 2, facing left, 32 x 32 at (kX, kY).
    Database.Reset();
    c.charDef.nImageKind = 1;
    c.nGraphic = 1;
    DefBaseRow(c.charDef) = 2;
    c.nFacing = 0;
    c.dX = 320 + kX;
    c.dY = 320 + kY;
    c.nBaseDispW = c.nBaseDispH = 32;
    Scale(1);
    if (d.blink) {
      // Invincible, in colour 3, which the frame driver's colour cycle has brought to red 100 (the
      // level before the second step of 100), added to the picture.
      DefDamageMode(c.charDef) = 1;
      DefInvincibleColour(c.charDef) = 3;
      SystemData.bCompat287 = 1;
      SystemData.nColourCycleStep = 100;
      ResetPaletteCycle();
      CyclePalette();
      CyclePalette();
    }
  }
  void TearDown() override {
    lpMarkSheet = lpWorkA = lpWorkB = lpWorkC = nullptr;
    DDReleaseSurfaceVector(CharaBmpSurfaces);  // the character's own bitmaps, where a test loaded them
    CharaBmpSurfaces.clear();
    for (DDSURFACEDATA& sd : StdSurface) DDReleaseSurface(&sd);
    std::memset(StdSurface, 0, sizeof StdSurface);
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearFramePresenters();
    Restore();
    ResetPaletteCycle();
    std::memcpy(AnimColorTable, savedColours, sizeof savedColours);
    std::memcpy(BlendTable8, savedTable, sizeof savedTable);
    std::memcpy(palBase, savedBase, sizeof savedBase);
    std::memcpy(palCurrent, savedCurrent, sizeof savedCurrent);
    std::memcpy(WorkPalette, savedWork, sizeof savedWork);
    std::memcpy(SrcPalette, savedSrc, sizeof savedSrc);
    SystemData = savedSystem;
    SystemIni = savedIni;
    dir.reset();
    StageFixture::TearDown();
  }

  // The character's own bitmap (entry 1), eight cells of 64 x 64 in a row, loaded as the play scene
  // loads it, and the character drawn from it.
  void UseBitmapWithLargeCells() {
    dir->Write("bmp/Own.bmp", Bpp() == 8 ? Bmp8File(512, 64, SheetIndex) : Bmp24File(512, 64, SheetRgb));
    Database.m_BmpCharaExc.resize(2);
    Database.m_BmpCharaExc[1].strFile = "bmp\\Own.bmp";
    Database.m_BmpCharaExc[1].bLargeCells = 1;
    Database.m_BmpCharaExc[1].nCellScale = 2;
    scene->LoadCharaBitmaps();
    c.charDef.nImageKind = 4;
    c.nGraphic = 1;
  }
  // The left edge of the character's cell in that bitmap: the picture row is the cell number.
  int LargeCellX() const { return (Blink() ? 6 : 2) * 64; }

  int Bpp() const { return GetParam().nBpp; }
  bool Blink() const { return GetParam().blink; }
  // The picture row's top: row 2, or row 6 while invincible (the animation set's damage offset 4).
  int CellY() const { return Blink() ? 6 * 32 : 2 * 32; }

  void Scale(int s) {
    DefScale(c.charDef) = static_cast<std::int8_t>(s);
    c.nDispW = c.nDispH = 32 * s;
  }
  // The character effect as database entry 1, started as the program starts it.
  void Run(int kind, int start, int p4 = 0, int p5 = 0) {
    CharaEffects({{kind, 100, start, start, p4, p5}});
    c.fx.Start(1, 0, 0);
    ASSERT_EQ(c.fx.nEffect, 1);
  }
  // One frame on a back buffer filled with the background colour; `want` starts as that picture.
  void Frame() {
    DDFillSurface(&BackBuffer, kBackground);
    want.assign(640 * 480, 0);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) want[static_cast<std::size_t>(y) * 640 + x] = Back(x, y);
    ASSERT_NE(want[0], 0u);
    c.Draw(&BackBuffer, 0);
  }
  std::uint32_t Back(int x, int y) const {
    const std::uint32_t p = DDRasterOf(&BackBuffer)->Get(x, y);
    return Bpp() == 32 ? p & 0xFFFFFFu : p;
  }
  void Put(int x, int y, Px p) {
    if (x < 0 || x >= 640 || y < 0 || y >= 480) return;
    std::uint32_t v;
    if (Bpp() == 8)
      v = static_cast<std::uint32_t>(p.r);
    else if (Bpp() == 16)
      v = static_cast<std::uint32_t>(p.r << 11 | p.g << 5 | p.b);
    else
      v = static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b);
    want[static_cast<std::size_t>(y) * 640 + x] = v;
  }
  ::testing::AssertionResult Shows() const {
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::uint32_t w = want[static_cast<std::size_t>(y) * 640 + x];
        if (Back(x, y) != w && wrong++ < 5)
          first << " (" << x << ", " << y << "): " << std::hex << Back(x, y) << " not " << w << std::dec;
      }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, first" << first.str();
  }

  // The sheet's pixel at (x, y) as the depth holds it.
  Px Sheet(int x, int y) const {
    if (Bpp() == 8) return {SheetIndex(x, y), 0, 0};
    const std::uint32_t rgb = SheetRgb(x, y);
    const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    if (Bpp() == 16) return {r / 8, g / 4, b / 8};
    return {r, g, b};
  }
  // The pixel at (x, y) of the cell at the character's screen size (each cell pixel s x s).
  Px Cell(int x, int y, int s) const { return Sheet(kCellX + x / s, CellY() + y / s); }
  // The blink colour added to a true-colour pixel: red 100, saturating.
  Px Blinked(Px p) const {
    if (Blink()) p.r = std::min(255, p.r + 100);
    return p;
  }

  std::unique_ptr<TempDir> dir;
  SYSTEMINIDATA savedIni;
  cSystemData savedSystem;
  PALETTEENTRY savedSrc[256], savedWork[256], savedCurrent[256], savedBase[256];
  BYTE savedTable[kHbtTableSize];
  ANIMCOLOR savedColours[10];
  std::vector<std::uint32_t> want;
  cChara c;
};

// 5- and 6-bit channels widened to 0..255 and narrowed back, truncating.
int Widen(int v, int mask) { return v * 255 / mask; }
int Narrow(int v, int mask) { return v * mask / 255; }
constexpr int kMasks[3] = {31, 63, 31};

// 円: the rows of the cell inside a circle of the current radius about its middle, in bands of the
// roughness, never beyond the cell; radius and roughness grow with the scale. Under Direct3D the
// cell is read from the character work surface, a system-memory texture, into which the blink
// colour is not drawn: the circle shows the plain picture.
TEST_P(CharaEffectDepths, CircleShowsTheCellInsideTheRadius) {
  struct Case {
    int scale, radius, band;
  } cases[] = {{1, 20, 1}, {1, 12, 1}, {1, 13, 3}, {2, 10, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " radius " << k.radius << " band " << k.band);
    Scale(k.scale);
    Run(10, k.radius, k.band);
    Frame();
    const int w = 32 * k.scale, half = w / 2, r = k.radius * k.scale, b = k.band * k.scale;
    // Rows `rows` high from cell row half + j, as wide as the circle is at row offset m.
    auto span = [&](int j, int rows, int m) {
      int s = static_cast<int>(std::floor(std::sqrt(static_cast<double>(r * r - m * m))));
      if (s == r) s = r - 1;
      int from = half - s, width = 2 * s;
      if (from < 0) {
        width += from;
        from = 0;
      }
      if (from + width >= w) width = w - from;
      for (int row = 0; row < rows; ++row)
        for (int i = 0; i < width; ++i)
          Put(kX + from + i, kY + half + j + row, Cell(from + i, half + j + row, k.scale));
    };
    WalkCircleBands(r, b, half, span);
    EXPECT_TRUE(Shows());
  }
}

// 色変化 toward palette colour 5 at the current level: in 8-bit colour as many lookups of the
// colour-mixing table; in 16-bit DirectDraw channels and the palette's 5- and 6-bit colour widened,
// halved toward each other as many times and narrowed; in 32-bit DirectDraw bytes halved toward the
// colour. While blinking under Direct3D the cell goes through the character work surface, a
// system-memory texture, so the tint is mixed in memory (an exact half at level 1, the colour's
// weight 64/255 at level 2, 32/255 at level 3) on the plain picture.
TEST_P(CharaEffectDepths, TintMixesTowardThePaletteColour) {
  struct Case {
    int scale, level;
  } cases[] = {{1, 1}, {1, 2}, {2, 3}};
  const Px tint = Bpp() == 16 ? Px{20, 10, 25} : Px{167, 43, 207};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " level " << k.level);
    Scale(k.scale);
    Run(13, k.level, 0x100 | kTint);
    Frame();
    const int w = 32 * k.scale;
    const float weight = (k.level == 2 ? 64 : 32) * 0.003921568859368563f;
    for (int y = 0; y < w; ++y)
      for (int x = 0; x < w; ++x) {
        Px p = Cell(x, y, k.scale);
        int* ch[3] = {&p.r, &p.g, &p.b};
        const int t[3] = {tint.r, tint.g, tint.b};
        if (Bpp() == 8) {
          for (int n = 0; n < k.level; ++n) p.r = Mix8(p.r, kTint);
        } else if (Bpp() == 16) {
          for (int i = 0; i < 3; ++i) {
            int v = Widen(*ch[i], kMasks[i]);
            for (int n = 0; n < k.level; ++n) v = (v + Widen(t[i], kMasks[i])) >> 1;
            *ch[i] = Narrow(v, kMasks[i]);
          }
        } else if (!Blink()) {
          for (int i = 0; i < 3; ++i)
            for (int n = 0; n < k.level; ++n) *ch[i] = (*ch[i] + t[i]) >> 1;
        } else {
          for (int i = 0; i < 3; ++i)
            *ch[i] = k.level == 1 ? (*ch[i] + t[i]) >> 1
                                  : static_cast<int>(weight * static_cast<float>(*ch[i]) +
                                                     (1.0f - weight) * static_cast<float>(t[i]));
        }
        Put(kX + x, kY + y, p);
      }
    EXPECT_TRUE(Shows());
  }
}

// モザイク of cells of the current strength (times the scale), the last row and column of cells cut
// at the picture's edge: in 16-bit DirectDraw each cell the mean of its widened channels, narrowed
// back; in 32-bit DirectDraw the mean of its bytes; in 8-bit colour and under Direct3D the colour of
// its top-left pixel, there with the blink colour added as the result is drawn.
TEST_P(CharaEffectDepths, MosaicFillsCellsOfTheStrength) {
  struct Case {
    int scale, strength;
  } cases[] = {{1, 3}, {2, 3}, {1, 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " strength " << k.strength);
    Scale(k.scale);
    Run(15, k.strength);
    Frame();
    const int w = 32 * k.scale, cell = k.strength * k.scale;
    for (int y0 = 0; y0 < w; y0 += cell)
      for (int x0 = 0; x0 < w; x0 += cell) {
        const int x1 = std::min(x0 + cell, w), y1 = std::min(y0 + cell, w);
        Px colour = Cell(x0, y0, k.scale);
        if (Bpp() == 16 || (Bpp() == 32 && !Blink())) {
          int sum[3] = {0, 0, 0}, n = 0;
          for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
              const Px p = Cell(x, y, k.scale);
              const int v[3] = {p.r, p.g, p.b};
              for (int i = 0; i < 3; ++i) sum[i] += Bpp() == 16 ? Widen(v[i], kMasks[i]) : v[i];
              ++n;
            }
          int mean[3];
          for (int i = 0; i < 3; ++i) mean[i] = Bpp() == 16 ? Narrow(sum[i] / n, kMasks[i]) : sum[i] / n;
          colour = {mean[0], mean[1], mean[2]};
        }
        colour = Blinked(colour);
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) Put(kX + x, kY + y, colour);
      }
    EXPECT_TRUE(Shows());
  }
}

// ぼかし: each pixel the mean of the window from −strength to strength − 1 around it inside the
// picture (the strength times the scale), of the raw channels at 16 bits and of the bytes at 32, the
// blink colour added under Direct3D; in 8-bit colour, where there is no blur, the picture tinted
// toward colour 31 by as many lookups of the colour-mixing table as the current value.
TEST_P(CharaEffectDepths, BlurAveragesTheWindowOfTheStrength) {
  struct Case {
    int scale, strength;
  } cases[] = {{1, 2}, {2, 2}, {1, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " strength " << k.strength);
    Scale(k.scale);
    Run(16, k.strength);
    Frame();
    const int w = 32 * k.scale, reach = k.strength * k.scale;
    for (int y = 0; y < w; ++y)
      for (int x = 0; x < w; ++x) {
        if (Bpp() == 8) {
          Px p = Cell(x, y, k.scale);
          for (int n = 0; n < k.strength; ++n) p.r = Mix8(p.r, 31);
          Put(kX + x, kY + y, p);
          continue;
        }
        int sum[3] = {0, 0, 0}, n = 0;
        for (int j = -reach; j < reach; ++j)
          for (int i = -reach; i < reach; ++i) {
            if (x + i < 0 || x + i >= w || y + j < 0 || y + j >= w) continue;
            const Px p = Cell(x + i, y + j, k.scale);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
            ++n;
          }
        Put(kX + x, kY + y, Blinked({sum[0] / n, sum[1] / n, sum[2] / n}));
      }
    EXPECT_TRUE(Shows());
  }
}

// The picture itself: with no effect, or an effect of kind 0, the cell at the screen rectangle, each
// pixel s x s for a giant; 回転（奥） at counter 0 the cell, at counter 2 x half its width the mirror
// picture (read right to left within the cell), both at full size; 拡大 to 64 pixels the cell twice
// as large, 16 pixels out on every side, and for a giant of scale 2 to 96 the resized cell twice as
// large again, 32 pixels out. Under Direct3D the blink colour is added as the sheet is drawn; the
// giant's 拡大 reads the character work surface, a system-memory texture into which the blink colour
// is not drawn.
TEST_P(CharaEffectDepths, PlainTurnAndZoomFromTheSheet) {
  struct Case {
    const char* what;
    int kind, scale, value;
    int left, top, size, pixel;  // the picture's place and size; cell pixels per screen pixel: size / pixel
    bool mirror, blinked;
  } cases[] = {
      {"no effect", -1, 1, 0, kX, kY, 32, 1, false, true},
      {"no effect, giant", -1, 2, 0, kX, kY, 64, 2, false, true},
      {"none", 0, 1, 0, kX, kY, 32, 1, false, true},
      {"none, giant", 0, 2, 0, kX, kY, 64, 2, false, true},
      {"turn at 0", 9, 1, 0, kX, kY, 32, 1, false, true},
      {"turned", 9, 1, 32, kX, kY, 32, 1, true, true},
      {"turn at 0, giant", 9, 2, 0, kX, kY, 64, 2, false, true},
      {"turned, giant", 9, 2, 64, kX, kY, 64, 2, true, true},
      {"zoom", 11, 1, 64, kX - 16, kY - 16, 64, 2, false, true},
      {"zoom, giant", 11, 2, 96, kX - 32, kY - 32, 128, 4, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Scale(k.scale);
    if (k.kind >= 0) Run(k.kind, k.value);
    Frame();
    for (int y = 0; y < k.size; ++y)
      for (int x = 0; x < k.size; ++x) {
        const int cx = x / k.pixel, cy = y / k.pixel;
        const Px p = Sheet(k.mirror ? kCellX + 31 - cx : kCellX + cx, CellY() + cy);
        Put(k.left + x, k.top + y, k.blinked ? Blinked(p) : p);
      }
    EXPECT_TRUE(Shows());
  }
}

// 破裂, 分割（横）, 分割（縦）, 波（横）, 波（縦）, 回転A and 回転B at rest (no distance, no shift, no
// amplitude, angle 0) show the cell as it is; under Direct3D the blink colour is added as they read
// the sheet, while a giant's resized cell comes from the character work surface, a system-memory
// texture into which the blink colour is not drawn.
TEST_P(CharaEffectDepths, EffectsAtRestShowTheCell) {
  struct Case {
    const char* what;
    int kind, p4, p5;
  } cases[] = {{"破裂", 1, 0, 0},     {"分割（横）", 2, 4, 0}, {"分割（縦）", 3, 4, 0}, {"波（横）", 4, 2, 4},
               {"波（縦）", 5, 2, 4}, {"回転A", 7, 0, 0},      {"回転B", 8, 0, 0}};
  for (const Case& k : cases)
    for (int s : {1, 2}) {
      if (k.kind == 7 && s == 2) continue;  // 回転A resizes a giant through a square of its own
      SCOPED_TRACE(testing::Message() << k.what << ", scale " << s);
      Scale(s);
      Run(k.kind, 0, k.p4, k.p5);
      Frame();
      for (int y = 0; y < 32 * s; ++y)
        for (int x = 0; x < 32 * s; ++x) Put(kX + x, kY + y, s == 1 ? Blinked(Cell(x, y, s)) : Cell(x, y, s));
      EXPECT_TRUE(Shows());
    }
}

// レンズ: the cell seen through a lens of radius ⌊√2 × (max(|ox|, |oy|) + width / 2)⌋ about its middle
// moved by the offsets (p4, p5, times the scale), drawn at the character's middle moved by the same
// offsets; a place of the lens that reads outside the cell shows what is below. Under Direct3D the
// lens is made in the second work surface and drawn from there with the blink colour.
TEST_P(CharaEffectDepths, LensMagnifiesTheCell) {
  struct Case {
    int scale, p4, p5, distance, radius;
  } cases[] = {{1, 4, -2, 12, 28}, {2, 4, -2, 12, 56}, {1, 1, -5, 12, 29}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale);
    Scale(k.scale);
    Run(12, k.distance, k.p4, k.p5);
    Frame();
    const int w = 32 * k.scale, ox = k.p4 * k.scale, oy = k.p5 * k.scale, r = k.radius, v = k.distance * k.scale;
    const int e = static_cast<int>(std::sqrt(static_cast<double>(r * r + v * v)));
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i) {
        if (i * i + j * j > r * r) continue;
        const double z = std::sqrt(static_cast<double>(e * e - (i * i + j * j)));
        const int a = z != 0 ? static_cast<int>(std::trunc(i * v / z + 0.5)) : i;
        const int b = z != 0 ? static_cast<int>(std::trunc(j * v / z + 0.5)) : j;
        const int sx = w / 2 + ox + a, sy = w / 2 + oy + b;
        if (sx < 0 || sx >= w || sy < 0 || sy >= w) continue;
        Put(kX + w / 2 + ox + i, kY + w / 2 + oy + j, Blinked(Cell(sx, sy, k.scale)));
      }
    EXPECT_TRUE(Shows());
  }
}

// The blink colour of a character drawn through an effect that reads the sheet is put back after it:
// the next character drawn, one that is not invincible, shows its plain picture.
TEST_P(CharaEffectDepths, TheBlinkColourEndsWithItsCharacter) {
  cChara next;
  next.charDef.nImageKind = 1;
  next.nGraphic = 1;
  DefBaseRow(next.charDef) = 2;
  next.dX = 320 + kX + 100;
  next.dY = 320 + kY;
  next.nDispW = next.nDispH = next.nBaseDispW = next.nBaseDispH = 32;
  struct Case {
    const char* what;
    int kind, p4, p5;
  } cases[] = {
      {"破裂", 1, 0, 0}, {"分割（横）", 2, 4, 0}, {"波（横）", 4, 2, 4}, {"回転B", 8, 0, 0}, {"回転（奥）", 9, 0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Run(k.kind, 0, k.p4, k.p5);
    Frame();
    next.Draw(&BackBuffer, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        Put(kX + x, kY + y, Blinked(Cell(x, y, 1)));
        Put(kX + 100 + x, kY + y, Sheet(kCellX + x, 2 * 32 + y));
      }
    EXPECT_TRUE(Shows());
  }
}

// 半透明 shows first: the cell mixed half and half with what is below it (the background colour):
// in 8-bit colour the colour-mixing table's entry (background, cell); in 16-bit DirectDraw the
// widened channels averaged and narrowed again; in 32 bits the bytes averaged. Under Direct3D the
// blinking cell goes through the character work surface, a system-memory texture, so the mix is
// made in memory, without the blink colour; a giant's resized cell goes there at every depth.
TEST_P(CharaEffectDepths, HalfTransparencyMixesWithTheBackground) {
  const PALETTEENTRY bg = PaletteColour(kBackground);
  const Px below = Bpp() == 8    ? Px{kBackground, 0, 0}
                   : Bpp() == 16 ? Px{bg.peRed / 8, bg.peGreen / 4, bg.peBlue / 8}
                                 : Px{bg.peRed, bg.peGreen, bg.peBlue};
  for (int s : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    Scale(s);
    Run(14, 9999);  // the blink interval that keeps the picture semi-transparent
    Frame();
    for (int y = 0; y < 32 * s; ++y)
      for (int x = 0; x < 32 * s; ++x) {
        const Px p = Cell(x, y, s);
        Px mixed;
        if (Bpp() == 8) {
          mixed = {Mix8(below.r, p.r), 0, 0};
        } else if (Bpp() == 16) {
          const int a[3] = {p.r, p.g, p.b}, b[3] = {below.r, below.g, below.b};
          int m[3];
          for (int i = 0; i < 3; ++i) m[i] = Narrow((Widen(a[i], kMasks[i]) + Widen(b[i], kMasks[i])) >> 1, kMasks[i]);
          mixed = {m[0], m[1], m[2]};
        } else {
          mixed = {(p.r + below.r) >> 1, (p.g + below.g) >> 1, (p.b + below.b) >> 1};
        }
        Put(kX + x, kY + y, mixed);
      }
    EXPECT_TRUE(Shows());
  }
}

// 回転A of a character drawn from its own bitmap with cells of twice the size, at scale 1, so that
// its 64-pixel cell is shown 32 pixels large. Under DirectDraw the unscaled cell turns inside a
// cleared square of side ⌊√2 × 64⌋ = 90 (the cell's corner at (13, 13) of it), which is stretched to
// ⌊√2 × 32⌋ = 45 pixels centred on the character: every second pixel of the turned square, 6 pixels
// left of and above the screen rectangle. Under Direct3D (as 回転B) the cell is first resized into the
// character work surface, every second pixel, and that turns about the middle of the screen
// rectangle. At scale 2 the cell needs no resizing and turns as it is, with the blink colour.
TEST_P(CharaEffectDepths, RotationAOfABitmapWithLargeCells) {
  UseBitmapWithLargeCells();
  const int cellX = LargeCellX();
  const bool d3d = GetParam().bDirect3D != 0;
  struct Case {
    int scale, angle;
  } cases[] = {{1, 0}, {1, 90}, {2, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << " angle " << k.angle);
    Scale(k.scale);
    Run(7, k.angle);
    Frame();
    // The cell's pixel (i, j) of its 64 x 64.
    auto own = [&](int i, int j) { return Sheet(cellX + i, j); };
    if (k.scale == 2) {
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) Put(kX + x, kY + y, Blinked(own(x, y)));
    } else if (d3d) {
      for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
          if (k.angle == 0)
            Put(kX + i, kY + j, own(2 * i, 2 * j));
          else
            Put(kX + 1 + i, kY + j, own(2 * j, 2 * (31 - i)));
        }
    } else {
      for (int j = 7; j <= 38; ++j)
        for (int i = 7; i <= 38; ++i) {
          if (k.angle == 0)
            Put(kX - 6 + i, kY - 6 + j, own(2 * i - 13, 2 * j - 13));
          else
            Put(kX - 6 + i, kY - 6 + j, own(2 * j - 13, 77 - 2 * i));
        }
    }
    EXPECT_TRUE(Shows());
  }
}

// A giant of scale 2 drawn from its own bitmap of cells twice the size needs no resizing: 回転（奥） at
// counter 0, モザイク of strength 1 (each pixel a cell of its own: its own value, or in 16-bit
// DirectDraw its channels widened and narrowed again) and 半透明 take the whole 64-pixel cell, also
// where, under Direct3D, it is first copied into the character work surface (a system-memory
// texture: the blink colour shows where the turn reads the bitmap and where the mosaic is drawn
// from the second work surface, not in the semi-transparent picture).
TEST_P(CharaEffectDepths, LargeCellsAtTheirOwnSizeThroughEveryPath) {
  UseBitmapWithLargeCells();
  Scale(2);
  const PALETTEENTRY bg = PaletteColour(kBackground);
  const Px below = Bpp() == 8    ? Px{kBackground, 0, 0}
                   : Bpp() == 16 ? Px{bg.peRed / 8, bg.peGreen / 4, bg.peBlue / 8}
                                 : Px{bg.peRed, bg.peGreen, bg.peBlue};
  for (int kind : {9, 15, 14}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    Run(kind, kind == 9 ? 0 : kind == 15 ? 1 : 9999);
    Frame();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const Px p = Sheet(LargeCellX() + x, y);
        const int a[3] = {p.r, p.g, p.b}, b[3] = {below.r, below.g, below.b};
        int m[3];
        for (int i = 0; i < 3; ++i) {
          if (kind == 9)
            m[i] = a[i];
          else if (Bpp() != 16)
            m[i] = kind == 15 ? a[i] : (a[i] + b[i]) >> 1;
          else if (kind == 15)
            m[i] = Narrow(Widen(a[i], kMasks[i]), kMasks[i]);
          else
            m[i] = Narrow((Widen(a[i], kMasks[i]) + Widen(b[i], kMasks[i])) >> 1, kMasks[i]);
        }
        Px shown{m[0], m[1], m[2]};
        if (Bpp() == 8) shown = {kind == 14 ? Mix8(kBackground, p.r) : p.r, 0, 0};
        Put(kX + x, kY + y, kind == 14 ? shown : Blinked(shown));
      }
    EXPECT_TRUE(Shows());
  }
}

// A character drawn from its own bitmap when that bitmap could not be loaded, or when the database has
// no such entry, shows nothing through any draw method, at its size or as a giant.
TEST_P(CharaEffectDepths, CharacterWithoutItsBitmapShowsNothing) {
  Database.m_BmpCharaExc.resize(2);
  Database.m_BmpCharaExc[1].strFile = "bmp\\Missing.bmp";
  scene->LoadCharaBitmaps();
  c.charDef.nImageKind = 4;
  for (int graphic : {1, 3})
    for (int s : {1, 2})
      for (int kind = 0; kind <= 16; ++kind) {
        SCOPED_TRACE(testing::Message() << "graphic " << graphic << ", scale " << s << ", kind " << kind);
        c.nGraphic = graphic;
        Scale(s);
        Run(kind, 10, 3, 2);
        Frame();
        EXPECT_TRUE(Shows());
      }
}

INSTANTIATE_TEST_SUITE_P(Displays, CharaEffectDepths, ::testing::ValuesIn(kDisplays),
                         [](const ::testing::TestParamInfo<Display>& info) { return info.param.name; });

}  // namespace chara_effect_depths_test
