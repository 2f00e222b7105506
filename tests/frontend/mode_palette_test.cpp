#include <gtest/gtest.h>

#include "draw/draw_state.h"
#include "frontend/mode_palette.h"
#include "frontend/system_data.h"

namespace {

void Numbered(PALETTEENTRY* pal) {
  for (int i = 0; i < 256; ++i) pal[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, 0, 0};
}

TEST(ModePaletteTest, SchemesRotateOrRepeatOneRow) {
  PALETTEENTRY pal[256];
  struct Case {
    int scheme, entry, wantOriginal;
  } cases[] = {
      {0, 16, 16},   {1, 32, 16},   {1, 16, 192},  {1, 207, 191}, {11, 16, 32},
      {12, 16, 16},  {12, 207, 31}, {12, 100, 20}, {23, 16, 192}, {23, 207, 207},
      {5, 15, 15},   {5, 208, 208}, {23, 0, 0},    {23, 255, 255},
  };
  for (const Case& c : cases) {
    Numbered(pal);
    ApplyColourScheme(pal, c.scheme);
    EXPECT_EQ(pal[c.entry].peRed, c.wantOriginal) << "scheme " << c.scheme << " entry " << c.entry;
  }
}

TEST(ModePaletteTest, OutsideEightBitDirectDrawNothingIsLoaded) {
  EXPECT_EQ(LoadModePalette(3), 1);  // no device: 32 bits, and no files are needed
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
  lpDTCon = saved;
  SystemData.nColourCycleStep = savedStep;
  ResetPaletteCycle();
}

}  // namespace
