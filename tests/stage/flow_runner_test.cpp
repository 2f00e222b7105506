#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "flow_fixture.h"
#include "stage/action_executors.h"
#include "stage/chara_def.h"
#include "stage/effect_states.h"
#include "support/effect_db_fixture.h"

using namespace flowfix;

namespace {

constexpr int kTriggerNone = 22;  // started only by a flow operation
constexpr int kTriggerAlways = 0;
constexpr int kTriggerStageStart = 21;
constexpr int kLetterA = 1;

class FlowRunner : public FlowFixture {
 protected:
  int Var(const cChara& c, int n) const { return c.vecVar[static_cast<std::size_t>(n)]; }
  // Starts flow i of the character as its trigger logic would.
  void StartFlow(cChara& c, int i) {
    scene->pCurObj = &c;
    c.vecFlowRun[static_cast<std::size_t>(i)].Start();
    scene->pCurObj = nullptr;
  }
  // Steps flow i once as the owner does; its result.
  int StepFlow(cChara& c, int i) {
    scene->pCurObj = &c;
    const int r = c.vecFlowRun[static_cast<std::size_t>(i)].Step();
    scene->pCurObj = nullptr;
    return r;
  }
};

TEST_F(FlowRunner, WaitingCommandsTakeOneTickEachAndTheFlowEndsWithTheLast) {
  auto c = MakeChara({Flow(kTriggerNone, {AddVar(1, 1), AddVar(1, 10), AddVar(1, 100)})});
  StartFlow(*c, 0);
  cFlowRun& run = c->vecFlowRun[0];
  EXPECT_EQ(StepFlow(*c, 0), 0);
  EXPECT_EQ(Var(*c, 1), 1);
  EXPECT_EQ(StepFlow(*c, 0), 0);
  EXPECT_EQ(Var(*c, 1), 11);
  EXPECT_EQ(StepFlow(*c, 0), 1) << "the third tick finishes the flow";
  EXPECT_EQ(Var(*c, 1), 111);
  EXPECT_EQ(run.nTicks, 2) << "the tick that finishes does not count";
}

TEST_F(FlowRunner, NoWaitCommandsRunAlongsideAndTheLastWaitingCommandEndsTheFlow) {
  // 2 tenths of no-wait (12 ticks) beside 1 tenth (6 ticks) that waits.
  auto c = MakeChara({Flow(kTriggerNone, {AddVar(1, 1, 2, 1), AddVar(2, 1, 1)})});
  StartFlow(*c, 0);
  int ticks = 0;
  while (!StepFlow(*c, 0)) ++ticks;
  EXPECT_EQ(ticks + 1, 6);
  EXPECT_EQ(Var(*c, 1), 6) << "started in the same tick, cut off when the flow ended";
  EXPECT_EQ(Var(*c, 2), 6);
}

TEST_F(FlowRunner, AFlowEndingInANoWaitCommandEndsWhenThatCommandCompletes) {
  auto c = MakeChara({Flow(kTriggerNone, {AddVar(1, 1), AddVar(2, 1, 1, 1)})});
  StartFlow(*c, 0);
  int ticks = 1;
  while (!StepFlow(*c, 0)) ++ticks;
  EXPECT_EQ(ticks, 7) << "one tick for the first command, then six";
  EXPECT_EQ(Var(*c, 1), 1);
  EXPECT_EQ(Var(*c, 2), 6);
}

TEST_F(FlowRunner, ARunOfNoWaitCommandsStartsWithTheNextWaitingCommand) {
  auto c = MakeChara({Flow(kTriggerNone, {AddVar(1, 1, 0, 1), AddVar(2, 1, 0, 1), AddVar(3, 1, 1), AddVar(4, 1)})});
  StartFlow(*c, 0);
  EXPECT_EQ(StepFlow(*c, 0), 0);
  EXPECT_EQ(Var(*c, 1) + Var(*c, 2) + Var(*c, 3), 3) << "all three in the first tick";
  EXPECT_EQ(Var(*c, 4), 0);
  EXPECT_EQ(c->vecFlowRun[0].nCurrent, 2);
}

TEST_F(FlowRunner, PendingChangesWaitThroughArrangeCommandsAndGoWithTheNextCommand) {
  auto c = MakeChara({Flow(kTriggerNone, {Cmd(kKindArrange), AddVar(1, 1)})});
  StartFlow(*c, 0);
  cFlowRun& run = c->vecFlowRun[0];
  run.lstPendingChanges.push_back({22, 0, 0, 2, 1});
  StepFlow(*c, 0);
  EXPECT_FALSE(run.lstPendingChanges.empty()) << "an arrange command does not take the changes";
  StepFlow(*c, 0);
  EXPECT_TRUE(run.lstPendingChanges.empty()) << "the next command took them";
}

TEST_F(FlowRunner, StopKeepsDoneFlagsClearsTheRestAndMarksTheLetter) {
  auto c = MakeChara({Flow(kTriggerAlways, {AddVar(1, 1), AddVar(1, 1, 5)}, kLetterA)});
  StartFlow(*c, 0);
  cFlowRun& run = c->vecFlowRun[0];
  EXPECT_EQ(c->vecLetterRunning[kLetterA], 1);
  EXPECT_EQ(c->vecLetterStarted[kLetterA], 1);
  StepFlow(*c, 0);
  StepFlow(*c, 0);
  run.lstPendingChanges.push_back({0, 0, 0, 0, 0});
  run.Stop(*c);
  EXPECT_EQ(run.bRunning, 0);
  EXPECT_TRUE(run.lstPendingChanges.empty());
  EXPECT_EQ(run.vecElem[0].bDone, 1);
  EXPECT_EQ(run.vecElem[1].nRemain, 0);
  EXPECT_EQ(c->vecLetterStopped[kLetterA], 1);
  EXPECT_EQ(c->bLettersChanged, 1);
  c->vecLetterStopped[kLetterA] = 0;
  run.Stop(*c);
  EXPECT_EQ(c->vecLetterStopped[kLetterA], 0) << "a stopped flow is not stopped again";
}

TEST_F(FlowRunner, EndingAFlowThatIsNotRunningKeepsItFromStarting) {
  auto c = MakeChara({Flow(1, {AddVar(1, 1)})});
  c->vecFlowRun[0].End(*c);
  EXPECT_EQ(c->vecFlowRun[0].bEnded, 1);
  EXPECT_EQ(c->vecFlowRun[0].bRunning, 0);
  c->StartFlows(1);
  EXPECT_EQ(c->vecFlowRun[0].bRunning, 0);
}

TEST_F(FlowRunner, EndingARunningFlowKeepsItRunningButDone) {
  auto c = MakeChara({Flow(kTriggerAlways, {AddVar(1, 1, 5)}, kLetterA)});
  StartFlow(*c, 0);
  StepFlow(*c, 0);
  cFlowRun& run = c->vecFlowRun[0];
  run.End(*c);
  EXPECT_EQ(run.bRunning, 1);
  EXPECT_EQ(run.vecElem[0].nRemain, 0);
  EXPECT_EQ(c->vecLetterStopped[kLetterA], 1);
  const int before = Var(*c, 1);
  Tick(*c);
  EXPECT_EQ(Var(*c, 1), before) << "an ended flow is not stepped";
}

TEST_F(FlowRunner, AFlowBeforeTheStageStartsRunsOnlyItsInstantNoWaitCommandsAtOnce) {
  std::vector<std::int32_t> summon;
  auto c = MakeChara(
      {Flow(kTriggerStageStart, {Cmd(13, 0, summon, 1), AddVar(1, 1, 0, 1), AddVar(2, 1), AddVar(3, 1, 1, 1)})});
  StartFlow(*c, 0);
  cFlowRun& run = c->vecFlowRun[0];
  EXPECT_EQ(run.bRunning, 0) << "it ends idle";
  EXPECT_EQ(Var(*c, 1), 1);
  EXPECT_EQ(Var(*c, 2), 0) << "a waiting command is skipped";
  EXPECT_EQ(Var(*c, 3), 1) << "a command with time runs once and the flow goes on";
  EXPECT_EQ(run.vecElem[0].bDone, 0);
  EXPECT_EQ(run.vecElem[1].bDone, 1);
  EXPECT_EQ(run.vecElem[3].bDone, 1);
}

TEST_F(FlowRunner, ExecutorsAreChosenByCommandKind) {
  auto c = MakeChara({Flow(kTriggerNone, {AddVar(3, 7)})});
  cActionElem& e = c->vecFlowRun[0].vecElem[0];
  ExecActionElement(*c, e);
  EXPECT_EQ(Var(*c, 3), 7);
  EXPECT_EQ(ExecutorTable[22], &CmdStatus);
  EXPECT_EQ(ExecutorTable[16], &CmdFlowOperation);
  cEdCmd odd = Cmd(kKindWait);
  odd.nKind = 60;
  e.pCmd = &odd;
  ExecActionElement(*c, e);  // a kind beyond the table has no executor
  EXPECT_EQ(Var(*c, 3), 7);
}

// Each command kind, run as the only command of a flow for one tick, does what its kind does: the
// kind number picks the executor.
TEST_F(FlowRunner, EachKindRunsItsOwnExecutor) {
  struct Row {
    int kind;
    const char* what;
    std::function<void(cEdCmd&)> make;
    std::function<void(cChara&, cChara&)> before;
    std::function<bool(cChara&)> done;
  };
  auto move = [](int speed) {
    return [speed](cEdCmd& c) {
      c.pMove = NewEdMove();
      c.pMove->nSpeed = static_cast<std::int16_t>(speed);
      c.pMove->nRadius = 2;
    };
  };
  auto none = [](cChara&, cChara&) {};
  auto moved = [](cChara& c) { return c.dSpeedX != 0 || c.dSpeedY != 0; };
  const Row rows[] = {
      {3, "地上折り返し移動: a walker walks", move(30), none, moved},
      {4, "円移動: a flier circles a whole turn",
       [](cEdCmd& c) {
         c.pMove = NewEdMove();
         c.pMove->nRadius = 2;
         c.pMove->nDistance = 360;  // the end angle
       },
       [](cChara& c, cChara&) { c.bFloat = 1; }, moved},
      {5, "突撃移動: towards the target", move(30), [](cChara& c, cChara& t) { c.SetTarget(0, &t, 0); }, moved},
      {6, "誘導移動: after the target", move(30), [](cChara& c, cChara& t) { c.SetTarget(0, &t, 0); }, moved},
      {7, "画面外回避移動: back from beyond the right edge",
       [](cEdCmd& c) {
         c.pMove = NewEdMove();
         c.pMove->nSpeed = 30;
         c.pMove->nDirection = 2;
       },
       [](cChara& c, cChara&) {
         c.bFloat = 1;
         c.rcScreen[0] = 620;
         c.rcScreen[2] = 651;
       },
       [](cChara& c) { return c.dSpeedX < 0; }},
      {8, "移動の無効化: a push stops", [](cEdCmd&) {}, [](cChara& c, cChara&) { c.dPushX = 4; },
       [](cChara& c) { return c.dPushX == 0; }},
      {9, "向き変更: to the right", [](cEdCmd& c) { c.Params = {1}; },
       [](cChara& c, cChara&) {
         DefFixedFacing(c.charDef) = 1;
         c.nFacing = 0;
       },
       [](cChara& c) { return c.nFacing == 1; }},
      {23, "ステータスの操作2: transparent",
       [](cEdCmd& c) {
         c.Params = {0, 1, 1};
       },
       none, [](cChara& c) { return c.charDef.bTransparent == 1; }},
      {26, "グラフィックの変更",
       [](cEdCmd& c) {
         c.Params = {0, 7, 0};
       },
       none, [](cChara& c) { return c.nGraphic == 7; }},
      {27, "基本アニメセットの変更", [](cEdCmd& c) { c.Params = {1}; }, none,
       [](cChara& c) { return c.charDef.nAnimeSet == 1; }},
      {28, "アニメの実行", [](cEdCmd& c) { c.Params = {1}; }, none,
       [](cChara& c) { return c.lstTimedAnime.size() == 1; }},
      {30, "キャラエフェクトの実行",
       [](cEdCmd& c) {
         c.Params = {1, 0, 0};
       },
       none, [](cChara& c) { return c.fx.nEffect == 1; }},
      {31, "画面エフェクトの実行",
       [](cEdCmd& c) {
         c.Params = {1, 0, 0};
       },
       none, [](cChara&) { return lpPlayScene->ScrFx.nEffect == 1; }},
      {32, "ピクチャーの表示: number 0 clears the pictures", [](cEdCmd&) {},
       [](cChara&, cChara&) { lpPlayScene->lstPicture.emplace_back(); },
       [](cChara&) { return lpPlayScene->lstPicture.empty(); }},
      {34, "背景の変更: shown",
       [](cEdCmd& c) {
         c.Params = {1, 0};
       },
       none, [](cChara&) { return LoadedStage.vecBgLayer[0].bVisible == 1; }},
      {37, "コードの実行", [](cEdCmd& c) { c.strText = "my.v4 = 9"; }, none,
       [](cChara& c) { return c.vecVar[4] == 9; }},
  };
  Database.m_AnimeSet.resize(2);
  AnimeFrameTable.resize(2);
  Database.m_CharaEffect.resize(2);
  Database.m_ScrEffect.resize(2);
  EffectDb::Prepare();  // their working copies and templates, as the start-up makes them
  LoadedStage.vecBgLayer.resize(1);
  LoadedStage.vecBgLayer[0].bVisible = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    cEdCmd cmd = Cmd(r.kind, 3);
    r.make(cmd);
    cmd.Params.resize(static_cast<std::size_t>(CmdKindTable[r.kind].nParams), 0);
    auto c = MakeChara({Flow(kTriggerNone, {cmd})});
    auto target = MakeChara({});
    target->dX = c->dX + 200;
    c->vecTarget.assign(kTargetSlots, nullptr);
    r.before(*c, *target);
    StartFlow(*c, 0);
    StepFlow(*c, 0);
    EXPECT_TRUE(r.done(*c)) << "kind " << r.kind;
  }
  CharaFxStates[0].clear();
  CharaFxStates[1].clear();
  ScrFxStates[0].clear();
  ScrFxStates[1].clear();
}

// ---- MoveTime ----

cEdCmd MoveCmd(int mode, int distance, int unit = 0, int step = 0) {
  cEdCmd c = Cmd(2);
  c.pMove = NewEdMove();
  c.pMove->nSpeedMode = static_cast<std::int8_t>(mode);
  c.pMove->nDistance = static_cast<std::int16_t>(distance);
  c.pMove->nDistanceStep = static_cast<std::int16_t>(step);
  c.pMove->nDistanceUnit = static_cast<std::int8_t>(unit);
  return c;
}

TEST_F(FlowRunner, MoveTimeFromSpeed) {
  struct Row {
    int distance, compat, want;
  };
  for (const Row r : {Row{10, 0, 53}, Row{-10, 0, 53}, Row{-10, 1, -53}}) {
    SystemData.bCompat695 = r.compat;
    cActionElem e;
    e.dSpeed = 3;
    e.MoveTime(MoveCmd(2, r.distance), 0);
    EXPECT_EQ(e.nTime, r.want) << r.distance << " hbl, switch " << r.compat;
  }
  cActionElem e;
  e.dSpeed = 0;
  e.MoveTime(MoveCmd(2, 10), 0);
  EXPECT_EQ(e.nTime, INT_MAX) << "at speed 0 the distance is never covered";
}

TEST_F(FlowRunner, MoveTimeFromTime) {
  cActionElem e;
  e.nTime = 40;
  e.MoveTime(MoveCmd(1, 50, 1, 10), 3);  // 50 + 3 x 10 pixels
  EXPECT_DOUBLE_EQ(e.dSpeed, 2.0);
  e.nTime = 0;
  e.MoveTime(MoveCmd(1, 2), 0);  // 32 pixels in no time: in one tick
  EXPECT_DOUBLE_EQ(e.dSpeed, 32.0);
  e.nTime = 9;
  e.dSpeed = 5;
  e.MoveTime(MoveCmd(0, 2), 0);
  EXPECT_EQ(e.nTime, 9);
  EXPECT_DOUBLE_EQ(e.dSpeed, 5.0);
}

// ---- the flow operation ----

TEST_F(FlowRunner, FinishingTheRunningFlowStopsItAtOnce) {
  auto c = MakeChara({Flow(kTriggerNone, {FlowOp(1, 0), AddVar(1, 1)})});
  StartFlow(*c, 0);
  Tick(*c);
  Tick(*c);
  EXPECT_EQ(c->vecFlowRun[0].bRunning, 0);
  EXPECT_EQ(Var(*c, 1), 0);
}

TEST_F(FlowRunner, ANoWaitFlowOperationEndsTheTickOfItsFlow) {
  // Pausing itself: the command after it does not start in that tick.
  auto c = MakeChara({Flow(kTriggerNone, {FlowOp(2, 0, 0, 0, 1), AddVar(1, 1)})});
  StartFlow(*c, 0);
  Tick(*c);
  EXPECT_EQ(c->vecFlowRun[0].bPaused, 1);
  EXPECT_EQ(Var(*c, 1), 0);
}

// A no-wait flow operation on its own flow ends the tick of that flow, except a resume; and one
// aimed at an empty target slot changes nothing at all.
TEST_F(FlowRunner, EveryOperationButResumeEndsTheTickOfItsFlow) {
  const int ends[] = {1, 1, 1, 0, 1, 1};
  for (int op = 0; op <= 5; ++op) {
    SCOPED_TRACE(testing::Message() << "operation " << op);
    auto c = MakeChara({Flow(kTriggerNone, {FlowOp(op, 0, 0, 0, 1), AddVar(1, 1)})});
    StartFlow(*c, 0);
    Tick(*c);
    EXPECT_EQ(Var(*c, 1), ends[op] ? 0 : 1);
  }
  auto c =
      MakeChara({Flow(kTriggerNone, {FlowOp(1, 2, 3, 2, 1), AddVar(1, 1)}), Flow(kTriggerNone, {AddVar(2, 1, 9)}, 3)});
  c->vecTarget.assign(kTargetSlots, nullptr);
  StartFlow(*c, 1);
  StartFlow(*c, 0);
  Tick(*c);
  EXPECT_EQ(c->vecFlowRun[1].bRunning, 1) << "target 2 is empty: its own flow with ID 3 runs on";
  EXPECT_EQ(Var(*c, 1), 1);
}

TEST_F(FlowRunner, PausingOtherFlowsFreezesThemUntilResumed) {
  auto c = MakeChara({Flow(kTriggerNone, {AddVar(1, 1, 1)}), Flow(kTriggerNone, {FlowOp(2, 1), FlowOp(3, 1)})});
  StartFlow(*c, 0);
  Tick(*c);
  Tick(*c);
  EXPECT_EQ(Var(*c, 1), 2);
  StartFlow(*c, 1);
  Tick(*c);  // flow 0 runs its third tick, then flow 1 pauses it
  EXPECT_EQ(Var(*c, 1), 3);
  const int remain = c->vecFlowRun[0].vecElem[0].nRemain;
  EXPECT_EQ(c->vecFlowRun[0].bPaused, 1);
  Tick(*c);  // flow 1 resumes it after its turn
  EXPECT_EQ(Var(*c, 1), 3);
  EXPECT_EQ(c->vecFlowRun[0].bPaused, 0);
  EXPECT_EQ(c->vecFlowRun[0].vecElem[0].nRemain, remain);
  Tick(*c);
  EXPECT_EQ(Var(*c, 1), 4) << "it goes on where it stood";
}

TEST_F(FlowRunner, RestartingATargetsFlowMarksTheLetterOfTheRunningCharacter) {
  auto other = MakeChara({Flow(kTriggerAlways, {AddVar(1, 1, 3)}, kLetterA)});
  auto c = MakeChara({Flow(kTriggerNone, {FlowOp(0, 2, kLetterA, 2)})});
  c->vecTarget[1] = other.get();
  StartFlow(*c, 0);
  Tick(*c);
  EXPECT_EQ(other->vecFlowRun[0].bRunning, 1);
  EXPECT_EQ(c->vecLetterRunning[kLetterA], 1) << "Start marks the character whose flow runs";
  EXPECT_EQ(other->vecLetterRunning[kLetterA], 0);
}

TEST_F(FlowRunner, DeletingOwnFlowsWaitsForTheEndOfTheStepAndOthersGoAtOnce) {
  auto other = MakeChara({Flow(1, {AddVar(1, 1)}, 3), Flow(1, {AddVar(1, 1)}, 4), Flow(1, {AddVar(1, 1)}, 3)});
  auto c = MakeChara({Flow(kTriggerNone, {FlowOp(4, 2, 3, 1, 1), FlowOp(4, 0)}), Flow(1, {AddVar(1, 1)})});
  c->vecTarget[0] = other.get();
  StartFlow(*c, 0);
  lpPlayScene->pCurObj = c.get();
  c->vecFlowRun[0].Step();
  ASSERT_EQ(other->vecFlowRun.size(), 1u) << "every flow with ID 3 of the target is removed";
  EXPECT_EQ(other->charDef.Flows.size(), 1u);
  EXPECT_EQ(other->vecFlowRun[0].pFlow, &other->charDef.Flows[0]);
  EXPECT_EQ(other->vecFlowRun[0].pFlow->nId, 4);
  EXPECT_EQ(other->vecFlowRun[0].nIndex, 0);
  EXPECT_EQ(c->vecFlowRun.size(), 2u) << "its own flow waits";
  EXPECT_EQ(c->vecFlowRun[0].bDelete, 1);
  EXPECT_EQ(c->bFlowsToDelete, 1);
  Tick(*c);
  ASSERT_EQ(c->vecFlowRun.size(), 1u);
  EXPECT_EQ(c->vecFlowRun[0].pFlow, &c->charDef.Flows[0]);
  EXPECT_EQ(c->vecFlowRun[0].pFlow->nTrigger, 1);
}

TEST_F(FlowRunner, EndingByIdOnTheCharacterItselfIncludesTheRunningFlow) {
  auto c = MakeChara({Flow(kTriggerNone, {FlowOp(5, 2, 2), AddVar(1, 1)}, 2), Flow(1, {AddVar(2, 1)}, 2)});
  StartFlow(*c, 0);
  Tick(*c);
  Tick(*c);
  EXPECT_EQ(c->vecFlowRun[0].bEnded, 1);
  EXPECT_EQ(c->vecFlowRun[1].bEnded, 1);
  EXPECT_EQ(Var(*c, 1), 0);
  c->StartFlows(1);
  EXPECT_EQ(c->vecFlowRun[1].bRunning, 0);
}

TEST_F(FlowRunner, FlowOperationsTakeTheTimedAnimationsOfTheirFlowsAlong) {
  // Flow 1 operates on flow 0 (ID "B") of the character: pause, resume, restart, finish, end.
  struct Row {
    int op;
    std::size_t left;  // of the three animations: flow 0's used up one, its running one, another flow's
    int suspended;
  };
  for (const Row r : {Row{2, 2, 1}, Row{3, 3, 0}, Row{0, 1, 0}, Row{1, 1, 0}, Row{5, 1, 0}}) {
    auto c = MakeChara({Flow(kTriggerNone, {AddVar(1, 1, 5)}, 2), Flow(kTriggerNone, {FlowOp(r.op, 2, 2)})});
    const int id = c->vecFlowRun[0].nId;
    cTimedAnime usedUp, running, other;
    usedUp.nFlowId = running.nFlowId = id;
    usedUp.nRemain = -3;
    usedUp.nExtra = 2;
    running.nRemain = 4;
    running.bSuspended = 1;
    other.nFlowId = c->vecFlowRun[1].nId;
    c->lstTimedAnime = {usedUp, running, other};
    StartFlow(*c, 1);
    Tick(*c);
    EXPECT_EQ(c->lstTimedAnime.size(), r.left) << "operation " << r.op;
    int suspended = 0;
    for (const cTimedAnime& t : c->lstTimedAnime) suspended += t.nFlowId == id && t.bSuspended;
    EXPECT_EQ(suspended, r.suspended) << "operation " << r.op;
    EXPECT_EQ(c->lstTimedAnime.back().nFlowId, c->vecFlowRun[1].nId) << "another flow's stays";
  }
}

TEST_F(FlowRunner, FlowOperationsThatSelectNothingDoNothing) {
  struct Row {
    std::vector<std::int32_t> params;
    const char* what;
  };
  const Row rows[] = {
      {{1, 2, 1, 3}, "an empty target slot"},
      {{1, 2, 0, 0}, "flow ID 0"},
      {{6, 1, 0, 0}, "an operation beyond the list"},
      {{1, 3, 1, 0}, "a scope beyond the list"},
  };
  for (const Row& r : rows) {
    auto c = MakeChara(
        {Flow(kTriggerNone, {Cmd(kKindFlowOp, 0, r.params), AddVar(1, 1)}), Flow(kTriggerNone, {AddVar(2, 1, 1)})});
    StartFlow(*c, 0);
    StartFlow(*c, 1);
    Tick(*c);
    Tick(*c);
    EXPECT_EQ(c->vecFlowRun[1].bRunning, 1) << r.what;
    EXPECT_EQ(Var(*c, 1), 1) << r.what;
  }
}

// ---- restarts that reach a flow whose start is still running ----

// A flow before the stage starts runs its no-wait instant commands inside its start; a restart among
// them starts its flow at once, so a flow that restarted itself (or two that restarted each other)
// would start without end. Such a restart stops the flow instead: the start that runs it leaves
// after that command, and the commands after it do not run.
TEST_F(FlowRunner, AStageStartFlowThatRestartsItselfStopsInsteadOfStartingAgain) {
  auto c = MakeChara({Flow(kTriggerStageStart, {AddVar(1, 1, 0, 1), FlowOp(0, 0, 0, 0, 1), AddVar(2, 1, 0, 1)})});
  c->StartFlows(kTriggerStageStart);
  EXPECT_EQ(Var(*c, 1), 1) << "the commands before the restart ran once";
  EXPECT_EQ(Var(*c, 2), 0) << "the restart stopped the flow: nothing after it ran";
  EXPECT_EQ(c->vecFlowRun[0].bRunning, 0);
}

TEST_F(FlowRunner, TwoStageStartFlowsThatRestartEachOtherRunOnceEach) {
  // A restarts B inside its start; B's restart of A reaches A, still in its start, and stops it:
  // B goes on to its end, and A leaves after its restart of B.
  auto c = MakeChara({Flow(kTriggerStageStart, {AddVar(1, 1, 0, 1), FlowOp(0, 2, 2, 0, 1), AddVar(3, 1, 0, 1)}, 1),
                      Flow(kTriggerStageStart, {AddVar(2, 1, 0, 1), FlowOp(0, 2, 1, 0, 1), AddVar(4, 1, 0, 1)}, 2)});
  c->StartFlows(kTriggerStageStart);
  EXPECT_EQ(Var(*c, 1), 1);
  EXPECT_EQ(Var(*c, 2), 1) << "B ran inside A's start, and was not started again by the trigger";
  EXPECT_EQ(Var(*c, 3), 0) << "A was stopped by B's restart";
  EXPECT_EQ(Var(*c, 4), 1) << "B itself was not stopped";
  EXPECT_EQ(c->vecFlowRun[0].bRunning, 0);
  EXPECT_EQ(c->vecFlowRun[1].bRunning, 0);
}

// A restart of another flow of the stage start, whose start is not running, starts it at once, and
// that flow runs its commands inside its start every time: twice for two restarts. The restarting
// flow goes on after each.
TEST_F(FlowRunner, ARestartOfAnotherStageStartFlowRunsItsCommandsEachTime) {
  auto c = MakeChara({Flow(kTriggerStageStart, {FlowOp(0, 2, 2, 0, 1), FlowOp(0, 2, 2, 0, 1), AddVar(1, 1, 0, 1)}, 1),
                      Flow(kTriggerStageStart, {AddVar(2, 1, 0, 1)}, 2)});
  c->StartFlows(kTriggerStageStart);
  EXPECT_EQ(Var(*c, 2), 2);
  EXPECT_EQ(Var(*c, 1), 1);
  EXPECT_EQ(c->vecFlowRun[1].bRunning, 0) << "it ran to its end inside its start";
}

// Ten flows of one ID, each restarting every flow of that ID: each start starts every flow not in
// its start, nested, and after each one ends the next one starts it again. Unbounded that makes
// 986,410 starts for ten flows, and a dozen never end; no project nests starts anything like that
// often, so beyond a bound a restart only stops its flow. Every flow still runs.
TEST_F(FlowRunner, NestedStartsEndFarBelowWhatTheyWouldMultiplyTo) {
  std::vector<cEdFlow> flows(10, Flow(kTriggerStageStart, {AddVar(1, 1, 0, 1), FlowOp(0, 2, 1, 0, 1)}, 1));
  auto c = MakeChara(flows);
  c->StartFlows(kTriggerStageStart);
  EXPECT_GE(Var(*c, 1), 10) << "every flow ran its start";
  EXPECT_LT(Var(*c, 1), 100000) << "the starts multiplied";
  for (const cFlowRun& r : c->vecFlowRun) EXPECT_EQ(r.bRunning, 0);
}

// 2,000 flows, half of ID "A" restarting every flow of ID "B", half the other way round: each start
// nests the next, as deeply as the bound on nesting lets it, and each flow the trigger then starts
// nests as many again. The bound holds for the frame, not for each of those starts: within one
// start each the flows would start about a million times.
TEST_F(FlowRunner, TheBoundOnNestedStartsHoldsForTheWholeFrame) {
  std::vector<cEdFlow> flows(1000, Flow(kTriggerStageStart, {AddVar(1, 1, 0, 1), FlowOp(0, 2, 2, 0, 1)}, 1));
  flows.insert(flows.end(), 1000, Flow(kTriggerStageStart, {AddVar(1, 1, 0, 1), FlowOp(0, 2, 1, 0, 1)}, 2));
  auto c = MakeChara(flows);
  c->StartFlows(kTriggerStageStart);
  EXPECT_GE(Var(*c, 1), 2000) << "every flow ran its start";
  EXPECT_LT(Var(*c, 1), 100000) << "the starts multiplied";
}

// A flow that runs inside its start keeps its place in its owner's list until the start is over: a
// deletion of another object's flow while one of that object's flows runs its start waits, as a
// deletion on the running character itself does, for the end of the owner's frame step.
TEST_F(FlowRunner, ADeletionOnAnObjectWhoseFlowRunsItsStartWaits) {
  // The other object's flow 1 (ID "A", of the stage start) deletes its flow 0 (ID "B"); the running
  // character restarts it through its target slot 1.
  auto other =
      MakeChara({Flow(1, {AddVar(1, 1)}, 2), Flow(kTriggerStageStart, {FlowOp(4, 2, 2, 1, 1), AddVar(5, 1, 0, 1)}, 1)});
  auto c = MakeChara({Flow(kTriggerStageStart, {FlowOp(0, 2, 1, 1, 1)})});
  c->vecTarget[0] = other.get();
  c->StartFlows(kTriggerStageStart);
  EXPECT_EQ(Var(*c, 5), 1) << "the restarted flow ran on, for the running character";
  ASSERT_EQ(other->vecFlowRun.size(), 2u) << "removed while the flow after it ran its start";
  EXPECT_EQ(other->vecFlowRun[0].bDelete, 1);
  EXPECT_EQ(other->bFlowsToDelete, 1);
  Tick(*other);
  ASSERT_EQ(other->vecFlowRun.size(), 1u) << "its frame step removes it";
  EXPECT_EQ(other->vecFlowRun[0].pFlow->nId, 1);
  EXPECT_EQ(other->vecFlowRun[0].pFlow, &other->charDef.Flows[0]);
}

}  // namespace
