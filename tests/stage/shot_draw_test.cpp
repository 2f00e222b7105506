// Shots and swords drawn into the back buffer under 32-bit Direct3D: every source cell of the
// pictures gets its own colour, so the colour on screen tells which cell was drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "platform/frame_presenter.h"
#include "platform/raster_device.h"
#include "shot_fixture.h"
#include "stage/action_executors.h"

namespace {

// Gives the shot tests a real 640 x 480 back buffer and pictures of flat colours. A test fires
// through the base fixture, lets the shot draw itself and reads pixels back as palette indexes, so
// an expected value is simply the index a cell was filled with.
class ShotDraw : public ShotFixture {
 protected:
  void SetUp() override {
    ShotFixture::SetUp();
    std::memset(m_std, 0, sizeof m_std);
    BuildStdSurfaceInfo(m_info);
    // SrcPalette is shared by the whole program, so TearDown puts this copy back.
    std::memcpy(savedPalette, SrcPalette, sizeof savedPalette);
    // Red equals the index, so no two entries share a colour and ColourAt can turn a pixel back
    // into one index.
    for (int i = 0; i < 256; ++i)
      SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, m_std, m_info, STD_SURFACE_COUNT, 0));
    DDSetDisplayPalette(SrcPalette, 0, 256);
    DDSetTransmit(0, 255, 0);
    for (int i : {20, 21}) {
      std::memset(&StdSurface[i], 0, sizeof StdSurface[i]);
      ASSERT_TRUE(DDCreateSurface(&StdSurface[i], 512, 480, 1, 0, 0, 0, 0));
      // Cell (cx, cy) of the 16-pixel grid gets colour 2 + cx + cy (facing left) or 100 + ... (right).
      for (int cy = 0; cy < 30; ++cy)
        for (int cx = 0; cx < 32; ++cx)
          DDFillRect(&StdSurface[i], cx * 16, cy * 16, 16, 16, static_cast<DWORD>((i == 20 ? 2 : 100) + cx + cy));
    }
    // Each sword picture is one flat colour, 200 to 207, so a pixel tells which picture was used
    // but not which part of it.
    SwordSurfaces.assign(8, DDSURFACEDATA{});
    for (std::size_t i = 0; i < SwordSurfaces.size(); ++i) {
      ASSERT_TRUE(DDCreateSurface(&SwordSurfaces[i], 64, 64, 1, 0, 0, 0, 0));
      DDFillRect(&SwordSurfaces[i], 0, 0, 64, 64, static_cast<DWORD>(200 + i));
    }
    // Colour 1 is the background. The cells use 2 to 62 and 100 to 160 and the swords 200 to 207,
    // so reading 1 means nothing was drawn there.
    DDFillSurface(&BackBuffer, 1);
  }
  // The surfaces go before DDRelease shuts down the drawing layer they were created under.
  void TearDown() override {
    for (int i : {20, 21}) DDReleaseSurface(&StdSurface[i]);
    DDReleaseSurfaceVector(SwordSurfaces);
    SwordSurfaces.clear();
    for (auto& sd : m_std) DDReleaseSurface(&sd);
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearFramePresenters();
    std::memcpy(SrcPalette, savedPalette, sizeof savedPalette);
    ShotFixture::TearDown();
  }
  // Which palette colour the back buffer shows at (x, y).
  int ColourAt(int x, int y) {
    const std::uint32_t c = DDRasterOf(&BackBuffer)->GetArgb(x, y) & 0xFFFFFF;
    for (int i = 0; i < 256; ++i) {
      const PALETTEENTRY& e = SrcPalette[i];
      if (c == ((std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue)) return i;
    }
    // No palette entry matches, for instance when colours were blended; -1 then fails any
    // comparison with an index.
    return -1;
  }
  DDSURFACEDATA m_std[STD_SURFACE_COUNT];
  PALETTEENTRY savedPalette[256];
  DDSURFACEINFO m_info[STD_SURFACE_COUNT];
};

TEST_F(ShotDraw, AShotDrawsTheCellOfItsGraphicAndAnimationFrame) {
  // Rows run down 30 to a column pair: 31 = 1 x 30 + 1, so the frames lie in cells (2, 1) and (3,
  // 1), colours 103 and 104.
  def->nGraphic = 31;  // column pair 1, row 1
  Fire();
  cShot& s = Only();
  // Fills rcScreen, which the test reads for the place to probe.
  s.ScreenRect();
  const int x = s.rcScreen[0], y = s.rcScreen[1];
  s.Draw(&BackBuffer, 1);
  // Frame 0: source ((0 + 2) x 16, 16) in the right-facing picture.
  EXPECT_EQ(ColourAt(x, y), 100 + 2 + 1);
  EXPECT_EQ(ColourAt(x + 15, y + 15), 100 + 2 + 1);
  EXPECT_EQ(ColourAt(x + 16, y), 1) << "16 x 16 only";
  // Eight steps later the animation shows frame 1, the next cell.
  for (int i = 0; i < 8; ++i) s.Draw(&BackBuffer, 0);
  EXPECT_EQ(ColourAt(x, y), 100 + 3 + 1);

  s.shot.bHidden = 1;
  // Without this the last picture would still be in the buffer and a hidden shot would look drawn.
  DDFillSurface(&BackBuffer, 1);
  s.Draw(&BackBuffer, 0);
  EXPECT_EQ(ColourAt(x, y), 1);
}

TEST_F(ShotDraw, ALargeShotIsStretchedFromItsCell) {
  def->nSize = 2;
  // Facing 0 selects the picture whose colours start at 2.
  shooter->nFacing = 0;
  Fire();
  cShot& s = Only();
  s.ScreenRect();
  s.Draw(&BackBuffer, 1);
  EXPECT_EQ(s.nDispW, 32);
  EXPECT_EQ(ColourAt(s.rcScreen[0], s.rcScreen[1]), 2);
  // Still the colour of cell (0, 0): a block of 2 x 2 cells copied unstretched would show 2 + 1 +
  // 1 = 4 here.
  EXPECT_EQ(ColourAt(s.rcScreen[0] + 31, s.rcScreen[1] + 31), 2);
  EXPECT_EQ(ColourAt(s.rcScreen[0] + 32, s.rcScreen[1]), 1);
}

TEST_F(ShotDraw, ASwordDrawsItsFrameFromThePictureOfItsTypeAndFacing) {
  cDbSwordType type;
  const std::int32_t frame[10] = {0, 0, 0, 0, 0, 0, 0, 20, 10, 1};
  std::memcpy(type.Parts[0].anValue, frame, sizeof frame);
  // Two equal entries, so that index 1, the type this shot uses, exists.
  Database.m_SwordType.assign(2, type);
  cmd.nKind = kCmdSword;
  def->nGuidance = 1;
  CmdSword(*shooter, elem);
  cShot& s = Only();
  s.Step();
  s.ScreenRect();
  s.Draw(&BackBuffer, 0);
  // Picture 5 = type 1 + 4 for facing right. The probes below find the 20 x 10 pixels given in the
  // frame.
  EXPECT_EQ(ColourAt(s.rcScreen[0], s.rcScreen[1]), 200 + 1 + 4) << "facing right, type 1";
  EXPECT_EQ(ColourAt(s.rcScreen[0] + 19, s.rcScreen[1] + 9), 205);
  EXPECT_EQ(ColourAt(s.rcScreen[0] + 20, s.rcScreen[1]), 1);
  // Enlarged: the system-memory copy, stretched.
  s.shot.nSize = 2;
  s.nGuideTick = 0;
  s.Step();
  s.ScreenRect();
  s.Draw(&BackBuffer, 0);
  // The doubled sword covers 40 x 20 pixels, and its picture lies 2 further on: 1 + 4 + 2 = 7, the
  // last of the eight.
  EXPECT_EQ(ColourAt(s.rcScreen[0] + 39, s.rcScreen[1] + 19), 200 + 1 + 4 + 2);
}

}  // namespace
