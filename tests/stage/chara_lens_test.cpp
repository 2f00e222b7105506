// The character effect "レンズ" in the display personalities that draw it differently: every pixel
// around the lens is checked against the lens formula, pixel by pixel, on a small sheet. The cell is
// put at the corner of a cleared square of the lens work surface (side 2 r under DirectDraw at 8 and
// 32 bits, 4 r otherwise) and the lens is centred on its displaced centre; under Direct3D the lens is
// made in a second surface and a square of side 2 r of it is drawn. The work surface holds a marker
// colour from before, which the lens must never show, even on the smaller square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "platform/frame_presenter.h"
#include "platform/pixel_arithmetic.h"
#include "platform/raster_device.h"
#include "platform/raster_surface.h"
#include "records/database.h"
#include "shell/system_ini.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/draw_src.h"
#include "stage_fixture.h"
#include "support/effect_db_fixture.h"
#include "support/temp_dir.h"
#include "support/work_surfaces.h"

namespace chara_lens {

struct Personality {
  const char* name;
  int bDirect3D, nBpp, bWindowed;
  plat::RasterPersonality personality;
};

const Personality kLensPersonalities[] = {
    {"Direct3D32", 1, 32, 1, plat::RasterPersonality::Direct3D32},
    {"Direct3D16", 1, 16, 1, plat::RasterPersonality::Direct3D16Window},
    {"DirectDraw8", 0, 8, 0, plat::RasterPersonality::DirectDraw8},
    {"DirectDraw16", 0, 16, 1, plat::RasterPersonality::DirectDraw16},
    {"DirectDraw32", 0, 32, 0, plat::RasterPersonality::DirectDraw32},
};

// A colour as an 8-bit palette index and as a true colour.
struct Colour {
  int index;
  std::uint32_t argb;
};
const Colour kBackground{5, 0xFF000080u};
const Colour kMarker{7, 0xFF10C0C0u};
// The sheet: red and green step with x and y (distinct at 16 bits too), blue stays 0x40.
Colour SheetColour(int x, int y) {
  return {16 + (x * 7 + y * 3) % 240, plat::Argb(255, (x * 8) & 0xFF, (y * 8) & 0xFF, 0x40)};
}

constexpr int kCellX = 32, kCellY = 64;  // cell 1, picture row 2
constexpr int kScreenX = 200, kScreenY = 150;
constexpr int kOffX = 8, kOffY = -5, kDistance = 20;

class CharaLens : public StageFixture, public EffectDb, public ::testing::WithParamInterface<Personality> {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    dir = std::make_unique<TempDir>();
    StartFreshReport();
    savedIni = SystemIni;
    std::memcpy(savedPalette, SrcPalette, sizeof savedPalette);
    SystemIni.DD_VideoStretch = 0;
    std::memset(StdSurface, 0, sizeof StdSurface);
    BuildStdSurfaceInfo(StdSurfaceInfo);
    plat::GetRasterDevice().caps = plat::RasterCaps{};
    for (int i = 0; i < 256; ++i) SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(i), 0x20, 0x30, 0};
    SrcPalette[0] = PALETTEENTRY{255, 0, 255, 0};
    const Personality& p = GetParam();
    ASSERT_TRUE(DDInit(p.bDirect3D, nullptr, 640, 480, p.nBpp, 0, p.bWindowed, 1, 60, 0, StdSurface, StdSurfaceInfo,
                       STD_SURFACE_COUNT, 0));
    ASSERT_EQ(DDPersonality(), p.personality);
    ASSERT_NO_FATAL_FAILURE(PrepareStdSurfaces());
    ASSERT_NE(lpWorkB, nullptr);

    // Cell 1 of the first character sheet, in both image sets, as a character facing left draws it
    // (the copies for facing right are the mirror pictures).
    for (int index : {4, 22}) {
      DDSURFACEDATA& sheet = StdSurface[index];
      ASSERT_TRUE(DDCreateSurface(&sheet, 96, 128, 1, 0, 0, 0, 0));
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 96; ++x) Paint(&sheet, x, y, SheetColour(x, y));
    }
    Database.Reset();
    CharaEffects({{12, 10, kDistance, kDistance, kOffX, kOffY}});
    c.charDef.nImageKind = 1;
    c.nGraphic = 1;
    DefBaseRow(c.charDef) = 2;
    c.nFacing = 0;
    c.dX = 320 + kScreenX;
    c.dY = 320 + kScreenY;
    c.nDispW = c.nDispH = c.nBaseDispW = c.nBaseDispH = 32;
    c.fx.Start(1, 0, 1);
  }
  void TearDown() override {
    lpMarkSheet = lpWorkA = lpWorkB = lpWorkC = nullptr;
    ReleaseStdSurfaces();
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    plat::ClearFramePresenters();
    Restore();
    SystemIni = savedIni;
    std::memcpy(SrcPalette, savedPalette, sizeof savedPalette);
    dir.reset();
    StageFixture::TearDown();
  }
  static void Paint(DDSURFACEDATA* sd, int x, int y, Colour colour) {
    plat::RasterSurface* s = DDRasterOf(sd);
    if (s->Format() == plat::RasterFormat::P8)
      s->Put(x, y, static_cast<std::uint32_t>(colour.index));
    else
      s->PutArgb(x, y, colour.argb);
  }
  static void PaintAll(DDSURFACEDATA* sd, Colour colour) {
    plat::RasterSurface* s = DDRasterOf(sd);
    for (int y = 0; y < s->Height(); ++y)
      for (int x = 0; x < s->Width(); ++x) Paint(sd, x, y, colour);
  }
  // What a pixel shows, comparable across surfaces of one personality.
  static std::uint32_t Shown(DDSURFACEDATA* sd, int x, int y) {
    plat::RasterSurface* s = DDRasterOf(sd);
    if (s->Format() == plat::RasterFormat::P8) return s->Get(x, y);
    return s->GetArgb(x, y) & 0xFFFFFFu;
  }
  std::uint32_t Expected(Colour colour) {
    // The same colour painted into a pixel of the back buffer and read back.
    Paint(&BackBuffer, 0, 0, colour);
    return Shown(&BackBuffer, 0, 0);
  }

  std::unique_ptr<TempDir> dir;
  SYSTEMINIDATA savedIni;
  PALETTEENTRY savedPalette[256];
  cChara c;
};

TEST_P(CharaLens, EveryPixelAsTheLensFormulaGivesIt) {
  const bool d3d = GetParam().bDirect3D != 0;
  // What an earlier effect left in the work surface.
  PaintAll(lpWorkB, kMarker);
  PaintAll(&BackBuffer, kBackground);
  c.Draw(&BackBuffer, 1);

  // The lens: radius, depth and place; the cell at the work surface's corner.
  const int r = static_cast<int>(std::sqrt(2.0) * (std::max(std::abs(kOffX), std::abs(kOffY)) + 32 / 2));
  ASSERT_EQ(r, 33);
  const int v = kDistance;
  const int e = static_cast<int>(std::sqrt(static_cast<double>(r * r + v * v)));
  const int lensX = kScreenX + 16 + kOffX, lensY = kScreenY + 16 + kOffY;
  const int workW = DDRasterOf(lpWorkB)->Width(), workH = DDRasterOf(lpWorkB)->Height();

  const std::uint32_t background = Expected(kBackground), marker = Expected(kMarker);
  int fromCell = 0, shownMarker = 0, wrong = 0;
  for (int y = lensY - r - 3; y <= lensY + r + 3; ++y) {
    for (int x = lensX - r - 3; x <= lensX + r + 3; ++x) {
      const int i = x - lensX, j = y - lensY;
      std::uint32_t want = background;
      // Under Direct3D the square drawn from the second surface ends before the lens's last column
      // and row.
      const bool drawn = i * i + j * j <= r * r && !(d3d && (i == r || j == r));
      if (drawn) {
        const double z = std::sqrt(static_cast<double>(e * e - (i * i + j * j)));
        const int a = z != 0 ? static_cast<int>(i * v / z + 0.5) : i;
        const int b = z != 0 ? static_cast<int>(j * v / z + 0.5) : j;
        const int sx = 16 + kOffX + a, sy = 16 + kOffY + b;
        if (sx < 0 || sy < 0 || sx >= workW || sy >= workH) {
          // Outside the work surface: nothing is read.
        } else if (sx < 32 && sy < 32) {
          want = Expected(SheetColour(kCellX + sx, kCellY + sy));
          ++fromCell;
        }
      }
      const std::uint32_t got = Shown(&BackBuffer, x, y);
      if (got == marker) ++shownMarker;
      if (got != want && ++wrong <= 10)
        ADD_FAILURE() << "pixel (" << x << ", " << y << "), lens offset (" << i << ", " << j << "): " << got
                      << " instead of " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(fromCell, 32 * 32) << "the cell, magnified";
  EXPECT_EQ(shownMarker, 0) << "what the work surface held before shows through the lens";
}

INSTANTIATE_TEST_SUITE_P(Personalities, CharaLens, ::testing::ValuesIn(kLensPersonalities),
                         [](const ::testing::TestParamInfo<Personality>& info) { return info.param.name; });

}  // namespace chara_lens
