// A block's icon is the 32 x 32 cell of its sheet, with its mark cell over it.
#include <gtest/gtest.h>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "records/block.h"

namespace {

// Every pixel of a sheet holds its own coordinates, so a copied pixel shows where it came from.
void PaintCoordinates(DDSURFACEDATA& sd, std::uint32_t tag) {
  plat::RasterSurface* s = DDRasterOf(&sd);
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x) s->Put(x, y, 0xFF000000u | tag | (static_cast<std::uint32_t>(x) << 12) | y);
}

TEST(BlockIcon, CellsComeFromColumnsOfFifteen) {
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
  DDSURFACEDATA& block = StdSurface[2];
  DDSURFACEDATA& mark = StdSurface[43];
  ASSERT_TRUE(DDCreateSurface(&block, 512, 480, 1, 0, 0, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&mark, 512, 480, 1, 0, 0, 0, 0));
  PaintCoordinates(block, 0);
  PaintCoordinates(mark, 0x800000u);
  plat::RasterSurface* back = DDRasterOf(&BackBuffer);
  auto at = [&](int x, int y) { return back->Get(x, y) & 0x00FFFFFFu; };
  auto coords = [](int x, int y) { return (static_cast<std::uint32_t>(x) << 12) | static_cast<std::uint32_t>(y); };

  cEdBlock b;
  b.nImage = 16;  // column 1, row 1
  b.DrawIcon(&BackBuffer, 100, 50);
  EXPECT_EQ(at(100, 50), coords(32, 32));
  EXPECT_EQ(at(131, 81), coords(63, 63));
  b.nImage = 44;  // column 2, row 14
  b.DrawIcon(&BackBuffer, 0, 0);
  EXPECT_EQ(at(0, 0), coords(64, 448));

  b.bMark = 1;
  b.nMark = 16;
  b.DrawIcon(&BackBuffer, 200, 200);
  EXPECT_EQ(at(205, 207), 0x800000u | coords(37, 39));  // the mark covers the picture

  DDReleaseSurface(&block);
  DDReleaseSurface(&mark);
  DDRelease();
}

}  // namespace
