#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "draw/dd_device.h"
#include "records/database.h"
#include "records/system_data.h"
#include "stage/block_cell.h"
#include "stage/chara_def.h"
#include "stage/player.h"
#include "stage/stage_chara.h"
#include "stage_fixture.h"
#include "support/coord_sheets.h"

namespace {

class StageChara : public StageFixture, protected CoordSheets {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    savedSystem = SystemData;
    Database.Reset();
    LoadedStage.SetDefaults();
    LoadedStage.SetHitLevel(13);  // 3 ticks per frame
  }
  void TearDown() override {
    SystemData = savedSystem;
    Database.Reset();
    StageFixture::TearDown();
  }
  static cEdChara Def(int flying = 0) {
    cEdChara d;
    d.nImage = 1;
    d.nMaxHp = 10;
    DefFlying(d) = static_cast<std::int8_t>(flying);
    return d;
  }
  // A character set up from `d` and placed at a cell of the stage.
  static void Make(cStageChara& c, cEdChara d, int cx = 5, int cy = 5) {
    c.Setup(7, d, nullptr, 0, 0, 0);
    c.SetCellPos(cx, cy);
  }
  cSystemData savedSystem;
};

TEST_F(StageChara, BodyBoxFromTheStageSizes) {
  struct {
    int flying, w, h, bottom;
    int offX, offY;
  } cases[] = {
      {0, 24, 28, 1, 4, 4}, {0, 24, 28, 0, 4, 2}, {1, 16, 16, 0, 8, 8}, {1, 20, 10, 1, 6, 22}, {0, 15, 15, 0, 8, 8},
  };
  for (auto k : cases) {
    int* box = LoadedStage.anCharaBox1 + (k.flying ? 2 : 0);
    box[0] = k.w;
    box[1] = k.h;
    LoadedStage.anCharaPlace1[k.flying] = k.bottom;
    cStageChara c;
    Make(c, Def(k.flying));
    EXPECT_EQ(c.nHitW, k.w);
    EXPECT_EQ(c.nHitH, k.h);
    EXPECT_EQ(c.nDispOffX, k.offX) << k.w << "x" << k.h;
    EXPECT_EQ(c.nDispOffY, k.offY) << k.w << "x" << k.h << " bottom " << k.bottom;
    EXPECT_EQ(c.nDispW, 32);
    EXPECT_EQ(c.bFloat, k.flying);
  }
}

TEST_F(StageChara, ABlockCharacterFillsItsCellWhateverTheStageSays) {
  LoadedStage.anCharaBox1[0] = 10;
  LoadedStage.anCharaBox1[1] = 12;
  for (int choice = 0; choice < 4; ++choice) {
    cEdChara d = Def();
    DefBlockChara(d) = 1;
    DefHitArea(d) = static_cast<std::int8_t>(choice);
    cStageChara c;
    Make(c, d);
    EXPECT_EQ(c.nHitW, 32);
    EXPECT_EQ(c.nHitH, 32);
    EXPECT_EQ(c.nDispOffX + c.nDispOffY, 0);
    EXPECT_EQ(c.areaHit.nW + c.areaHit.nH + c.areaHit.nOffX + c.areaHit.nOffY, 0) << "no body area";
    EXPECT_EQ(c.areaAtk.nW, 32);
    EXPECT_EQ(c.areaAtk.nH, 32);
    EXPECT_EQ(c.areaAtk.nOffX + c.areaAtk.nOffY, 0);
  }
}

TEST_F(StageChara, BodyAreaByHitAreaChoice) {
  // Walking body 16 x 24 on the cell's bottom: display offsets 8 and 8.
  struct {
    int choice;
    int offX, offY, w, h;
  } cases[] = {
      {0, 2, 0, 12, 24},    // against characters, walking size on the bottom
      {1, -7, -7, 30, 30},  // the character-against-shot size, centred
      {2, 0, 0, 16, 16},    // the shot-against-character size
      {3, -8, -8, 32, 32},  // the whole display cell
      {9, 0, 0, 0, 0},      // no such choice: left as it was
  };
  for (auto k : cases) {
    cEdChara d = Def();
    DefHitArea(d) = static_cast<std::int8_t>(k.choice);
    cStageChara c;
    Make(c, d);
    EXPECT_EQ(c.areaHit.nOffX, k.offX) << k.choice;
    EXPECT_EQ(c.areaHit.nOffY, k.offY) << k.choice;
    EXPECT_EQ(c.areaHit.nW, k.w) << k.choice;
    EXPECT_EQ(c.areaHit.nH, k.h) << k.choice;
    EXPECT_EQ(c.areaHit.nBaseW, k.w) << k.choice;
    // The area against shots is the character-against-shot size centred in the cell.
    EXPECT_EQ(c.areaAtk.nOffX, -7);
    EXPECT_EQ(c.areaAtk.nOffY, -7);
    EXPECT_EQ(c.areaAtk.nW, 30);
  }
  // A flier takes the flying size against characters: 12 x 16, centred.
  cStageChara f;
  Make(f, Def(2));
  EXPECT_EQ(f.areaHit.nOffX, 16 - 8 - 6);
  EXPECT_EQ(f.areaHit.nOffY, 16 - 8 - 8);
  EXPECT_EQ(f.areaHit.nH, 16);
}

TEST_F(StageChara, CellPlacementAndAreasFollowTheBox) {
  cStageChara c;
  Make(c, Def(), 2, 3);
  EXPECT_DOUBLE_EQ(c.dX, 12 * 32 + 8 + 0.5);
  EXPECT_DOUBLE_EQ(c.dY, 13 * 32 + 8);
  EXPECT_DOUBLE_EQ(c.dRight, c.dX + 15);
  EXPECT_DOUBLE_EQ(c.dBottom, c.dY + 23);
  EXPECT_DOUBLE_EQ(c.areaHit.rc.left, 392 + 2) << "from the truncated position";
  EXPECT_DOUBLE_EQ(c.areaHit.rc.right, 392 + 2 + 11);
  EXPECT_DOUBLE_EQ(c.areaHit.rc.top, 424);
  EXPECT_DOUBLE_EQ(c.areaHit.rc.bottom, 424 + 23);
  EXPECT_DOUBLE_EQ(c.areaAtk.rc.left, 392 - 7);
  EXPECT_DOUBLE_EQ(c.areaAtk.rc.bottom, 424 - 7 + 29);
}

TEST_F(StageChara, AGiantScalesItsAreasFromTheBaseValues) {
  cEdChara d = Def();
  DefScale(d) = 0;
  cStageChara c;
  Make(c, d);
  EXPECT_EQ(DefScale(c.charDef), 1) << "scale 0 is read as 1";
  c.SetScale(2, 1);
  EXPECT_EQ(c.areaHit.nW, 24);
  EXPECT_EQ(c.areaHit.nOffX, 4);
  EXPECT_EQ(c.areaAtk.nH, 60);
  c.SetScale(3, 2);
  EXPECT_EQ(c.areaHit.nW, 36) << "never accumulated";

  cEdChara b = Def();
  DefBlockChara(b) = 1;
  cStageChara block;
  Make(block, b);
  block.SetScale(2, 1);
  EXPECT_EQ(block.areaHit.nW, 64);
  EXPECT_EQ(block.areaAtk.nH, 64);
  EXPECT_EQ(block.areaAtk.nOffX, 0);
}

TEST_F(StageChara, ActivityRangeAndWakeUp) {
  // The view shows x 320..959, y 320..799; the cell (40, 5) lies right of it.
  cEdChara d = Def();
  cStageChara c;
  Make(c, d, 30, 5);
  std::vector<std::uint8_t> sw(60, 0);
  EXPECT_EQ(c.TestActiveRange(sw), 0);
  EXPECT_EQ(c.TestWake(sw), 0);

  DefActiveRange(d) = 3;  // "全範囲"
  cStageChara all;
  Make(all, d, 30, 29);
  EXPECT_EQ(all.TestActiveRange(sw), 1);

  DefActiveRange(d) = 2;  // only y must be on screen
  cStageChara onlyY;
  Make(onlyY, d, 30, 5);
  EXPECT_EQ(onlyY.TestActiveRange(sw), 1);
  DefActiveRange(d) = 1;  // only x must be on screen
  cStageChara onlyX;
  Make(onlyX, d, 30, 5);
  EXPECT_EQ(onlyX.TestActiveRange(sw), 0);
}

TEST_F(StageChara, OnceWokenStaysInRangeWithActivationMode1) {
  for (int mode : {0, 1, 2}) {
    cEdChara d = Def();
    DefWakeMode(d) = static_cast<std::int8_t>(mode);
    cStageChara c;
    Make(c, d, 5, 5);
    std::vector<std::uint8_t> sw(60, 0);
    ASSERT_EQ(c.TestActiveRange(sw), 1);
    ASSERT_EQ(c.TestWake(sw), 1);
    EXPECT_EQ(c.bWokenOnce, 1);
    // The view moves away.
    scene->ScrollX.dPos = 2000;
    EXPECT_EQ(c.TestActiveRange(sw), mode == 1 ? 1 : 0) << mode;
    scene->ScrollX.dPos = 320;
  }
}

TEST_F(StageChara, AGroupSwitchWakesItsMembers) {
  cEdChara d = Def();
  DefInGroup(d) = 1;
  DefGroupNo(d) = 12;
  cStageChara near, far;
  Make(near, d, 5, 5);
  Make(far, d, 35, 5);
  std::vector<std::uint8_t> sw(60, 0);
  EXPECT_EQ(far.TestActiveRange(sw), 0);
  EXPECT_EQ(sw[12], 0);
  EXPECT_EQ(near.TestActiveRange(sw), 1);
  EXPECT_EQ(sw[12], 1) << "a member in range sets its group's switch";
  EXPECT_EQ(far.TestWake(sw), 1) << "and the switch wakes the others";
  // A walker still in the jump or the fall it began awake goes on.
  cStageChara lone;
  Make(lone, Def(), 35, 5);
  std::vector<std::uint8_t> none(60, 0);
  lone.TestActiveRange(none);
  EXPECT_EQ(lone.TestWake(none), 0);
  lone.bJumping = 1;
  EXPECT_EQ(lone.TestWake(none), 1);
  lone.bJumping = 0;
  lone.bAirborne = 1;
  EXPECT_EQ(lone.TestWake(none), 1) << "woken once and still airborne";
  lone.bAirborne = 0;
  EXPECT_EQ(lone.TestWake(none), 0);
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

// Falling or rising until a move reports an end: a walker below the authored stage (code 5) or
// stopped at the bottom outer edge (6) is defeated (7); a flier stopped at the top or bottom outer
// edge (3 or 6) vanishes (8), and below the stage it keeps flying; a walker stopped at the top outer
// edge goes on (3). The outer area reaches 10 cells below the stage, or ends at the stage's bottom.
TEST_F(StageChara, MovesReportTheEdgesTheyReach) {
  const struct {
    const char* what;
    int flying, cy;
    double speed;
    bool outerAtStageBottom;
    int code;
  } cases[] = {
      {"a walker falling below the stage", 0, 29, 5, false, 7},
      {"a walker falling onto an outer edge at the stage's bottom", 0, 29, 5, true, 7},
      {"a walker rising to the top outer edge", 0, 0, -6, false, 3},
      {"a flier falling to the bottom outer edge", 1, 29, 6, false, 8},
      {"a flier rising to the top outer edge", 1, 0, -6, false, 8},
  };
  const int outer = scene->ScrollY.nObjLimit;
  auto goesOn = [](int code, int flying) { return code == 0 || code == 1 || code == 2 || code == 4 || (flying && code == 5); };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    scene->ScrollY.nObjLimit = k.outerAtStageBottom ? scene->ScrollY.nFar : outer;
    cStageChara c;
    Make(c, Def(k.flying), 5, k.cy);
    std::vector<int> codes;
    do {
      c.dSpeedY = k.speed;
      codes.push_back(c.MoveY());
    } while (codes.size() < 300 && goesOn(codes.back(), k.flying));
    EXPECT_EQ(codes.back(), k.code) << "the code that ended the moves";
    if (k.flying && k.speed > 0) {
      EXPECT_NE(std::find(codes.begin(), codes.end(), 5), codes.end()) << "below the stage it keeps flying";
    }
  }
  scene->ScrollY.nObjLimit = outer;
  // At the outer edge sideways a character vanishes (4).
  cStageChara runner;
  Make(runner, Def(), 39, 5);
  runner.dAccelX = 2;
  int code = 0;
  for (int i = 0; i < 400 && code != 4; ++i) code = runner.MoveX();
  EXPECT_EQ(code, 4);
}

// A flier adds its vertical acceleration (an inertial move's) to its speed in its move; a walker's
// vertical motion is its fall's, and its vertical acceleration moves it not at all.
TEST_F(StageChara, OnlyAFlierTakesItsVerticalAccelerationIntoItsMove) {
  for (int flying : {0, 1}) {
    cStageChara c;
    Make(c, Def(flying), 5, 5);
    c.dDecel = 0;
    c.dAccelY = -1.5;
    const double y = c.dY;
    c.MoveY();
    EXPECT_DOUBLE_EQ(c.dY, flying ? y - 1.5 : y) << (flying ? "a flier" : "a walker");
  }
}

TEST_F(StageChara, APushReplacesTheSpeedOfTheTick) {
  cStageChara c;
  Make(c, Def(), 5, 5);
  c.dAccelX = 1.5;
  c.dPushX = -2;
  const double x = c.dX;
  c.MoveX();
  EXPECT_DOUBLE_EQ(c.dX, x - 2);
  EXPECT_DOUBLE_EQ(c.dAccelX, 1.5) << "no friction on the acceleration while pushed";
  c.dPushX = 0;
  c.dDecel = 0.5;
  c.bDecelX = 1;
  c.MoveX();
  EXPECT_DOUBLE_EQ(c.dAccelX, 1.0);
  EXPECT_DOUBLE_EQ(c.dSpeedX, -1.0);
}

// Waiting in the air and giving up are played through the real flow (placed jump in play).
TEST_F(StageChara, AJumpFromFirmGroundStartsAndCompletesOnLanding) {
  cEdCmd cmd;
  cStageChara c;
  Make(c, Def(), 5, 5);
  cActionElem ground;
  ground.pCmd = &cmd;
  ground.dSpeed = -7;
  c.bAirborne = 0;
  c.bRiding = 1;
  c.Jump(ground);
  EXPECT_EQ(ground.bStarted, 1);
  EXPECT_DOUBLE_EQ(c.dSpeedY, -7);
  EXPECT_EQ(c.bJumping, 1);
  EXPECT_EQ(c.bRiseEnded, 1);
  EXPECT_EQ(c.bRiding, 0);

  // Once jumped, the command lasts until the character stands on a block again.
  ground.nRemain = 9;
  c.bPushed = 1;
  c.Jump(ground);
  EXPECT_EQ(ground.nRemain, 9) << "still in the air";
  cBlockCell floor;
  floor.nImage = 1;
  floor.nHitKind = 1;
  c.pFloorBlock = &floor;
  c.Jump(ground);
  EXPECT_EQ(ground.nRemain, 0);
  EXPECT_EQ(c.bPushed, 0);
  EXPECT_DOUBLE_EQ(c.dSpeedY, -7) << "no second jump";
}

TEST_F(StageChara, TheOlderJumpRuleNeverWaits) {
  SystemData.bCompat749 = 1;
  cEdCmd cmd;
  cActionElem e;
  e.pCmd = &cmd;
  e.dSpeed = -5;
  cStageChara c;
  Make(c, Def(), 5, 5);
  e.nTime = 100;
  e.nRemain = 1;
  c.Jump(e);
  EXPECT_EQ(e.bStarted, 0) << "airborne: nothing, however long it waited";
  c.bAirborne = 0;
  c.Jump(e);
  EXPECT_EQ(e.bStarted, 1);
  EXPECT_DOUBLE_EQ(c.dSpeedY, -5);
}

// The icon of a carried item is drawn half size over its carrier: 16 x 16 pixels from the item's
// cell, a quarter of the item's width left of the carrier's middle and half the item's height above
// its top, on frames 64 to 96 of every 96 (33 of them). A carrier without an item, with a hidden
// item, a transparent carrier or one off the screen never shows it.
TEST_F(StageChara, TheCarriedItemIconShowsOn33OfEvery96Frames) {
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
  struct Cleanup {
    std::function<void()> f;
    ~Cleanup() { f(); }
  } cleanup{[this] {
    ReleaseSheets();
    DDRelease();
  }};
  Sheet(41, 480, 128);  // the item sheet as Direct3D draws it: item 4's cell lies at (128, 0)
  // A carrier at cell (cx, cy), carrying an item of `def` (none when null), as the activity pass
  // finds it.
  auto carrier = [](cStageChara& c, cEdChara d, cEdItem* def, int cx, int cy = 5) {
    cItem carried;
    if (def) carried.Setup(3, *def, 1);
    c.Setup(1, d, def ? &carried : nullptr, 0, 0, 0);
    c.SetCellPos(cx, cy);
    c.ScreenRect();
    c.bOnScreen = c.IsOnScreen();
  };
  cEdItem item;
  item.nGraphicMode = 2;
  item.nGraphic = 4;

  // Cell (5, 5) shows at (160, 160): the icon's box is (168, 144) to (183, 159).
  cStageChara c;
  carrier(c, Def(), &item, 5);
  ASSERT_EQ(c.rcScreen[0], 160);
  ASSERT_EQ(c.rcScreen[1], 160);
  const int left = 168, top = 144;
  std::vector<int> shown, expected;
  for (int frame = 1; frame <= 192; ++frame) {
    if ((frame - 1) % 96 >= 63) expected.push_back(frame);
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    c.DrawBlinkMark(&BackBuffer);
    int inside = 0, outside = 0, foreign = 0;
    for (int y = top - 24; y < top + 40; ++y)
      for (int x = left - 24; x < left + 40; ++x) {
        const std::uint32_t v = Back(x, y);
        if (v == 0) continue;
        if (x < left || x >= left + 16 || y < top || y >= top + 16) {
          ++outside;
          continue;
        }
        ++inside;
        const int sx = static_cast<int>(v >> 12), sy = static_cast<int>(v & 0xFFF);
        if (sx < 128 || sx >= 160 || sy >= 32) ++foreign;
      }
    if (inside) shown.push_back(frame);
    EXPECT_TRUE(inside == 0 || inside == 256) << "frame " << frame << ": " << inside << " pixels of the 16 x 16 icon";
    EXPECT_EQ(outside, 0) << "frame " << frame << ": pixels drawn outside the icon's box";
    EXPECT_EQ(foreign, 0) << "frame " << frame << ": pixels not from the item's cell";
  }
  EXPECT_EQ(shown, expected) << "the frames on which the icon shows";
  EXPECT_EQ(shown.size(), 66u);

  // A carrier whose top stands on the screen's bottom edge (cell row 15) is off the screen, yet its
  // icon would fall on rows 464 to 479 of the buffer.
  const struct {
    const char* what;
    bool carries, hidden, transparent;
    int cx, cy;
  } nevers[] = {
      {"no carried item", false, false, false, 5, 5},
      {"a hidden item", true, true, false, 5, 5},
      {"a transparent carrier", true, false, true, 5, 5},
      {"a carrier off the screen", true, false, false, 30, 5},
      {"a carrier just below the screen", true, false, false, 5, 15},
  };
  for (const auto& n : nevers) {
    cEdItem def = item;
    def.bHidden = n.hidden ? 1 : 0;
    cEdChara d = Def();
    d.bTransparent = n.transparent ? 1 : 0;
    cStageChara other;
    carrier(other, d, n.carries ? &def : nullptr, n.cx, n.cy);
    ASSERT_EQ(other.bOnScreen, n.cx == 5 && n.cy == 5) << n.what;
    if (!n.carries) {
      EXPECT_EQ(other.item.item.nGraphic, 0) << "a carrier without an item has an item of graphic 0";
    }
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    for (int frame = 1; frame <= 192; ++frame) other.DrawBlinkMark(&BackBuffer);
    int ink = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) ink += Back(x, y) != 0;
    EXPECT_EQ(ink, 0) << n.what << ": pixels drawn, where the icon never shows";
  }
}

TEST_F(StageChara, TheFrameStepSetsTheTicksSpeedsAndIdlePicture) {
  cStageChara c;
  Make(c, Def(1), 5, 5);
  c.bScrollLock = 1;
  scene->ScrollX.dSpeed = 0.5;
  scene->ScrollX.bAtEdge = 0;
  scene->ScrollY.dSpeed = 0.25;
  scene->ScrollY.bAtEdge = 1;
  c.nCrushGrace = 2;
  c.bMoveDisabled = 1;
  c.anime.nSeq = 5;
  EXPECT_EQ(c.FrameStep(0), 0);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 0.5) << "carried along by the scroll";
  EXPECT_DOUBLE_EQ(c.dSpeedY, 0) << "the vertical scroll stands at its limit";
  EXPECT_EQ(c.nCrushGrace, 1);
  EXPECT_EQ(c.bMoveDisabled, 0);
  EXPECT_EQ(c.bDecelX + c.bDecelY, 2);
  EXPECT_EQ(c.anime.nSeq, 2) << "a flier's idle picture";
  EXPECT_EQ(scene->pCurObj, nullptr);

  c.bScrollLock = 0;
  c.dAccelX = 1;
  c.anime.nSeq = 5;
  c.FrameStep(0);
  EXPECT_DOUBLE_EQ(c.dSpeedX, 0);
  EXPECT_EQ(c.anime.nSeq, 5) << "still accelerating: no idle picture";

  c.vecLetterRunning[3] = c.vecLetterStopped[3] = 1;
  c.vecLetterRunning[4] = 1;
  c.bLettersChanged = 1;
  c.nHP = 0;
  EXPECT_EQ(c.FrameStep(0), 1) << "no HP left";
  EXPECT_EQ(c.vecLetterRunning[3] + c.vecLetterStopped[3], 0);
  EXPECT_EQ(c.vecLetterRunning[4], 1);
  EXPECT_EQ(c.bLettersChanged, 0);
}

TEST_F(StageChara, TheFrameStepLeavesTheScrollsMotionByEachCharactersRule) {
  // The older rule lets a flying protagonist drift with the scroll and stops every placed
  // character; the newer one follows the scroll only with scroll synchronisation.
  struct {
    bool hero;
    int compat, flying, lock;
    double vx, vy;  // vy 9: left as it was
  } cases[] = {
      {true, 1, 0, 1, 0, 9},    {true, 1, 1, 0, 0.5, 0.25}, {true, 0, 1, 1, 0.5, 0.25}, {true, 0, 1, 0, 0, 0},
      {true, 0, 0, 1, 0.5, 9},  {false, 1, 1, 1, 0, 0},     {false, 1, 0, 1, 0, 9},     {false, 0, 1, 1, 0.5, 0.25},
      {false, 0, 0, 1, 0.5, 9}, {false, 0, 1, 0, 0, 0},
  };
  scene->ScrollX.dSpeed = 0.5;
  scene->ScrollY.dSpeed = 0.25;
  scene->ScrollX.bAtEdge = scene->ScrollY.bAtEdge = 0;
  for (auto k : cases) {
    SystemData.bCompat214 = k.compat;
    cEdChara d = Def(k.flying);
    cPlayer p;
    cStageChara c;
    cChara* who = &c;
    if (k.hero) {
      d.nOperator = 0;
      p.Setup(0, &d, 480, 480, 0);
      who = &p;
    } else {
      Make(c, d);
    }
    who->bScrollLock = k.lock;
    who->dSpeedX = who->dSpeedY = 9;
    who->FrameStep(0);
    EXPECT_DOUBLE_EQ(who->dSpeedX, k.vx) << k.hero << k.compat << k.flying << k.lock;
    EXPECT_DOUBLE_EQ(who->dSpeedY, k.vy) << k.hero << k.compat << k.flying << k.lock;
  }
}

TEST_F(StageChara, TheDyingPassRunsOnlyTheDeathFlows) {
  cEdCmd vanish;
  vanish.nKind = kCmdStatus2;
  vanish.Params = {0, 0, 1};  // the character itself: "消滅"
  cEdFlow always;
  always.nTrigger = 0;
  always.Cmds = {vanish};
  cEdChara d = Def();
  d.Flows = {always};
  cStageChara c;
  Make(c, d);
  ASSERT_EQ(c.vecFlowRun.size(), 1u);
  c.StartFlows(0);
  ASSERT_EQ(c.vecFlowRun[0].bRunning, 1);
  EXPECT_EQ(c.FrameStep(1), 0) << "a flow of another trigger waits while the character dies";
  EXPECT_EQ(c.bVanish, 0);
  EXPECT_EQ(c.FrameStep(0), 1) << "the flow makes it vanish: the step ends at once";
  EXPECT_EQ(c.bVanish, 1);
}

}  // namespace
