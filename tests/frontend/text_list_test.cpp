// Lists of system texts drawn as a framed box with the second standard font.
#include <gtest/gtest.h>

#include <cstring>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/font.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "draw/text_list.h"
#include "platform/frame_presenter.h"
#include "platform/raster_device.h"
#include "platform/raster_surface.h"
#include "records/system_data.h"

namespace {

class TextListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemData.SetDefaults();
    std::memset(m_std, 0, sizeof m_std);
    BuildStdSurfaceInfo(m_info);
    plat::GetRasterDevice().caps = plat::RasterCaps{};
    for (int i = 0; i < 256; ++i) SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), 0x80, 0};
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, m_std, m_info, STD_SURFACE_COUNT, 0));
    DDSetDisplayPalette(SrcPalette, 0, 256);
    ASSERT_TRUE(DDCreateSurface(&m_frame, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillSurface(&m_frame, 3);
    ASSERT_TRUE(Fonts[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, 15, &m_frame, 1, 20, nullptr, 0));
  }
  void TearDown() override {
    Fonts[1].Release();
    DDReleaseSurface(&m_frame);
    for (auto& sd : m_std) DDReleaseSurface(&sd);
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearFramePresenters();
    SystemData.SetDefaults();
  }
  static std::uint32_t At(int x, int y) { return DDRasterOf(&BackBuffer)->GetArgb(x, y) & 0xFFFFFF; }
  // Pixels of the rectangle that differ from the cleared back buffer.
  static int Changed(int x0, int y0, int w, int h, std::uint32_t clear) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += At(x, y) != clear;
    return n;
  }

  DDSURFACEDATA m_std[STD_SURFACE_COUNT];
  DDSURFACEINFO m_info[STD_SURFACE_COUNT];
  DDSURFACEDATA m_frame{};
};

TEST_F(TextListTest, LinesLeaveRoomForTheCursor) {
  EXPECT_EQ(TextListText(23, 2, 0), "リトライ\nマップへ戻る\n");
  EXPECT_EQ(TextListText(23, 2, 1), " リトライ\n マップへ戻る\n");
  EXPECT_EQ(TextListText(23, 0, 1), "");
}

TEST_F(TextListTest, BoxIsOneCellPerCharacterAndLine) {
  DDFillSurface(&BackBuffer, 1);
  const std::uint32_t clear = At(0, 0);
  DrawTextList(&BackBuffer, 100, 50, 23, 2, 0);
  // "マップへ戻る" is six cells wide: a box of 96 x 32 pixels at (100, 50), its frame one pixel outside.
  const std::uint32_t inside = At(100 + 95, 50 + 31);
  EXPECT_NE(inside, clear);
  EXPECT_EQ(At(100 + 96 + 1, 50 + 10), clear);
  EXPECT_EQ(At(100 + 10, 50 + 32 + 1), clear);
  EXPECT_EQ(Changed(0, 0, 640, 48, clear), 0);
  EXPECT_EQ(Changed(0, 84, 640, 396, clear), 0);
  // Both lines carry text: glyph pixels differ from the box's own background.
  int line1 = 0, line2 = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      line1 += At(100 + x, 50 + y) != inside;
      line2 += At(100 + x, 66 + y) != inside;
    }
  EXPECT_GT(line1, 10);
  EXPECT_GT(line2, 10);

  // With the cursor the box is one cell wider; without texts nothing is drawn.
  DDFillSurface(&BackBuffer, 1);
  DrawTextList(&BackBuffer, 100, 50, 23, 2, 1);
  EXPECT_EQ(At(100 + 111, 50 + 31), inside);
  DDFillSurface(&BackBuffer, 1);
  DrawTextList(&BackBuffer, 100, 50, 23, 0, 1);
  EXPECT_EQ(Changed(0, 0, 640, 480, clear), 0);
}

}  // namespace
