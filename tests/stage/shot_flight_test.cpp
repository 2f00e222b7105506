// Shots fired by a character's flow and flown by the play frame, one tick a frame unless a test says
// otherwise (hit level 11: the speed limit of 60 pixels a tick is never reached), their places read after every frame
// and checked against the flight worked out by hand: a wave that swings across its flight, with and without
// acceleration; a shot stopped at its range that drifts with the automatic scroll until the view
// stands at its edge; shots held, or not, at the outer edges by their width; and a shot aimed at a
// protagonist that the automatic scroll carries.
//
// The shooter is a flier of the protagonist's side placed at cell (5, 12), its picture 480..511 x
// 704..735 on the stage; a shot fired right starts at x 512 and, 16 pixels high, at y 712, level
// with the shooter's middle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "play/flow_records.h"
#include "play/play_fixture.h"
#include "stage/shot_object.h"

namespace shot_flight_test {

constexpr int kLeft = 2, kRight = 3, kDown = 7;

class ShotFlight : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    SystemData.bCompat214 = 0;
    for (cStageSub& r : LoadedStage.Ranges) r.Set(0, 0, 0, 0, 0, 0, 0, 0);
    LoadedStage.bTimeLimit = 0;
  }
  // A shot of one 16 x 16 picture in a direction at `speed` tenths of a pixel a frame, of its
  // shooter's force (the protagonist's: it never meets the protagonist), through blocks.
  static cEdCmd Shot(int dir, int speed) {
    cEdCmd c = flowrec::Shoot(dir, speed);
    c.pShot->bInheritForce = 1;
    return c;
  }
  // The stage set up again at `hitLevel` with the protagonist flying at cell (cx, cy), locked
  // to the scroll or not, the outer area `extentX` + 640 pixels wide, and the shooter at cell
  // (5, 12), whose flow fires the shot once (aimed, it aims at the protagonist, which the shooter
  // has put in its first target slot before the stage starts).
  void Start(const cEdCmd& shot, int cx = 2, int cy = 10, int locked = 0, int extentX = 40 * 32) {
    LoadedStage.SetHitLevel(hitLevel);
    PlaceProtagonist(LoadedStage, cx, cy);
    LoadedStage.nScrollExtraX = extentX;
    cEdChara& hero = LoadedStage.vecPlacedChara[0];
    DefFlying(hero) = 1;
    DefScrollSync(hero) = static_cast<std::int8_t>(locked);
    LoadedStage.vecPlacedChara.push_back(
        flowrec::Flier(5, 12, DefForce(hero), 5, 1,
                       {flowrec::Flow(flowrec::kTrigStageStart, {flowrec::SetTarget(0, 0)}),
                        flowrec::Flow(flowrec::kTrigAlways, {shot, flowrec::Command(1, {}, 0, 30000)})}));
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
  }
  // Automatic scroll on one axis at `tenths` of a pixel a frame, none on the other; the view may go
  // from `from` to `to` (cells, when the switches are on).
  static void Scroll(int axis, int tenths, int fromOn = 0, int from = 0, int toOn = 0, int to = 0) {
    cStage& s = LoadedStage;
    s.nScrollModeX = axis == 0;
    s.nAutoSpeedX = axis == 0 ? tenths : 0;
    s.nScrollModeY = axis == 1;
    s.nAutoSpeedY = axis == 1 ? tenths : 0;
    s.bScrollMinX = axis == 0 ? fromOn : 0;
    s.nScrollMinX = axis == 0 ? from : 0;
    s.bScrollMaxX = axis == 0 ? toOn : 0;
    s.nScrollMaxX = axis == 0 ? to : 0;
    s.bScrollMinY = axis == 1 ? fromOn : 0;
    s.nScrollMinY = axis == 1 ? from : 0;
    s.bScrollMaxY = axis == 1 ? toOn : 0;
    s.nScrollMaxY = axis == 1 ? to : 0;
  }
  struct Place {
    double x, y;
  };
  int hitLevel = 11;
  // The shot's place after each of `frames` frames, as long as there is one shot.
  std::vector<Place> Fly(int frames) {
    std::vector<Place> seen;
    for (int f = 0; f < frames; ++f) {
      Frame();
      EXPECT_EQ(scene->nState, kPlayPlaying);
      if (scene->lstShot.size() != 1) break;
      seen.push_back({scene->lstShot.front().dX, scene->lstShot.front().dY});
    }
    return seen;
  }
};

// A wave of 1 hbl (16 pixels) at 30 degrees a tick, starting at 0, on a shot fired right at a
// pixel a tick. Its sideways direction is up; its speed across starts at 16 x k (k = 30 degrees in
// radians, pi / 6): 8 pi / 3 up; after that the wave accelerates it by 16 x k^2 x sin(30 t degrees)
// downwards in tick t + 1 (k^2 x 16 = 4 pi^2 / 9). In tick 4 the speed across, -8 pi / 3 + 4 pi^2 / 9
// x (1/2 + sqrt 3 / 2 + 1) = +2.0010, would cross zero: it stops at 0 for that tick and starts again
// from 0.
//
// With acceleration 60 (0.1 pixel a tick each tick) the acceleration turns along the shot's own
// velocity every tick, after the wave: the own velocity gains it, and the move adds it once more. In
// tick 1 the own velocity (1, -8.37758) points along (0.11852, -0.99295), so the move is
// (1, -8.37758) + 2 x 0.1 x (0.11852, -0.99295) = (1.023705, -8.576171); and so on, tick by tick.
// In tick 4 the speed across stops at 0 again and the acceleration turns straight ahead.
TEST_F(ShotFlight, AWaveSwingsAcrossItsFlightAndStopsASpeedThatCrossesZero) {
  const double kA = 8 * M_PI / 3, kkA = 4 * M_PI * M_PI / 9, r3 = std::sqrt(3.0) / 2;
  // Vertical speed in each tick without acceleration.
  const double across[] = {-kA, -kA + kkA / 2, -kA + kkA * (0.5 + r3), 0, kkA * r3, kkA * (r3 + 0.5)};
  std::vector<Place> plain;
  double y = 712;
  for (int t = 0; t < 6; ++t) plain.push_back({513.0 + t, y += across[t]});
  struct Row {
    const char* what;
    int accel;
    std::vector<Place> places;
  };
  const Row rows[] = {
      {"without acceleration: the speed across stops at 0 in tick 4", 0, plain},
      {"with acceleration turned along the own velocity every tick",
       60,
       {{513.023704961, 712 - 8.576170628},
        {514.067353815, 712 - 15.057257025},
        {515.169031040, 712 - 17.826638349},
        {516.433744987, 712 - 17.826638349},
        {517.657085182, 712 - 13.836611402},
        {518.889606546, 712 - 7.552685739}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    cEdCmd shot = Shot(kRight, 10);
    shot.pShot->nGuidance = 8;
    shot.pShot->nGuideParam[0] = 1;
    shot.pShot->nGuideParam[1] = 30;
    shot.pShot->nGuideParam[2] = 0;
    shot.pShot->bAccel = static_cast<std::int8_t>(r.accel != 0);
    shot.pShot->nAccel = static_cast<std::int16_t>(r.accel);
    Start(shot);
    const std::vector<Place> seen = Fly(6);
    ASSERT_EQ(seen.size(), r.places.size());
    for (std::size_t f = 0; f < seen.size(); ++f) {
      EXPECT_NEAR(seen[f].x, r.places[f].x, 1e-6) << r.what << ", frame " << f + 1;
      EXPECT_NEAR(seen[f].y, r.places[f].y, 1e-6) << r.what << ", frame " << f + 1;
    }
  }
}

// A shot locked to the automatic scroll, fired at a pixel a tick while the view scrolls a pixel a
// tick the same way towards its limit 32 pixels on, which it reaches in tick 32 and stands at. The
// shot stops at the end of its range. Flying, it makes 2 a tick (its own 1 and the view's 1);
// stopped, it drifts with the view, 1 a tick; once the view stands at its edge it stands too. Flying
// on past tick 32 it makes its own 1 only, and in the tick it stops with the view already standing it
// keeps that 1.
TEST_F(ShotFlight, AShotStoppedAtItsRangeDriftsWithTheViewUntilTheViewStands) {
  struct Steps {
    int frames;
    double step;
  };
  struct Row {
    const char* what;
    int dir, range;
    std::vector<Steps> steps;
  };
  const Row rows[] = {
      // 2 hbl less its 16 pixels: 16 ticks of flight; stopped in tick 17.
      {"across, stopped while the view scrolls", kRight, 2, {{16, 2}, {15, 1}, {5, 0}}},
      // 3 hbl: 32 ticks of flight, the last with the view standing; stopped in tick 33.
      {"across, stopped after the view stands", kRight, 3, {{31, 2}, {2, 1}, {5, 0}}},
      {"down, stopped while the view scrolls", kDown, 2, {{16, 2}, {15, 1}, {5, 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const int axis = r.dir == kDown ? 1 : 0;
    // Across the view goes from x 320 to its limit 320 + 21 cells - 640 = 352; down from y 416
    // (centred on the protagonist) to 320 + 19 cells - 480 = 448.
    Scroll(axis, 10, 0, 0, 1, axis == 0 ? 20 : 18);
    cEdCmd shot = Shot(r.dir, 10);
    shot.pShot->bHoming = 1;  // moves with the automatic scroll
    shot.pShot->by38 = 1;     // a range
    shot.pShot->by40 = 1;     // at whose end it stops
    shot.pShot->nRange = static_cast<std::int16_t>(r.range);
    Start(shot);
    int frames = 0;
    for (const Steps& s : r.steps) frames += s.frames;
    const std::vector<Place> seen = Fly(frames);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(frames));
    const cScroll& view = axis == 0 ? scene->ScrollX : scene->ScrollY;
    EXPECT_EQ(view.dPos, axis == 0 ? 352 : 448);
    EXPECT_EQ(view.bAtEdge, 1);
    // Fired right from (512, 712), down from (488, 737): next to the shooter's picture, which counts
    // a pixel lower on the screen while the view scrolls down.
    Place at = axis == 0 ? Place{512, 712} : Place{488, 737};
    int f = 0;
    for (const Steps& s : r.steps) {
      for (int i = 0; i < s.frames; ++i, ++f) {
        (axis == 0 ? at.x : at.y) += s.step;
        EXPECT_EQ(seen[f].x, at.x) << r.what << ", frame " << f + 1;
        EXPECT_EQ(seen[f].y, at.y) << r.what << ", frame " << f + 1;
      }
    }
  }
}

// Shots 304 and 320 pixels wide (19 and 20 hbl) fired left and right at 30 pixels a tick, on a stage
// whose outer area ends at x 900 (extent 260 + 640) and whose view may go to the stage's left end:
// centred on the protagonist it stands at x 80.5 .. 720.5, so both ends of the outer area are on the
// screen and nothing culls the shots there once they count as on the screen (from their second
// frame). A shot narrower than the margin (10 cells, 320 pixels) is held at the outer edges: at x 0,
// or with its right edge on 899. One as wide flies on. Fired left, the shots start at x 481 - width
// (their right edge next to the shooter's left), fired right at 512.
TEST_F(ShotFlight, OnlyShotsNarrowerThanTheMarginAreHeldAtTheOuterEdges) {
  struct Row {
    const char* what;
    int dir, size;
    std::vector<double> xs;
  };
  const Row rows[] = {
      {"304 wide, left: held at 0", kLeft, 19, {147, 117, 87, 57, 27, 0, 0}},
      {"320 wide, left: flies on", kLeft, 20, {131, 101, 71, 41, 11, -19, -49}},
      {"304 wide, right: held at 900 - 304", kRight, 19, {542, 572, 596, 596, 596, 596, 596}},
      {"320 wide, right: flies on", kRight, 20, {542, 572, 602, 632, 662, 692, 722}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Scroll(0, 0, 1, -10);
    cEdCmd shot = Shot(r.dir, 300);
    shot.pShot->nSize = static_cast<std::int8_t>(r.size);
    Start(shot, 2, 10, 0, 260);
    ASSERT_EQ(scene->ScrollX.dPos, 80.5);
    const std::vector<Place> seen = Fly(static_cast<int>(r.xs.size()));
    ASSERT_EQ(seen.size(), r.xs.size());
    for (std::size_t f = 0; f < seen.size(); ++f) EXPECT_EQ(seen[f].x, r.xs[f]) << r.what << ", frame " << f + 1;
  }
}

// The protagonist, locked to the scroll, keeps its place on a view that scrolls 0.4 pixel a tick to
// the right; the shooter aims a shot of 0.4 pixel a tick at it in the first tick. Seen from the
// shot's start (its centre (520, 720), on the screen (200, 336) with the view at 320.4) the
// protagonist's centre (272, 240) on the screen lies 72 right and 96 up. No shot of 0.4 a tick can
// catch up with it; the aim makes it meet the protagonist in 250 ticks, (72, -96) / 250 a tick on
// the screen, (0.688, -0.384) on the stage with the scroll's 0.4 added. The launch speed becomes
// that speed, |(0.688, -0.384)| = sqrt 0.6208, at 180 - atan(0.384 / 0.688) = 150.8 degrees, fired
// at the whole 150: (sqrt 0.6208 x cos 30, -sqrt 0.6208 x sin 30) = (sqrt 0.4656, -sqrt 0.1552) a
// tick. The same at three ticks a frame, with the speeds three times as many tenths a frame.
TEST_F(ShotFlight, AShotAimedAtATargetTheScrollCarriesTakesTheSpeedThatMeetsIt) {
  const double vx = std::sqrt(0.4656), vy = -std::sqrt(0.1552);
  const struct { int hitLevel, ticks; } rows[] = {{11, 1}, {13, 3}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.ticks << " ticks a frame");
    hitLevel = r.hitLevel;
    Scroll(0, 4 * r.ticks);
    cEdCmd shot = Shot(kRight, 4 * r.ticks);
    shot.pShot->bAim = 1;
    shot.pShot->nAimTarget = 0;
    Start(shot, 8, 9, 1);
    const std::vector<Place> seen = Fly(6);
    ASSERT_EQ(seen.size(), 6u);
    for (std::size_t f = 0; f < seen.size(); ++f) {
      const double t = static_cast<double>(r.ticks) * static_cast<double>(f + 1);
      EXPECT_NEAR(seen[f].x, 512 + vx * t, 1e-9) << "the launch speed that meets the target, frame " << f + 1;
      EXPECT_NEAR(seen[f].y, 712 + vy * t, 1e-9) << "the launch speed that meets the target, frame " << f + 1;
    }
  }
}

}  // namespace shot_flight_test
