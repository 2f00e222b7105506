#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/mode_palette.h"
#include "draw/standard_surfaces.h"
#include "platform/frame_presenter.h"
#include "platform/raster_device.h"
#include "records/system_data.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

void Numbered(PALETTEENTRY* pal) {
  for (int i = 0; i < 256; ++i) pal[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, 0, 0};
}

TEST(ModePaletteTest, SchemesRotateOrRepeatOneRow) {
  PALETTEENTRY pal[256];
  struct Case {
    int scheme, entry, wantOriginal;
  } cases[] = {
      // Direction 1: entry i moves to i - 16 n, so entry e shows what entry e + 16 n held.
      {0, 16, 16},   {1, 32, 48},   {1, 16, 32},    {1, 207, 31}, {11, 16, 192}, {12, 16, 16}, {12, 207, 31},
      {12, 100, 20}, {23, 16, 192}, {23, 207, 207}, {5, 15, 15},  {5, 208, 208}, {23, 0, 0},   {23, 255, 255},
  };
  for (const Case& c : cases) {
    Numbered(pal);
    ApplyColourScheme(pal, c.scheme);
    EXPECT_EQ(pal[c.entry].peRed, c.wantOriginal) << "scheme " << c.scheme << " entry " << c.entry;
  }
}

// Only 8-bit DirectDraw needs the colour tables: every other mode succeeds in a folder without
// them, whatever depth the display had before.
TEST(ModePaletteTest, OutsideEightBitDirectDrawNothingIsLoaded) {
  TempDir dir;  // no bmp\hbt, no palette bitmap
  const DDDISPLAYSETTINGS savedDisplay = DDDisplay;
  DTCONTROLLER* savedController = lpDTCon;
  DTCONTROLLER controller{};
  struct {
    bool direct3D;
    int bpp;
  } cases[] = {{false, 16}, {false, 24}, {false, 32}, {true, 8}, {true, 16}, {true, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.direct3D ? "Direct3D " : "DirectDraw ") + std::to_string(c.bpp));
    lpDTCon = c.direct3D ? &controller : nullptr;
    DDDisplay.nBpp = c.bpp;
    EXPECT_EQ(LoadModePalette(3), 1);
  }
  lpDTCon = savedController;
  DDDisplay = savedDisplay;
}

TEST(ModePaletteTest, Direct3DColoursFollowTheirLevelsBeforeTheStep) {
  DTCONTROLLER controller{};
  DTCONTROLLER* saved = lpDTCon;
  lpDTCon = &controller;
  int savedStep = SystemData.nColourCycleStep;
  SystemData.nColourCycleStep = 100;
  ResetPaletteCycle();
  AnimColorTable[0] = {0x12345678, 3};
  CyclePalette();
  EXPECT_EQ(AnimColorTable[1].dwColor, 0xFF000000u);
  CyclePalette();
  EXPECT_EQ(AnimColorTable[1].dwColor, 0xFF646464u);  // level 100 in all three
  EXPECT_EQ(AnimColorTable[1].nOp, 7);
  EXPECT_EQ(AnimColorTable[2].nOp, 10);
  EXPECT_EQ(AnimColorTable[3].dwColor, 0xFF640000u);
  EXPECT_EQ(AnimColorTable[7].dwColor, 0xFF640019u);  // g, 0, g / 4
  EXPECT_EQ(AnimColorTable[8].dwColor, 0xFF190064u);
  EXPECT_EQ(AnimColorTable[9].dwColor, 0xFF640000u);  // phase 0: red
  // Levels 0, 100, 200, 200 (turns), 100, 100 (a downward run ends: the phase moves on)...
  for (int n = 0; n < 4; ++n) CyclePalette();
  EXPECT_EQ(AnimColorTable[9].dwColor, 0xFF006400u);  // phase 1: green, from level 100
  EXPECT_EQ(AnimColorTable[0].dwColor, 0x12345678u) << "entry 0 is not touched";
  // Each end of a downward run moves entry 9 on to its next pattern: red, green, blue, yellow, and
  // red again.
  std::vector<std::string> patterns = {"r", "g"};
  for (int n = 0; n < 60 && patterns.size() < 5; ++n) {
    CyclePalette();
    const std::uint32_t c = AnimColorTable[9].dwColor;
    std::string p = std::string((c >> 16) & 0xFF ? "r" : "") + ((c >> 8) & 0xFF ? "g" : "") + (c & 0xFF ? "b" : "");
    if (!p.empty() && p != patterns.back()) patterns.push_back(p);
  }
  EXPECT_EQ(patterns, (std::vector<std::string>{"r", "g", "b", "rg", "r"})) << "the patterns of entry 9 in turn";
  lpDTCon = saved;
  SystemData.nColourCycleStep = savedStep;
  ResetPaletteCycle();
}

// A 4 x 4 palette picture whose colour i has red i.
std::string RedIsIndexPalette() {
  ByteBuilder bmp;
  const std::uint32_t offset = 14 + 40 + 1024;
  bmp.U8('B').U8('M').U32(offset + 16).U32(0).U32(offset);
  bmp.U32(40).I32(4).I32(4).I16(1).I16(8).U32(0).U32(16).I32(2835).I32(2835).U32(256).U32(0);
  for (int i = 0; i < 256; ++i) bmp.U8(0).U8(0).U8(static_cast<std::uint8_t>(i)).U8(0);
  for (int i = 0; i < 16; ++i) bmp.U8(0);
  return bmp.bytes;
}

// An 8-bit DirectDraw device with the standard surfaces, as start-up sets it up; released at the end.
struct EightBitDevice {
  DDSURFACEDATA surfaces[STD_SURFACE_COUNT];
  DDSURFACEINFO infos[STD_SURFACE_COUNT];
  bool ok;
  const DDDISPLAYSETTINGS savedDisplay = DDDisplay;
  EightBitDevice() {
    std::memset(surfaces, 0, sizeof surfaces);
    BuildStdSurfaceInfo(infos);
    ok = DDInit(0, nullptr, 640, 480, 8, 0, 0, 1, 60, 0, surfaces, infos, STD_SURFACE_COUNT, 0);
  }
  ~EightBitDevice() {
    DDRelease();
    DDDisplay = savedDisplay;  // the released device's 8 bits would otherwise be what the next test sees
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearFramePresenters();
  }
};

// In 8-bit DirectDraw the scheme's colours become the project palette that colour numbers are looked
// up in, and the working palette the display shows.
TEST(ModePaletteTest, EightBitSchemesBecomeTheProjectPalette) {
  TempDir dir;
  dir.Write("bmp/plt/Palette.bmp", RedIsIndexPalette());
  dir.Write("bmp/hbt/hbt01.dat", std::string(65536, '\0'));
  EightBitDevice device;
  ASSERT_TRUE(device.ok);
  ASSERT_EQ(LoadModePalette(1), 1);
  const PALETTEENTRY src32 = SrcPalette[32], work32 = WorkPalette[32], src5 = SrcPalette[5];
  EXPECT_EQ(src32.peRed, 48) << "entries 16..207 moved down by one row of 16";
  EXPECT_EQ(work32.peRed, 48);
  EXPECT_EQ(src5.peRed, 5) << "entries below 16 stay";
}

// The colour change of characters in 8-bit colour mixes through the scheme's table from its file:
// each level is one look-up of (pixel, tint colour).
TEST(ModePaletteTest, EightBitTintMixesThroughTheSchemesTable) {
  TempDir dir;
  dir.Write("bmp/plt/Palette.bmp", RedIsIndexPalette());
  std::string table(65536, '\0');
  for (int i = 0; i < 65536; ++i)
    table[static_cast<std::size_t>(i)] = static_cast<char>((i / 256 * 7 + i % 256 * 3 + 1) & 0xFF);
  dir.Write("bmp/hbt/hbt01.dat", table);
  auto T = [&](int a, int b) { return static_cast<std::uint8_t>(table[static_cast<std::size_t>(256 * a + b)]); };
  EightBitDevice device;
  ASSERT_TRUE(device.ok);
  ASSERT_EQ(LoadModePalette(1), 1);
  DDSURFACEDATA src;
  std::memset(&src, 0, sizeof src);
  ASSERT_TRUE(DDCreateSurface(&src, 4, 1, 1, 0, 0, 0, 0));
  DDFillRect(&src, 0, 0, 4, 1, 40);
  DDFillSurface(&BackBuffer, 9);
  EXPECT_TRUE(DDTintBlt(&BackBuffer, 0, 0, 4, 1, &src, 0, 0, 1, SrcPalette, BlendTable8, 6, 2));
  const std::uint32_t got = DDRasterOf(&BackBuffer)->Get(2, 0);
  DDReleaseSurface(&src);
  EXPECT_EQ(got, T(T(40, 6), 6));  // 40 -> 43 -> 64
}

// Colour cycling in 8-bit colour turns each group of four entries 208..239 one place toward its
// start every sixth frame: (a, b, c, d) becomes (b, c, d, a).
TEST(ModePaletteTest, EightBitColourCyclingTurnsTowardTheStart) {
  TempDir dir;
  dir.Write("bmp/plt/Palette.bmp", RedIsIndexPalette());
  dir.Write("bmp/hbt/hbt00.dat", std::string(65536, '\0'));
  EightBitDevice device;
  ASSERT_TRUE(device.ok);
  ASSERT_EQ(LoadModePalette(0), 1);
  const std::int32_t saved = SystemData.bPaletteCycle;
  SystemData.bPaletteCycle = 1;
  ResetPaletteCycle();
  for (int frame = 0; frame < 5; ++frame) CyclePalette();
  EXPECT_EQ(WorkPalette[208].peRed, 208) << "nothing before the sixth frame";
  CyclePalette();
  SystemData.bPaletteCycle = saved;
  ResetPaletteCycle();
  const int want[8] = {209, 210, 211, 208, 213, 214, 215, 212};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(WorkPalette[208 + i].peRed, want[i]) << 208 + i;
    EXPECT_EQ(plat::GetRasterDevice().displayPalette[static_cast<std::size_t>(208 + i)].peRed, want[i]) << 208 + i;
  }
  // The last of the eight groups, and the first entry after them, which stays.
  const int last[5] = {237, 238, 239, 236, 240};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(WorkPalette[236 + i].peRed, last[i]) << 236 + i;
    EXPECT_EQ(plat::GetRasterDevice().displayPalette[static_cast<std::size_t>(236 + i)].peRed, last[i]) << 236 + i;
  }
}

}  // namespace
