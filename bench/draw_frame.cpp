// The cost of one frame of drawing: a full-screen opaque background, 2,000 colour-keyed 32 × 32
// sprites and the conversion of the back buffer to the presented 32-bit frame, under Direct3D
// 32-bit and DirectDraw 8-bit. Target: the three together in at most 2 ms on one core.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "platform/frame_presenter.h"

namespace {

struct Scene {
  DDSURFACEDATA background{};
  DDSURFACEDATA sprites{};

  explicit Scene(bool direct3D) {
    plat::GetRasterDevice() = plat::RasterDevice{};
    for (int i = 0; i < 256; ++i)
      SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    DDInit(direct3D ? 1 : 0, nullptr, 640, 480, direct3D ? 32 : 8, 0, 0, 1, 60, 0, nullptr, nullptr, 0, 0);
    DDSetDisplayPalette(SrcPalette, 0, 256);
    DDSetTransmit(SrcPalette[0].peRed, SrcPalette[0].peGreen, SrcPalette[0].peBlue);
    // Background: a system-memory picture is not what the scenes use; a managed one drawn opaque is.
    DDCreateSurface(&background, 640, 480, 0, 0, 0, 0, 0);
    DDCreateSurface(&sprites, 256, 256, 1, 0, 0, 0, 0);
    Paint(background, false);
    Paint(sprites, true);
  }
  ~Scene() {
    DDReleaseSurface(&background);
    DDReleaseSurface(&sprites);
    DDRelease();
  }
  // Fills a surface with a pattern; keyed sheets get a transparent border in every 32 × 32 cell.
  static void Paint(DDSURFACEDATA& sd, bool keyed) {
    plat::RasterSurface* s = DDRasterOf(&sd);
    for (int y = 0; y < s->Height(); ++y)
      for (int x = 0; x < s->Width(); ++x) {
        const bool clear = keyed && ((x % 32) < 4 || (x % 32) > 27 || (y % 32) < 4 || (y % 32) > 27);
        const std::uint32_t idx = clear ? 0u : 1u + static_cast<std::uint32_t>((x * 7 + y * 3) % 255);
        if (s->Format() == plat::RasterFormat::P8) {
          s->Put(x, y, clear ? dwTransmit : idx);
        } else {
          s->Put(x, y, clear ? 0u : (0xFF000000u | (idx * 0x010203u)));
        }
      }
  }
  void Background() { DDBlt(&BackBuffer, 0, 0, 640, 480, &background, 0, 0, 0); }
  void Sprites() {
    for (int i = 0; i < 2000; ++i) {
      const int x = (i * 37) % 620 - 10, y = (i * 53) % 460 - 10;
      DDBlt(&BackBuffer, x, y, 32, 32, &sprites, 32 * (i % 8), 32 * ((i / 8) % 8), 1);
    }
  }
  void Present() { PresentFrame(60, false); }
};

void BM_FullScreenOpaqueBlit(benchmark::State& st) {
  Scene scene(st.range(0) != 0);
  for (auto _ : st) scene.Background();
}

void BM_KeyedSprites2000(benchmark::State& st) {
  Scene scene(st.range(0) != 0);
  for (auto _ : st) scene.Sprites();
}

void BM_PresentConversion(benchmark::State& st) {
  Scene scene(st.range(0) != 0);
  plat::ClearFramePresenters();
  for (auto _ : st) scene.Present();
}

// Direct3D: the virtual back buffer copied onto the back buffer, as DDFlip does while it is on.
void BM_VirtualBackBufferCopy(benchmark::State& st) {
  Scene scene(true);
  for (auto _ : st) DDPresentVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
}

void BM_WholeFrame(benchmark::State& st) {
  Scene scene(st.range(0) != 0);
  plat::ClearFramePresenters();
  for (auto _ : st) {
    scene.Background();
    scene.Sprites();
    scene.Present();
  }
}

}  // namespace

// Argument 1: Direct3D 32-bit; 0: DirectDraw 8-bit full screen.
BENCHMARK(BM_FullScreenOpaqueBlit)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedSprites2000)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentConversion)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualBackBufferCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
