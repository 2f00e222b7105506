// The summon, stage-clear, game-wait, message, warp and target commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "command_fixture.h"
#include "records/world_map.h"
#include "stage/action_executors.h"
#include "stage/command_impl.h"

namespace {

// Saves and restores the shared WorldMap record around each test, because the stage-change command
// limits map positions to its size. At 40 by 30 cells the largest column is 39, which the start
// position test relies on.
class StageCommands : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    savedMap = WorldMap;
    WorldMap.nWidth = 40;
    WorldMap.nHeight = 30;
  }
  void TearDown() override {
    WorldMap = savedMap;
    CommandFixture::TearDown();
  }
  cWorldMap savedMap;
};

// The first parameter, 0, asks for the next stage of the series, so 3 becomes 4. The name "old."
// is planted beforehand to prove that a name left from an earlier command is cleared, because a
// number and a stale name must not both stand.
TEST_F(StageCommands, NextStageOfTheSeriesClearsTheStage) {
  SaveData.nSeriesNo = 3;
  scene->sNextStageName = "old.";
  cEdCmd cmd = Cmd(17, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  cActionElem elem;
  elem.pCmd = &cmd;
  CmdStageClear(Player(), elem);
  EXPECT_EQ(scene->nNextStageNo, 4);
  EXPECT_EQ(scene->sNextStageName, "");
  EXPECT_EQ(scene->nPendingResult, 1);
  EXPECT_EQ(SaveData.bStartPosSet, 0);
}

// With 1 as the first parameter, the second is the stage number itself and the series number 3
// plays no part. With 3, the result is 0 although the second parameter still holds 12, so that
// parameter counts for nothing there.
TEST_F(StageCommands, NextStageByNumberOrWorldClear) {
  SaveData.nSeriesNo = 3;
  cEdCmd byNumber = Cmd(17, {1, 12, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(CmdChangeStage(Player(), byNumber), 1);
  EXPECT_EQ(scene->nNextStageNo, 12);
  cEdCmd world = Cmd(17, {3, 12, 0, 0, 0, 0, 0, 0, 0});
  CmdChangeStage(Player(), world);
  EXPECT_EQ(scene->nNextStageNo, 0);
}

// With 2 as the first parameter the stage comes from the command's text. The cut name is also
// written back into the command, so a second run starts from "w2-1." instead of "w2-1.stg4" and
// has to give the same name without reporting an error. The stage number simply takes the series
// number, 2.
TEST_F(StageCommands, NextStageByPathKeepsTheBaseNameAndADot) {
  SaveData.nSeriesNo = 2;
  cEdCmd cmd = Cmd(17, {2, 0, 0, 0, 0, 0, 0, 0, 0});
  cmd.strText = "w2-1.stg4";
  CmdChangeStage(Player(), cmd);
  EXPECT_EQ(scene->sNextStageName, "w2-1.");
  EXPECT_EQ(cmd.strText, "w2-1.");
  EXPECT_EQ(scene->nNextStageNo, 2);
  // The command runs every tick of its element: the name stays the same.
  CmdChangeStage(Player(), cmd);
  EXPECT_EQ(scene->sNextStageName, "w2-1.");
  EXPECT_TRUE(plat::GetMessageBoxLog().empty());
}

// The command's text is left unset. The error is shown once, with nothing between the two spaces
// where the file name would stand. The planted "x." must be gone afterwards, so a failed command
// cannot lead to the stage named by an earlier one.
TEST_F(StageCommands, EmptyPathIsReported) {
  SaveData.nSeriesNo = 2;
  scene->sNextStageName = "x.";
  cEdCmd cmd = Cmd(17, {2, 0, 0, 0, 0, 0, 0, 0, 0});
  CmdChangeStage(Player(), cmd);
  const auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "エラー");
  EXPECT_EQ(boxes[0].text, "ステージファイル  が不正です。\nステージファイルとして認識できません。");
  EXPECT_EQ(scene->nNextStageNo, 2);
  EXPECT_EQ(scene->sNextStageName, "");
}

// Parameter 2 switches the map position on, 3 and 4 are its column and row, 5 switches the start
// position on, 6 and 7 are its cell and 8 is the facing choice. Column 999 is cut to 40 - 1 = 39.
// Facing choice 2 copies the protagonist's current facing.
TEST_F(StageCommands, WorldMapAndStartPosition) {
  Player().nFacing = 1;
  SaveData.nMapFacing = 3;
  cEdCmd cmd = Cmd(17, {0, 0, 1, 999, 0, 1, 5, 6, 2});
  CmdChangeStage(Player(), cmd);
  EXPECT_EQ(SaveData.nMapX, 39) << "limited to the map's width";
  EXPECT_EQ(SaveData.nMapY, 0);
  EXPECT_EQ(SaveData.nMapFacing, 0);
  EXPECT_EQ(SaveData.bStartPosSet, 1);
  EXPECT_EQ(SaveData.nStartPosX, 5);
  EXPECT_EQ(SaveData.nStartPosY, 6);
  EXPECT_EQ(SaveData.nStartDir, 1) << "the facing the protagonist has when the command runs";

  // With the map switch at 0 the two 999 values are ignored and the 7 stays. Facing choice 0 gives
  // 0 although the protagonist still faces 1, which separates it from choice 2.
  SaveData.nMapX = 7;
  cEdCmd noMap = Cmd(17, {0, 0, 0, 999, 999, 1, 5, 6, 0});
  CmdChangeStage(Player(), noMap);
  EXPECT_EQ(SaveData.nMapX, 7);
  EXPECT_EQ(SaveData.nStartDir, 0);
}

// Five tenths of a second make 5 * 6 = 30 frames. The message with owner 77 is planted first, so
// finding it alone in the list at the end proves both that the wait removed whatever it added and
// that it spared the messages of others.
TEST_F(StageCommands, GameWaitStopsForItsTimeAndLeavesNoTimer) {
  scene->lstMsgText.emplace_back();
  scene->lstMsgText.back().nOwnerB = 77;
  cEdCmd cmd = Cmd(18, {5});
  scene->bClose = 1;  // the pause thread returns at once (the wait itself is a play test)
  CmdGameWaitRun(Player(), cmd);
  EXPECT_EQ(scene->GameWait.nWaitKind, 0);
  EXPECT_EQ(scene->GameWait.bWaitButton, 0);
  EXPECT_EQ(scene->GameWait.nFrames, 30);
  EXPECT_EQ(scene->GameWait.nButtonDelay, 0);
  ASSERT_EQ(scene->lstMsgText.size(), 1u);
  EXPECT_EQ(scene->lstMsgText.front().nOwnerB, 77);
}

// Messages with the ID switch (parameter 12) and an ID (parameter 13), shown for 3 tenths.
cEdCmd MessageCmd(int id, int erase, int stop = 0, int showMode = 1) {
  // All 18 parameters start at zero, so a test sets only what it needs. An id of 0 also turns the
  // ID switch off, which makes the command append a message instead of looking for one to replace.
  // The 3 in parameter 7 becomes 3 * 6 = 18 frames, the timer value the tests look for.
  std::vector<std::int32_t> p(18, 0);
  p[6] = showMode;
  p[8] = stop;
  p[12] = id ? 1 : 0;
  p[13] = id;
  p[15] = erase;
  p[7] = 3;
  cEdCmd c;
  c.nKind = 19;
  c.Params = p;
  c.strText = "hello";
  return c;
}

// Mark and timer together tell what happened to a message: mark 1007 with timer 18 was set up
// again in place, mark 0 with timer 18 is a new object, and a kept mark with timer 5 was not
// touched.
class MessageCommand : public StageCommands {
 protected:
  // Three messages on screen: IDs 1, 7 and 9, of the size of the text "hello"; each carries a mark
  // in its captured position, which setting a message up does not touch, and a timer the
  // command's 18 frames replace.
  void SetUp() override {
    StageCommands::SetUp();
    // The size is measured from the same text that MessageCmd uses. If the two texts differed, the
    // sizes would no longer match and the command would replace the message instead of reusing it.
    int w = 0, h = 0;
    MeasureMsgText("hello", w, h);
    for (int id : {1, 7, 9}) {
      cMsgText& m = *scene->lstMsgText.emplace(scene->lstMsgText.end());
      m.nOwnerA = 1;
      m.nOwnerB = id;
      m.nCapturedX = 1000 + id;
      m.nTimer = 5;
      m.nWidth = w;
      m.nHeight = h;
    }
  }
  std::vector<int> Marks() {
    std::vector<int> v;
    for (const cMsgText& m : scene->lstMsgText) v.push_back(m.nCapturedX);
    return v;
  }
  std::vector<int> Timers() {
    std::vector<int> v;
    for (const cMsgText& m : scene->lstMsgText) v.push_back(m.nTimer);
    return v;
  }
};

// The address of the second entry is compared as well as its mark, so a replacement that merely
// copied the old fields would not pass.
TEST_F(MessageCommand, SameSizeReusesTheMessage) {
  const cMsgText* before = &*std::next(scene->lstMsgText.begin());
  cEdCmd cmd = MessageCmd(7, 0);
  CmdMessageRun(Player(), cmd, 0);
  ASSERT_EQ(scene->lstMsgText.size(), 3u);
  EXPECT_EQ(&*std::next(scene->lstMsgText.begin()), before);
  EXPECT_EQ(Marks(), (std::vector<int>{1001, 1007, 1009}));
  EXPECT_EQ(Timers(), (std::vector<int>{5, 18, 5})) << "set up again in place";
}

// Making the old message 50 pixels wider breaks the size match. The replacement must take the same
// place in the list, between 1 and 9, rather than go to the end.
TEST_F(MessageCommand, OtherSizeTakesTheOldPlace) {
  std::next(scene->lstMsgText.begin())->nWidth += 50;
  cEdCmd cmd = MessageCmd(7, 0);
  CmdMessageRun(Player(), cmd, 0);
  ASSERT_EQ(scene->lstMsgText.size(), 3u);
  EXPECT_EQ(Marks(), (std::vector<int>{1001, 0, 1009})) << "a new message in the middle";
  EXPECT_EQ(Timers(), (std::vector<int>{5, 18, 5}));
}

// No message with ID 5 is on screen, so erasing it must neither remove one nor add the command's
// own text as a new message.
TEST_F(MessageCommand, EraseRemovesOnlyAMessageOnScreen) {
  cEdCmd gone = MessageCmd(5, 1);
  CmdMessageRun(Player(), gone, 0);
  EXPECT_EQ(scene->lstMsgText.size(), 3u);
  cEdCmd erase = MessageCmd(9, 1);
  CmdMessageRun(Player(), erase, 0);
  EXPECT_EQ(Marks(), (std::vector<int>{1001, 1007}));
}

TEST_F(MessageCommand, NewMessagesAreAppended) {
  cEdCmd cmd = MessageCmd(0, 0);
  CmdMessageRun(Player(), cmd, 0);
  EXPECT_EQ(Marks(), (std::vector<int>{1001, 1007, 1009, 0}));
  scene->bClose = 1;
  CmdMessageRun(Player(), cmd, 0);
  EXPECT_EQ(scene->lstMsgText.size(), 4u) << "nothing while the window closes";
}

// The executor gets no chain argument. It reads bMsgChain from the flow run that the scene points
// to, so that pointer has to be set before the call.
TEST_F(MessageCommand, TheExecutorPassesTheFlowsChain) {
  cFlowRun run;
  scene->pCurFlowRun = &run;
  cEdCmd cmd = MessageCmd(0, 0, 0, 0);
  cActionElem elem;
  elem.pCmd = &cmd;
  run.bMsgChain = 1;
  CmdMessage(Player(), elem);
  EXPECT_EQ(scene->lstMsgText.back().bOpening, 0) << "a chained message opens without its animation";
  run.bMsgChain = 0;
  CmdMessage(Player(), elem);
  EXPECT_EQ(scene->lstMsgText.back().bOpening, 1);
  // The flow run is a local of this test, so the scene must not keep pointing to it after the test
  // returns.
  scene->pCurFlowRun = nullptr;
}

// A character whose clamps keep its box up to date, as the placed character's do.
class cWarper : public cChara {
 public:
  int ClampX() override { return ClampStageX(2); }
  int ClampY() override { return ClampStageY(2); }
};

// Tests that write the warper's position directly call its clamp afterwards, since dRight and
// dBottom are derived from the position: for dX 800, dRight is 831. A warp judged with a stale box
// would be tested against the wrong cells.
class WarpCommand : public StageCommands {
 protected:
  void SetUp() override {
    StageCommands::SetUp();
    // An empty block map of 64 x 60 cells (margins included).
    scene->ScrollX.nPitchShift = 6;
    // One row is 1 << 6 = 64 cells, so the cell at column x and row y has the index x + (y << 6).
    scene->vecBlockCell.assign(std::size_t{60} << 6, cBlockCell());
    // Cells are made passable explicitly, so the only obstacle a warp can meet is one that a test
    // places by setting nHitKind to 1.
    for (auto& cell : scene->vecBlockCell) cell.nHitKind = 0;
    Place(w, 5, 1, 800, 600);
    w.ClampX();
    w.ClampY();
    cmd.nKind = 20;
    cmd.pMove = NewEdMove();
    cmd.pMove->nDistance = 2;  // 32 pixels
  }
  cWarper w;
  cEdCmd cmd;
};

// Each distance unit is 16 pixels, so 2 means 32. Direction 11 is the diagonal down and right: 32
// pixels along the line make about 22.63 on each axis, not 32 on both.
TEST_F(WarpCommand, ByDirectionAndDistance) {
  struct Case {
    int dir;
    double dx, dy;
  } const cases[] = {
      {2, -32, 0}, {3, 32, 0}, {6, 0, -32}, {7, 0, 32}, {11, 32 * 0.70710678118654752, 32 * 0.70710678118654752}};
  for (const Case& k : cases) {
    // Each case starts again from the same place, because the warp before it moved the character
    // and cleared its vertical speed.
    w.dX = 800;
    w.dY = 600;
    w.ClampX();
    w.ClampY();
    w.dSpeedY = 3;
    cmd.pMove->nDirection = static_cast<std::int8_t>(k.dir);
    CmdWarpRun(w, cmd);
    EXPECT_NEAR(w.dX, 800 + k.dx, 1e-9) << k.dir;
    EXPECT_NEAR(w.dY, 600 + k.dy, 1e-9) << k.dir;
    EXPECT_EQ(w.dSpeedY, 0) << "a walker that warped starts falling afresh";
  }
}

// The authored stage begins after a margin of 10 cells, at 320 pixels, and 400 - 320 = 80 lies
// left of that. A refused warp is refused whole: the character is not moved to the edge, and its
// falling speed of 3 survives, whereas a successful warp sets it to 0.
TEST_F(WarpCommand, OutsideTheStageLeavesTheCharacterWhereItWas) {
  cmd.pMove->nDirection = 2;
  cmd.pMove->nDistance = 20;  // 320 pixels to the left: beyond the authored stage's left edge
  w.dX = 400;
  w.ClampX();
  w.dSpeedY = 3;
  CmdWarpRun(w, cmd);
  EXPECT_EQ(w.dX, 400);
  EXPECT_EQ(w.dY, 600);
  EXPECT_EQ(w.dSpeedY, 3);
}

TEST_F(WarpCommand, IntoABlockLeavesTheCharacterWhereItWas) {
  // A solid block at cell (26, 18): where a warp 32 pixels to the right from (800, 600) would end.
  scene->vecBlockCell[26 + (std::size_t{18} << 6)].nHitKind = 1;
  cmd.pMove->nDirection = 3;
  w.dSpeedY = 3;
  CmdWarpRun(w, cmd);
  EXPECT_EQ(w.dX, 800);
  EXPECT_EQ(w.dRight, 831);
  EXPECT_EQ(w.dSpeedY, 3);
  cmd.pMove->nDirection = 2;
  CmdWarpRun(w, cmd);
  EXPECT_EQ(w.dX, 768) << "the other way is free";
}

TEST_F(WarpCommand, FromATargetAndToScreenCoordinates) {
  cStageChara& t = NewChara(6, 2, 1000, 700);
  t.nFacing = 0;
  w.SetTarget(1, &t, 0);
  cmd.pMove->nPosMode = 2;    // "ターゲット2からの方向と距離で指定"
  cmd.pMove->nDirection = 0;  // "前" of the target, which faces left
  CmdWarpRun(w, cmd);
  EXPECT_EQ(w.dX, 1000 - 32);
  EXPECT_EQ(w.dY, 700);

  // The last argument, 1, is what allows a null target to empty the slot; with 0 the call would be
  // ignored and the old target would stay.
  w.SetTarget(1, nullptr, 1);
  CmdWarpRun(w, cmd);
  EXPECT_EQ(w.dX, 1000 - 32) << "an empty slot: nothing happens";

  // The cell and pixel parts are added up: 3 * 32 + 4 = 100 across and 0 * 32 + 8 = 8 down. The
  // scroll position turns these into stage coordinates, while the nFixScreen fields keep the
  // screen values themselves.
  cmd.pMove->nPosMode = 5;
  cmd.pMove->nCoordMode = 2;  // "画面座標"
  cmd.pMove->nTargetXBl = 3;
  cmd.pMove->nTargetXDot = 4;
  cmd.pMove->nTargetYBl = 0;
  cmd.pMove->nTargetYDot = 8;
  w.nFacing = 0;
  CmdWarpRun(w, cmd);
  EXPECT_EQ(w.dX, scene->ScrollX.dPos + 100);
  EXPECT_EQ(w.dY, scene->ScrollY.dPos + 8);
  EXPECT_EQ(w.bFixScreenX, 1);
  EXPECT_EQ(w.nFixScreenX, 100);
  EXPECT_EQ(w.nFixScreenY, 8);
}

// Cells count from the authored stage, so the 10 margin cells are added first: 14 * 32 + 0.5 + 3 =
// 451.5 and 12 * 32 - 1 = 383. The half pixel belongs to x only.
TEST_F(WarpCommand, ToStageCells) {
  cmd.pMove->nPosMode = 5;
  cmd.pMove->nCoordMode = 1;  // "絶対座標"
  cmd.pMove->nTargetXBl = 4;
  cmd.pMove->nTargetXDot = 3;
  cmd.pMove->nTargetYBl = 2;
  cmd.pMove->nTargetYDot = -1;
  w.nFacing = 1;  // a mirror flag does not turn absolute pixels
  CmdWarpRun(w, cmd);
  EXPECT_DOUBLE_EQ(w.dX, (4 + 10) * 32 + 0.5 + 3);
  EXPECT_DOUBLE_EQ(w.dY, (2 + 10) * 32 - 1);
}

// The slot is an index from 0, so slot 1 is the second target. The last argument goes to parameter
// 15 and decides what happens when the selection finds no one: 0 empties the slot and 1 keeps its
// old target.
cEdCmd TargetCmd(int slot, int select, int ifNone) {
  std::vector<std::int32_t> p(16, 0);
  p[0] = slot;
  p[1] = select;
  p[15] = ifNone;
  cEdCmd c;
  c.nKind = 21;
  c.Params = p;
  return c;
}

// A back link names the holder and its slot, here a and 2. Setting the same target twice must
// leave a single entry, and changing or emptying the slot must remove the entry from the old
// target, or that target would still list a holder that has let go of it.
TEST_F(StageCommands, TargetSlotsKeepTheirBackLinks) {
  cStageChara& a = NewChara(2, 1, 500, 500);
  cStageChara& b = NewChara(3, 1, 600, 500);
  a.SetTarget(2, &b, 0);
  a.SetTarget(2, &b, 0);
  EXPECT_EQ(b.vecLinkedBy, (std::vector<cLinkEntry>{{&a, 2}}));
  a.SetTarget(2, &Player(), 0);
  EXPECT_TRUE(b.vecLinkedBy.empty());
  EXPECT_EQ(Player().vecLinkedBy, (std::vector<cLinkEntry>{{&a, 2}}));
  a.SetTarget(2, nullptr, 0);
  EXPECT_EQ(a.vecTarget[2], &Player()) << "no object and no clear flag: nothing";
  a.SetTarget(2, nullptr, 1);
  EXPECT_EQ(a.vecTarget[2], nullptr);
  EXPECT_TRUE(Player().vecLinkedBy.empty());
}

TEST_F(StageCommands, TargetSelections) {
  cStageChara& boss = NewChara(2, 1, 500, 500);
  cStageChara& minion = NewChara(3, 1, 600, 500);
  cStageChara& second = NewChara(4, 1, 700, 500);
  minion.SetSummoner(&boss);
  second.SetSummoner(&boss);

  cEdCmd parent = TargetCmd(1, 4, 0);
  EXPECT_EQ(CmdSetTargetRun(minion, parent), 1);
  EXPECT_EQ(minion.vecTarget[1], &boss);
  cEdCmd child = TargetCmd(0, 5, 0);
  CmdSetTargetRun(boss, child);
  EXPECT_EQ(boss.vecTarget[0], &second) << "the child summoned last";
  cEdCmd self = TargetCmd(3, 1, 0);
  CmdSetTargetRun(boss, self);
  EXPECT_EQ(boss.vecTarget[3], &boss);
  cEdCmd protagonist = TargetCmd(2, 0, 0);
  CmdSetTargetRun(boss, protagonist);
  EXPECT_EQ(boss.vecTarget[2], &Player());
  // This relies on the command before it, which put the protagonist into index 2, the third slot.
  cEdCmd copy = TargetCmd(1, 9, 0);  // "ターゲット3" into slot 2
  CmdSetTargetRun(boss, copy);
  EXPECT_EQ(boss.vecTarget[1], &Player());
}

// From x 500 the others stand 200, 60 and 30 pixels away. Force 2 alone gives the one at 60, since
// the one at 30 is of force 3. With all forces the searcher wins at distance 0, and once it is
// left out, the one at 30 does. The settings add up because the same command is changed step by
// step.
TEST_F(StageCommands, NearestAndFirstCharacters) {
  cStageChara& me = NewChara(2, 1, 500, 500);
  cStageChara& far = NewChara(3, 2, 700, 500);
  cStageChara& near = NewChara(4, 2, 560, 500);
  cStageChara& nearer = NewChara(5, 3, 530, 500);
  cEdCmd nearest = TargetCmd(0, 2, 0);
  nearest.Params[2] = 2;
  CmdSetTargetRun(me, nearest);
  EXPECT_EQ(me.vecTarget[0], &near);
  nearest.Params[3] = 1;  // all forces, its own among them
  CmdSetTargetRun(me, nearest);
  EXPECT_EQ(me.vecTarget[0], &me);
  nearest.Params[5] = 1;  // without itself
  CmdSetTargetRun(me, nearest);
  EXPECT_EQ(me.vecTarget[0], &nearer);
  EXPECT_TRUE(near.vecLinkedBy.empty());
  EXPECT_EQ(nearer.vecLinkedBy, (std::vector<cLinkEntry>{{&me, 0}}));

  cEdCmd first = TargetCmd(1, 3, 0);
  // Distance no longer matters: the one at 200 pixels wins because it was created before the one
  // at 60. With the ID condition on, it is passed over, as its ID is 3 and not 7.
  first.Params[2] = 2;
  CmdSetTargetRun(me, first);
  EXPECT_EQ(me.vecTarget[1], &far) << "the first of the force list";
  first.Params[9] = 1;  // by character ID
  first.Params[10] = 7;
  far.charDef.nCid = 3;
  near.charDef.nCid = 7;
  CmdSetTargetRun(me, first);
  EXPECT_EQ(me.vecTarget[1], &near);
}

TEST_F(StageCommands, NoParentEmptiesTheSlotOrKeepsIt) {
  cStageChara& orphan = NewChara(2, 1, 500, 500);
  cStageChara& other = NewChara(3, 1, 600, 500);
  orphan.SetTarget(1, &other, 0);
  cEdCmd keep = TargetCmd(1, 4, 1);
  EXPECT_EQ(CmdSetTargetRun(orphan, keep), 0);
  EXPECT_EQ(orphan.vecTarget[1], &other);
  cEdCmd none = TargetCmd(1, 4, 0);
  CmdSetTargetRun(orphan, none);
  EXPECT_EQ(orphan.vecTarget[1], nullptr);
  EXPECT_TRUE(other.vecLinkedBy.empty());
  // Selection 1 is the character itself, so a candidate does exist here, and the slot still stays
  // empty with the value 2.
  cEdCmd neither = TargetCmd(1, 1, 2);
  CmdSetTargetRun(orphan, neither);
  EXPECT_EQ(orphan.vecTarget[1], nullptr) << "other values change nothing";
}

// A character's jump plays its command's sound (sound n is request n + 16) as it starts; with the
// command's on-screen-sound switch set, only while the jumper is on the screen.
TEST_F(StageCommands, AJumpsSoundFollowsItsOnScreenSwitch) {
  const struct {
    const char* what;
    double x;
    int onScreenOnly;
    bool heard;
  } cases[] = {
      {"on the screen, with the switch", 400, 1, true},
      {"off the screen, with the switch", 4000, 1, false},
      {"off the screen, without it", 4000, 0, true},
  };
  int id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The list of requests is shared between the cases, so it is emptied first; otherwise a sound
    // of the first case would count as heard in the second.
    command_test::Sounds().clear();
    cStageChara& jumper = NewChara(id++, 1, c.x, 600);
    cEdCmd cmd;
    cmd.nSound = 3;
    cmd.bSoundFilter = static_cast<std::int8_t>(c.onScreenOnly);
    cActionElem elem;
    elem.pCmd = &cmd;
    elem.dSpeed = -6;
    CmdJump(jumper, elem);
    ASSERT_EQ(jumper.bJumping, 1) << "it jumped";
    EXPECT_EQ(command_test::Sounds(), c.heard ? std::vector<int>{19} : std::vector<int>{}) << "sound requests";
  }
}

// A tenth of a second is 6 frames of 3 ticks, or 18 ticks. Of 19 calls, the first and the last
// therefore sound, and the counter, having started over on the last, stands at 1.
TEST_F(StageCommands, SummonsSoundOncePerTenthOfASecond) {
  cEdCmd cmd;
  cmd.nKind = 14;
  cmd.pShot = NewEdShot();
  cmd.nSound = 3;
  cActionElem elem;
  elem.pCmd = &cmd;
  for (int tick = 0; tick < 19; ++tick) CmdSummonChara(Player(), elem);
  EXPECT_EQ(command_test::Sounds(), (std::vector<int>{19, 19})) << "ticks 0 and 18 at 3 ticks per frame";
  EXPECT_EQ(elem.nCounter, 1);

  command_test::Sounds().clear();
  cmd.bSoundFilter = 1;
  Player().bOnScreen = 0;
  // The counter goes back to 0, where a sound is due, so the silence can come only from the sound
  // filter and not from the 18-tick spacing.
  elem.nCounter = 0;
  CmdSummonBlock(Player(), elem);
  EXPECT_TRUE(command_test::Sounds().empty()) << "heard only from characters on screen";
}

}  // namespace
