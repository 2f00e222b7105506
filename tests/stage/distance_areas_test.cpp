/*
 * Checks which pixels the distance conditions of a character leave on an 8-bit back buffer. The
 * fixture starts a 640 x 480 raster device, places one 32-pixel character in the scene and adds a
 * scratch surface. Some tests go through DrawDistanceCondAreas, which finds the conditions through
 * the scene, while others hand one condition straight to DrawDistanceCondArea. The results are
 * read back as palette indices, so earlier drawing has to be cleared wherever it could satisfy a
 * later check.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "flow_fixture.h"
#include "platform/frame_presenter.h"
#include "platform/raster_device.h"
#include "platform/raster_surface.h"
#include "shell/globals.h"
#include "shell/system_ini.h"
#include "stage/chara_conditions.h"

namespace {

// A distance condition drawn in colour 2 (palette entries 216..219).
cEdCond Area(int shape, int halfCells, int display = 1) {
  cEdCond c;
  c.nKind = 7;
  c.nShape = static_cast<std::int8_t>(shape);
  // In half-cells of 16 pixels: 3 reaches 48 pixels, 20 reaches 320.
  c.nValue = halfCells;
  c.nLeftType = static_cast<std::int8_t>(display);
  c.nStatus = 2;
  return c;
}

// The areas drawn by DirectDraw in 8-bit colour, where a pixel is its palette index.
class DistanceAreas : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    // Saved before the first ASSERT, because googletest runs TearDown even after a fatal failure
    // here, and it writes these values back.
    savedPaletteCycle = SystemData.bPaletteCycle;
    savedStretch = SystemIni.DD_VideoStretch;
    SystemData.bPaletteCycle = 0;
    SystemIni.DD_VideoStretch = 0;
    std::memset(StdSurface, 0, sizeof StdSurface);
    BuildStdSurfaceInfo(StdSurfaceInfo);
    ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 8, 0, 0, 1, 60, 0, StdSurface, StdSurfaceInfo, STD_SURFACE_COUNT, 0));
    ASSERT_TRUE(DDCreateSurface(&StdSurface[68], 640, 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 0);
    chara = MakeChara({});
    chara->bFloat = 0;
    chara->nHitW = chara->nHitH = chara->nDispW = chara->nDispH = 32;
    chara->dX = 400;  // screen 80..111 with the view at (320, 320)
    chara->dY = 400;
    // The last pixel inside, 400 + 32 - 1; the lines the tests expect on the far side lie one
    // further, at screen 112.
    chara->dRight = chara->dBottom = 431;
    chara->nFacing = 1;
    chara->bActive = 1;
    // Called once position, size and facing are set, since the tests expect areas placed around
    // this rectangle.
    chara->ScreenRect();
    scene->vecForceList[0].push_back(chara.get());
  }
  void TearDown() override {
    // The list holds a raw pointer to a character the fixture owns, so it is emptied before that
    // character is destroyed.
    scene->vecForceList[0].clear();
    DDReleaseSurface(&StdSurface[68]);
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearFramePresenters();
    SystemData.bPaletteCycle = savedPaletteCycle;
    SystemIni.DD_VideoStretch = savedStretch;
    bTestPlay = false;
    FlowFixture::TearDown();
  }
  static std::uint32_t At(DDSURFACEDATA* sd, int x, int y) { return DDRasterOf(sd)->Get(x, y); }
  // Accepts all four entries of the colour, so a check does not depend on the blink phase.
  static bool Coloured(DDSURFACEDATA* sd, int x, int y) { return At(sd, x, y) >= 216 && At(sd, x, y) <= 219; }

  std::unique_ptr<cChara> chara;
  std::int32_t savedPaletteCycle = 0;
  std::int32_t savedStretch = 0;
};

TEST_F(DistanceAreas, OneAxisAreasAreTwoLinesAcrossTheScreen) {
  chara->charDef.Conds.push_back(Area(1, 3));  // 前 facing right: from the centre 96 to 112 + 48
  cEdFlow flow;
  flow.Conds.push_back(Area(3, 0));  // 縦 of size 0: the character's own rows 80 and 112
  chara->charDef.Flows.push_back(flow);
  DrawDistanceCondAreas(&BackBuffer);
  EXPECT_TRUE(Coloured(&BackBuffer, 96, 0));
  EXPECT_TRUE(Coloured(&BackBuffer, 96, 479));
  EXPECT_TRUE(Coloured(&BackBuffer, 160, 300));
  EXPECT_FALSE(Coloured(&BackBuffer, 97, 300));
  EXPECT_TRUE(Coloured(&BackBuffer, 0, 80));
  EXPECT_TRUE(Coloured(&BackBuffer, 639, 112));
  EXPECT_FALSE(Coloured(&BackBuffer, 300, 81));
}

TEST_F(DistanceAreas, WhatIsNotShown) {
  struct Row {
    int display, active, transparent, latched, testPlay;
    bool drawn;
  };
  // Display 0 hides the area, 1 shows it and 2 shows it only in test play; an inactive,
  // transparent or latched and met character shows none.
  const Row rows[] = {
      {1, 1, 0, 0, 0, true},  {0, 1, 0, 0, 0, false}, {2, 1, 0, 0, 0, false}, {2, 1, 0, 0, 1, true},
      {1, 0, 0, 0, 0, false}, {1, 1, 1, 0, 0, false}, {1, 1, 0, 1, 0, false},
  };
  for (const Row& r : rows) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 0);
    chara->charDef.Conds = {Area(0, 0, r.display)};
    chara->bActive = r.active;
    chara->charDef.bTransparent = static_cast<std::int8_t>(r.transparent);
    chara->charDef.bCondLatch = static_cast<std::int8_t>(r.latched);
    chara->bCondMet = static_cast<std::int8_t>(r.latched);
    bTestPlay = r.testPlay != 0;
    DrawDistanceCondAreas(&BackBuffer);
    EXPECT_EQ(Coloured(&BackBuffer, 80, 200), r.drawn)
        << r.display << r.active << r.transparent << r.latched << r.testPlay;
  }
  // Setting nRightType lifts the inactive rule and nRightSubject the transparent one. The latch
  // flags of the last row are still set, yet the direct calls are expected to draw.
  DDFillRect(&BackBuffer, 0, 0, 640, 480, 0);
  cEdCond inactive = Area(0, 0);
  inactive.nRightType = 1;
  cEdCond transparent = Area(3, 0);
  transparent.nRightSubject = 1;
  chara->bActive = 0;
  EXPECT_EQ(chara->DrawDistanceCondArea(&BackBuffer, inactive, 0), 1);
  chara->bActive = 1;
  chara->charDef.bTransparent = 1;
  EXPECT_EQ(chara->DrawDistanceCondArea(&BackBuffer, transparent, 0), 1);
  EXPECT_EQ(At(&BackBuffer, 80, 200), 216u);
  EXPECT_EQ(At(&BackBuffer, 200, 112), 216u);
}

TEST_F(DistanceAreas, TheColourBlinksUnlessThePaletteCycles) {
  chara->DrawDistanceCondArea(&BackBuffer, Area(0, 0), 31);
  EXPECT_EQ(At(&BackBuffer, 80, 0), 219u);
  SystemData.bPaletteCycle = 1;
  // Paints over the same pixel with the same count, so only the palette setting can turn 219 into
  // 216.
  chara->DrawDistanceCondArea(&BackBuffer, Area(0, 0), 31);
  EXPECT_EQ(At(&BackBuffer, 80, 0), 216u);
}

TEST_F(DistanceAreas, LargeCirclesAreDrawnThroughTheScratchSurface) {
  chara->DrawDistanceCondArea(&BackBuffer, Area(6, 4), 0);  // 64 pixels: drawn directly
  EXPECT_EQ(At(&BackBuffer, 96 + 64, 96), 216u);
  // Must be read before the large circle, which writes this very pixel.
  EXPECT_EQ(At(&StdSurface[68], 128, 64), 0u);
  DDFillRect(&BackBuffer, 0, 0, 640, 480, 0);
  chara->DrawDistanceCondArea(&BackBuffer, Area(6, 20), 0);  // 320 pixels
  EXPECT_EQ(At(&StdSurface[68], 128, 64), 216u) << "the circle of radius 64 on the scratch surface";
  bool edge = false;
  // Stretching 64 to 320 enlarges each scratch pixel about five times, so the edge is looked for
  // in a range of ten pixels, 406 to 415.
  for (int x = 96 + 310; x < 96 + 320; ++x) edge = edge || Coloured(&BackBuffer, x, 96);
  EXPECT_TRUE(edge) << "stretched to the radius";
  // Inside the radius nothing is coloured: the circle is an outline.
  EXPECT_FALSE(Coloured(&BackBuffer, 96 + 200, 96));
}

}  // namespace
