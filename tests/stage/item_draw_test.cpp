// Drawing an item on a Direct3D back buffer: its cell of the item sheet at its screen rectangle,
// scaled with its size factor, and its overlay mark on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "platform/raster_device.h"
#include "records/stage.h"
#include "stage/draw_src.h"
#include "stage/item_object.h"
#include "stage_fixture.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"
#include "support/work_surfaces.h"

namespace {

constexpr std::uint32_t kKey = 0xFF00FF;
constexpr std::uint32_t kItemColour = 0xC02010;
constexpr std::uint32_t kItemSecondFrame = 0xA04030;  // the cell's lower half: the item's second frame
constexpr std::uint32_t kMarkColour = 0x10C020;
constexpr std::uint32_t kOtherMark = 0x2010C0;
// The colour of the other cells of the mark sheet: their column and row.
constexpr std::uint32_t MarkSheetCell(int column, int row) {
  return 0x400000u | (static_cast<std::uint32_t>(column) << 8) | static_cast<std::uint32_t>(row);
}

std::string Bmp24(int w, int h, const std::function<std::uint32_t(int, int)>& fn) {
  const int stride = (w * 3 + 3) & ~3;
  const std::uint32_t size = static_cast<std::uint32_t>(stride * h);
  ByteBuilder b;
  b.U8('B').U8('M').U32(54 + size).U32(0).U32(54);
  b.U32(40).I32(w).I32(h).I16(1).I16(24).U32(0).U32(size).I32(2835).I32(2835).U32(0).U32(0);
  for (int r = 0; r < h; ++r) {
    const int y = h - 1 - r;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = fn(x, y);
      b.U8(static_cast<std::uint8_t>(c)).U8(static_cast<std::uint8_t>(c >> 8)).U8(static_cast<std::uint8_t>(c >> 16));
    }
    for (int x = w * 3; x < stride; ++x) b.U8(0);
  }
  return b.bytes;
}

class ItemDraw : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    dir = std::make_unique<TempDir>();
    // Item cell 1 (second column) is filled, with a transparent left half; its first frame above its
    // second.
    dir->Write("bmp/items.bmp", Bmp24(128, 64, [](int x, int y) {
                 if (x < 48 || x >= 64) return kKey;
                 return y < 32 ? kItemColour : kItemSecondFrame;
               }));
    // The mark sheet has 15 cells per column: mark 16 is at (32, 32); only its lower half is drawn.
    // Cell (0, 0) is kOtherMark; the cells of the third column and the others of the first two
    // are filled with the colour of their column and row.
    dir->Write("bmp/marks.bmp", Bmp24(96, 480, [](int x, int y) {
                 const int column = x / 32, row = y / 32;
                 if (column == 1 && row == 1) return y >= 48 ? kMarkColour : kKey;
                 if (column == 0 && row == 0) return kOtherMark;
                 return MarkSheetCell(column, row);
               }));
    std::memset(StdSurface, 0, sizeof StdSurface);
    BuildStdSurfaceInfo(StdSurfaceInfo);
    plat::GetRasterDevice().caps = plat::RasterCaps{};
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, StdSurface, StdSurfaceInfo, STD_SURFACE_COUNT, 0));
    DDSetTransmit(255, 0, 255);
    ASSERT_TRUE(DDCheckError(DDCreateSurfaceFromFile(&StdSurface[41], "bmp\\items.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0)));
    ASSERT_TRUE(DDCheckError(DDCreateSurfaceFromFile(&StdSurface[43], "bmp\\marks.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0)));
    savedMarks = lpMarkSheet;
    lpMarkSheet = &StdSurface[43];
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    LoadedStage.anItemBox[0] = LoadedStage.anItemBox[1] = 32;
  }
  void TearDown() override {
    lpMarkSheet = savedMarks;
    ReleaseStdSurfaces();
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    dir.reset();
    StageFixture::TearDown();
  }
  std::uint32_t At(int x, int y) { return DDRasterOf(&BackBuffer)->GetArgb(x, y) & 0xFFFFFFu; }
  cItem Item(int size, int mark) {
    cEdItem def;
    def.nGraphicMode = 2;  // the item sheet
    def.nGraphic = 1;
    def.nSize = static_cast<std::int8_t>(size);
    def.bMarkShown = mark ? 1 : 0;
    def.nMark = static_cast<std::int16_t>(mark);
    cItem item;
    item.Setup(1, def, 0);
    item.rcScreen[0] = 100;
    item.rcScreen[1] = 200;
    return item;
  }
  std::unique_ptr<TempDir> dir;
  DDSURFACEDATA* savedMarks = nullptr;
};

TEST_F(ItemDraw, PlainCellWithItsColourKey) {
  cItem item = Item(1, 0);
  item.Draw(&BackBuffer, 1);
  EXPECT_EQ(At(100, 200), 0u) << "the transparent half";
  EXPECT_EQ(At(116, 200), kItemColour);
  EXPECT_EQ(At(131, 231), kItemColour);
  EXPECT_EQ(At(132, 200), 0u);
}

TEST_F(ItemDraw, ScaledItemAndItsMark) {
  cItem item = Item(2, 16);
  ASSERT_EQ(item.nDispW, 64);
  item.Draw(&BackBuffer, 1);
  EXPECT_EQ(At(100, 200), 0u);
  EXPECT_EQ(At(132, 200), kItemColour) << "twice as wide";
  EXPECT_EQ(At(163, 231), kItemColour);
  EXPECT_EQ(At(163, 263), kMarkColour) << "the mark stretched over the lower half";
  EXPECT_EQ(At(100, 263), kMarkColour);
  EXPECT_EQ(At(164, 210), 0u);

  item.item.bHidden = 1;
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
  item.Draw(&BackBuffer, 1);
  EXPECT_EQ(At(132, 200), 0u) << "a hidden item is not drawn";
}

// The overlay mark d of an item is cell (d / 15, d % 15) of the mark sheet, fifteen cells to a
// column, drawn over the whole 32 x 32 item.
TEST_F(ItemDraw, TheOverlayMarkIsReadFifteenCellsToAColumn) {
  const struct {
    int mark, column, row;
  } cases[] = {{1, 0, 1}, {17, 1, 2}, {30, 2, 0}, {44, 2, 14}};
  for (const auto& c : cases) {
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    cItem item = Item(1, c.mark);
    item.Draw(&BackBuffer, 1);
    for (auto [x, y] : {std::pair{100, 200}, std::pair{131, 231}})
      EXPECT_EQ(At(x, y), MarkSheetCell(c.column, c.row))
          << "mark " << c.mark << " at (" << x << ", " << y << "): the cell of column " << c.column << ", row "
          << c.row;
    EXPECT_EQ(At(132, 200), 0u) << "mark " << c.mark << ": 32 pixels wide";
  }
}

// An item's picture turns between the two frames of its cell every 15 frames; while the field is
// frozen (the pause menu, a wait) the picture it shows stays.
TEST_F(ItemDraw, AFrozenItemKeepsThePictureItShows) {
  cItem item = Item(1, 0);
  auto drawn = [&](int frozen) {
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    item.Draw(&BackBuffer, frozen);
    return At(116, 200);
  };
  std::vector<std::uint32_t> played;
  for (int f = 0; f < 20; ++f) played.push_back(drawn(0));
  ASSERT_NE(std::find(played.begin(), played.end(), kItemColour), played.end()) << "the first frame shows";
  ASSERT_EQ(played.back(), kItemSecondFrame) << "20 frames on, the second frame shows";
  const auto before = std::find_if(played.rbegin(), played.rend(), [](std::uint32_t c) { return c != kItemSecondFrame; });
  const int shownBefore = static_cast<int>(before - played.rbegin());
  for (int f = 1; f <= 40; ++f) EXPECT_EQ(drawn(1), kItemSecondFrame) << "frozen frame " << f;
  int shownAfter = 0;
  while (shownAfter < 40 && drawn(0) == kItemSecondFrame) ++shownAfter;
  EXPECT_EQ(shownBefore + shownAfter, 15) << "played frames that show the second frame, the frozen ones not counted";
}

}  // namespace
