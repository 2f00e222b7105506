// Flows of characters placed on a stage, started by their triggers in the play frame: the object
// that fired a trigger bound into a target slot before the flow's conditions are tested, a flow
// whose conditions fail sitting out the frame, the condition list that gates the flow operation, and
// a shot's hit starting only the flows of its group.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "flow_records.h"
#include "play_fixture.h"

using namespace flowrec;

namespace {

class StageFlows : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    SystemData.bFlowGateEarly = SystemData.bFlowNoGate = 0;
  }
  // Sets the stage up again with these characters placed besides the protagonist.
  void Start(std::vector<cEdChara> placed) {
    LoadedStage.vecPlacedChara.resize(1);
    for (cEdChara& c : placed) LoadedStage.vecPlacedChara.push_back(std::move(c));
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
  }
  // The placed character with this character ID.
  cStageChara& Chara(int cid) {
    for (cStageChara& c : scene->lstChara)
      if (c.charDef.nCid == cid) return c;
    ADD_FAILURE() << "no character " << cid;
    return scene->lstChara.front();
  }
  static bool LinkedBy(const cChara& c, const cChara* by, int slot) {
    return std::find(c.vecLinkedBy.begin(), c.vecLinkedBy.end(), cLinkEntry{const_cast<cChara*>(by), slot}) !=
           c.vecLinkedBy.end();
  }
};

constexpr int kHp = 1;
constexpr int kSlot3 = 2;
constexpr int kTrigRiddenByPlayer = 16;  // "主人公に乗られている時"
constexpr int kTrigRidden = 17;          // "キャラに乗られている時"

// Two characters of different forces on one cell touch each other in every tick. The first one's
// flow of the contact trigger asks that the third target's HP be 7 or more; before the stage starts
// the character has put itself (HP 5) into that slot. Bound, the partner takes the slot for the
// test: with HP 8 the flow starts and the partner keeps the slot; with HP 6 the flow does not start
// and the slot gets its object back. Unbound, the test sees the character itself and fails.
TEST_F(StageFlows, TheObjectThatFiredTheTriggerTakesTheSlotBeforeTheConditionsAreTested) {
  struct Row {
    const char* what;
    int bind, partnerHp;
    bool starts;
  };
  const Row rows[] = {
      {"bound, the partner passes", 1, 8, true},
      {"bound, the partner fails", 1, 6, false},
      {"not bound", 0, 8, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    cEdFlow touched = Flow(kTrigTouchedChara, {AddCharaVar(1, 1)}, {StatusAtLeast(3, kHp, 7)});
    touched.bBind = static_cast<std::int8_t>(r.bind);
    touched.nBindSlot = kSlot3;
    Start({Flier(6, 10, 2, 5, 1, {Flow(kTrigStageStart, {SetTarget(kSlot3, 1)}), touched}),
           Flier(6, 10, 3, r.partnerHp, 2, {})});
    cStageChara& binder = Chara(1);
    cStageChara& partner = Chara(2);
    ASSERT_EQ(binder.vecTarget[kSlot3], &binder) << "set before the stage started";
    Frame();
    Frame();
    EXPECT_EQ(binder.vecVar[1], r.starts ? 2 : 0) << "the flow runs once a frame while they touch";
    EXPECT_EQ(binder.vecTarget[kSlot3], r.starts ? &partner : &binder);
    EXPECT_EQ(LinkedBy(partner, &binder, kSlot3), r.starts);
    EXPECT_EQ(LinkedBy(binder, &binder, kSlot3), !r.starts);
    EXPECT_TRUE(partner.vecTarget[kSlot3] == nullptr) << "the partner's own slots are untouched";
  }
}

// A flow of the trigger "常時" that waits for a stage variable, and a second one that counts the
// variable up once a frame. In the first frame the first flow fails and is not considered again
// that frame, although the variable is set in its first tick; in the second frame it starts; later
// it starts again only where its conditions, once held, are not tested any more.
TEST_F(StageFlows, AFlowWhoseConditionsFailSitsOutTheFrame) {
  for (int once : {0, 1}) {
    SCOPED_TRACE(once);
    cEdFlow waits = Flow(kTrigAlways, {AddCharaVar(1, 1)}, {StageVar(1, 1, 0)});
    waits.bCondOnce = static_cast<std::int8_t>(once);
    Start({Flier(6, 10, 2, 5, 1, {waits, Flow(kTrigAlways, {AddStageVar(1, 1)})})});
    cStageChara& c = Chara(1);
    Frame();
    EXPECT_EQ(scene->vecStageVar[1], 1);
    EXPECT_EQ(c.vecVar[1], 0);
    Frame();
    EXPECT_EQ(c.vecVar[1], 1);
    Frame();
    Frame();
    EXPECT_EQ(scene->vecStageVar[1], 4);
    EXPECT_EQ(c.vecVar[1], once ? 3 : 1);
  }
}

// The flow operation of one character starts a flow of its first target, a character of another
// force, when the operation's condition list lets it: the list is tested on the character that
// runs the operation, with its mode, and only when it is switched on.
TEST_F(StageFlows, TheFlowOperationActsOnlyWhenItsConditionListHolds) {
  const cEdCond hpAtLeast50 = StatusAtLeast(0, kHp, 50);
  const cEdCond neverSet = StageVar(1, 1, 2);
  struct Row {
    const char* what;
    int enabled, mode;
    std::vector<cEdCond> conds;
    int hp, targetHp;
    bool acts;
  };
  const Row rows[] = {
      {"a list switched off is not tested", 0, 0, {hpAtLeast50}, 5, 100, true},
      {"all must hold", 1, 0, {hpAtLeast50, neverSet}, 100, 100, false},
      {"one is enough", 1, 1, {neverSet, hpAtLeast50}, 100, 100, true},
      {"tested on the running character", 1, 0, {hpAtLeast50}, 100, 5, true},
      {"not on its target", 1, 0, {hpAtLeast50}, 5, 100, false},
  };
  constexpr int kFlowB = 2;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    cEdCmd start = Command(16, {0, 2, kFlowB, 1});  // "開始", "指定IDのフロー" B, of "ターゲット1"
    start.pCond = NewCondList();
    start.pCond->bEnabled = static_cast<std::int8_t>(r.enabled);
    start.pCond->nMode = static_cast<std::int8_t>(r.mode);
    start.pCond->Conds = r.conds;
    cEdFlow counted = Flow(kTrigNone, {AddCharaVar(1, 1)});
    counted.nId = kFlowB;
    Start({Flier(6, 10, 2, r.hp, 1, {Flow(kTrigStageStart, {SetTarget(0, 2, 3)}), Flow(kTrigAlways, {start})}),
           Flier(9, 10, 3, r.targetHp, 2, {counted})});
    cStageChara& target = Chara(2);
    ASSERT_EQ(Chara(1).vecTarget[0], &target);
    Frame();
    Frame();
    EXPECT_EQ(target.vecVar[1] > 0, r.acts) << target.vecVar[1];
  }
}

// A shot whose hit starts its shooter's flows of "アタックを当てた時" for one group: the shooter fires
// at a character of another force and counts, in a variable of its own per flow, the flows of that
// trigger it carries for groups 0 ("なし"), "a" and "b" that ran. The shot's group "a" starts only
// the flow of group "a", "b" only that of "b"; a shot without a group starts all three.
TEST_F(StageFlows, AHitStartsOnlyTheFlowsOfTheShotsGroup) {
  constexpr int kAttackHit = 20;
  const struct {
    int group;
    bool none, a, b;
  } rows[] = {{1, false, true, false}, {2, false, false, true}, {0, true, true, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.group);
    cEdCmd shot = Shoot(3, 60);
    shot.pShot->bInheritForce = 1;
    shot.pShot->by63 = 1;  // the hit starts flows of the shooter
    shot.pShot->by64 = static_cast<std::int8_t>(r.group);
    std::vector<cEdFlow> flows = {Flow(kTrigAlways, {shot, Command(1, {}, 0, 30000)})};
    for (int group : {0, 1, 2}) {
      cEdFlow counted = Flow(kAttackHit, {AddCharaVar(1 + group, 1)});
      counted.nGroup = static_cast<std::int8_t>(group);
      flows.push_back(counted);
    }
    Start({Flier(6, 10, 2, 5, 1, flows), Flier(9, 10, 3, 5, 2, {})});
    for (int i = 0; i < 10; ++i) Frame();
    const cStageChara& shooter = Chara(1);
    EXPECT_TRUE(scene->lstShot.empty()) << "the shot hit";
    EXPECT_EQ(shooter.vecVar[1] > 0, r.none);
    EXPECT_EQ(shooter.vecVar[2] > 0, r.a);
    EXPECT_EQ(shooter.vecVar[3] > 0, r.b);
  }
}

// The protagonist stands on one platform, a computer-controlled walker on another; both platforms
// are flying block characters whose flows count "主人公に乗られている時" (v1) and "キャラに乗られている時"
// (v2). Once the riders stand on them, every frame of the ride starts both flows on the
// protagonist's platform, and only the second on the walker's: a computer-controlled rider never
// fires the first, not even as it lands. (A flow is considered once a frame, so a trigger fired on
// every tick starts it once a frame.)
TEST_F(StageFlows, APlatformFiresTheProtagonistsRideTriggerOnEveryFrameItCarriesTheProtagonistOnly) {
  auto platform = [](int cx, int cid) {
    cEdChara c = Placed(cx, 11);
    DefFlying(c) = 1;
    DefBlockChara(c) = 1;
    c.nCid = static_cast<std::int8_t>(cid);
    c.Flows = {Flow(kTrigRiddenByPlayer, {AddCharaVar(1, 1)}), Flow(kTrigRidden, {AddCharaVar(2, 1)})};
    return Reread(c);
  };
  cEdChara walker = Placed(8, 10);
  walker.nCid = 3;
  DefForce(walker) = 3;
  Start({platform(2, 1), platform(8, 2), Reread(walker)});
  cPlayer& hero = scene->Player();
  cStageChara& heroPlatform = Chara(1);
  cStageChara& walkerPlatform = Chara(2);
  cStageChara& rider = Chara(3);
  for (int i = 0; i < 30 && !(hero.bRiding && rider.bRiding); ++i) Frame();
  ASSERT_TRUE(hero.bRiding && hero.pRideChara == heroPlatform.nId) << "the protagonist stands on its platform";
  ASSERT_TRUE(rider.bRiding && rider.pRideChara == walkerPlatform.nId) << "the walker stands on its platform";
  const int heroV1 = heroPlatform.vecVar[1], heroV2 = heroPlatform.vecVar[2], walkerV2 = walkerPlatform.vecVar[2];
  for (int frame = 1; frame <= 4; ++frame) {
    Frame();
    EXPECT_EQ(heroPlatform.vecVar[1], heroV1 + frame) << "frame " << frame << " of the ride: ridden by the protagonist";
    EXPECT_EQ(heroPlatform.vecVar[2], heroV2 + frame) << "frame " << frame << " of the ride: ridden by a character";
    EXPECT_EQ(walkerPlatform.vecVar[2], walkerV2 + frame) << "frame " << frame << " of the ride: ridden by the walker";
    EXPECT_EQ(walkerPlatform.vecVar[1], 0) << "frame " << frame << " of the ride: the walker is no protagonist";
  }
}

// A character deletes a flow of its first target, another character, in two ways: itself, when the
// flow goes at once; or by restarting a flow of that character's stage start whose command deletes
// it, when the character's list keeps its places until its frame step because one of its flows is
// running its start. The flow is gone all the same: it never starts or runs again, whether it is a
// flow of the stage start the set-up would start after, one of "常時" its trigger would start or
// that was running, or one that a restart reaches afterwards. Its commands count in a variable of
// the character that runs them, one a tick (a flow of the stage start runs them for the character
// whose start restarted it).
TEST_F(StageFlows, AFlowDeletedWhileItsOwnerRunsAStartIsGoneAtOnce) {
  constexpr int kFlowA = 1;
  constexpr int kFlowB = 2;
  struct Row {
    const char* what;
    int trigger;   // of the deleted flow
    bool setUp;    // deleted before the stage starts, else while it plays
    bool restart;  // restarted by the same flow after the deletion
  };
  const Row rows[] = {
      {"a flow of the stage start, deleted in the set-up", kTrigStageStart, true, false},
      {"a flow of the stage start, deleted and restarted in the set-up", kTrigStageStart, true, true},
      {"a flow of \"常時\", deleted in the set-up", kTrigAlways, true, false},
      {"a flow of \"常時\", deleted and restarted in the set-up", kTrigAlways, true, true},
      {"a flow of \"常時\", deleted while it runs", kTrigAlways, false, false},
  };
  auto op = [](int operation, int id) { return Command(16, {operation, 2, id, 1}, 1); };  // of "ターゲット1"
  for (const Row& r : rows) {
    std::pair<int, int> counted[2];  // the owner's count, the deleting character's
    for (int deferred : {0, 1}) {
      SCOPED_TRACE(std::string(r.what) + (deferred ? ", through the start" : ", at once"));
      std::vector<cEdCmd> deletes = {deferred ? op(0, kFlowA) : op(4, kFlowB)};
      if (r.restart) deletes.push_back(op(0, kFlowB));
      std::vector<cEdCmd> setUp = {SetTarget(0, 2, 3)};
      std::vector<cEdFlow> deleter;
      if (r.setUp) {
        setUp.insert(setUp.end(), deletes.begin(), deletes.end());
        deleter = {Flow(kTrigStageStart, setUp)};
      } else {
        std::vector<cEdCmd> later = {Command(1)};
        later.insert(later.end(), deletes.begin(), deletes.end());
        later.push_back(Command(1, {}, 0, 30000));
        deleter = {Flow(kTrigStageStart, setUp), Flow(kTrigAlways, later)};
      }
      cEdFlow a = Flow(kTrigStageStart, {op(4, kFlowB)});
      a.nId = kFlowA;
      cEdCmd count = AddCharaVar(1, 1);
      count.bParallel = r.trigger == kTrigStageStart;
      cEdFlow b = Flow(r.trigger, std::vector<cEdCmd>(5, count));
      b.nId = kFlowB;
      Start({Flier(6, 10, 2, 5, 1, deleter), Flier(9, 10, 3, 5, 2, {a, b})});
      cStageChara& owner = Chara(2);
      cStageChara& deleting = Chara(1);
      ASSERT_EQ(deleting.vecTarget[0], &owner);
      for (int i = 0; i < 4; ++i) Frame();
      ASSERT_EQ(owner.vecFlowRun.size(), 1u) << "the deleted flow left its owner's list";
      EXPECT_EQ(owner.vecFlowRun[0].pFlow->nId, kFlowA);
      counted[deferred] = {owner.vecVar[1], deleting.vecVar[1]};
      if (r.setUp) {
        EXPECT_EQ(counted[deferred], std::make_pair(0, 0)) << "deleted before it ever started";
      } else if (!deferred) {
        EXPECT_GT(owner.vecVar[1], 0) << "it ran before it was deleted";
      }
    }
    EXPECT_EQ(counted[1], counted[0]) << r.what << ": the deletion through the start is the same as one at once";
  }
}

}  // namespace
