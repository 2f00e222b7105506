/*
 * Checks how conditions on variables decide whether blocks, characters, items and flows take part
 * in a tick. The tests go from a single condition through condition lists and latches up to a
 * whole UpdateActivity pass. Lists placed in LoadedStage become live objects through SetStage, so
 * they are filled before that call. Several tests also read the close post count, which tells a
 * condition that merely fails from one that gets reported.
 */
#include <gtest/gtest.h>

#include "play_fixture.h"
#include "stage/chara_def.h"
#include "stage/condition_lists.h"

namespace {

class Activity : public PlayFixture {
 protected:
  // Gives a condition that fails without reading a variable. This works only for kinds the check
  // does not evaluate: 1, 2 and 3 compare variables, so passing one of those could produce a
  // condition that holds.
  static cEdCond Never(int kind = 0) {
    cEdCond c;
    c.nKind = static_cast<std::int8_t>(kind);
    return c;
  }
};

TEST_F(Activity, ConditionListModes) {
  cChara& subject = scene->Player();
  std::vector<cEdCond> empty;
  EXPECT_EQ(CheckCondList(empty, 0, subject), 1) << "all of none hold";
  EXPECT_EQ(CheckCondList(empty, 1, subject), 0) << "none of none holds";
  EXPECT_EQ(CheckCondList(empty, 2, subject), 0) << "an unknown mode never holds";
  for (int kind : {0, 8, 20, -1}) {
    cEdCond c = Never(kind);
    EXPECT_EQ(CheckCond(c, subject), 0) << kind;
    std::vector<cEdCond> one = {c};
    EXPECT_EQ(CheckCondList(one, 0, subject), 0) << kind;
    EXPECT_EQ(CheckCondList(one, 1, subject), 0) << kind;
  }
  // Unknown kinds and modes simply fail; unlike a variable index out of range, they post nothing.
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

TEST_F(Activity, VariableConditionsCompareByTheirOperator) {
  cChara& subject = scene->Player();
  SaveData.Vars[5] = 3;
  scene->vecStageVar[7] = 10;
  subject.vecVar[2] = -9;
  // Kind picks the variable list: 1 the save data, 2 the stage, 3 the character. The variable is
  // the left operand, so 10 against 11 fails under operator 2. Operators 6 and 7 test
  // divisibility: -9 with 3 holds under 6 and fails under 7, while -9 with 4 holds under 7. A
  // value of 0 gives the same results as 3, and the unknown operator 8 fails.
  struct {
    int kind, var, value, op;
    int holds;
  } cases[] = {
      {1, 5, 3, 0, 1},  {1, 5, 3, 1, 0},  {1, 5, 4, 5, 1}, {2, 7, 10, 2, 1}, {2, 7, 11, 2, 0},
      {2, 7, 10, 4, 0}, {3, 2, 3, 6, 1},  {3, 2, 3, 7, 0}, {3, 2, 0, 6, 1},  {3, 2, 0, 7, 0},
      {3, 2, 4, 7, 1},  {3, 2, -9, 3, 1}, {1, 5, 3, 8, 0},
  };
  for (auto k : cases) {
    cEdCond c;
    c.nKind = static_cast<std::int8_t>(k.kind);
    c.nVarIndex = static_cast<std::int16_t>(k.var);
    c.nValue = k.value;
    c.nOperator = static_cast<std::int8_t>(k.op);
    EXPECT_EQ(CheckCond(c, subject), k.holds) << k.kind << " " << k.value << " op " << k.op;
  }
  // At least one of two: a failing and a holding condition.
  cEdCond fails, holds;
  fails.nKind = holds.nKind = 1;
  fails.nVarIndex = holds.nVarIndex = 5;
  fails.nValue = 4;
  holds.nValue = 3;
  std::vector<cEdCond> both = {fails, holds};
  EXPECT_EQ(CheckCondList(both, 1, subject), 1);
  EXPECT_EQ(CheckCondList(both, 0, subject), 0);
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

TEST_F(Activity, ALatchedBlockStaysWhenItsVariableChangesBack) {
  cEdCond when;
  when.nKind = 1;
  when.nVarIndex = 9;
  when.nValue = 1;
  // Each pass needs a new cell, because HitKind itself sets bLatched once the conditions hold. The
  // last call then differs only by the latch switch: the variable is back at 0, so the result is 0
  // without it and 1 with it.
  for (int latch : {0, 1}) {
    cBlockCell cell;
    cell.nImage = 3;
    cell.nHitKind = 1;
    cell.Conds = {when};
    cell.bCondLatch = static_cast<std::int8_t>(latch);
    SaveData.Vars[9] = 0;
    EXPECT_EQ(cell.HitKind(0), 0) << "hidden while the variable does not match";
    SaveData.Vars[9] = 1;
    EXPECT_EQ(cell.HitKind(0), 1);
    EXPECT_EQ(cell.bLatched, 1) << "the flag is set, latch switch or not";
    SaveData.Vars[9] = 0;
    EXPECT_EQ(cell.HitKind(0), latch) << latch;
  }
}

TEST_F(Activity, AVariableOutsideItsListIsReported) {
  cEdCond c;
  c.nKind = 1;
  c.nVarIndex = 5000;
  CheckCond(c, scene->Player());
  EXPECT_EQ(plat::ClosePostCount(), 1);
  c.nKind = 3;
  // Index 9 lies outside the character's own list. The post count adds up over the test, hence 2
  // after this second check.
  c.nVarIndex = 9;
  CheckCond(c, scene->Player());
  EXPECT_EQ(plat::ClosePostCount(), 2);
}

TEST_F(Activity, ALatchedOwnerHoldsOnceItsConditionsHeld) {
  LoadedStage.vecPlacedChara.push_back(Placed(5, 5));
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  cStageChara& c = scene->lstChara.front();
  EXPECT_EQ(scene->CheckCharaCond(c), 1) << "no conditions";
  c.charDef.Conds = {Never()};
  // Set by hand to stand for conditions that held earlier; it counts only together with
  // bCondLatch.
  c.bCondMet = 1;
  EXPECT_EQ(scene->CheckCharaCond(c), 0) << "without the latch the flag is not consulted";
  c.charDef.bCondLatch = 1;
  EXPECT_EQ(scene->CheckCharaCond(c), 1);
  c.bCondMet = 0;
  EXPECT_EQ(scene->CheckCharaCond(c), 0);

  // The block cell keeps its latch in its own byte; an empty cell list always holds.
  cBlockCell cell;
  cell.nImage = 3;
  cell.nHitKind = 1;
  EXPECT_EQ(CheckEntryCond(cell), 1);
  cell.Conds = {Never()};
  EXPECT_EQ(cell.HitKind(1), 0) << "a hidden block stops nothing";
  cell.bCondLatch = 1;
  cell.bLatched = 1;
  EXPECT_EQ(cell.HitKind(1), 1);
  EXPECT_EQ(cell.HitKind(cell.nHitExcept), 0);

  cEdFlow flow;
  cFlowRun run;
  EXPECT_EQ(scene->CheckObjCond(run, c), 1) << "an instance without a flow has nothing to test";
  // The run only points at the flow, so the edits to the flow below reach it without assigning
  // again.
  run.pFlow = &flow;
  EXPECT_EQ(scene->CheckObjCond(run, c), 1);
  flow.Conds = {Never()};
  EXPECT_EQ(scene->CheckObjCond(run, c), 0);
  flow.bCondOnce = 1;
  run.bCondLatched = 1;
  EXPECT_EQ(scene->CheckObjCond(run, c), 1);
}

TEST_F(Activity, ACharacterWhoseConditionsFailSitsOutTheTick) {
  cEdChara hidden = Placed(5, 5);
  hidden.Conds = {Never()};
  LoadedStage.vecPlacedChara.push_back(hidden);
  LoadedStage.vecPlacedChara.push_back(Placed(6, 5));
  cEdItem item;
  item.Conds = {Never()};
  LoadedStage.vecPlacedItem = {item, cEdItem()};
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 2u);
  scene->UpdateActivity();
  const cStageChara& a = scene->lstChara.front();
  const cStageChara& b = scene->lstChara.back();
  EXPECT_EQ(a.bActive + a.bOnScreen + a.bAwake, 0);
  EXPECT_EQ(b.bActive, 1);
  EXPECT_EQ(b.bOnScreen, 1);
  EXPECT_EQ(b.bAwake, 1);
  ASSERT_EQ(scene->lstItem.size(), 2u);
  EXPECT_EQ(scene->lstItem.front().bActive, 0);
  EXPECT_EQ(scene->lstItem.back().bActive, 1);
  EXPECT_EQ(scene->Player().bActive, 1);
  EXPECT_EQ(scene->Player().bOnScreen, 1);
}

TEST_F(Activity, AGroupSwitchWakesMembersEarlierInTheList) {
  // The first member stands far outside the view, the second inside it.
  cEdChara far = Placed(38, 5), near = Placed(4, 5);
  // The far member comes first in the list, so it can wake only if the switch set by the later,
  // near one still reaches it.
  for (cEdChara* c : {&far, &near}) {
    DefInGroup(*c) = 1;
    DefGroupNo(*c) = 59;
  }
  cEdChara loner = Placed(37, 5);
  LoadedStage.vecPlacedChara.insert(LoadedStage.vecPlacedChara.end(), {far, near, loner});
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 3u);
  // A leftover switch of a group nobody here belongs to, which the update has to clear.
  scene->vecGroupSwitch[3] = 1;
  scene->UpdateActivity();
  auto it = scene->lstChara.begin();
  EXPECT_EQ(it->bInRange, 0);
  EXPECT_EQ(it->bAwake, 1);
  ++it;
  EXPECT_EQ(it->bAwake, 1);
  ++it;
  EXPECT_EQ(it->bAwake, 0) << "no group";
  EXPECT_EQ(scene->vecGroupSwitch[3], 0) << "the switches start every tick cleared";
  EXPECT_EQ(scene->vecGroupSwitch[59], 1);
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

}  // namespace
