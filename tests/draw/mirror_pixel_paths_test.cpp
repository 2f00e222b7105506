// A mirrored alias (the shot sheet's mirrored entry, 16-pixel cells) drawn through the pixel paths of
// the tint, translucent and rotating blits reads its cell as the device reads it: each pixel path
// from the alias gives what the same path gives from a plain picture of the device's mirrored cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw/shape_effects.h"
#include "draw/tint_effects.h"
#include "fx_fixture.h"

namespace {

constexpr int kShotSheet = 20, kShotMirror = 21;

class MirrorPixelPaths : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    // Two 16 x 2 cells, every pixel its own colour; one transparent pixel off the cells' middles.
    m_dir->Write("bmp/Shot.bmp", MakeBmp8(32, 2, [](int x, int y) {
                   return x == 22 && y == 1 ? 0 : 16 + (x % 16) + 16 * (2 * y + x / 16);
                 }));
    const int idx[] = {kShotSheet, kShotMirror};
    ASSERT_TRUE(DDLoadSurfaces(m_std, idx, 2));
    ASSERT_EQ(m_std[kShotMirror].lpAliasSD, &m_std[kShotSheet]);
    // The device's picture of the mirrored second cell, as a plain texture.
    deviceCell = std::make_unique<FxSurface>(16, 2, 1, DTMEMORYTYPE_VIDEO_RT);
    FillRaw(deviceCell->p(), 0);
    DDBlt(deviceCell->p(), 0, 0, 16, 2, &m_std[kShotMirror], 16, 0, 1);
    ASSERT_EQ(SheetAt(deviceCell->p(), 0, 0), 16 + 15 + 16) << "the device reads the cell backwards";
  }
  void TearDown() override {
    deviceCell.reset();
    FxTest::TearDown();
  }
  // Whether two surfaces of the same size hold the same pixels.
  static bool Same(DDSURFACEDATA* a, DDSURFACEDATA* b) {
    for (int y = 0; y < a->nHeight; ++y)
      for (int x = 0; x < a->nWidth; ++x)
        if (Px(a, x, y) != Px(b, x, y)) return false;
    return true;
  }

  std::unique_ptr<FxSurface> deviceCell;
};

TEST_P(MirrorPixelPaths, EachPixelPathReadsTheCellAsTheDeviceDoes) {
  using Draw = void (*)(DDSURFACEDATA * dst, DDSURFACEDATA * src, int sx, int w);
  struct Case {
    const char* what;
    Draw draw;
  } ops[] = {
      {"tint",
       [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int sx, int w) {
         static PALETTEENTRY pal[256] = {};
         pal[5] = {40, 90, 160, 0};
         ASSERT_TRUE(DDTintBlt(dst, 1, 1, w, 2, src, sx, 0, 1, pal, nullptr, 5, 2));
       }},
      {"translucent", [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int sx,
                         int w) { ASSERT_TRUE(DDAlphaBlt(dst, 1, 1, w, 2, src, sx, 0, 1, nullptr, 128)); }},
      {"rotation", [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int sx,
                      int w) { ASSERT_TRUE(DDRotate(dst, 12, 10, w, 2, w / 2, 1, 90, src, sx, 0, 1)); }},
  };
  // A whole cell, and part of one (which reads the mirrored part of its cell).
  const struct { int sx, w; } spans[] = {{16, 16}, {20, 8}};
  for (const Case& op : ops) {
    for (const auto& span : spans) {
      SCOPED_TRACE(std::string(op.what) + " from x " + std::to_string(span.sx));
      // System-memory destinations: the pixel paths draw.
      FxSurface fromAlias(24, 24, 1, DTMEMORYTYPE_SYSTEM), fromDevice(24, 24, 1, DTMEMORYTYPE_SYSTEM);
      for (FxSurface* d : {&fromAlias, &fromDevice}) FillRgb(d->p(), 30, 60, 90);
      const std::uint32_t blank = Px(fromAlias.p(), 0, 0);
      op.draw(fromAlias.p(), &m_std[kShotMirror], span.sx, span.w);
      op.draw(fromDevice.p(), deviceCell->p(), span.sx - 16, span.w);
      EXPECT_TRUE(Same(fromAlias.p(), fromDevice.p()));
      int drawn = 0;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) drawn += Px(fromAlias.p(), x, y) != blank;
      EXPECT_EQ(drawn, 2 * span.w - 1) << "every pixel of the span but the transparent one";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Direct3D, MirrorPixelPaths, ::testing::Values(kPersonalities[0], kPersonalities[1]),
                         PersonalityName);

}  // namespace
