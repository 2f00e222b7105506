// The movement commands at hit level 13 (3 ticks per frame): the velocity and facing each asks for
// per tick, as ApplyMove hands them to the character's speeds.
#include <gtest/gtest.h>

#include <cmath>

#include "records/system_data.h"
#include "stage/action_executors.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/param_info.h"
#include "stage/stage_chara.h"
#include "stage_fixture.h"

namespace {

// A character whose clamps keep its box up to date, as the placed character's do.
class cMover : public cChara {
 public:
  int ClampX() override { return ClampStageX(2); }
  int ClampY() override { return ClampStageY(2); }
};

class MoveCommands : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    savedSystem = SystemData;
    cmd.nKind = 2;
    cmd.pMove = NewEdMove();
    elem.pCmd = &cmd;
    elem.nTime = elem.nRemain = 30;
    c.vecTarget.assign(kTargetSlots, nullptr);
    DefFixedFacing(c.charDef) = 0;  // a new definition has its facing fixed
    DefFacing(c.charDef) = 0;       // and faces right, which mirrors angles and targets
    c.nHitW = c.nHitH = 32;
    c.nDispW = c.nDispH = 32;
    c.dX = 640;
    c.dY = 480;
    c.ClampX();
    c.ClampY();
    c.ScreenRect();
  }
  void TearDown() override {
    SystemData = savedSystem;
    StageFixture::TearDown();
  }
  // One tick of the element with the character's speeds cleared first, as the physics step would.
  void Tick(ActionExecutor run) {
    c.dSpeedX = c.dSpeedY = 0;
    run(c, elem);
  }
  cEdMove& Part() { return *cmd.pMove; }
  cSystemData savedSystem;
  cEdCmd cmd;
  cActionElem elem;
  cMover c;
};

// Speed 20 tenths of a pixel per frame at 3 ticks per frame.
constexpr double kSpeed = 20 * 0.1 / 3;
constexpr double kDiag = kSpeed * 0.70710678118654752;

struct DirCase {
  int dir, facing, flying;
  double vx, vy;
  int facingAfter;
};

TEST_F(MoveCommands, StraightMoveByDirection) {
  const DirCase cases[] = {
      {0, 1, 1, kSpeed, 0, 1},       // "前" facing right
      {0, 0, 1, -kSpeed, 0, 0},      // "前" facing left
      {1, 1, 1, -kSpeed, 0, 0},      // "後" turns round
      {2, 1, 0, -kSpeed, 0, 0},      // "左"
      {3, 0, 0, kSpeed, 0, 1},       // "右"
      {4, 1, 1, 0, kSpeed, 1},       // "前Y" facing right is down
      {5, 1, 1, 0, -kSpeed, 1},      // "後Y"
      {6, 0, 1, 0, -kSpeed, 0},      // "上" keeps the facing
      {6, 1, 0, 0, 0, 1},            // "上" does not move a walker
      {7, 1, 1, 0, kSpeed, 1},       // "下"
      {8, 1, 1, -kDiag, -kDiag, 0},  // "左上"
      {9, 1, 1, -kDiag, kDiag, 0},   // "左下"
      {10, 0, 1, kDiag, -kDiag, 1},  // "右上"
      {11, 0, 1, kDiag, kDiag, 1},   // "右下"
      {10, 0, 0, kDiag, 0, 1},       // a walker keeps only the horizontal part
  };
  for (const DirCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << k.dir << " facing " << k.facing << " flying " << k.flying);
    elem = cActionElem();
    elem.pCmd = &cmd;
    elem.dSpeed = kSpeed;
    Part().nDirection = static_cast<std::int8_t>(k.dir);
    elem.nDir = Part().nDirection;
    c.nFacing = k.facing;
    c.bFloat = k.flying;
    c.bMovedThisFrame = 0;
    for (int tick = 0; tick < 3; ++tick) {
      Tick(CmdStraightMove);
      EXPECT_NEAR(c.dSpeedX, k.vx, 1e-12) << "tick " << tick;
      EXPECT_NEAR(c.dSpeedY, k.vy, 1e-12) << "tick " << tick;
      EXPECT_EQ(c.nFacing, k.facingAfter) << "tick " << tick;
    }
    EXPECT_EQ(c.bMovedThisFrame, 1);
  }
}

TEST_F(MoveCommands, StraightMoveUpRightTurnedByAnAngle) {
  c.bFloat = 1;
  Part().nDirection = 10;
  elem.nDir = Part().nDirection;
  elem.dSpeed = 2;
  Tick(CmdStraightMove);
  EXPECT_NEAR(c.dSpeedX, std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(c.dSpeedY, -std::sqrt(2.0), 1e-9);
  EXPECT_EQ(c.nFacing, 1);

  elem = cActionElem();
  elem.pCmd = &cmd;
  elem.dSpeed = 2;
  elem.nDir = 10;
  Part().nAngle = 10;
  Tick(CmdStraightMove);
  // Up-right is 135 degrees from the left; ten more make 145.
  const double rad = 145 * 3.14159265358979323846 / 180;
  EXPECT_NEAR(c.dSpeedX, -std::cos(rad) * 2, 1e-9);
  EXPECT_NEAR(c.dSpeedY, -std::sin(rad) * 2, 1e-9);
  EXPECT_NEAR(std::hypot(c.dSpeedX, c.dSpeedY), 2, 1e-9);
}

// Every direction turned by a quarter: 0 degrees travels left, 90 up, 180 right, 270 down, so a
// quarter turn takes left to up, up to right, right to down and down to left, and each diagonal to
// the next one round. The facing is asked for by the direction before the turn (a left-hand one
// faces left, a right-hand one right, up and down not at all), never by where the move goes.
TEST_F(MoveCommands, StraightMoveByDirectionTurnedByAQuarter) {
  const DirCase cases[] = {
      {2, 1, 1, 0, -kSpeed, 0},      // "左" goes up, facing left
      {3, 0, 1, 0, kSpeed, 1},       // "右" goes down, facing right
      {6, 0, 1, kSpeed, 0, 0},       // "上" goes right and keeps facing left
      {7, 1, 1, -kSpeed, 0, 1},      // "下" goes left and keeps facing right
      {8, 1, 1, kDiag, -kDiag, 0},   // "左上" goes up-right, facing left
      {9, 1, 1, -kDiag, -kDiag, 0},  // "左下" goes up-left
      {10, 0, 1, kDiag, kDiag, 1},   // "右上" goes down-right, facing right
      {11, 0, 1, -kDiag, kDiag, 1},  // "右下" goes down-left
      {0, 0, 1, 0, -kSpeed, 0},      // "前" facing left is "左"
      {5, 1, 1, kSpeed, 0, 1},       // "後Y" facing right is "上"
      {8, 1, 0, kDiag, 0, 0},        // a walker keeps only the horizontal part
  };
  for (const DirCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << k.dir << " facing " << k.facing << " flying " << k.flying);
    elem = cActionElem();
    elem.pCmd = &cmd;
    elem.dSpeed = kSpeed;
    Part().nDirection = static_cast<std::int8_t>(k.dir);
    Part().nAngle = 90;
    elem.nDir = Part().nDirection;
    c.nFacing = k.facing;
    c.bFloat = k.flying;
    for (int tick = 0; tick < 3; ++tick) {
      Tick(CmdStraightMove);
      EXPECT_NEAR(c.dSpeedX, k.vx, 1e-12) << "tick " << tick;
      EXPECT_NEAR(c.dSpeedY, k.vy, 1e-12) << "tick " << tick;
      EXPECT_EQ(c.nFacing, k.facingAfter) << "tick " << tick;
    }
  }
}

TEST_F(MoveCommands, MirroredAngleForARightFacingDefinition) {
  c.bFloat = 1;
  DefFacing(c.charDef) = 1;
  Part().nDirection = 2;
  elem.nDir = Part().nDirection;
  Part().nAngle = 30;
  Part().nAngleStep = 400;
  Part().bMirrorAngle = 1;
  c.nSeriesNo = 1;
  elem.dSpeed = 1;
  Tick(CmdStraightMove);
  // 400 + 30 = 430, mirrored 360 - 430 = -70: no wrap below 360 is needed.
  EXPECT_EQ(elem.nAngle, -70);
}

TEST_F(MoveCommands, TwoNoWaitMovesAddUp) {
  cActionElem second;
  cEdCmd cmd2 = cmd;
  second.pCmd = &cmd2;
  Part().nDirection = 3;
  elem.nDir = Part().nDirection;
  cmd2.pMove->nDirection = 3;
  second.nDir = 3;
  elem.dSpeed = 1;
  second.dSpeed = 2;
  c.dSpeedX = 0;
  CmdStraightMove(c, elem);
  CmdStraightMove(c, second);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 3);
}

TEST_F(MoveCommands, TargetPointWithStopAtTargetLastsItsDistance) {
  c.bFloat = 1;
  Part().nPosMode = 1;
  Part().nCoordMode = 1;  // relative
  Part().nTargetXDot = 100;
  Part().bStopAtTarget = 1;
  elem.dSpeed = 3;
  Tick(CmdStraightMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 3);
  EXPECT_DOUBLE_EQ(c.dSpeedY, 0);
  EXPECT_EQ(c.nFacing, 1);
  // This tick counts as the first of the 33: the runner takes one off after the executor.
  EXPECT_EQ(elem.nRemain, 33);
}

TEST_F(MoveCommands, TargetPointArrivedExactlyStopsAtOnce) {
  c.bFloat = 1;
  c.nFacing = 0;
  Part().nPosMode = 1;
  Part().nCoordMode = 1;
  Part().nTargetXDot = -2;
  Part().nTargetYDot = 1;
  Part().bStopAtTarget = 1;
  Part().bArriveExactly = 1;
  elem.dSpeed = 3;
  Tick(CmdStraightMove);
  EXPECT_EQ(elem.nRemain, 0);
  EXPECT_EQ(c.dSpeedX, 0);
  EXPECT_EQ(c.dSpeedY, 0);
  EXPECT_EQ(c.nFacing, 0);
}

TEST_F(MoveCommands, TargetPointInStageCells) {
  c.bFloat = 1;
  Part().nPosMode = 1;
  Part().nCoordMode = 2;  // absolute: cell (25, 15) of the authored stage
  Part().nTargetXBl = 25;
  Part().nTargetYBl = 15;
  Part().bStopAtTarget = 0;
  elem.dSpeed = 5;
  c.ScreenRect();
  Tick(CmdStraightMove);
  // The centre is at (656, 496) in stage pixels, the cell's centre at (10 + 25) * 32 + 16 = 1136
  // and (10 + 15) * 32 + 16 = 816.
  const double dx = 1136 - 656, dy = 816 - 496, d = std::hypot(dx, dy);
  EXPECT_NEAR(c.dSpeedX, dx / d * 5, 1e-9);
  EXPECT_NEAR(c.dSpeedY, dy / d * 5, 1e-9);
}

TEST_F(MoveCommands, FollowFacingReversesAFixedFacingMove) {
  DefFixedFacing(c.charDef) = 1;
  c.nFacing = 1;
  Part().nDirection = 0;  // "前"
  elem.nDir = Part().nDirection;
  Part().bFollowFacing = 1;
  elem.dSpeed = 1;
  Tick(CmdStraightMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 1);
  c.nFacing = 0;  // a turn command turned it
  Tick(CmdStraightMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, -1);
  Tick(CmdStraightMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, -1) << "only a change of facing reverses";
  EXPECT_EQ(c.nFacing, 0) << "a fixed facing is not turned by the move";

  Part().bFollowFacing = 0;
  c.nFacing = 1;
  Tick(CmdStraightMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, -1);
}

TEST_F(MoveCommands, NoMotionFlagsZeroTheirAxis) {
  c.bFloat = 1;
  Part().nDirection = 10;
  elem.nDir = Part().nDirection;
  Part().bFixY = 1;
  elem.dSpeed = 1;
  Tick(CmdStraightMove);
  EXPECT_NEAR(c.dSpeedX, 0.70710678118654752, 1e-12);
  EXPECT_EQ(c.dSpeedY, 0);

  SystemData.bCompat773 = 1;
  elem = cActionElem();
  elem.pCmd = &cmd;
  elem.dSpeed = 1;
  elem.nDir = 10;
  Tick(CmdStraightMove);
  EXPECT_NEAR(c.dSpeedY, -0.70710678118654752, 1e-12) << "the old rule keeps the axis";
}

TEST_F(MoveCommands, InertiaAccumulatesTurnsAndLimits) {
  c.bFloat = 1;
  Part().nDirection = 3;
  elem.nDir = Part().nDirection;
  Part().bInertia = 1;
  Part().dTurnFactor = 4;
  elem.dSpeed = 0.9;
  elem.dInertiaLimit = 0.012;
  c.bDecelX = 1;
  Tick(CmdStraightMove);
  const double step = 0.9 / 3 / 60;  // 0.005 per tick
  EXPECT_DOUBLE_EQ(c.dSpeedX, 0) << "inertia moves the acceleration, not the speed";
  EXPECT_NEAR(c.dAccelX, step, 1e-12);
  EXPECT_EQ(c.bDecelX, 0);
  Tick(CmdStraightMove);
  Tick(CmdStraightMove);
  EXPECT_NEAR(c.dAccelX, 0.012, 1e-12) << "held at the inertia limit";

  // Now to the left against the acceleration: scaled by the turn factor.
  cActionElem back;
  cEdCmd cmd2 = cmd;
  cmd2.pMove->nDirection = 2;
  back.pCmd = &cmd2;
  back.nDir = 2;
  back.dSpeed = 0.9;
  back.dInertiaLimit = 0.012;
  c.bDecelX = 1;
  CmdStraightMove(c, back);
  EXPECT_NEAR(c.dAccelX, 0.012 - 4 * step, 1e-12);
  EXPECT_EQ(c.bDecelX, 1) << "a turn keeps the deceleration";
  CmdStraightMove(c, back);
  CmdStraightMove(c, back);
  EXPECT_NEAR(c.dAccelX, -0.012, 1e-12);
}

TEST_F(MoveCommands, KeepFacingAndAnimationFlags) {
  Part().nDirection = 2;
  elem.nDir = Part().nDirection;
  Part().bKeepFacing = 1;
  c.nFacing = 1;
  elem.dSpeed = 1;
  Tick(CmdStraightMove);
  EXPECT_EQ(c.nFacing, 1);
  EXPECT_DOUBLE_EQ(c.dSpeedX, -1);

  Part().bAnimeLength = 1;
  c.bMovedThisFrame = 0;
  EXPECT_EQ(c.ApplyMove(0, 0, 0, elem, Part(), 0), 1);
  EXPECT_EQ(c.bMovedThisFrame, 0) << "a command showing its own animation keeps it";
}

// A row of floor cells below a walker standing on row 14 (stage pixels 448..479 of the margin-less
// map; the map starts after 10 margin cells).
class GroundTurn : public MoveCommands {
 protected:
  void SetUp() override {
    MoveCommands::SetUp();
    cmd.nKind = 3;
    scene->ScrollX.nPitchShift = 6;
    scene->vecBlockCell.assign(std::size_t{50} << 6, cBlockCell());
    for (auto& cell : scene->vecBlockCell) cell.nHitKind = 0;
    c.bFloat = 0;
    c.nForce = 1;
    c.dX = 20 * 32 + 16;  // straddles cells 20 and 21
    c.dY = 24 * 32;       // feet at the bottom of row 24
    c.ClampX();
    c.ClampY();
    elem.dSpeed = 1;
  }
  void Floor(int cellX) { scene->vecBlockCell[static_cast<std::size_t>(cellX) + (std::size_t{25} << 6)].nHitKind = 1; }
};

TEST_F(GroundTurn, TurnsWhereTheFloorEnds) {
  Floor(20);  // floor under the left foot only
  c.nFacing = 1;
  Tick(CmdGroundTurnMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 1) << "this tick still walks the old way";
  EXPECT_EQ(c.nFacing, 0);
  Tick(CmdGroundTurnMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, -1) << "the new facing counts from the next tick";
}

TEST_F(GroundTurn, FloorUnderBothFeetOrTheRightFoot) {
  Floor(20);
  Floor(21);
  c.nFacing = 1;
  Tick(CmdGroundTurnMove);
  EXPECT_EQ(c.nFacing, 1);

  scene->vecBlockCell[20 + (std::size_t{25} << 6)].nHitKind = 0;  // floor ends under the left foot
  c.nFacing = 0;
  Tick(CmdGroundTurnMove);
  EXPECT_EQ(c.nFacing, 1);
  // A block that makes an exception for the character's force is no floor.
  scene->vecBlockCell[21 + (std::size_t{25} << 6)].nHitExcept = 1;
  c.nFacing = 0;
  Tick(CmdGroundTurnMove);
  EXPECT_EQ(c.nFacing, 0);
}

TEST_F(GroundTurn, NegativeSpeedAndTheOldRule) {
  Floor(20);
  elem.dSpeed = -1;
  c.nFacing = 0;
  Tick(CmdGroundTurnMove);
  EXPECT_EQ(c.nFacing, 1) << "walking backwards the turn is the other way";
  SystemData.bCompat805 = 1;
  Tick(CmdGroundTurnMove);
  EXPECT_EQ(c.nFacing, 0);
}

TEST_F(GroundTurn, FlyersAndPushedWalkers) {
  Floor(20);
  c.bFloat = 1;
  c.nFacing = 1;
  Tick(CmdGroundTurnMove);
  EXPECT_EQ(c.dSpeedX, 0);
  EXPECT_EQ(c.nFacing, 1);
  c.bFloat = 0;
  c.dPushX = 0.5;
  Tick(CmdGroundTurnMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 1);
  EXPECT_EQ(c.nFacing, 1) << "a pushed walker does not turn";
}

TEST_F(GroundTurn, LeavingARiddenBlockCharacter) {
  cStageChara& rock = *scene->lstChara.emplace(scene->lstChara.end());
  rock.nId = 7;
  DefBlockChara(rock.charDef) = 1;
  rock.dX = 600;
  c.bRideLeft = 1;
  c.pRideChara = 7;
  c.rcAux.left = 610;
  c.nFacing = 1;
  Tick(CmdGroundTurnMove);
  // Turned round (-1), then moved with the block character's shift of -10, doubled against the
  // facing.
  EXPECT_DOUBLE_EQ(c.dSpeedX, -21);
  EXPECT_EQ(c.nFacing, 0);
  EXPECT_EQ(c.bRideLeft, 0);
}

TEST_F(MoveCommands, StopClearsEveryMotion) {
  c.dSpeedX = c.dSpeedY = c.dAccelX = c.dAccelY = c.dPushX = c.dPushY = 1;
  c.bFixScreenX = c.bFixScreenY = 1;
  CmdStopMove(c, elem);
  EXPECT_EQ(c.dSpeedX + c.dSpeedY + c.dAccelX + c.dAccelY + c.dPushX + c.dPushY, 0);
  EXPECT_EQ(c.bFixScreenX + c.bFixScreenY, 0);
  EXPECT_EQ(c.bMoveDisabled, 1);
}

TEST_F(MoveCommands, TurnOncePerTenthForFixedFacingOnly) {
  cmd.nKind = 9;
  cmd.Params = {1};
  c.nFacing = 0;
  CmdTurn(c, elem);
  EXPECT_EQ(c.nFacing, 0) << "a character that turns by itself ignores the command";

  DefFixedFacing(c.charDef) = 1;
  CmdTurn(c, elem);
  EXPECT_EQ(c.nFacing, 1);
  EXPECT_EQ(elem.nCounter, 1);
  cmd.Params = {0};
  for (int i = 1; i < 18; ++i) CmdTurn(c, elem);
  EXPECT_EQ(c.nFacing, 1) << "no turn before the tenth of a second is over";
  EXPECT_EQ(elem.nCounter, 0);
  CmdTurn(c, elem);
  EXPECT_EQ(c.nFacing, 0);
}

TEST_F(MoveCommands, TurnTowardsAndAwayFromTargets) {
  DefFixedFacing(c.charDef) = 1;
  cMover t;
  t.nHitW = 32;
  t.dX = c.dX + 100;
  c.SetTarget(1, &t, 0);
  const int cases[][2] = {{4, 1}, {5, 0}};  // toward target 2, away from it
  for (auto [how, facing] : cases) {
    cmd.Params = {how};
    elem.nCounter = 0;
    CmdTurn(c, elem);
    EXPECT_EQ(c.nFacing, facing) << how;
  }
  cmd.Params = {2};  // target 1 is empty: the tick is not counted
  elem.nCounter = 0;
  CmdTurn(c, elem);
  EXPECT_EQ(elem.nCounter, 0);

  c.nWallSide = 1;
  cmd.Params = {11};
  CmdTurn(c, elem);
  EXPECT_EQ(c.nFacing, 0);
  cmd.Params = {10};
  elem.nCounter = 0;
  CmdTurn(c, elem);
  EXPECT_EQ(c.nFacing, 1);
}

TEST_F(MoveCommands, ScreenReturnFromBeyondTheRightEdge) {
  c.bFloat = 1;
  cmd.nKind = 7;
  Part().nDirection = 2;
  elem.nDir = Part().nDirection;
  elem.dSpeed = 2;
  c.rcScreen[0] = 620;
  c.rcScreen[2] = 651;
  Tick(CmdAvoidMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, -2);
  c.rcScreen[0] = 600;
  Tick(CmdAvoidMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 0) << "on screen: no motion";

  // Under an automatic scroll of 1 pixel per tick the character also keeps up with it.
  scene->ScrollX.dSpeed = 1;
  c.rcScreen[0] = 620;
  Tick(CmdAvoidMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 1 - 2);
}

// Each side alike: back onto the screen from within 32 pixels of the side it leaves by. While the
// horizontal window scrolls by itself, both axes keep up with their own scroll speeds; while it
// stands, both take the plain rule, whatever the vertical window does.
TEST_F(MoveCommands, ScreenReturnOnEachSide) {
  struct Case {
    int dir;
    int rc[4];
    double scrollX, scrollY;
    double vx, vy;
  };
  const Case cases[] = {
      {2, {620, 200, 651, 231}, 0, 0, -2, 0},     // left, from beyond the right side
      {3, {-20, 200, 11, 231}, 0, 0, 2, 0},       // right, from beyond the left side
      {3, {40, 200, 71, 231}, 0, 0, 0, 0},        // right, on screen
      {6, {300, 460, 331, 491}, 0, 0, 0, -2},     // up, from beyond the bottom
      {6, {300, 440, 331, 471}, 0, 0, 0, 0},      // up, on screen
      {7, {300, -20, 331, 11}, 0, 0, 0, 2},       // down, from beyond the top
      {6, {300, 447, 331, 478}, 1, 1, 0, 1 - 2},  // up under a scroll of 1: the band widens by 2
      {7, {300, 2, 331, 33}, 1, 1, 0, 1 + 2},     // down under a scroll of 1
      {3, {0, 200, 33, 231}, 1, 0, 1 + 2, 0},     // right under a scroll of 1
      {6, {300, 448, 331, 479}, 1, 0, 0, -2},     // up: the vertical rule of a scrolling view, v = 0
      {6, {300, 447, 331, 478}, 0, 1, 0, 0},      // the horizontal window stands: plain rule, on screen
      {6, {300, 460, 331, 491}, 0, 1, 0, -2},     // and beyond the bottom without the scroll's speed
      {7, {300, 2, 331, 33}, 0, 1, 0, 0},
  };
  c.bFloat = 1;
  cmd.nKind = 7;
  elem.dSpeed = 2;
  for (const Case& k : cases) {
    Part().nDirection = static_cast<std::int8_t>(k.dir);
    elem.nDir = k.dir;
    for (int i = 0; i < 4; ++i) c.rcScreen[i] = k.rc[i];
    scene->ScrollX.dSpeed = k.scrollX;
    scene->ScrollY.dSpeed = k.scrollY;
    Tick(CmdAvoidMove);
    EXPECT_DOUBLE_EQ(elem.dVx, k.vx) << k.dir << " " << k.rc[0] << "," << k.rc[1];
    EXPECT_DOUBLE_EQ(elem.dVy, k.vy) << k.dir << " " << k.rc[0] << "," << k.rc[1];
  }
}

}  // namespace

namespace {

// Moves towards a target: both on screen, the mover's display centre at screen (336, 176).
class TargetMoves : public MoveCommands {
 protected:
  void SetUp() override {
    MoveCommands::SetUp();
    t.vecTarget.assign(kTargetSlots, nullptr);
    t.nHitW = t.nHitH = t.nDispW = t.nDispH = 32;
    Put(t, 640 + 30, 480 + 40);
    c.SetTarget(2, &t, 0);
    Part().nTargetSlot = 2;
    Part().bMirrorTargetX = Part().bMirrorTargetY = 0;
    elem.dSpeed = 5;
  }
  static void Put(cMover& o, double x, double y) {
    o.dX = x;
    o.dY = y;
    o.ClampX();
    o.ClampY();
    o.ScreenRect();
  }
  cMover t;
};

TEST_F(TargetMoves, ChargeAtATargetKeepsItsFirstVelocity) {
  c.bFloat = 1;
  cmd.nKind = 5;
  Tick(CmdChargeMove);
  EXPECT_NEAR(c.dSpeedX, 3, 1e-9);
  EXPECT_NEAR(c.dSpeedY, 4, 1e-9);
  EXPECT_EQ(c.nFacing, 1);
  Put(t, 640 - 100, 480);
  Tick(CmdChargeMove);
  EXPECT_NEAR(c.dSpeedX, 3, 1e-9) << "a charge does not follow its target";
  EXPECT_NEAR(c.dSpeedY, 4, 1e-9);
}

TEST_F(TargetMoves, ChargeTurnedByAnAngle) {
  c.bFloat = 1;
  cmd.nKind = 5;
  Part().nAngle = 90;
  Tick(CmdChargeMove);
  const double deg = 3.14159265358979323846 / 180;
  const int theta = static_cast<int>(std::atan2(4.0, 3.0) / deg + 180) + 90;
  EXPECT_NEAR(c.dSpeedX, -5 * std::cos(theta * deg), 1e-9);
  EXPECT_NEAR(c.dSpeedY, -5 * std::sin(theta * deg), 1e-9);
}

TEST_F(TargetMoves, AWalkerChargesAlongTheGround) {
  c.bFloat = 0;
  cmd.nKind = 5;
  Put(t, 640 - 100, 480 - 200);
  c.nFacing = 1;
  Tick(CmdChargeMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, -5);
  EXPECT_DOUBLE_EQ(c.dSpeedY, 0);
  EXPECT_EQ(c.nFacing, 0);
}

TEST_F(TargetMoves, NoTargetNoCharge) {
  c.bFloat = 1;
  c.SetTarget(2, nullptr, 1);
  Tick(CmdChargeMove);
  Tick(CmdChargeMove);
  EXPECT_EQ(c.dSpeedX, 0);
  EXPECT_EQ(c.dSpeedY, 0);
}

TEST_F(TargetMoves, GuidedMoveAimsWhereTheTargetWasADelayAgo) {
  c.bFloat = 1;
  cmd.nKind = 6;
  elem.nRadius = 2;  // re-aim every 2 ticks at the point recorded 2 ticks before
  Tick(CmdGuidedMove);
  EXPECT_NEAR(c.dSpeedX, 3, 1e-9);
  EXPECT_NEAR(c.dSpeedY, 4, 1e-9);
  Put(t, 640 - 40, 480 - 30);  // now up and to the left
  Tick(CmdGuidedMove);
  EXPECT_NEAR(c.dSpeedX, 3, 1e-9) << "between re-aims the velocity stays";
  Tick(CmdGuidedMove);
  EXPECT_NEAR(c.dSpeedX, 3, 1e-9) << "aimed at the old point";
  Tick(CmdGuidedMove);
  Tick(CmdGuidedMove);
  EXPECT_NEAR(c.dSpeedX, -4, 1e-9) << "then at the point recorded two ticks before";
  EXPECT_NEAR(c.dSpeedY, -3, 1e-9);
  EXPECT_EQ(elem.nCounter, 5);
}

TEST_F(TargetMoves, GuidedMoveWithoutDelayFollowsEachTick) {
  c.bFloat = 1;
  cmd.nKind = 6;
  Tick(CmdGuidedMove);
  EXPECT_NEAR(c.dSpeedX, 3, 1e-9);
  Put(t, 640 - 40, 480 - 30);
  Tick(CmdGuidedMove);
  EXPECT_NEAR(c.dSpeedX, -4, 1e-9);
  EXPECT_NEAR(c.dSpeedY, -3, 1e-9);
  t.bDying = 1;
  Tick(CmdGuidedMove);
  EXPECT_EQ(c.dSpeedX, 0) << "nothing at a dying target";
}

TEST_F(TargetMoves, AGuidedWalkerFollowsInXOnly) {
  c.bFloat = 0;
  cmd.nKind = 6;
  Tick(CmdGuidedMove);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 5);
  EXPECT_DOUBLE_EQ(c.dSpeedY, 0);
}

TEST_F(MoveCommands, CircleMoveStartsAtItsPhase) {
  c.bFloat = 1;
  cmd.nKind = 4;
  elem.nRadius = 64;
  elem.dSpeed = 2;
  Part().nDirection = 1;
  elem.nDir = Part().nDirection;
  Tick(CmdCircleMove);
  // The wave at phase 0 is k a cos 0 / m with k one degree in radians.
  const double k = 3.14159265358979323846 / 180;
  EXPECT_NEAR(c.dSpeedX, -(k * 64 / 3) * 2, 1e-12);
  EXPECT_NEAR(c.dSpeedY, 0, 1e-12) << "sense 1 starts the vertical wave a quarter turn later";
  EXPECT_NEAR(elem.dPhaseX, 3 * 2, 1e-12) << "the phase advances m x speed per tick";

  Part().bFixX = 1;
  Tick(CmdCircleMove);
  EXPECT_EQ(c.dSpeedX, 0);
  EXPECT_NE(c.dSpeedY, 0);
  elem.nRadius = 0;
  Tick(CmdCircleMove);
  EXPECT_EQ(c.dSpeedY, 0) << "no radius, no motion";
}

}  // namespace

namespace {

// A flow built by the character, as in play: an arrange command that doubles the speed's target,
// then a straight move by target point; the flow runs it tick by tick.
TEST_F(MoveCommands, AFlowRunsItsMoveThroughTheExecutors) {
  BuildParamInfoTable();
  cEdFlow flow;
  cEdCmd arrange;
  arrange.nKind = 38;
  arrange.Params = {2, 1, 0, 2, 1};  // "目標X(dot)" = character variable 1
  arrange.bParallel = 1;
  cEdCmd move;
  move.nKind = 2;
  move.pMove = NewEdMove();
  move.pMove->nPosMode = 1;
  move.pMove->nCoordMode = 1;
  move.pMove->bMirrorTargetX = 0;
  move.pMove->nSpeed = 30;  // 3 pixels per frame: 1 pixel per tick
  move.pMove->bStopAtTarget = 1;
  move.nTime = 10;
  flow.Cmds = {arrange, move};
  c.charDef.Flows = {flow};
  c.vecVar.assign(kCharaVars, 0);
  c.vecVar[1] = 6;
  c.bFloat = 1;
  c.BuildFlows(c.charDef.Flows, 0, 0);
  ASSERT_EQ(c.vecFlowRun.size(), 1u);
  cFlowRun& run = c.vecFlowRun[0];
  scene->pCurObj = &c;
  run.Start();
  int ticks = 0;
  double moved = 0;
  while (ticks < 100) {
    c.dSpeedX = 0;
    ++ticks;
    if (run.Step()) break;
    moved += c.dSpeedX;
  }
  scene->pCurObj = nullptr;
  EXPECT_EQ(c.vecFlowRun[0].vecElem[1].pCmd->pMove->nTargetXDot, 6) << "the arrange command changed the move";
  EXPECT_DOUBLE_EQ(moved + c.dSpeedX, 6) << "six ticks at one pixel each, then the move has arrived";
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(c.nFacing, 1);
}

}  // namespace
