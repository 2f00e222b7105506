// The protagonist on a stage that scrolls by itself, through the play frame: how its frame step
// lets it drift with the scroll (by the old rule of the system data's switch, or by its own lock to
// the scroll), and where it stands on the screen, which decides when the view's edges stop it.
#include <gtest/gtest.h>

#include <cmath>

#include "play_fixture.h"

namespace protagonist_scroll {

// Both axes scroll by themselves: 30 and 15 tenths of a pixel per frame, 3 and 1.5 pixels a frame.
constexpr int kSpeedX = 30;
constexpr int kSpeedY = 15;
constexpr int kFrames = 4;

class ProtagonistScroll : public PlayFixture {
 protected:
  // Sets the stage up again with the protagonist at a cell, flying or not, locked to the scroll
  // or not, and the scroll speeds given (0: the view follows the protagonist on that axis).
  void Start(int cx, int cy, int flying, int lock, int speedX, int speedY) {
    PlaceProtagonist(LoadedStage, cx, cy);
    cEdChara& hero = LoadedStage.vecPlacedChara[0];
    DefFlying(hero) = static_cast<std::int8_t>(flying);
    DefScrollSync(hero) = static_cast<std::int8_t>(lock);
    LoadedStage.nScrollModeX = speedX != 0;
    LoadedStage.nAutoSpeedX = speedX;
    LoadedStage.nScrollModeY = speedY != 0;
    LoadedStage.nAutoSpeedY = speedY;
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
  }
};

TEST_F(ProtagonistScroll, TheFrameStepDriftsWithTheScrollAsTheSwitchAndTheLockSay) {
  struct Row {
    const char* what;
    int compat, flying, lock, cx;
    double dx, dy;  // per frame; NAN: not checked (a walker falls)
  };
  const Row rows[] = {
      {"old rule: a flier drifts on both axes", 1, 1, 0, 20, 3, 1.5},
      {"old rule: the lock changes nothing for a flier", 1, 1, 1, 20, 3, 1.5},
      {"old rule: a walker stays, even locked", 1, 0, 1, 20, 0, NAN},
      {"old rule: a flier at the view's far limit stays on that axis", 1, 1, 0, 39, 0, 1.5},
      {"a flier without the lock stays", 0, 1, 0, 20, 0, 0},
      {"a locked flier drifts on both axes", 0, 1, 1, 20, 3, 1.5},
      {"a locked walker drifts across", 0, 0, 1, 20, 3, NAN},
      {"a walker without the lock stays", 0, 0, 0, 20, 0, NAN},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SystemData.bCompat214 = r.compat;
    Start(r.cx, 15, r.flying, r.lock, kSpeedX, kSpeedY);
    cPlayer& p = scene->Player();
    ASSERT_EQ(p.bFloat, r.flying);
    const double x0 = p.dX, y0 = p.dY, viewY0 = scene->ScrollY.dPos;
    for (int i = 0; i < kFrames; ++i) Frame();
    EXPECT_EQ(scene->nState, kPlayPlaying);
    EXPECT_DOUBLE_EQ(scene->ScrollY.dPos - viewY0, kFrames * 1.5) << "the view scrolled down";
    EXPECT_DOUBLE_EQ(p.dX - x0, kFrames * r.dx);
    if (!std::isnan(r.dy)) {
      EXPECT_DOUBLE_EQ(p.dY - y0, kFrames * r.dy);
    }
  }
}

// While a view scrolls by itself, the protagonist's place on the screen, by which the view's edges
// stop it, is its whole pixel less the view's whole pixel. A flier that stays put is pushed by the
// edge that comes towards it (the left edge of a view moving right, the bottom edge of a view moving
// up) in the first tick in which that place reaches the edge, and stands where the edge stood then;
// by the exact distance it would be met a tick or more later.
TEST_F(ProtagonistScroll, UnderAnAutomaticScrollTheViewsEdgesMeetTheProtagonistByWholePixels) {
  SystemData.bCompat214 = 0;
  Start(12, 20, 1, 0, 10, -10);  // a third of a pixel a tick, right and up; the flier stays
  cPlayer& p = scene->Player();
  const double x0 = p.dX, y0 = p.dY, viewX0 = scene->ScrollX.dPos, viewY0 = scene->ScrollY.dPos;
  const double perTick = 10 * 0.1 / 3;
  auto whole = [](double v) { return static_cast<int>(v); };

  // Its screen place while the view stands at v: the left edge, and the bottom of its hit box.
  auto left = [&](double v) { return whole(x0) - whole(v) - p.nDispOffX; };
  auto bottom = [&](double v) { return whole(y0) - whole(v) - p.nDispOffY + p.nDispH - 1; };
  // Where the view stands in the first tick in which that place meets the edge coming towards it.
  double meetX = viewX0;
  while (left(meetX) + p.nDispOffX >= 0) meetX += perTick;
  double meetY = viewY0;
  while (bottom(meetY) - p.nDispOffY + 1 < 480) meetY -= perTick;
  ASSERT_GE(whole(x0 - meetX - p.nDispOffX) + p.nDispOffX, 0) << "the exact distance has not met it yet";
  ASSERT_LT(whole(y0 - meetY - p.nDispOffY) + p.nDispH - 1 - p.nDispOffY + 1, 480);

  double pushedX = x0, pushedY = y0;
  for (int frame = 0; frame < 400 && (pushedX == x0 || pushedY == y0); ++frame) {
    Frame();
    ASSERT_EQ(scene->nState, kPlayPlaying);
    if (pushedX == x0) pushedX = p.dX;
    if (pushedY == y0) pushedY = p.dY;
  }
  EXPECT_NEAR(pushedX, meetX, 1e-6) << "at the left edge";
  EXPECT_NEAR(pushedY, meetY + 480 - p.nHitH - 1, 1e-6) << "above the bottom edge";
}

}  // namespace protagonist_scroll
