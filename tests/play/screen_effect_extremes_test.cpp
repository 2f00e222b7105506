// Screen effects whose database entry holds values at the ends of int, played through the play
// scene frame by frame in each display personality, each frame compared pixel for pixel with the
// same effect at a moderate value that shows the same: a picture moved, split or waved past the
// screen shows only the colour it leaves bare, a circle larger than the screen shows all of it, a
// lens centred far off shows nothing through it, and a move across int passes the screen's place
// in the same frame as a move across a few thousand pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
#include "play/play_scene.h"
#include "effect_screen.h"
#include "support/effect_db_fixture.h"
#include "support/temp_dir.h"
#include "support/work_surfaces.h"

namespace screen_effect_extremes_test {

struct Display {
  const char* name;
  int direct3D, bpp;
};
const Display kDisplays[] = {
    {"Direct3D32", 1, 32},   {"Direct3D16", 1, 16},   {"DirectDraw8", 0, 8},
    {"DirectDraw16", 0, 16}, {"DirectDraw32", 0, 32},
};

// A screen effect entry: kind and p1 .. p5 (time first).
using Entry = std::vector<int>;
struct Case {
  const char* what;
  Entry extreme, moderate;
};

const Case kCases[] = {
    {"a move from the start of int to its end", {1, 1, INT_MIN, 0, INT_MAX, 0}, {1, 1, -10000, 0, 10000, 0}},
    {"a horizontal shake as wide as int", {2, 1, INT_MAX, 1}, {2, 1, 100000, 1}},
    {"a horizontal shake of width INT_MIN", {2, 1, INT_MIN, 1}, {2, 1, -100000, 1}},
    {"a vertical shake as high as int", {3, 1, INT_MAX, 1}, {3, 1, 100000, 1}},
    {"a horizontal split by INT_MAX", {4, 1, INT_MAX, INT_MAX, 4}, {4, 1, 640, 640, 4}},
    {"a vertical split by INT_MIN", {5, 1, INT_MIN, INT_MIN, 4}, {5, 1, -480, -480, 4}},
    {"a horizontal wave as wide as int", {6, 1, INT_MAX, INT_MAX, 4, 8}, {6, 1, 10000000, 10000000, 4, 8}},
    {"a vertical wave of amplitude INT_MIN", {7, 1, INT_MIN, INT_MIN, 4, 8}, {7, 1, -10000000, -10000000, 4, 8}},
    {"a circle of radius INT_MAX in bands", {10, 1, INT_MAX, INT_MAX, 8}, {10, 1, 1000, 1000, 8}},
    {"a circle of radius INT_MAX row by row", {10, 1, INT_MAX, INT_MAX, 1}, {10, 1, 1000, 1000, 1}},
    {"a lens centred INT_MAX to the right", {12, 1, 5, 5, INT_MAX, 0}, {12, 1, 5, 5, 1000000, 0}},
    {"a lens centred INT_MIN above", {12, 1, 5, 5, 0, INT_MIN}, {12, 1, 5, 5, 0, -1000000}},
};

class ScreenEffectExtremes : public ::testing::TestWithParam<Display>, public EffectScreen {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenScreen(GetParam().direct3D, GetParam().bpp));
    // A 32 x 32 protagonist whose screen centre is the screen's.
    cPlayer& p = scene->Player();
    p.nDispW = p.nDispH = 32;
    p.rcScreen[0] = 304;
    p.rcScreen[1] = 224;
    p.rcScreen[2] = 336;
    p.rcScreen[3] = 256;
  }
  void TearDown() override { CloseScreen(); }
  // The frames of entry 1 until it ends (at most 30): the field drawn afresh, then the effect.
  std::vector<std::vector<std::uint32_t>> Frames(const Entry& e) {
    ScrEffects({e});
    scene->ScrFx.Start(1, 0, 0);
    std::vector<std::vector<std::uint32_t>> frames;
    plat::RasterSurface* r = DDRasterOf(&BackBuffer);
    for (int f = 0; f < 30 && scene->ScrFx.nEffect != 0; ++f) {
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) r->PutArgb(x, y, plat::Argb(255, x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)));
      scene->PlayScrEffect(0);
      std::vector<std::uint32_t> px(640 * 480);
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) px[static_cast<std::size_t>(y) * 640 + x] = r->Get(x, y);
      frames.push_back(std::move(px));
    }
    return frames;
  }

};

TEST_P(ScreenEffectExtremes, EachFrameIsTheModerateEffectsFrame) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto moderate = Frames(c.moderate);
    const auto extreme = Frames(c.extreme);
    ASSERT_EQ(extreme.size(), moderate.size()) << "the effects last as long";
    ASSERT_GT(moderate.size(), 1u);
    for (std::size_t f = 0; f < moderate.size(); ++f) {
      std::size_t differ = 0, first = 0;
      for (std::size_t i = 0; i < moderate[f].size(); ++i)
        if (moderate[f][i] != extreme[f][i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << "frame " << f + 1 << ", first at (" << first % 640 << ", " << first / 640 << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenEffectExtremes, ::testing::ValuesIn(kDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace screen_effect_extremes_test
