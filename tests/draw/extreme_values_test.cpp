// Positions, sizes, radii, counts and levels at the ends of int (as a stranger's project may give
// them) drawn onto a real screen-sized surface in every display personality, each compared pixel
// for pixel with the same operation at a moderate value that shows the same: one just past the
// screen, one as large as the rectangle, one whose period or limit the rule gives. Each is drawn
// onto the back buffer and onto a system-memory surface (the pixel paths under Direct3D).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "draw/blur_mosaic.h"
#include "draw/circle_spans.h"
#include "draw/raster_effects.h"
#include "draw/shape_effects.h"
#include "draw/tint_effects.h"
#include "fx_fixture.h"
#include "stage/circle_band_walk.h"

namespace extreme_values_test {

constexpr int kW = 640, kH = 480;

// A raw pixel of the surface's format that varies with the place and a seed, opaque where the
// format has alpha and never the transparent index 0 in 8 bits.
std::uint32_t PatternPixel(int bytes, int x, int y, int seed) {
  const std::uint32_t v = static_cast<std::uint32_t>(x * 7 + y * 13 + seed * 29);
  switch (bytes) {
    case 1: return 1 + v % 254;
    case 2: return 0x8000u | ((v * 2654435761u) >> 17);
    default: return 0xFF000000u | ((v * 2654435761u) >> 8);
  }
}

void Pattern(DDSURFACEDATA* sd, int seed) {
  plat::RasterSurface* r = RasterOf(sd);
  for (int y = 0; y < r->Height(); ++y)
    for (int x = 0; x < r->Width(); ++x) r->Put(x, y, PatternPixel(r->BytesPerPixel(), x, y, seed));
}

std::vector<std::uint32_t> Snapshot(DDSURFACEDATA* sd) {
  plat::RasterSurface* r = RasterOf(sd);
  std::vector<std::uint32_t> px;
  for (int y = 0; y < r->Height(); ++y)
    for (int x = 0; x < r->Width(); ++x) px.push_back(r->Get(x, y));
  return px;
}

// One operation, drawn onto `dst` from the sources, with its extreme value (huge) or with the
// moderate value that shows the same (not huge).
struct Sources {
  DDSURFACEDATA* small;   // 64 x 64
  DDSURFACEDATA* screen;  // 640 x 480
  DDSURFACEDATA* other;   // 64 x 64, the second picture of a turn
};
using Draw = std::function<void(DDSURFACEDATA* dst, const Sources& s, bool huge)>;

struct Case {
  const char* what;
  Draw draw;
};

const Case kCases[] = {
    {"a blit at the end of int draws nothing, as one just past the screen",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDBlt(d, huge ? INT_MAX - 5 : kW, 100, 64, 64, s.small, 0, 0, 0);
     }},
    {"a blit from the start of int draws nothing, as one just left of the screen",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDBlt(d, huge ? INT_MIN : -64, 100, 64, 64, s.small, 0, 0, 0);
     }},
    {"a blit as wide and high as int draws what its source holds",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDBlt(d, 10, 20, huge ? INT_MAX : 64, huge ? INT_MAX : 64, s.small, 0, 0, 0);
     }},
    {"a blit whose source starts at the start of int reads from the source's start",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDBlt(d, 10, 20, 64, 64, s.small, huge ? INT_MIN : -1, huge ? INT_MIN : -1, 0);
     }},
    {"a stretch as wide and high as int shows the source's first pixel over the screen",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       const int size = huge ? INT_MAX : 1 << 26;
       DDBltStretch(d, 0, 0, size, size, s.small, 0, 0, 64, 64, 0);
     }},
    {"a fill as wide as int reaches the right edge",
     [](DDSURFACEDATA* d, const Sources&, bool huge) { DDFillRect(d, 5, 7, huge ? INT_MAX : kW, 3, 20); }},
    {"a fill at the end of int fills nothing",
     [](DDSURFACEDATA* d, const Sources&, bool huge) {
       DDFillRect(d, huge ? INT_MAX : kW, huge ? INT_MAX : kH, huge ? INT_MAX : 5, 5, 20);
     }},
    {"a frame as large as int shows its top and left bars",
     [](DDSURFACEDATA* d, const Sources&, bool huge) {
       DDFrameRect(d, 5, 5, huge ? INT_MAX : 2000, huge ? INT_MAX : 2000, 3, 20);
     }},
    {"a framed blit with a frame as thick as int covers all around the picture",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDBltFrame(d, 10, 10, 64, 64, s.small, huge ? INT_MAX : 2000, 20);
     }},
    {"a number in a field as wide as int lies off the screen",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDDrawNumber(d, 100, 100, 8, 8, s.small, 0, 0, 0, 12345, huge ? INT_MAX : 1000, 0);
       DDDrawNumber(d, 100, 200, 8, 8, s.small, 0, 0, 0, 12345, huge ? INT_MAX : 1000, 1);
     }},
    {"a wave of an amplitude past int moves every displaced line off the screen",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDWave(d, 0, 0, kW, kH, 4, huge ? 1e12 : 1e7, 0, 8, s.screen, 0, 0, 0, 0);
       DDWave(d, 0, 0, kW, kH, 4, huge ? -1e12 : -1e7, 0, 8, s.screen, 0, 0, 0, 1);
     }},
    {"a split by int's ends moves every stripe off the screen",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDSplit(d, 0, 0, kW, kH, 48, huge ? INT_MAX : kW, s.screen, 0, 0, 0, 0);
       DDSplit(d, 0, 0, kW, kH, 64, huge ? INT_MIN : -kH, s.screen, 0, 0, 0, 1);
     }},
    {"a burst by int's ends moves every quarter off the screen",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDBurst(d, 100, 100, 64, 64, s.small, 0, 0, huge ? INT_MAX : 1000, 0);
       DDBurst(d, 300, 300, 64, 64, s.small, 0, 0, huge ? INT_MIN : -1000, 0);
     }},
    {"a turn at counter INT_MAX shows what the same place of its period shows",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       // One full turn of a 64-pixel picture takes 128 counts: INT_MAX is 127 past a whole number.
       DDTurn(d, 100, 100, 64, 64, s.small, 0, 0, s.other, 0, 0, 64, 64, 0, huge ? INT_MAX : 127, 0);
       DDTurn(d, 300, 100, 64, 64, s.small, 0, 0, s.other, 0, 0, 64, 64, 0, huge ? INT_MAX - 100 : 27, 1);
     }},
    {"a circle line of radius INT_MAX passes outside the screen",
     [](DDSURFACEDATA* d, const Sources&, bool huge) { DDCircle(d, 320, 240, huge ? INT_MAX : 10000, 20); }},
    {"a circle of radius INT_MAX shows the whole picture",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDCircleBlt(d, 320, 240, 320, 240, huge ? INT_MAX : 1000, 1, s.screen, 320, 240, 0);
     }},
    {"circle bands as high as int's ends show the whole picture",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       // Bands of 8 from the radius down cover the same rows: the moderate circle's first band is
       // moved up to the half height (rows 232 to 239 below the centre), and the huge one's bands
       // fall there by themselves (INT_MAX - 15, its first, is a multiple of 8).
       DDCircleBlt(d, 320, 240, 320, huge ? INT_MAX : 240, huge ? INT_MAX - 7 : 993, 8, s.screen, 320, 240, 0);
     }},
    {"a lens of radius INT_MAX and depth 0 fills the screen with its centre pixel",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDLens(d, 320, 240, huge ? INT_MAX : 1000, 0, s.screen, 320, 240, 0, 0);
     }},
    {"a turn about a pivot at the end of int lands off the screen",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       const int pivot = huge ? INT_MAX : 100000;
       DDRotate(d, 320, 240, 64, 64, pivot, pivot, 30, s.small, 0, 0, 0);
       DDRotate(d, 320, 240, 64, 64, huge ? INT_MIN : -100000, 32, 45, s.small, 0, 0, 0);
     }},
    {"a blur of radius INT_MAX takes the whole picture, as one as wide as the picture",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDBlur(d, 100, 100, 64, 64, huge ? INT_MAX : 64, huge ? INT_MAX : 64, s.small, 0, 0, 0);
       DDBlur(d, 300, 100, 64, 64, huge ? INT_MAX : 64, 3, s.small, 0, 0, 1);
     }},
    {"a blur of radius INT_MIN writes nothing, as any negative radius",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDBlur(d, 100, 100, 64, 64, huge ? INT_MIN : -1, 2, s.small, 0, 0, 0);
     }},
    {"a mosaic over a rectangle as large as int draws the source's cells",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDMosaic(d, 0, 0, huge ? INT_MAX : kW, huge ? INT_MAX : kH, 8, s.screen, 0, 0, 0);
       DDMosaic(d, 100, 100, 64, 64, huge ? INT_MAX : 64, s.small, 0, 0, 0);
     }},
    {"a translucent blit of transparency INT_MIN is drawn as transparency 0",
     [](DDSURFACEDATA* d, const Sources& s, bool huge) {
       DDAlphaBlt(d, 100, 100, 64, 64, s.small, 0, 0, 0, BlendTable8, huge ? INT_MIN : 0);
     }},
};

class ExtremeValues : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    small = std::make_unique<FxSurface>(64, 64, 0);
    screen = std::make_unique<FxSurface>(kW, kH, 0);
    other = std::make_unique<FxSurface>(64, 64, 0);
    system = std::make_unique<FxSurface>(kW, kH, 0, DTMEMORYTYPE_SYSTEM, 1);
    ASSERT_TRUE(small->created && screen->created && other->created && system->created);
    Pattern(small->p(), 1);
    Pattern(screen->p(), 2);
    Pattern(other->p(), 3);
    std::memcpy(savedTable, BlendTable8, sizeof savedTable);
  }
  void TearDown() override {
    std::memcpy(BlendTable8, savedTable, sizeof savedTable);
    small.reset();
    screen.reset();
    other.reset();
    system.reset();
    FxTest::TearDown();
  }
  // The picture `draw` leaves on the destination, from the same start each time.
  std::vector<std::uint32_t> Drawn(DDSURFACEDATA* dst, const Draw& draw, bool huge) {
    Pattern(dst, 4);
    draw(dst, Sources{small->p(), screen->p(), other->p()}, huge);
    return Snapshot(dst);
  }
  // Both destinations: the back buffer and a system-memory surface.
  void ExpectSame(const char* what, const Draw& draw) {
    for (DDSURFACEDATA* dst : {&BackBuffer, system->p()}) {
      SCOPED_TRACE(testing::Message() << what
                                      << (dst == &BackBuffer ? ", on the back buffer" : ", on a system surface"));
      const std::vector<std::uint32_t> moderate = Drawn(dst, draw, false);
      const std::vector<std::uint32_t> extreme = Drawn(dst, draw, true);
      ASSERT_EQ(moderate.size(), extreme.size());
      std::size_t differ = 0, first = 0;
      for (std::size_t i = 0; i < moderate.size(); ++i)
        if (moderate[i] != extreme[i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << "first at (" << first % kW << ", " << first / kW << "): " << std::hex << extreme[first]
                            << " where the moderate value drew " << moderate[first];
    }
  }

  std::unique_ptr<FxSurface> small, screen, other, system;
  BYTE savedTable[kHbtTableSize];
};

TEST_P(ExtremeValues, DrawTheSameAsTheModerateValueThatShowsAsMuch) {
  for (const Case& c : kCases) ExpectSame(c.what, c.draw);
}

// The tint's steps: under DirectDraw each is a halving toward the tint at 16 and 32 bits, after
// 8 of which a channel stands still, and one lookup in the colour-mixing table at 8 bits; under
// Direct3D every level above 4 is the plain tint colour.
TEST_P(ExtremeValues, TintOfLevelIntMaxIsTheLevelThatShowsTheSame) {
  // The table of this test steps every index to the next one: level n draws index p + n (mod 256),
  // and INT_MAX is 255 past a multiple of 256.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) BlendTable8[256 * a + b] = static_cast<BYTE>((a + 1) & 0xFF);
  const int same = P() == plat::RasterPersonality::DirectDraw8 ? 255 : IsD3D() ? 5 : 8;
  ExpectSame("a tint of level INT_MAX", [same](DDSURFACEDATA* d, const Sources& s, bool huge) {
    DDTintBlt(d, 100, 100, 64, 64, s.small, 0, 0, 0, SrcPalette, BlendTable8, 40, huge ? INT_MAX : same);
    DDTintBlt(d, 300, 100, 64, 64, s.small, 0, 0, 0, SrcPalette, BlendTable8, 200, huge ? INT_MAX - 256 : same);
  });
  ExpectSame("a tint of level INT_MIN", [](DDSURFACEDATA* d, const Sources& s, bool huge) {
    DDTintBlt(d, 100, 100, 64, 64, s.small, 0, 0, 0, SrcPalette, BlendTable8, 40, huge ? INT_MIN : -1);
  });
  if (P() == plat::RasterPersonality::DirectDraw8) {
    // A level with an independent truth: index 10 of the picture drawn at level 1000 is 10 + 1000
    // mod 256 = 242.
    Pattern(system->p(), 4);
    SetPx(small->p(), 0, 0, 10);
    DDTintBlt(system->p(), 0, 0, 1, 1, small->p(), 0, 0, 0, SrcPalette, BlendTable8, 7, 1000);
    EXPECT_EQ(Px(system->p(), 0, 0), 242u);
  }
}

INSTANTIATE_TEST_SUITE_P(All, ExtremeValues, ::testing::ValuesIn(kPersonalities), PersonalityName);

}  // namespace extreme_values_test

namespace extreme_values_test {

// The circle's spans limited to the destination's rows are those of the whole walk of the rule
// (written out plainly in the test support) that reach those rows, in the same order, whatever
// the radius, band height, half height and centre.
TEST(CircleSpansWithinRows, AreTheWholeWalksSpansThatReachTheRows) {
  struct Band {
    int y, height;
    bool operator==(const Band&) const = default;
  };
  int compared = 0;
  for (int r = 1; r <= 40; r += 3)
    for (int b = 1; b <= 9; b += 2)
      for (int half = -5; half <= 45; half += 5)
        for (int cy : {-30, 0, 17})
          for (auto [from, to] : {std::pair{0, 29}, std::pair{-100, 100}, std::pair{5, 5}, std::pair{-20, -3}}) {
            std::vector<Band> expected;
            WalkCircleBands(r, b, half, [&](int j, int rows, int) {
              if (cy + j <= to && cy + j + rows - 1 >= from) expected.push_back({cy + j, rows});
            });
            std::vector<Band> got;
            for (const CircleSpan& s : CircleSpans(0, cy, 1000, half, r, b, 0, cy, 2000, from, to))
              got.push_back({s.dstY, s.height});
            ASSERT_EQ(got.size(), expected.size()) << "r " << r << " b " << b << " half " << half << " cy " << cy;
            for (std::size_t i = 0; i < got.size(); ++i)
              ASSERT_TRUE(got[i] == expected[i]) << "r " << r << " b " << b << " half " << half << " cy " << cy
                                                 << " span " << i << ": row " << got[i].y << ", not " << expected[i].y;
            compared += static_cast<int>(got.size());
          }
  EXPECT_GT(compared, 1000);
}

}  // namespace extreme_values_test
