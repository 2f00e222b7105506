// Full-screen drawing effects at 640 x 480 in the Direct3D 32-bit personality, and drawing 2,000
// glyphs from the glyph caches. Target: each at most 2 ms on one core.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/raster_quad.h"  // before dd_blit.h, which uses its stage type
#include "draw/blur_mosaic.h"
#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/fade_effects.h"
#include "draw/font.h"
#include "draw/shape_effects.h"
#include "draw/standard_surfaces.h"
#include "draw/tint_effects.h"

namespace {

DDSURFACEDATA g_std[STD_SURFACE_COUNT];
DDSURFACEINFO g_info[STD_SURFACE_COUNT];
DDSURFACEDATA g_picture;

// The device in Direct3D 32 bits with a full-screen picture in a video-memory texture.
struct Device {
  Device() {
    BuildStdSurfaceInfo(g_info);
    for (int i = 0; i < 256; ++i) SrcPalette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 128, 0};
    DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, g_std, g_info, STD_SURFACE_COUNT, 0);
    DDSetTransmit(255, 0, 255);
    std::memset(&g_picture, 0, sizeof g_picture);
    DDCreateSurface(&g_picture, 640, 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    plat::RasterSurface* rs = DDRasterOf(&g_picture);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        rs->Put(x, y, 0xFF000000u | static_cast<std::uint32_t>(x & 255) << 16 | (y & 255) << 8 | ((x ^ y) & 255));
  }
};

Device& TheDevice() {
  static Device d;
  return d;
}

// One frame of a slow fade-in (step 1 degree), averaged over the whole fade.
void BM_FadeIn(benchmark::State& state) {
  TheDevice();
  DDResetFades();
  for (auto _ : state) DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, 1.0, SrcPalette, false);
}
BENCHMARK(BM_FadeIn)->Unit(benchmark::kMillisecond);

void BM_Blur(benchmark::State& state) {
  TheDevice();
  for (auto _ : state) DDBlur(&BackBuffer, 0, 0, 640, 480, 1, 1, &g_picture, 0, 0, 0);
}
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);

void BM_Mosaic(benchmark::State& state) {
  TheDevice();
  for (auto _ : state) DDMosaic(&BackBuffer, 0, 0, 640, 480, 8, &g_picture, 0, 0, 0);
}
BENCHMARK(BM_Mosaic)->Unit(benchmark::kMillisecond);

void BM_TintDevice(benchmark::State& state) {
  TheDevice();
  for (auto _ : state) DDTintBlt(&BackBuffer, 0, 0, 640, 480, &g_picture, 0, 0, 1, SrcPalette, nullptr, 40, 2);
}
BENCHMARK(BM_TintDevice)->Unit(benchmark::kMillisecond);

void BM_HalfTransDevice(benchmark::State& state) {
  TheDevice();
  for (auto _ : state) DDHalfTrans(&BackBuffer, 0, 0, 640, 480, &g_picture, 0, 0, 1, nullptr);
}
BENCHMARK(BM_HalfTransDevice)->Unit(benchmark::kMillisecond);

void BM_Lens(benchmark::State& state) {
  TheDevice();
  for (auto _ : state) DDLens(&BackBuffer, 320, 240, 240, 120, &g_picture, 320, 240, 0, 0);
}
BENCHMARK(BM_Lens)->Unit(benchmark::kMillisecond);

void BM_RotateDevice(benchmark::State& state) {
  TheDevice();
  for (auto _ : state) DDRotate(&BackBuffer, 320, 240, 640, 480, 320, 240, 30, &g_picture, 0, 0, 1);
}
BENCHMARK(BM_RotateDevice)->Unit(benchmark::kMillisecond);

void BM_Glyphs2000(benchmark::State& state) {
  TheDevice();
  static Font font;
  static bool made = false;
  if (!made) {
    font.Create("ＭＳ ゴシック", 0, 16, 16, 16, 200, nullptr, 0, 0, nullptr, 1);
    made = true;
  }
  // 50 lines of 40 glyphs, half-width and full-width, all in the caches after the first round.
  std::string line;
  for (int i = 0; i < 20; ++i) line += (i % 2) ? "あ" : "A";
  for (int i = 0; i < 10; ++i) line += "ステージ";
  font.Draw(&BackBuffer, 0, 0, line.c_str(), 0);
  for (auto _ : state)
    for (int k = 0; k < 50; ++k) font.Draw(&BackBuffer, 0, (k % 30) * 16, line.c_str(), 0);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Glyphs2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
