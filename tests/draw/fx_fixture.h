// Helpers of the effect tests on top of the drawing tests' fixture: a fixture that also starts the
// fades afresh, test-owned surfaces, and raw and colour pixel access.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "draw/fade_effects.h"
#include "draw_fixture.h"
#include "platform/pixel_arithmetic.h"
#include "platform/raster_surface.h"

class FxTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    DDResetFades();
  }
  bool Is(int index) const { return GetParam().personality == kPersonalities[index].personality; }
};

// Single personalities by index into kPersonalities: 0 D3D32, 1 D3D16 window, 2 D3D16 full screen,
// 3 DD8, 4 DD16, 5 DD32.
inline auto OnePersonality(int i) { return ::testing::Values(kPersonalities[i]); }

// A surface owned by a test.
struct FxSurface {
  DDSURFACEDATA sd;
  FxSurface(int w, int h, int colorKey = 1, int memType = DTMEMORYTYPE_VIDEO_RT, int sysMem = 0) {
    std::memset(&sd, 0, sizeof(sd));
    created = DDCreateSurface(&sd, w, h, colorKey, sysMem, memType, 0, 0);
  }
  ~FxSurface() { DDReleaseSurface(&sd); }
  FxSurface(const FxSurface&) = delete;
  FxSurface& operator=(const FxSurface&) = delete;
  DDSURFACEDATA* p() { return &sd; }
  bool created = false;
};

inline plat::RasterSurface* RasterOf(DDSURFACEDATA* sd) { return DDRasterOf(sd); }
inline std::uint32_t Px(DDSURFACEDATA* sd, int x, int y) { return RasterOf(sd)->Get(x, y); }
inline void SetPx(DDSURFACEDATA* sd, int x, int y, std::uint32_t v) { RasterOf(sd)->Put(x, y, v); }
// Opaque colours through the buffer's format.
inline void SetRgb(DDSURFACEDATA* sd, int x, int y, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  RasterOf(sd)->PutArgb(x, y, plat::Argb(255, r, g, b));
}
inline std::uint32_t Rgb(DDSURFACEDATA* sd, int x, int y) { return RasterOf(sd)->GetArgb(x, y) & 0xFFFFFF; }
inline void FillRaw(DDSURFACEDATA* sd, std::uint32_t v) { RasterOf(sd)->FillAll(v); }
inline void FillRgb(DDSURFACEDATA* sd, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  plat::RasterSurface* rs = RasterOf(sd);
  rs->FillAll(plat::EncodePixel(rs->Format(), plat::Argb(255, r, g, b)));
}
