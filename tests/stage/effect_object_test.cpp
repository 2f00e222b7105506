// Effect objects: size and stretch from the entry, placement at a hit, the frame table they run and
// when they end (drawing itself is checked with pixels by the play tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "draw/draw_state.h"
#include "stage/effect_object.h"
#include "stage/rand_range.h"
#include "stage_fixture.h"
#include "support/effect_db_fixture.h"

namespace {

class EffectObj : public EffectDbFixture {
 protected:
  void SetUp() override {
    EffectDbFixture::SetUp();
    // Slots without pictures: drawing blits nothing, the guarded lists stay quiet.
    EffectSurfaces.assign(16, DDSURFACEDATA{});
  }
  // Draws until the effect ends (limit + 1 when it does not).
  static int DrawsToEnd(cEffectObj& e, int frozen, int limit) {
    for (int n = 1; n <= limit; ++n)
      if (e.Draw(&BackBuffer, frozen)) return n;
    return limit + 1;
  }
};

TEST_F(EffectObj, SetupStretchesWhenTheWidthDiffersFromTheCell) {
  const int n = AddEffect(48, 40, {{0, 1}});
  const int unsized = AddEffect(0, -3, {{0, 1}});
  cEffectObj e;
  e.Setup(n, 10.5, 20.25, 48, 99, 1);
  EXPECT_EQ(e.bStretch, 0) << "only the width is compared";
  EXPECT_DOUBLE_EQ(e.dX, 10.5);
  EXPECT_EQ(e.bRunWhileFrozen, 1);
  e.Setup(n, 0, 0, 96, 80, 0);
  EXPECT_EQ(e.bStretch, 1);
  e.Setup(unsized, 0, 0, 32, 32, 0);
  EXPECT_EQ(e.bStretch, 0) << "a cell width of 0 is the default 32";
  EXPECT_EQ(EffectCellWidth(Database.m_Effect[unsized]), 32);
  EXPECT_EQ(EffectCellHeight(Database.m_Effect[unsized]), 32);
}

TEST_F(EffectObj, AtAHitTheEffectIsCentredOnTheOverlapWithARandomOffset) {
  const int plain = AddEffect(32, 16, {{0, 1}});
  const int scalable = AddEffect(32, 16, {{0, 1}}, 1);
  const cRectD a{100, 50, 140, 90}, b{130.7, 60.2, 200, 100};
  struct Case {
    int effect, scale;
    cRectD a, b;
    int w, h, stretch;
    int x, y;  // before the random offset
  } cases[] = {
      // Overlap 130..140 x 60..90: 130 + 11 / 2 - 16, 60 + 31 / 2 - 8.
      {plain, 3, a, b, 32, 16, 0, 119, 67},
      {scalable, 1, a, b, 32, 16, 0, 119, 67},
      {scalable, 3, a, b, 96, 48, 1, 130 + 5 - 48, 60 + 15 - 24},
      // No overlap: around the stage origin.
      {plain, 1, a, cRectD{300, 300, 310, 310}, 32, 16, 0, 0 + 1 / 2 - 16, 0 + 1 / 2 - 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect << " scale " << c.scale << " at " << c.x);
    const int s = c.stretch ? c.scale : 1;
    RandSeed(99);
    const int ox = RandRange(-4 * s, 4 * s), oy = RandRange(-4 * s, 4 * s);
    RandSeed(99);
    cEffectObj e;
    e.SetupAtHit(c.effect, c.a, c.b, c.scale);
    EXPECT_EQ(e.nWidth, c.w);
    EXPECT_EQ(e.nHeight, c.h);
    EXPECT_EQ(e.bStretch, c.stretch);
    EXPECT_DOUBLE_EQ(e.dX, c.x + ox);
    EXPECT_DOUBLE_EQ(e.dY, c.y + oy);
  }
}

TEST_F(EffectObj, TheFrameTableRunsOnceAndEnds) {
  // Frames of 1 and 2 tenths: 18 frames in all; the set-up shows the first cell, so the 18th draw
  // reaches the end.
  const int n = AddEffect(32, 32, {{3, 1}, {5, 2}});
  cEffectObj e;
  e.Setup(n, 0, 0, 32, 32, 0);
  ASSERT_EQ(e.anime.Seqs.size(), 1u);
  EXPECT_EQ(e.anime.Current(), 3);
  std::vector<int> cells;
  for (int i = 0; i < 17; ++i) {
    ASSERT_EQ(e.Draw(&BackBuffer, 0), 0) << "draw " << i + 1;
    cells.push_back(e.anime.Current());
  }
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 3), 5);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 5), 12);
  EXPECT_EQ(e.Draw(&BackBuffer, 0), 1) << "the end of the table ends the effect";
}

TEST_F(EffectObj, AFrozenFieldHoldsEffectsThatDoNotRunWhileFrozen) {
  const int n = AddEffect(32, 32, {{0, 1}});
  cEffectObj held, running;
  held.Setup(n, 0, 0, 32, 32, 0);
  running.Setup(n, 0, 0, 32, 32, 1);
  EXPECT_EQ(DrawsToEnd(held, 1, 50), 51);
  EXPECT_EQ(DrawsToEnd(running, 1, 50), 6);
  EXPECT_EQ(DrawsToEnd(held, 0, 50), 6);
}

TEST_F(EffectObj, AnEntryWithoutFramesEndsAtItsFirstDraw) {
  const int n = AddEffect(32, 32, {});
  cEffectObj e;
  e.Setup(n, 0, 0, 32, 32, 0);
  EXPECT_EQ(e.Draw(&BackBuffer, 1), 1);
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

}  // namespace
