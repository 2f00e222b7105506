// The protagonist: set-up from the stage's boxes, its physics modes and areas, the displays of its
// areas, the jump by hold time, the frame step and the motion that ends below the stage.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "records/system_data.h"
#include "shell/input.h"
#include "stage/chara_def.h"
#include "stage/stage_fixture.h"
#include "stage/tick_values.h"

namespace {

class Protagonist : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    savedSystem = SystemData;
    savedInput = InputList;
    LoadedStage.SetDefaults();
    LoadedStage.dGravity = 0.4;
    LoadedStage.SetHitLevel(13);
    InputList.assign(1, cInput());
    DefControl(def) = 0;
    def.nMaxHp = 10;
  }
  void TearDown() override {
    SystemData = savedSystem;
    InputList = savedInput;
    StageFixture::TearDown();
  }
  cPlayer& Make() {
    p.Setup(0, &def, 480, 480, 0);
    return p;
  }
  cEdChara def;
  cPlayer p;
  cSystemData savedSystem;
  std::vector<cInput> savedInput;
};

TEST_F(Protagonist, SetUpTakesItsBoxFromTheStageForTheGroundAndForFloating) {
  DefScale(def) = 0;
  Make();
  EXPECT_EQ(DefScale(p.charDef), 1) << "a size factor of 0 is kept as 1";
  EXPECT_EQ(DefScale(def), 1) << "and written back into the definition";
  EXPECT_EQ(p.nHitW, 16);
  EXPECT_EQ(p.nHitH, 24);
  EXPECT_EQ(p.nDispOffX, 8);
  EXPECT_EQ(p.nDispOffY, 8) << "the ground box stands on the cell's bottom";
  EXPECT_EQ(p.nDispW, 32);
  EXPECT_EQ(p.lpInput, &InputList[0]);
  EXPECT_EQ(p.bJumpArmed, 1);
  EXPECT_DOUBLE_EQ(p.dFloorAccel, 4.0 / 3);

  LoadedStage.anPlayerBox1[2] = 20;
  LoadedStage.anPlayerBox1[3] = 10;
  p.dSpeedX = 1;
  p.ApplyPhysicsMode(2, 0);
  EXPECT_EQ(p.bFloat, 1);
  EXPECT_EQ(p.nHitW, 20);
  EXPECT_EQ(p.nHitH, 10);
  EXPECT_EQ(p.nDispOffX, 6);
  EXPECT_EQ(p.nDispOffY, 11) << "the floating box is centred";
  EXPECT_EQ(p.nCrushGrace, 2);
  EXPECT_EQ(p.bAirborne, 1);
  EXPECT_EQ(p.nAirTicks, 8 * TicksPerFrame());
  EXPECT_EQ(DefFlying(p.charDef), 2);
  p.ApplyPhysicsMode(0, 0);
  EXPECT_EQ(p.dSpeedX, 0) << "landing from the floating state stops it";
}

TEST_F(Protagonist, FloatingKeepsTheOldAirState) {
  SystemData.bCompat818b = 1;
  Make();
  p.bAirborne = 0;
  p.ApplyPhysicsMode(1, 0);
  EXPECT_EQ(p.bAirborne, 0);
}

TEST_F(Protagonist, TheBodyAreaFollowsTheContactKind) {
  LoadedStage.anPlayerBox2A[0] = 14;
  LoadedStage.anPlayerBox2A[1] = 20;
  LoadedStage.anPlayerPlace2[0] = 1;
  LoadedStage.anExtraBox[0] = 6;
  LoadedStage.anExtraBox[1] = 4;
  struct Case {
    int kind, offX, offY, w, h;
  } cases[] = {
      {0, 1, 4, 14, 20},  // the stage's area, standing on the cell's bottom
      {1, 2, 4, 12, 8},   // the shot-contact size, centred
      {2, 5, 6, 6, 4},    // the hit size of the player's shots
      {3, -8, -8, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    DefHitArea(def) = static_cast<std::int8_t>(c.kind);
    Make();
    EXPECT_EQ(p.areaHit.nOffX, c.offX);
    EXPECT_EQ(p.areaHit.nOffY, c.offY);
    EXPECT_EQ(p.areaHit.nW, c.w);
    EXPECT_EQ(p.areaHit.nH, c.h);
  }
  // The shot-contact and item areas are centred in the picture cell around the box.
  EXPECT_EQ(p.areaAtk.nOffX, 16 - 6 - 8);
  EXPECT_EQ(p.areaAtk.nOffY, 16 - 4 - 8);
  EXPECT_EQ(p.areaItem.nOffX, 0);
  EXPECT_EQ(p.areaItem.nW, 16);
}

TEST_F(Protagonist, AScaledModeMultipliesEveryArea) {
  DefScale(def) = 2;
  Make();
  p.ApplyPhysicsMode(0, 1);
  EXPECT_EQ(p.nHitW, 32);
  EXPECT_EQ(p.nHitH, 48);
  EXPECT_EQ(p.nDispW, 64);
  EXPECT_EQ(p.nDispOffY, 16);
  EXPECT_EQ(p.nBaseHitW, 16);
  EXPECT_EQ(p.areaItem.nW, 32);
  EXPECT_EQ(p.areaAtk.nH, 16);
  EXPECT_EQ(p.areaAtk.nOffX, 4);
  p.OnScale(3);
  EXPECT_EQ(p.areaItem.nW, 48) << "scales multiply the base values";
  p.UpdateBoxX();
  EXPECT_DOUBLE_EQ(p.areaItem.rc.left, static_cast<int>(p.dX) + p.areaItem.nOffX);
  EXPECT_DOUBLE_EQ(p.areaItem.rc.right, p.areaItem.rc.left + 47);
}

TEST_F(Protagonist, TheLargestAreasAreDrawnFirstAndEqualOnesInAFixedOrder) {
  for (int i = 0; i < 4; ++i) {
    LoadedStage.anBoxDisplay[i] = 1;
    LoadedStage.anBoxColor[i] = i;
  }
  auto types = [&] {
    std::vector<int> t;
    for (const BoxView& v : p.BoxViews) t.push_back(v.nType);
    return t;
  };
  LoadedStage.anPlayerBox1[0] = LoadedStage.anPlayerBox1[1] = 16;
  LoadedStage.anPlayerBox2A[0] = LoadedStage.anPlayerBox2A[1] = 16;
  LoadedStage.anPlayerBox34[0] = LoadedStage.anPlayerBox34[1] = 16;
  Make();
  EXPECT_EQ(types(), (std::vector<int>{0, 2, 1, 3})) << "box, item area, body area, shot area";
  LoadedStage.anPlayerBox34[0] = 30;  // the shot area grows largest
  LoadedStage.anPlayerBox1[1] = 8;    // the box shrinks smallest
  Make();
  EXPECT_EQ(types(), (std::vector<int>{3, 2, 1, 0}));
  // The stage's display settings follow the boxes: body box, body area, shot area, item area.
  for (const BoxView& v : p.BoxViews) {
    const int slot = v.nType == 2 ? 3 : v.nType == 3 ? 2 : v.nType;
    EXPECT_EQ(v.nColor, 208 + 4 * slot);
  }
}

// A stage's sizes and colour choices may be anything: areas of more than 2^31 pixels still sort
// by their true size, and every colour choice gives a colour without overflow (one outside the
// eight names no palette entry, 0 .. 255).
TEST_F(Protagonist, AreasPastIntSortByTheirSizeAndAnyColourChoiceIsHeld) {
  for (int i = 0; i < 4; ++i) LoadedStage.anBoxDisplay[i] = 1;
  LoadedStage.anBoxColor[0] = INT_MAX;
  LoadedStage.anBoxColor[1] = INT_MIN;
  LoadedStage.anBoxColor[2] = 7;
  LoadedStage.anBoxColor[3] = -2147483600;
  LoadedStage.anPlayerBox1[0] = LoadedStage.anPlayerBox1[1] = 16;
  LoadedStage.anPlayerBox2A[0] = LoadedStage.anPlayerBox2A[1] = 16;
  LoadedStage.anPlayerBox34[0] = LoadedStage.anPlayerBox34[1] = 50000;  // 2.5e9 pixels: the largest
  LoadedStage.anPlayerBox34[2] = LoadedStage.anPlayerBox34[3] = 40000;  // 1.6e9: the next
  Make();
  std::vector<int> types;
  for (const BoxView& v : p.BoxViews) {
    types.push_back(v.nType);
    const int slot = v.nType == 2 ? 3 : v.nType == 3 ? 2 : v.nType;
    if (slot == 2) {
      EXPECT_EQ(v.nColor, 208 + 4 * 7);
    } else {
      EXPECT_TRUE(v.nColor < 0 || v.nColor > 255) << "slot " << slot << ": " << v.nColor;
    }
  }
  EXPECT_EQ(types, (std::vector<int>{3, 2, 0, 1})) << "shot area, item area, then the box before the body area";
}

TEST_F(Protagonist, TheContactListHoldsEachItemOnce) {
  Make();
  EXPECT_EQ(p.NotInContactList(4), 1);
  p.ContactList = {4, 9};
  EXPECT_EQ(p.NotInContactList(4), 0);
  p.RemoveFromContactList(4);
  EXPECT_EQ(p.NotInContactList(4), 1);
  EXPECT_EQ(p.NotInContactList(9), 0);
}

// ---- the jump ----

class ProtagonistJump : public Protagonist {
 protected:
  void SetUp() override {
    Protagonist::SetUp();
    Make();
    p.bAirborne = 0;
    cmd.Params = {0, 0, 0, 0, 0};
    cmd.nSound = 0;
    elem.pCmd = &cmd;
    elem.nTime = 4;
    elem.dSpeed = -5;
  }
  // One tick of the command, as the frame step would run it.
  void Tick() {
    p.bJumpTicked = 0;
    p.Jump(elem);
  }
  cEdCmd cmd;
  cActionElem elem;
};

TEST_F(ProtagonistJump, HeldToTheLimitTheRiseEndsWithoutDamping) {
  Tick();
  EXPECT_EQ(p.dSpeedY, -5);
  EXPECT_EQ(p.bJumping, 1);
  EXPECT_EQ(elem.bStarted, 1);
  for (int i = 2; i < 4; ++i) Tick();
  EXPECT_EQ(p.bRiseEnded, 0);
  Tick();
  EXPECT_EQ(p.nJumpHold, 4);
  EXPECT_EQ(p.bRiseEnded, 1);
  EXPECT_EQ(p.bJumpArmed, 0);
  EXPECT_EQ(p.dSpeedY, -5);
}

TEST_F(ProtagonistJump, LetGoBeforeTheLimitTheRisingSpeedIsDamped) {
  cmd.Params[0] = 1;  // held only while the flow's keys hold: with none, it counts as let go
  struct Case {
    int held;
    double wantVy;
  } cases[] = {{3, -1.5}, {4, -5}, {0, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    p.nJumpHold = c.held;
    p.bRiseEnded = 0;
    p.dSpeedY = -5;
    Tick();
    EXPECT_DOUBLE_EQ(p.dSpeedY, c.wantVy);
    EXPECT_EQ(p.bRiseEnded, c.held == 3 ? 1 : 0);
    EXPECT_EQ(p.nJumpHold, 0);
    EXPECT_EQ(p.bJumpArmed, 1);
  }
}

TEST_F(ProtagonistJump, APressStartsAJumpOnlyInItsFirstFrame) {
  elem.nTime = 20;
  const int m = TicksPerFrame();
  for (int airTicks : {m - 1, m}) {
    SCOPED_TRACE(airTicks);
    p.nJumpHold = 0;
    p.dSpeedY = 0;
    elem.bStarted = 0;
    p.bAirborne = 1;
    for (int i = 0; i < airTicks; ++i) Tick();
    p.bAirborne = 0;
    Tick();
    EXPECT_EQ(p.dSpeedY, airTicks < m ? -5 : 0);
  }
}

// A jump whose height depends on the run-up: the full height from the full-height speed on, the
// speed itself included, also when that speed is 0 or not above the low speed; the low height at or
// below the low speed; in between, in proportion, cut to whole half-cells. A speed v of the command
// stands for an acceleration of v / (10 x ticks a frame): at 3 ticks a frame, 30 is 1.
TEST_F(ProtagonistJump, ARunningJumpTakesItsHeightFromTheSpeed) {
  // The first speed of a rise of `halfCells` half-cells for the protagonist, under a gravity of 0.4
  // pixels a frame per frame at 3 ticks a frame: (-g - sqrt(g (g + 8 h))) / 2 with g = 0.4 / 9 a
  // tick and h in pixels, slowed by 0.99 - 0.4 x 0.025.
  auto speedFor = [](int halfCells) {
    const double g = 0.4 / 9, h = halfCells * 16.0;
    return (-g - std::sqrt(g * (g + 8 * h))) * 0.5 * (0.99 - 0.4 * 0.025);
  };
  const struct {
    const char* what;
    int fullSpeed, lowSpeed;
    double ax;
    int height;
  } cases[] = {
      {"standing", 30, 0, 0, 2},
      {"at the full-height speed", 30, 0, 1.0, 8},
      {"above it, leftwards", 30, 0, -1.5, 8},
      {"half of it", 30, 0, 0.5, 5},
      {"seven tenths of it: 6.2 cut to 6", 30, 0, 0.7, 6},
      {"at the full-height speed, which the low speed exceeds", 30, 60, 1.0, 8},
      {"below both", 30, 60, 0.5, 2},
      {"full height from speed 0, standing", 0, 0, 0, 8},
      {"full height from speed 0, with a low speed above it", 0, 30, 0, 8},
      {"full height from speed 0, running", 0, 30, 0.5, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cmd.Params = {2, c.fullSpeed, 8, c.lowSpeed, 2};  // full height 8 half-cells, low height 2
    p.dAccelX = c.ax;
    elem.dSpeed = -5;
    Tick();
    EXPECT_DOUBLE_EQ(elem.dSpeed, speedFor(c.height));
  }
}

TEST_F(ProtagonistJump, FromAPlatformTheJumpLeavesOnTheFramesLastTickAndFaster) {
  p.bRiding = 1;
  scene->nStep = 1;
  Tick();
  EXPECT_EQ(p.dSpeedY, 0);
  EXPECT_EQ(p.bRiding, 1);
  scene->nStep = TicksPerFrame();
  Tick();
  EXPECT_DOUBLE_EQ(p.dSpeedY, -5 * 1.0199999809265137);
  EXPECT_EQ(p.bRiding, 0);
}

TEST_F(ProtagonistJump, NothingWhileFloatingOrTwiceInOneTick) {
  p.Jump(elem);
  EXPECT_EQ(p.nJumpHold, 1);
  p.Jump(elem);
  EXPECT_EQ(p.nJumpHold, 1) << "a second jump command in the same tick does nothing";
  p.SetPhysicsMode(1);
  Tick();
  EXPECT_EQ(p.nJumpHold, 1);
}

TEST_F(ProtagonistJump, ANoJumpFloorCountsAsLettingGo) {
  p.bJumpLock = 1;
  Tick();
  EXPECT_EQ(p.dSpeedY, 0);
  EXPECT_EQ(p.nJumpHold, 0);
}

// ---- frame step and motion ----

TEST_F(Protagonist, TheFrameStepClearsTheSpeedsLeftFromTheLastTick) {
  Make();
  p.dSpeedX = 3;
  p.dSpeedY = 2;
  p.nCrushGrace = 2;
  p.nJumpHold = 5;
  p.bJumpArmed = 0;
  EXPECT_EQ(p.FrameStep(0), 0);
  EXPECT_EQ(p.dSpeedX, 0);
  EXPECT_EQ(p.dSpeedY, 2) << "a walker keeps falling";
  EXPECT_EQ(p.nCrushGrace, 1);
  EXPECT_EQ(p.nJumpHold, 0) << "no jump command ran: the press is over";
  EXPECT_EQ(p.bJumpArmed, 1);
  EXPECT_EQ(scene->pCurObj, nullptr);

  scene->ScrollX.dSpeed = 0.5;
  p.bScrollLock = 1;
  p.SetPhysicsMode(2);
  p.dSpeedY = 2;
  p.FrameStep(0);
  EXPECT_EQ(p.dSpeedX, 0.5) << "locked to the automatic scroll";
  EXPECT_EQ(p.dSpeedY, 0);
  scene->ScrollX.bAtEdge = 1;
  p.FrameStep(0);
  EXPECT_EQ(p.dSpeedX, 0) << "a scroll standing at its limit does not move it";

  p.nHP = 0;
  EXPECT_EQ(p.FrameStep(0), 1);
}

TEST_F(Protagonist, AWalkerBelowTheStageHasFallenOut) {
  Make();
  p.dY = scene->ScrollY.nFar - 10;
  p.dSpeedY = 20;
  EXPECT_EQ(p.MoveY(), 7);
  p.SetPhysicsMode(2);
  p.dY = scene->ScrollY.nFar - 100;
  p.dSpeedY = 5;
  EXPECT_EQ(p.MoveY(), 0);
  EXPECT_DOUBLE_EQ(p.dY, scene->ScrollY.nFar - 95);
}

TEST_F(Protagonist, ARateFloorScalesTheAccelerationButNeverReversesIt) {
  Make();
  p.nFloorKind = 3;
  p.nFloorTicks = 1;
  p.dFloorValue = 0.5;
  p.dDecel = 0;
  p.dAccelX = 0.1;
  p.MoveX();
  const double k = (4.0 / 3) / 3 / 60;
  EXPECT_DOUBLE_EQ(p.dAccelX, 0.1 - 0.5 * k);
  p.dFloorValue = -100;
  p.dAccelX = -0.001;
  p.MoveX();
  EXPECT_EQ(p.dAccelX, 0);
}

TEST_F(Protagonist, ItemCommandsStopWhenTheProtagonistIsDefeated) {
  Make();
  std::vector<cEdCmd> cmds(2);
  for (cEdCmd& c : cmds) c.bItem = 1;
  p.PendingChanges.push_back({1, 2, 3, 4, 5});
  EXPECT_EQ(p.RunItemCommands(cmds), 0);
  EXPECT_TRUE(p.PendingChanges.empty());
  p.nHP = 0;
  EXPECT_EQ(p.RunItemCommands(cmds), 2);
  std::vector<cEdCmd> none;
  EXPECT_EQ(p.RunItemCommands(none), 2);
  p.PopupIcon(2, 5, 0);
  EXPECT_EQ(scene->lstMsgText.size(), 1u);
}

}  // namespace
