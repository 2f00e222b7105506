// Screen effects and effect objects on a coordinate-coded frame: every pixel of the back buffer
// names its own position, so each pixel after an effect tells where it was taken from, or shows the
// colour 16 that a moved picture leaves bare.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "platform/frame_presenter.h"
#include "platform/messages.h"
#include "platform/pixel_arithmetic.h"
#include "platform/raster_device.h"
#include "platform/raster_surface.h"
#include "records/stage.h"
#include "play/play_scene.h"
#include "stage/draw_src.h"
#include "effect_screen.h"
#include "support/effect_db_fixture.h"
#include "support/temp_dir.h"
#include "support/work_surfaces.h"

namespace {

struct Where {
  int x = -1, y = -1;
  bool bare = false;  // palette colour 16
  bool operator==(const Where&) const = default;
};

Where At(int x, int y) { return Where{x, y, false}; }
const Where kBare{-1, -1, true};

void PrintTo(const Where& w, std::ostream* os) {
  if (w.bare)
    *os << "bare";
  else
    *os << "(" << w.x << ", " << w.y << ")";
}

// Renderer under test: Direct3D or DirectDraw, both at 32 bits so that every position has a colour.
class ScreenFx : public ::testing::TestWithParam<int>, public EffectScreen {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenScreen(GetParam(), 32));
    PlaceProtagonist(320, 240);
    // The reference for "bare": what a fill with colour 16 writes.
    DDFillRect(&BackBuffer, 0, 0, 1, 1, 16);
    bareColour = Raster()->GetArgb(0, 0);
  }
  void TearDown() override { CloseScreen(); }
  bool IsD3D() const { return GetParam() != 0; }
  plat::RasterSurface* Raster() { return DDRasterOf(&BackBuffer); }
  // A 32 x 32 protagonist whose screen centre is (cx, cy).
  void PlaceProtagonist(int cx, int cy) {
    cPlayer& p = scene->Player();
    p.nDispW = 32;
    p.nDispH = 32;
    p.rcScreen[0] = cx - 16;
    p.rcScreen[1] = cy - 16;
    p.rcScreen[2] = cx + 16;
    p.rcScreen[3] = cy + 16;
  }
  // Red and green hold the low bytes of x and y, blue their high bits (never the blue of colour 16).
  void CodeFrame() {
    plat::RasterSurface* r = Raster();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) r->PutArgb(x, y, plat::Argb(255, x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)));
  }
  Where Pixel(int x, int y) {
    const std::uint32_t c = Raster()->GetArgb(x, y);
    if ((c & 0xFFFFFF) == (bareColour & 0xFFFFFF)) return kBare;
    const int b = static_cast<int>(plat::ArgbB(c));
    if ((b >> 4) > 2 || (b & 15) > 1) return Where{-2, -2, false};
    return At(((b >> 4) << 8) | static_cast<int>(plat::ArgbR(c)), ((b & 15) << 8) | static_cast<int>(plat::ArgbG(c)));
  }
  void Start(int entry, int mode = 0, int repeat = 0) {
    scene->ScrFx.Start(static_cast<std::int16_t>(entry), mode, repeat);
  }
  // One frame: the coded field, then the effect.
  void Frame(int frozen = 0) {
    CodeFrame();
    scene->PlayScrEffect(frozen);
  }

  std::uint32_t bareColour = 0;
};

TEST_P(ScreenFx, MoveTravelsFromTheStartToTheEndPoint) {
  // Time 10, from (-100, 50) to (100, -10).
  ScrEffects({{1, 10, -100, 50, 100, -10}});
  Start(1);
  Frame();
  EXPECT_EQ(Pixel(0, 50), At(100, 0));
  EXPECT_EQ(Pixel(0, 49), kBare);
  EXPECT_EQ(Pixel(539, 479), At(639, 429));
  EXPECT_EQ(Pixel(540, 60), kBare);
  // Each frame draws where the frame before computed from its time: the second frame from time 0,
  // the third from a sixth: x = trunc(-100 + 200 / 10 / 6) = -96, y = trunc(50 - 60 / 10 / 6) = 49.
  Frame();
  EXPECT_EQ(Pixel(0, 50), At(100, 0));
  Frame();
  EXPECT_EQ(Pixel(0, 49), At(96, 0));
  EXPECT_EQ(Pixel(0, 48), kBare);
  int frames = 3;
  while (scene->ScrFx.nEffect && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 67) << "the time runs out when its whole part passes 10 (66 sixths stay below 11)";
}

TEST_P(ScreenFx, AReversedMoveStartsAtTheEndPoint) {
  ScrEffects({{1, 10, -100, 50, 100, -10}});
  Start(1, 1);
  Frame();
  EXPECT_EQ(Pixel(100, 0), At(0, 10));
  EXPECT_EQ(Pixel(99, 0), kBare);
}

TEST_P(ScreenFx, ShakesGoRightOrDownFirstAndLeaveTheUncoveredStripBare) {
  // Width 4, 4 swings in 10 tenths: 64 / 60 pixels per frame.
  ScrEffects({{2, 10, 4, 4}, {3, 10, 4, 4}});
  const int offsets[] = {0, 1, 2, 3, 4, 2, 1, 0, 0, -1, -2, -3};
  for (int kind : {2, 3}) {
    SCOPED_TRACE(kind == 2 ? "horizontal" : "vertical");
    Start(kind - 1);
    for (int f = 0; f < 12; ++f) {
      SCOPED_TRACE(testing::Message() << "frame " << f + 1);
      Frame();
      const int v = offsets[f];
      if (kind == 2) {
        if (v > 0) {
          EXPECT_EQ(Pixel(v - 1, 7), kBare);
        }
        if (v < 0) {
          EXPECT_EQ(Pixel(639, 7), kBare);
        }
        EXPECT_EQ(Pixel(v > 0 ? v : 0, 7), At(v > 0 ? 0 : -v, 7));
      } else {
        if (v > 0) {
          EXPECT_EQ(Pixel(7, v - 1), kBare);
        }
        if (v < 0) {
          EXPECT_EQ(Pixel(7, 479), kBare);
        }
        EXPECT_EQ(Pixel(7, v > 0 ? v : 0), At(7, v > 0 ? 0 : -v));
      }
    }
  }
}

// Width 3, one swing in 2 tenths: exactly 1 pixel per frame, so the offset lands on the width itself
// and turns there.
TEST_P(ScreenFx, AShakeTurnsOnReachingItsWidth) {
  ScrEffects({{2, 2, 3, 1}});
  Start(1);
  const int offsets[] = {0, 1, 2, 3, 2, 1, 0, -1, -2, -3, -2};
  for (int f = 0; f < 11; ++f) {
    SCOPED_TRACE(testing::Message() << "frame " << f + 1);
    Frame();
    const int v = offsets[f];
    EXPECT_EQ(Pixel(v > 0 ? v : 0, 7), At(v > 0 ? 0 : -v, 7));
  }
}

TEST_P(ScreenFx, SplitsUseStripesRoundedUp) {
  // 7 stripes: 480 / 7 -> 69 rows, 640 / 7 -> 92 columns; the shift is the start value 20.
  ScrEffects({{4, 10, 20, 40, 7}, {5, 10, 20, 40, 7}});
  Start(1);
  Frame();
  EXPECT_EQ(Pixel(20, 0), At(0, 0));
  EXPECT_EQ(Pixel(19, 68), kBare);
  EXPECT_EQ(Pixel(20, 68), At(0, 68));
  EXPECT_EQ(Pixel(0, 69), At(20, 69)) << "the second stripe moves the other way";
  Start(2);
  Frame();
  EXPECT_EQ(Pixel(0, 20), At(0, 0));
  EXPECT_EQ(Pixel(91, 20), At(91, 0));
  EXPECT_EQ(Pixel(92, 0), At(92, 20));
}

TEST_P(ScreenFx, WavesMoveLinesAlongThemselvesAndTurnTheirPhase) {
  // Amplitude 12 (start = end: the value stays), 4 waves, slices of 8.
  ScrEffects({{6, 10, 12, 12, 4, 8}, {7, 10, 12, 12, 4, 8}});
  for (int kind : {6, 7}) {
    SCOPED_TRACE(kind == 6 ? "horizontal" : "vertical");
    Start(kind - 5);
    Frame();
    int moved = 0;
    for (int k = 0; k < 60; ++k) {
      const int x = 100 + 7 * k, y = 40 + 7 * k;
      const Where w = Pixel(x, y);
      ASSERT_FALSE(w.bare);
      if (kind == 6) {
        EXPECT_EQ(w.y, y) << "a horizontal wave keeps the rows";
        EXPECT_LE(std::abs(w.x - x), 12);
        moved += w.x != x;
      } else {
        EXPECT_EQ(w.x, x) << "a vertical wave keeps the columns";
        EXPECT_LE(std::abs(w.y - y), 12);
        moved += w.y != y;
      }
    }
    EXPECT_GT(moved, 30);
    EXPECT_EQ(scene->ScrFx.nWork3, 1) << "the phase turns by a degree per frame";
  }
}

// The phase runs 0 to 359 and then starts again at 0.
TEST_P(ScreenFx, TheWavePhaseWrapsAfter359) {
  ScrEffects({{6, 100, 12, 12, 4, 8}});
  Start(1);
  for (int f = 0; f < 359; ++f) scene->PlayScrEffect(0);
  EXPECT_EQ(scene->ScrFx.nWork3, 359);
  scene->PlayScrEffect(0);
  EXPECT_EQ(scene->ScrFx.nWork3, 0);
}

TEST_P(ScreenFx, ZoomKeepsItsViewInsideTheFrame) {
  struct Case {
    const char* what;
    int width, cx, cy;
    int x, y;
    Where expected;
  } cases[] = {
      {"640 is the frame unchanged", 640, 320, 240, 123, 457, At(123, 457)},
      {"twice around the centre", 1280, 320, 240, 0, 0, At(160, 120)},
      {"twice around the centre, far corner", 1280, 320, 240, 638, 478, At(479, 359)},
      {"twice at the left edge takes x from 0", 1280, 10, 240, 4, 4, At(2, 122)},
      {"twice at the right edge ends at 640", 1280, 630, 240, 0, 0, At(320, 120)},
      {"twice at the bottom edge ends at 480", 1280, 320, 470, 0, 0, At(160, 240)},
      {"half: the frame shrinks into the centre", 320, 10, 10, 160, 120, At(0, 0)},
      {"half: far corner", 320, 10, 10, 478, 358, At(636, 476)},
      {"half: the rest is bare", 320, 10, 10, 159, 300, kBare},
      {"half: the rest is bare below", 320, 10, 10, 300, 360, kBare},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScrEffects({{11, 10, c.width, c.width}});
    PlaceProtagonist(c.cx, c.cy);
    Start(1);
    Frame();
    const Where w = Pixel(c.x, c.y);
    if (c.expected.bare) {
      EXPECT_EQ(w, kBare);
    } else {
      // The renderers sample a scaled picture at texel edges or centres: one pixel either way.
      ASSERT_FALSE(w.bare);
      EXPECT_NEAR(w.x, c.expected.x, 1);
      EXPECT_NEAR(w.y, c.expected.y, 1);
    }
  }
}

TEST_P(ScreenFx, CircleShowsTheDiscAroundTheProtagonist) {
  // Radius 50, cut in spans of 1.
  ScrEffects({{10, 10, 50, 50, 1}});
  PlaceProtagonist(600, 100);
  Start(1);
  Frame();
  EXPECT_EQ(Pixel(600, 100), At(600, 100));
  EXPECT_EQ(Pixel(560, 100), At(560, 100));
  EXPECT_EQ(Pixel(600, 55), At(600, 55));
  EXPECT_EQ(Pixel(600, 40), kBare);
  EXPECT_EQ(Pixel(545, 100), kBare);
  EXPECT_EQ(Pixel(0, 0), kBare);
}

TEST_P(ScreenFx, LensIsCentredOffTheProtagonistAndReachesEveryCorner) {
  ScrEffects({{12, 10, 200, 200, 40, -30}});
  PlaceProtagonist(100, 300);
  Start(1);
  Frame();
  EXPECT_EQ(Pixel(140, 270), At(140, 270)) << "the lens centre is the protagonist's centre plus (p4, p5)";
  for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}}) {
    SCOPED_TRACE(testing::Message() << "corner " << x << ", " << y);
    EXPECT_FALSE(Pixel(x, y).bare);
  }
  EXPECT_NE(Pixel(400, 270), At(400, 270)) << "away from the centre the picture is magnified";
  EXPECT_EQ(Pixel(400, 270).y, 270);
}

TEST_P(ScreenFx, RotationTurnsAboutTheScreenCentre) {
  ScrEffects({{9, 10, 0, 0}, {9, 10, 180, 180}});
  Start(1);
  Frame();
  EXPECT_EQ(Pixel(17, 33), At(17, 33));
  EXPECT_EQ(Pixel(600, 400), At(600, 400));
  Start(2);
  Frame();
  const Where w = Pixel(220, 190);
  EXPECT_NEAR(w.x, 420, 1);
  EXPECT_NEAR(w.y, 290, 1);
}

TEST_P(ScreenFx, MosaicMakesBlocksOfTheValue) {
  ScrEffects({{13, 10, 8, 8}});
  Start(1);
  Frame();
  const Where first = Pixel(16, 24);
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx) ASSERT_EQ(Pixel(16 + dx, 24 + dy), first);
  EXPECT_NE(Pixel(24, 24), first);
  EXPECT_NE(Pixel(16, 32), first);
  EXPECT_GE(first.x, 16);
  EXPECT_LT(first.x, 24);
}

TEST_P(ScreenFx, BlinkHidesFirstForOneFrameMoreThanItsInterval) {
  ScrEffects({{8, 10, 10}});
  Start(1);
  std::string shown;
  for (int f = 0; f < 31; ++f) {
    shown += scene->ScrFx.nWork4 ? 'S' : 'H';
    Frame();
  }
  EXPECT_EQ(shown, std::string(11, 'H') + std::string(10, 'S') + std::string(10, 'H'));
}

// Hidden means covered by the background layers of both passes, the back pass and then the front
// one: fills with colour 17 (blue 255, no position) behind and colour 16 in front.
TEST_P(ScreenFx, BlinkHidesUnderTheLayersOfBothPasses) {
  ScrEffects({{8, 10, 10}});
  const Where kBack{-2, -2, false};
  struct Case {
    const char* what;
    std::vector<int> passes;
    Where hidden;
  };
  for (const Case& c : {Case{"a back layer only", {0}, kBack}, Case{"a front layer over it", {0, 1}, kBare}}) {
    SCOPED_TRACE(c.what);
    LoadedStage.vecBgLayer.clear();
    for (int pass : c.passes) {
      cBgLayer& l = LoadedStage.vecBgLayer.emplace_back();
      l.nPass = pass;
      l.bVisible = 1;
      l.bFill = 1;
      l.nFillColor = pass == 0 ? 17 : 16;
    }
    Start(1);
    Frame();
    EXPECT_EQ(Pixel(100, 100), c.hidden) << "hidden";
    for (int f = 0; f < 11; ++f) Frame();
    EXPECT_EQ(Pixel(100, 100), At(100, 100)) << "shown";
  }
  LoadedStage = cStage();
}

TEST_P(ScreenFx, AFrozenFieldKeepsTheEffectWhereItIs) {
  ScrEffects({{2, 10, 4, 4}, {4, 10, 0, 100, 4}});
  Start(1);
  Frame();
  Frame();
  // Drawn at 0, then at 1; the offset is 2 now and stays while frozen.
  for (int f = 0; f < 5; ++f) Frame(1);
  EXPECT_EQ(Pixel(2, 9), At(0, 9));
  EXPECT_EQ(Pixel(1, 9), kBare);
  Start(2);
  Frame();
  Frame();
  const double value = scene->ScrFx.dValue;
  for (int f = 0; f < 5; ++f) Frame(1);
  EXPECT_DOUBLE_EQ(scene->ScrFx.dValue, value);
  EXPECT_EQ(scene->ScrFx.nEffect, 2);
}

TEST_P(ScreenFx, TheEndLeavesTheVirtualBackBufferAndKindZeroNeverEnds) {
  ScrEffects({{13, 1, 1, 1}, {0}});
  Start(1);
  DDSetVirtualBackBuffer(1);
  int frames = 0;
  while (scene->ScrFx.nEffect && frames < 50) {
    scene->PlayScrEffect(0);
    ++frames;
  }
  EXPECT_EQ(frames, 7);
  if (IsD3D()) {
    EXPECT_EQ(lpDTCon->bVirBack, 0);
  }
  Start(2);
  DDSetVirtualBackBuffer(1);
  for (int f = 0; f < 500; ++f) scene->PlayScrEffect(0);
  EXPECT_EQ(scene->ScrFx.nEffect, 2);
  if (IsD3D()) {
    EXPECT_EQ(lpDTCon->bVirBack, 0) << "the empty effect does not draw through the virtual buffer";
  }
}

TEST_P(ScreenFx, EffectObjectsDrawTheirCellAtTheirStagePosition) {
  // Effect 1: cells of 8 x 8, stretched or not. Its video-memory picture has cell k in colour
  // code (k, 0), its system-memory copy (k, 1).
  const int n = AddEffect(8, 8, {{2, 1}, {3, 1}});
  EffectSurfaces.assign(static_cast<std::size_t>(2 * n), DDSURFACEDATA{});
  for (int copy = 0; copy < 2; ++copy) {
    DDSURFACEDATA* sd = &EffectSurfaces[static_cast<std::size_t>(2 * (n - 1) + copy)];
    ASSERT_TRUE(DDCreateSurface(sd, 64, 8, 1, copy, 0, 0, 0));
    plat::RasterSurface* r = DDRasterOf(sd);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 64; ++x) r->PutArgb(x, y, plat::Argb(255, x / 8, copy, 0));
  }
  scene->ScrollX.dPos = 300.5;
  scene->ScrollY.dPos = 100;
  cEffectObj plain, large;
  plain.Setup(n, 350.9, 140.2, 8, 8, 0);
  large.Setup(n, 400, 200, 16, 16, 0);
  CodeFrame();
  ASSERT_EQ(plain.Draw(&BackBuffer, 0), 0);
  ASSERT_EQ(large.Draw(&BackBuffer, 0), 0);
  // 350.9 - 300.5 = 50.4 -> 50; 140.2 - 100 -> 40.
  EXPECT_EQ(Pixel(50, 40), At(2, 0)) << "cell 2 of the first picture";
  EXPECT_EQ(Pixel(57, 47), At(2, 0));
  EXPECT_EQ(Pixel(58, 47), At(58, 47));
  EXPECT_EQ(Pixel(49, 40), At(49, 40));
  // The stretched effect: 99.5 -> 99, 100; a 16 x 16 copy of cell 2 from the second picture.
  const Where stretched = Pixel(99 + 15, 100 + 15);
  EXPECT_EQ(stretched, At(2, UseFirstImageSet() ? 0 : 1));
  EXPECT_EQ(Pixel(99 + 16, 100), At(99 + 16, 100));
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ScreenFx, ::testing::Values(1, 0), [](const auto& info) {
  return info.param ? std::string("Direct3D") : std::string("DirectDraw");
});

}  // namespace
