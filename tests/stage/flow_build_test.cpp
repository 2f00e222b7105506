#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow_fixture.h"
#include "stage/chara_def.h"
#include "stage/item_object.h"

using namespace flowfix;

namespace {

// A command list labelled by the commands' times: "ABC" is three waits of 1, 2 and 3 tenths.
std::vector<cEdCmd> Labelled(const std::string& s) {
  std::vector<cEdCmd> cmds;
  for (char ch : s) cmds.push_back(Cmd(kKindWait, ch - 'A' + 1));
  return cmds;
}
std::string Labels(const std::vector<cEdCmd>& cmds) {
  std::string s;
  for (const cEdCmd& c : cmds) s += c.nKind == kKindLoop ? '*' : static_cast<char>('A' + c.nTime - 1);
  return s;
}
cEdCmd Loop(int n, int g) { return Cmd(kKindLoop, 0, {n, g}); }

TEST(UnrollLoops, RepeatsTheBlockAfterEachLoop) {
  struct Row {
    std::vector<cEdCmd> cmds;
    const char* want;
  };
  auto with = [](cEdCmd loop, const std::string& rest, std::size_t at = 0) {
    std::vector<cEdCmd> cmds = Labelled(rest);
    cmds.insert(cmds.begin() + static_cast<std::ptrdiff_t>(at), loop);
    return cmds;
  };
  std::vector<cEdCmd> nested = Labelled("AC");
  nested.insert(nested.begin() + 1, Loop(2, 0));
  nested.insert(nested.begin(), Loop(2, 3));  // 2 x [A, loop 2 x (nothing), C]
  const Row rows[] = {
      {with(Loop(3, 2), "ABC"), "ABABABC"},  {with(Loop(3, 5), "AB"), "ABABAB"},  // the block is cut to what follows
      {with(Loop(1, 2), "ABC"), "ABC"},      {with(Loop(0, 2), "ABC"), "ABC"},
      {with(Loop(-4, 2), "ABC"), "ABC"},     {with(Loop(3, 0), "ABC"), "ABC"},
      {with(Loop(2, 1), "ABC", 1), "ABBC"},  {with(Loop(2, 1), "AB", 2), "AB"},  // a loop at the end repeats nothing
      {with(Loop(2, 2), "ABC", 0), "ABABC"}, {nested, "ACAC"},
  };
  for (const Row& r : rows) {
    std::vector<cEdCmd> cmds = r.cmds;
    UnrollLoops(cmds);
    EXPECT_EQ(Labels(cmds), r.want) << Labels(r.cmds);
  }
}

TEST(UnrollLoops, LoopsInsideARepeatedBlockAreExpandedToo) {
  std::vector<cEdCmd> cmds = Labelled("ABC");
  cmds.insert(cmds.begin() + 1, Loop(2, 1));  // A, loop 2 x B, C
  cmds.insert(cmds.begin(), Loop(2, 3));      // 2 x [A, loop, B]
  UnrollLoops(cmds);
  EXPECT_EQ(Labels(cmds), "ABBABBC");
}

TEST(UnrollLoops, ItemLoopsAreLoopsOnlyInItemLists) {
  std::vector<cEdCmd> cmds = Labelled("AB");
  cEdCmd item;
  item.bItem = 1;
  item.nKind = 24;
  item.Params = {3, 1};
  cmds.insert(cmds.begin(), item);
  UnrollLoops(cmds);
  EXPECT_EQ(Labels(cmds), "AAAB");
  std::vector<cEdCmd> flowCmds = Labelled("AB");
  flowCmds.insert(flowCmds.begin(), Cmd(24, 0, {3, 1}));  // "消滅" of a flow is no loop
  UnrollLoops(flowCmds);
  EXPECT_EQ(flowCmds.size(), 3u);
}

TEST(UnrollLoops, ABrokenCountCannotExhaustMemory) {
  std::vector<cEdCmd> cmds = Labelled("AB");
  cmds.insert(cmds.begin(), Loop(2000000000, 2));
  cmds.insert(cmds.begin(), Loop(2000000000, 3));
  UnrollLoops(cmds);
  EXPECT_LE(cmds.size(), 100000u);
  EXPECT_GT(cmds.size(), 1000u);
  EXPECT_EQ(Labels(cmds).substr(0, 6), "ABABAB");
}

class FlowBuild : public FlowFixture {};

TEST_F(FlowBuild, ElementsGetTheirTimesAndSpeedsInTicks) {
  LoadedStage.SetHitLevel(13);  // 3 ticks per frame
  cEdCmd move = Cmd(2, 2);
  move.nTimeFactor = 1;
  move.pMove = NewEdMove();
  move.pMove->nSpeed = 30;
  move.pMove->nSpeedStep = 10;
  move.pMove->bInertia = 1;
  move.pMove->nInertiaLimit = 45;
  move.pMove->nDirection = 7;
  cEdChara def;
  def.Flows.push_back(Reread(Flow(1, {move, Cmd(kKindWait, 1)})));
  cChara c;
  c.Setup(&def, 640, 640, 2);
  c.BuildFlows(c.charDef.Flows, 0, -1);
  const cActionElem& e = c.vecFlowRun[0].vecElem[0];
  EXPECT_EQ(e.nTime, (1 * 2 + 2) * 3 * 6);
  EXPECT_DOUBLE_EQ(e.dSpeed, (10 * 2 + 30) * 0.1 / 3);
  EXPECT_DOUBLE_EQ(e.dInertiaLimit, 45 * 0.1 / 3);
  EXPECT_EQ(e.nDir, 7);
  EXPECT_EQ(e.pCmd, &c.charDef.Flows[0].Cmds[0]);
  EXPECT_EQ(c.vecFlowRun[0].vecElem[1].nTime, 18);
}

TEST_F(FlowBuild, MovementElementsDeriveTheirTimeFromTheirSpeed) {
  cEdCmd move = Cmd(2, 0);
  move.pMove = NewEdMove();
  move.pMove->nSpeedMode = 2;
  move.pMove->nSpeed = 20;    // 2 pixels per tick
  move.pMove->nDistance = 5;  // 80 pixels
  auto c = MakeChara({Flow(1, {move})});
  EXPECT_EQ(c->vecFlowRun[0].vecElem[0].nTime, 40);
}

// Each movement kind whose set-up takes its time from its speed ("直線移動", "地上折り返し移動",
// "突撃移動", "誘導移動", "画面外回避移動"), at 3 ticks a frame: with the speed given, 80 pixels at
// 2 pixels a frame take 40 frames, 120 ticks; with the time given (the command's 1 tenth, 18
// ticks) the speed is 80 pixels over 18 ticks; with nothing given the time stays the command's own. The guided move
// also takes its re-aim interval: (step x series + base) x m ticks, (2 x 1 + 5) x 3 for the character of series 1.
TEST_F(FlowBuild, EveryMovementKindWithASpeedModeTakesItsTime) {
  LoadedStage.SetHitLevel(13);
  for (int kind : {2, 3, 5, 6, 7}) {
    for (int mode : {2, 1, 0}) {
      SCOPED_TRACE(std::to_string(kind) + " mode " + std::to_string(mode));
      cEdCmd move = Cmd(kind, 1);
      move.pMove = NewEdMove();
      move.pMove->nSpeedMode = static_cast<std::int8_t>(mode);
      move.pMove->nSpeed = 20;
      move.pMove->nDistance = 5;
      move.pMove->nRadius = 5;
      move.pMove->nRadiusStep = 2;
      cEdChara def;
      def.Flows.push_back(Reread(Flow(1, {move})));
      cChara c;
      c.Setup(&def, 640, 640, 1);
      c.BuildFlows(c.charDef.Flows, 0, -1);
      const cActionElem& e = c.vecFlowRun[0].vecElem[0];
      EXPECT_EQ(e.nTime, mode == 2 ? 120 : 18);
      if (mode == 1) {
        EXPECT_DOUBLE_EQ(e.dSpeed, 80.0 / 18) << "the distance over the time";
      }
      if (kind == 6) {
        EXPECT_EQ(e.nRadius, (2 * 1 + 5) * 3);
      }
    }
  }
}

TEST_F(FlowBuild, CircleMovesGetTheirRadiusPhaseAndSpeed) {
  LoadedStage.SetHitLevel(12);  // 2 ticks per frame
  cEdCmd circle = Cmd(4, 1);    // 12 ticks
  circle.pMove = NewEdMove();
  circle.pMove->nRadius = 25;  // at most 20 half-cells
  circle.pMove->nAngle = 10;
  circle.pMove->nDistance = 100;
  circle.pMove->nDirection = 0;
  circle.pMove->bMirrorTargetX = 1;
  circle.pMove->nSpeedMode = 0;
  cEdChara def;
  DefFacing(def) = 1;
  def.Flows.push_back(Reread(Flow(1, {circle})));
  cChara c;
  c.Setup(&def, 640, 640, 0);
  c.BuildFlows(c.charDef.Flows, 0, -1);
  const cActionElem& e = c.vecFlowRun[0].vecElem[0];
  EXPECT_EQ(e.nDir, 1) << "mirrored: the other sense";
  EXPECT_EQ(e.nRadius, 20 * 16 * 2);
  EXPECT_EQ(e.nCirclePhase, (10 + 180) * 2);
  EXPECT_DOUBLE_EQ(e.dSpeed, (100 - 10) * 2.0 / 12 / 2);

  // With the speed given, the time follows; an end angle below the start turns the other way.
  def.Flows[0].Cmds[0].pMove->nSpeedMode = 1;
  def.Flows[0].Cmds[0].pMove->nDistance = -80;
  def.Flows[0].Cmds[0].pMove->nSpeed = 30;  // 1.5 per tick
  DefFacing(def) = 0;
  cChara d;
  d.Setup(&def, 640, 640, 0);
  d.BuildFlows(d.charDef.Flows, 0, -1);
  const cActionElem& f = d.vecFlowRun[0].vecElem[0];
  EXPECT_EQ(f.nDir, 0);
  EXPECT_EQ(f.nTime, static_cast<int>(std::trunc((10 * 2 - -80 * 2) / 1.5 / 2)));
}

// The sense of a circle for a character facing right: the mirror flags toggle it between 0 and 1
// (X, then Y again), other values stay; a character facing left keeps it.
TEST_F(FlowBuild, TheMirrorFlagsToggleACirclesSenseForACharacterFacingRight) {
  struct {
    int facing, dir, mirrorX, mirrorY, want;
  } cases[] = {{1, 0, 1, 0, 1}, {1, 1, 1, 0, 0}, {1, 2, 1, 0, 2}, {1, 0, 1, 1, 0},
               {1, 1, 0, 1, 0}, {1, 0, 0, 0, 0}, {0, 1, 1, 1, 1}};
  for (const auto& k : cases) {
    cEdCmd circle = Cmd(4, 1);
    circle.pMove = NewEdMove();
    circle.pMove->nDirection = static_cast<std::int8_t>(k.dir);
    circle.pMove->bMirrorTargetX = static_cast<std::int8_t>(k.mirrorX);
    circle.pMove->bMirrorTargetY = static_cast<std::int8_t>(k.mirrorY);
    cEdChara def;
    DefFacing(def) = static_cast<std::int8_t>(k.facing);
    def.Flows.push_back(Reread(Flow(1, {circle})));
    cChara c;
    c.Setup(&def, 640, 640, 0);
    c.BuildFlows(c.charDef.Flows, 0, -1);
    EXPECT_EQ(c.vecFlowRun[0].vecElem[0].nDir, k.want) << k.facing << k.dir << k.mirrorX << k.mirrorY;
  }
}

TEST_F(FlowBuild, JumpsTakeTheirSpeedAndTimeFromTheHeight) {
  LoadedStage.SetHitLevel(12);
  cEdCmd jump = Cmd(10, 0, {0, 0, 4});
  auto c = MakeChara({Flow(1, {jump})});
  const cActionElem& e = c->vecFlowRun[0].vecElem[0];
  EXPECT_DOUBLE_EQ(e.dSpeed, c->JumpSpeedForHeight(4));
  EXPECT_EQ(c->charDef.Flows[0].Cmds[0].nTime, c->JumpRiseTenths(4));
  EXPECT_EQ(e.nTime, c->JumpRiseTenths(4) * 2 * 6);
  EXPECT_GT(e.nTime, 0);
}

TEST_F(FlowBuild, InsertedFlowsGoAtTheirPlaceRelinkedAndWaitForHeldKeys) {
  auto c = MakeChara({Flow(1, {AddVar(1, 1)}), Flow(2, {AddVar(2, 1)})});
  cEdFlow held = Flow(3, {AddVar(3, 1)});
  held.KeyConds.push_back(Keys({11}));
  cEdFlow repeat = held;
  repeat.bKeyHold = 1;
  EXPECT_EQ(c->BuildFlows({held, repeat}, 1, 1), 2);
  ASSERT_EQ(c->vecFlowRun.size(), 4u);
  const int triggers[] = {1, 3, 3, 2};
  for (std::size_t i = 0; i < 4; ++i) {
    const cFlowRun& run = c->vecFlowRun[i];
    EXPECT_EQ(run.nIndex, static_cast<int>(i));
    EXPECT_EQ(run.pFlow, &c->charDef.Flows[i]);
    EXPECT_EQ(run.pFlow->nTrigger, triggers[i]);
    EXPECT_EQ(run.vecElem[0].pCmd, &c->charDef.Flows[i].Cmds[0]);
  }
  EXPECT_EQ(c->vecFlowRun[1].bKeysHeld, 1);
  EXPECT_EQ(c->vecFlowRun[2].bKeysHeld, 0);
  EXPECT_EQ(c->vecFlowRun[1].vecKeyConds[0], &c->charDef.Flows[1].KeyConds[0]);
  EXPECT_EQ(c->vecFlowRun[1].nId, 2) << "ids go on";
  EXPECT_EQ(c->vecFlowRun[3].nId, 1);

  c->BuildFlows({Flow(4, {})}, 1, 9);
  EXPECT_EQ(c->vecFlowRun.back().pFlow->nTrigger, 4) << "an index outside the list appends";
  c->BuildFlows({Flow(5, {})}, 0, -1);
  ASSERT_EQ(c->vecFlowRun.size(), 1u) << "without insert the flows are replaced";
  EXPECT_EQ(c->charDef.Flows.size(), 1u);
}

TEST_F(FlowBuild, ACopiedCharacterRunsItsOwnFlowRecords) {
  auto c = MakeChara({Flow(1, {AddVar(1, 1)})});
  cChara copy(*c);
  EXPECT_EQ(copy.vecFlowRun[0].pFlow, &copy.charDef.Flows[0]);
  EXPECT_EQ(copy.vecFlowRun[0].vecElem[0].pCmd, &copy.charDef.Flows[0].Cmds[0]);
  cChara assigned;
  assigned = *c;
  EXPECT_EQ(assigned.vecFlowRun[0].pFlow, &assigned.charDef.Flows[0]);
}

TEST_F(FlowBuild, RemovingFlows) {
  auto c = MakeChara({Flow(1, {AddVar(1, 1)}, 0, 2), Flow(2, {AddVar(1, 1)}, 0, 1), Flow(3, {AddVar(1, 1)}, 0, 2),
                      Flow(4, {AddVar(1, 1)}, 0, 3)});
  c->StartFlows(1);
  c->lstTimedAnime.emplace_back();
  c->lstTimedAnime.back().nFlowId = 99;
  EXPECT_EQ(c->RemoveFlowsByGroup(7), -1);
  EXPECT_EQ(c->RemoveFlowsByGroup(2), 0);
  ASSERT_EQ(c->vecFlowRun.size(), 2u);
  EXPECT_EQ(c->vecFlowRun[0].pFlow->nTrigger, 2);
  EXPECT_EQ(c->vecFlowRun[1].pFlow->nTrigger, 4);
  EXPECT_EQ(c->vecFlowRun[1].nIndex, 1);
  c->lstTimedAnime.back().nFlowId = c->vecFlowRun[0].nId;
  c->RemoveFlow(0);
  EXPECT_TRUE(c->lstTimedAnime.empty()) << "its timed animations go with it";
  ASSERT_EQ(c->vecFlowRun.size(), 1u);
  EXPECT_EQ(c->vecFlowRun[0].pFlow, &c->charDef.Flows[0]);
  EXPECT_EQ(c->vecFlowRun[0].pFlow->nTrigger, 4);
  c->RemoveFlow(5);  // nothing there
  EXPECT_EQ(c->vecFlowRun.size(), 1u);
  c->lstTimedAnime.emplace_back();
  c->lstTimedAnime.back().nFlowId = 99;
  EXPECT_EQ(c->RemoveFlowsByGroup(0), 0);
  EXPECT_TRUE(c->vecFlowRun.empty());
  EXPECT_TRUE(c->charDef.Flows.empty());
  EXPECT_TRUE(c->lstTimedAnime.empty());
}

// ---- the budget of unrolled commands ----

// Loops unroll into every character that carries them: the characters (and items) of a stage share
// one budget of about two million unrolled commands. Past it a loop is cut as the cap of one list
// cuts it (the block is repeated as often as fits, the commands written always stay), and a
// character that goes gives its share back.
class UnrollBudget : public FlowFixture {
 protected:
  // Flows that each repeat one wait a million times.
  static std::vector<cEdFlow> Looped(int flows) {
    return std::vector<cEdFlow>(static_cast<std::size_t>(flows), Flow(1, {Loop(1000000, 1), Cmd(kKindWait, 0)}));
  }
  static std::vector<std::size_t> Lengths(const cChara& c) {
    std::vector<std::size_t> n;
    for (const cFlowRun& r : c.vecFlowRun) n.push_back(r.vecElem.size());
    return n;
  }
  static std::size_t Total(const cChara& c) {
    std::size_t n = 0;
    for (std::size_t l : Lengths(c)) n += l;
    return n;
  }
};

TEST_F(UnrollBudget, TheCharactersOfAStageShareOneBudget) {
  const std::size_t alone = Total(*MakeChara(Looped(1)));  // one list, cut by its own cap only
  ASSERT_GT(alone, 50000u);
  auto first = MakeChara(Looped(15));
  EXPECT_EQ(Lengths(*first), std::vector<std::size_t>(15, alone)) << "within the budget every list is whole";
  auto second = MakeChara(Looped(15));
  const std::size_t both = Total(*first) + Total(*second);
  EXPECT_LE(both, 2000000u + 30u) << "beyond the budget only the commands written are added";
  EXPECT_GE(both, 1900000u) << "what fits in the budget is unrolled";
  EXPECT_LT(Total(*second), Total(*first)) << "the budget is the stage's, not each character's";

  // An item's command list shares the budget: nothing is left for its loop now.
  cEdCmd loop = Loop(1000, 1);
  loop.bItem = 1;
  loop.nKind = 24;
  cEdItem def;
  def.Cmds = {loop, Cmd(kKindWait, 0)};
  cItem cut;
  cut.Setup(0, def, 0);
  EXPECT_EQ(cut.item.Cmds.size(), 1u);

  first.reset();
  auto third = MakeChara(Looped(10));
  EXPECT_EQ(Lengths(*third), std::vector<std::size_t>(10, alone)) << "the character that went gave its share back";
  cItem whole;
  whole.Setup(1, def, 0);
  EXPECT_EQ(whole.item.Cmds.size(), 1000u);
}

// A copy of a command copies its text and the flows it carries: a loop over a command with a long
// text, or one that carries a flow of many commands, takes far fewer copies out of the budget than a
// loop over a bare command.
TEST_F(UnrollBudget, WhatACommandCarriesWeighsOnTheBudget) {
  auto filler = MakeChara(Looped(19));  // most of the budget
  cEdCmd text = Cmd(19, 0);
  text.strText.assign(100000, 'a');
  cEdCmd carrier = Cmd(kKindWait, 0);
  carrier.Flows.push_back(Flow(1, std::vector<cEdCmd>(1000, Cmd(kKindWait, 0))));
  const std::size_t bare = Total(*MakeChara({Flow(1, {Loop(1000000, 1), Cmd(kKindWait, 0)})}));
  const std::size_t texts = Total(*MakeChara({Flow(1, {Loop(1000000, 1), text})}));
  const std::size_t carriers = Total(*MakeChara({Flow(1, {Loop(1000000, 1), carrier})}));
  EXPECT_GT(bare, 50000u);
  EXPECT_LT(texts * 100, bare);
  EXPECT_LT(carriers * 100, bare);
}

// ---- the animation schedule ----

class AnimeSchedule : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    // Animation 1: 1 + 1 tenths, then a locked frame: it plays 12 frames before it holds.
    Database.m_Anime[1].Frames.clear();
    for (int i = 0; i < 3; ++i) {
      cDbAnimeFrame f;
      f.nCell = 10 + i;
      f.nTime = i < 2 ? 1 : 4;
      f.bLockStart = i == 2;
      Database.m_Anime[1].Frames.push_back(f);
    }
    BuildAnimeFrameTable(AnimeFrameTable);
  }
  static cEdCmd Animated(int kind, int tenths) {
    cEdCmd c = Cmd(kind, tenths);
    c.nAnime = 1;
    return c;
  }
};

TEST_F(AnimeSchedule, AnAnimationEndsWhenItsCommandStarts) {
  auto c = MakeChara({Flow(1, {Cmd(kKindWait, 5), Cmd(kKindWait, 1, {}, 1), Animated(kKindWait, 3)})});
  const auto& cues = c->vecFlowRun[0].vecAnimeCue;
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].nStartTick, 30 - 12) << "the no-wait command takes no time";
  EXPECT_EQ(cues[0].nStartCopy, cues[0].nStartTick);
  EXPECT_EQ(cues[0].nSkip, 0);
  EXPECT_EQ(cues[0].nLength, 12);
  EXPECT_EQ(cues[0].nCmdFrames, 18);
  EXPECT_EQ(cues[0].bHold, 1);
}

TEST_F(AnimeSchedule, AnAnimationLongerThanTheFlowBeforeItSkipsItsBeginning) {
  auto c = MakeChara({Flow(1, {Cmd(kKindWait, 1), Animated(10, 0)})});
  const auto& cues = c->vecFlowRun[0].vecAnimeCue;
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].nStartTick, 0);
  EXPECT_EQ(cues[0].nSkip, 6);
  EXPECT_EQ(cues[0].nLength, 6);
  EXPECT_EQ(cues[0].bHold, 0) << "a jump does not hold its picture";
}

TEST_F(AnimeSchedule, AMovementPartDecidesWhetherItsCommandIsAnimated) {
  cEdCmd off = Animated(2, 1), on = Animated(2, 1);
  off.pMove = NewEdMove();
  on.pMove = NewEdMove();
  on.pMove->bAnimeLength = 1;
  auto c = MakeChara({Flow(1, {off, on})});
  ASSERT_EQ(c->vecFlowRun[0].vecAnimeCue.size(), 1u);
  EXPECT_EQ(c->vecFlowRun[0].vecAnimeCue[0].nStartTick, 0) << "only the second";
  EXPECT_EQ(c->vecFlowRun[0].vecAnimeCue[0].nSkip, 6);
}

// Flows worked by hand from the rule: T is the sum of the times of the waiting commands before the
// animated one; walking back from it over the waiting commands, the animation (12 frames, so 12 m
// ticks) fits once the times walked reach its length, and then starts at T - 12 m; a walk that
// reaches the flow's start first starts it with the flow, its first (12 m - T) / m frames skipped.
// Times may be negative (a time factor below zero), so the walk can fit only further back, or fit
// before T reaches the length.
TEST_F(AnimeSchedule, HandWorkedFlows) {
  struct Step {
    int tenths;
    int noWait;
    int animated;
  };
  struct Cue {
    int start, skip, length;
  };
  struct Row {
    const char* what;
    int level;  // hit level: m = level - 10
    std::vector<Step> steps;
    std::vector<Cue> cues;
  };
  const std::vector<Step> longFlow = [] {
    std::vector<Step> v{{5, 0, 0}};
    v.insert(v.end(), 200, Step{0, 0, 0});
    v.push_back({0, 0, 1});
    return v;
  }();
  const Row rows[] = {
      {"two waits of 6 ticks: 12 reached at the first", 11, {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 12}}},
      {"6 ticks in all: 6 frames skipped", 11, {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {{0, 6, 6}}},
      {"30 ticks before it, then 200 waits of none", 11, longFlow, {{18, 0, 12}}},
      {"a no-wait command takes no time", 11, {{2, 0, 0}, {1, 1, 0}, {0, 0, 1}}, {{0, 0, 12}}},
      {"18 then -6: fits at the first", 11, {{3, 0, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, 0, 12}}},
      {"18 then -12: 6 short at the flow's start", 11, {{3, 0, 0}, {-2, 0, 0}, {0, 0, 1}}, {{0, 6, 6}}},
      {"-12 then 18: the last alone covers it, T is 6", 11, {{-2, 0, 0}, {3, 0, 0}, {0, 0, 1}}, {{-6, 0, 12}}},
      {"m = 3: 18 ticks before the first, 36 before the second",
       13,
       {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
       {{0, 6, 6}, {0, 0, 12}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    LoadedStage.SetHitLevel(r.level);
    std::vector<cEdCmd> cmds;
    for (const Step& st : r.steps) {
      cEdCmd c = st.animated ? Animated(kKindWait, st.tenths) : Cmd(kKindWait, st.tenths);
      c.bParallel = static_cast<std::int8_t>(st.noWait);
      cmds.push_back(c);
    }
    auto c = MakeChara({Flow(1, cmds)});
    const auto& cues = c->vecFlowRun[0].vecAnimeCue;
    ASSERT_EQ(cues.size(), r.cues.size());
    for (std::size_t i = 0; i < cues.size(); ++i) {
      EXPECT_EQ(cues[i].nStartTick, r.cues[i].start) << "cue " << i;
      EXPECT_EQ(cues[i].nStartCopy, r.cues[i].start) << "cue " << i;
      EXPECT_EQ(cues[i].nSkip, r.cues[i].skip) << "cue " << i;
      EXPECT_EQ(cues[i].nLength, r.cues[i].length) << "cue " << i;
    }
  }
}

TEST_F(AnimeSchedule, ScheduledAnimationsStartAtTheirTickAndHoldThroughTheirCommand) {
  auto c =
      MakeChara({Flow(1, {Cmd(kKindWait, 3), Animated(kKindWait, 2)}), Flow(1, {Cmd(kKindWait, 1), Animated(10, 0)})});
  c->StartFlows(1);
  Tick(*c);  // tick 0: the second flow's animation starts with the flow
  ASSERT_EQ(c->lstTimedAnime.size(), 1u);
  const cTimedAnime& skipped = c->lstTimedAnime.front();
  EXPECT_EQ(skipped.nFlowId, c->vecFlowRun[1].nId);
  EXPECT_EQ(skipped.nRemain, 6);
  EXPECT_EQ(skipped.anime.nTimer, 6);
  EXPECT_EQ(skipped.anime.Seqs[0][2].nDuration, 24) << "a jump is not held";
  for (int t = 1; t < 18 - 12; ++t) Tick(*c);
  EXPECT_EQ(c->lstTimedAnime.size(), 1u);
  Tick(*c);  // tick 6 of the first flow
  ASSERT_EQ(c->lstTimedAnime.size(), 2u);
  const cTimedAnime& held = c->lstTimedAnime.back();
  EXPECT_EQ(held.nFlowId, c->vecFlowRun[0].nId);
  EXPECT_EQ(held.bTimed, 1);
  EXPECT_EQ(held.nRemain, 12);
  EXPECT_EQ(held.nExtra, 12);
  EXPECT_EQ(held.anime.nTimer, 0);
  EXPECT_EQ(held.anime.Seqs[0][2].nValue, 12);
  EXPECT_EQ(held.anime.Seqs[0][2].nDuration, 24 + 11) << "the locked frame lasts the command's frames longer";
}

// A flow that is not running, or is paused, starts none of its animations, even one scheduled for
// its tick 0.
TEST_F(AnimeSchedule, OnlyARunningFlowStartsItsAnimations) {
  auto c = MakeChara({Flow(1, {Cmd(kKindWait, 1), Animated(10, 0)}), Flow(1, {Cmd(kKindWait, 1), Animated(10, 0)})});
  ASSERT_EQ(c->vecFlowRun[0].vecAnimeCue.at(0).nStartTick, 0);
  for (int t = 0; t < 3; ++t) Tick(*c);
  EXPECT_TRUE(c->lstTimedAnime.empty()) << "not running";
  c->StartFlows(1);
  c->vecFlowRun[1].Pause();
  Tick(*c);
  ASSERT_EQ(c->lstTimedAnime.size(), 1u);
  EXPECT_EQ(c->lstTimedAnime.front().nFlowId, c->vecFlowRun[0].nId) << "the paused one starts none";
}

}  // namespace
