// The displays of the protagonist's hit areas: filled or framed where the areas are, larger ones
// under smaller ones, their colour stepping through the four entries of its colour.
#include <gtest/gtest.h>

#include <cstring>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/standard_surfaces.h"
#include "platform/frame_presenter.h"
#include "platform/raster_device.h"
#include "platform/raster_surface.h"
#include "records/system_data.h"
#include "shell/input.h"
#include "stage/chara_def.h"
#include "stage/stage_fixture.h"

namespace {

// Draws one protagonist on a 640 x 480 back buffer through a palette made for the test. Input
// list, palette, stage and device are global, so the input and the palette are saved before they
// are overwritten and put back in TearDown.
class ProtagonistDisplay : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    savedInput = InputList;
    std::memcpy(savedPalette, SrcPalette, sizeof savedPalette);
    SystemData.SetDefaults();
    std::memset(m_std, 0, sizeof m_std);
    BuildStdSurfaceInfo(m_info);
    plat::GetRasterDevice().caps = plat::RasterCaps{};
    // Red and green equal the entry number, so no two entries look alike and a step of one entry
    // shows as another colour.
    for (int i = 0; i < 256; ++i) SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), 0x80, 0};
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, m_std, m_info, STD_SURFACE_COUNT, 0));
    DDSetDisplayPalette(SrcPalette, 0, 256);
    DDFillSurface(&BackBuffer, 1);

    LoadedStage.SetDefaults();
    LoadedStage.SetHitLevel(13);
    // The entry must exist before Setup, which keeps a pointer into this list.
    InputList.assign(1, cInput());
    LoadedStage.anPlayerBox34[2] = LoadedStage.anPlayerBox34[3] = 40;  // item area 40 x 40
    LoadedStage.anBoxDisplay[0] = 1;                                   // body box filled
    LoadedStage.anBoxDisplay[3] = 2;                                   // item area framed
    LoadedStage.anBoxColor[0] = 2;
    LoadedStage.anBoxColor[3] = 0;
    cEdChara def;
    def.nMaxHp = 1;
    p.Setup(0, &def, 480, 480, 0);
    // The 32-pixel picture cell has its centre at (168, 168); 40 pixels around that reach from 148
    // to 187.
    p.CalcScreenRect();  // screen (152, 152): the box at (160, 160), the item area at (148, 148)
  }
  void TearDown() override {
    // The surfaces are released while the device they were made with still exists.
    for (auto& sd : m_std) DDReleaseSurface(&sd);
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearFramePresenters();
    SystemData.SetDefaults();
    InputList = savedInput;
    std::memcpy(SrcPalette, savedPalette, sizeof savedPalette);
    StageFixture::TearDown();
  }
  // Drops the alpha byte, so that comparisons see the colour only.
  static std::uint32_t At(int x, int y) { return DDRasterOf(&BackBuffer)->GetArgb(x, y) & 0xFFFFFF; }

  DDSURFACEDATA m_std[STD_SURFACE_COUNT];
  DDSURFACEINFO m_info[STD_SURFACE_COUNT];
  cPlayer p;
  std::vector<cInput> savedInput;
  PALETTEENTRY savedPalette[256];
};

// The probes sit at the edges. The box covers columns 160 to 175 and rows 160 to 183; the item
// area covers 148 to 187 both ways, so 188 is the first column outside.
TEST_F(ProtagonistDisplay, AreasAreFilledOrFramedWhereTheyAre) {
  const std::uint32_t clear = At(0, 0);
  p.Draw(&BackBuffer, 0);
  const std::uint32_t box = At(160 + 8, 160 + 12);
  EXPECT_NE(box, clear);
  EXPECT_EQ(At(160 + 15, 160 + 23), box);
  EXPECT_EQ(At(160 + 16, 160 + 12), At(200, 200)) << "the body box ends after 16 x 24 pixels";
  const std::uint32_t frame = At(148, 170);
  EXPECT_NE(frame, clear);
  EXPECT_NE(frame, box) << "each area has its own colour";
  EXPECT_EQ(At(187, 150), frame);
  EXPECT_EQ(At(150, 150), clear) << "a framed area is hollow";
  EXPECT_EQ(At(188, 170), clear);
  EXPECT_EQ(At(170, 185), clear) << "inside the frame, below the box, nothing is drawn";
}

// Four colours of eight draws each make a cycle of 32. Draws 1 to 8 show the first colour, draw 9
// the next, and draw 33 the first again.
TEST_F(ProtagonistDisplay, TheColourStepsEveryEightDrawsAndHiddenAreasKeepTheirCount) {
  p.Draw(&BackBuffer, 0);
  const std::uint32_t first = At(168, 172);
  for (int i = 1; i < 8; ++i) p.Draw(&BackBuffer, 0);
  EXPECT_EQ(At(168, 172), first);
  p.Draw(&BackBuffer, 0);
  EXPECT_NE(At(168, 172), first);
  for (int i = 9; i < 32; ++i) p.Draw(&BackBuffer, 0);
  for (const BoxView& v : p.BoxViews) EXPECT_EQ(v.nCycle, 0) << v.nType << ": 32 draws wrap, hidden ones never count";
  p.Draw(&BackBuffer, 0);
  EXPECT_EQ(At(168, 172), first);
}

TEST_F(ProtagonistDisplay, TheSightMaskLeavesItsClearPartAroundOrAheadOfTheProtagonist) {
  // A 1280 x 960 mask, dark but for a clear 20 x 20 square at its centre.
  DDSURFACEDATA& mask = StdSurface[65];
  // At twice the screen's size the mask still covers the screen with its centre on any point of
  // it. It is in the global list, not in m_std, so TearDown does not release it and the test has
  // to.
  ASSERT_TRUE(DDCreateSurface(&mask, 1280, 960, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  DDFillSurface(&mask, 5);
  DDFillRect(&mask, 630, 470, 20, 20, 0);
  const std::uint32_t clear = At(0, 0);

  p.DrawSightMask(&BackBuffer);
  EXPECT_EQ(At(0, 0), clear) << "no limited sight: no mask";

  DefSightMode(p.charDef) = 1;
  p.DrawSightMask(&BackBuffer);
  const std::uint32_t dark = At(0, 0);
  EXPECT_NE(dark, clear);
  EXPECT_EQ(At(168, 168), clear) << "the clear part is centred on the protagonist's picture";
  // The clear square reaches about 10 pixels from its centre, so 12 pixels away is already dark.
  EXPECT_EQ(At(168 + 12, 168), dark);

  // The dark pixels of the first mask are still in the buffer and would hide where the second one
  // is clear.
  DDFillSurface(&BackBuffer, 1);
  DefSightMode(p.charDef) = 2;
  p.nSightPx = 64;
  p.nFacing = 1;
  p.DrawSightMask(&BackBuffer);
  EXPECT_EQ(At(168 + 48, 168), clear) << "facing right, it sees ahead";
  EXPECT_EQ(At(168, 168), dark);
  DDReleaseSurface(&mask);
}

}  // namespace
