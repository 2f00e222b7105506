/*
 * Checks when a character's flows start, stay out, or start again within one frame and across
 * frames. Most tests build a character from a list of flows, fire a trigger, and then read the run
 * flags, the variables the flows add to, or the letter tables. Tick steps the started flows, so a
 * variable's value tells how many steps its flow took. ResetFlowFlags begins a new frame: without
 * it, a second firing is refused for flows that already started.
 */
#include <gtest/gtest.h>

#include "flow_fixture.h"

using namespace flowfix;

namespace flow_trigger {

constexpr int kLetterA = 1;
constexpr int kKeyButton1 = 11;
constexpr int kKeyRight = 2;

class FlowTrigger : public FlowFixture {
 protected:
  // The index follows the order in which the flows were given to MakeChara.
  static bool Running(const cChara& c, int i) { return c.vecFlowRun[static_cast<std::size_t>(i)].bRunning != 0; }
  // The start of a frame and one tick of the trigger "常時" and the flows, as the play frame runs them.
  static void Frame(cChara& c) {
    // The reset comes first, or flows started in the previous frame would be refused; firing
    // before the tick gives a new flow its first step in the same frame.
    c.ResetFlowFlags();
    c.StartFlows(0);
    Tick(c);
  }
};

TEST_F(FlowTrigger, ATriggerStartsItsFlowsAndClearsTheCurrentPointers) {
  auto c = MakeChara({Flow(1, {AddVar(1, 1)}), Flow(2, {AddVar(1, 1)}), Flow(1, {AddVar(1, 1)})});
  // Both pointers are set beforehand so that finding them null afterwards proves the firing
  // cleared them.
  scene->pCurObj = c.get();
  scene->pCurFlowRun = &c->vecFlowRun[1];
  c->StartFlows(1);
  EXPECT_TRUE(Running(*c, 0));
  EXPECT_FALSE(Running(*c, 1));
  EXPECT_TRUE(Running(*c, 2));
  EXPECT_EQ(c->vecFlowRun[0].bStartedThisFrame, 1);
  EXPECT_EQ(scene->pCurObj, nullptr);
  EXPECT_EQ(scene->pCurFlowRun, nullptr);
  EXPECT_EQ(scene->pCurElem, nullptr);
}

TEST_F(FlowTrigger, AFlowStartsAtMostOncePerFrame) {
  auto c = MakeChara({Flow(1, {AddVar(1, 1)})});
  c->StartFlows(1);
  Tick(*c);
  EXPECT_FALSE(Running(*c, 0));
  c->StartFlows(1);
  EXPECT_FALSE(Running(*c, 0)) << "started this frame";
  c->ResetFlowFlags();
  c->StartFlows(1);
  EXPECT_TRUE(Running(*c, 0));
}

TEST_F(FlowTrigger, OnlyTheGroupGivenStarts) {
  // The last argument of Flow is its group: firing group 3 passes over group 2 and also the flow
  // that names no group.
  auto c = MakeChara({Flow(1, {AddVar(1, 1)}, 0, 2), Flow(1, {AddVar(1, 1)}, 0, 3), Flow(1, {AddVar(1, 1)})});
  c->StartFlowsByTrigger(1, nullptr, 3);
  EXPECT_FALSE(Running(*c, 0));
  EXPECT_TRUE(Running(*c, 1));
  EXPECT_FALSE(Running(*c, 2));
}

// A flow whose key is not held is considered once; the gate decides whether it is considered again
// in the same frame once the key is held.
TEST_F(FlowTrigger, TheOncePerFrameGate) {
  struct Row {
    int early, none, group;  // the first firing names this group
    bool startsSecond;
  };
  // The flow is in group 1. Firing group 0 still considers it, so its unheld key uses up the
  // frame's one chance; firing group 5 skips it, unless the early gate marks it before the group
  // is compared.
  const Row rows[] = {
      {0, 0, 0, false},  // considered at the first firing
      {0, 1, 0, true},   // no gate
      {0, 0, 5, true},   // a flow of another group is not considered
      {1, 0, 5, false},  // unless the gate comes first
      {1, 1, 5, true},
  };
  for (const Row& r : rows) {
    SystemData.bFlowGateEarly = r.early;
    SystemData.bFlowNoGate = r.none;
    cEdFlow f = Flow(1, {AddVar(1, 1)}, 0, 1);
    f.KeyConds.push_back(Keys({kKeyButton1}));
    auto c = MakeChara({f});
    // The input list outlives a row, so the button held at the end of one row must not carry over
    // into the next.
    InputList[0].ClearRuns();
    Input(0, 0);
    c->ResetFlowFlags();
    c->StartFlowsByTrigger(1, nullptr, static_cast<std::int8_t>(r.group));
    Input(0, 1);
    c->StartFlowsByTrigger(1, nullptr, 1);
    EXPECT_EQ(Running(*c, 0), r.startsSecond) << r.early << r.none << r.group;
  }
}

TEST_F(FlowTrigger, FlowsOfOneLetterDoNotRunTogether) {
  auto c =
      MakeChara({Flow(0, {AddVar(1, 1, 1)}, kLetterA), Flow(0, {AddVar(2, 1)}, kLetterA), Flow(0, {AddVar(3, 1)})});
  Frame(*c);
  EXPECT_TRUE(Running(*c, 0));
  EXPECT_EQ(c->vecVar[2], 0) << "the letter is taken";
  EXPECT_EQ(c->vecVar[3], 1);
  // The first flow adds 1 on each of its six steps: one in the frame above and five here, which
  // gives 6 and ends it.
  for (int i = 0; i < 5; ++i) Frame(*c);
  EXPECT_EQ(c->vecVar[1], 6);
  EXPECT_EQ(c->vecVar[2], 0) << "not while the first runs";
  EXPECT_FALSE(Running(*c, 0)) << "its letter is released at the end of the step";
  Frame(*c);
  EXPECT_EQ(c->vecVar[1], 7) << "the first flow of the letter comes first again";
  EXPECT_EQ(c->vecVar[2], 0);
  c->vecFlowRun[0].End(*c);
  // The letter is still taken when the first of these six frames fires its trigger and is released
  // only in that frame's tick, so the second flow runs in the other five.
  for (int i = 0; i < 6; ++i) Frame(*c);
  EXPECT_EQ(c->vecVar[1], 7) << "ended";
  EXPECT_EQ(c->vecVar[2], 5) << "from the frame after the ended flow released the letter";
}

TEST_F(FlowTrigger, ALetterStartedThisFrameKeepsOthersOutEvenWhenItEndedAlready) {
  auto c = MakeChara({Flow(0, {AddVar(1, 1)}, kLetterA), Flow(0, {AddVar(2, 1)}, kLetterA)});
  c->ResetFlowFlags();
  c->StartFlows(0);
  Tick(*c);
  EXPECT_EQ(c->vecLetterRunning[kLetterA], 0) << "ended and released";
  // No reset precedes this firing, so the letter still counts as started although nothing holds it
  // any more.
  c->StartFlows(0);
  EXPECT_FALSE(Running(*c, 1)) << "started this frame";
}

TEST_F(FlowTrigger, HeldKeysStartAFlowOnceUnlessItRepeats) {
  cEdFlow once = Flow(1, {AddVar(1, 1)});
  once.KeyConds.push_back(Keys({kKeyButton1}));
  cEdFlow repeat = Flow(1, {AddVar(2, 1)});
  repeat.KeyConds.push_back(Keys({kKeyButton1}));
  repeat.bKeyHold = 1;
  auto c = MakeChara({once, repeat});
  // The first flow needs a fresh press and starts in frames 1 and 5; the one with bKeyHold starts
  // in each frame with the button down, 1, 2, 3 and 5.
  const std::uint16_t buttons[] = {1, 1, 1, 0, 1};
  for (std::uint16_t b : buttons) {
    Input(0, b);
    c->ResetFlowFlags();
    c->StartFlows(1);
    Tick(*c);
  }
  EXPECT_EQ(c->vecVar[1], 2) << "pressed, held, held, released, pressed";
  EXPECT_EQ(c->vecVar[2], 4);
}

TEST_F(FlowTrigger, HeldKeysOfALetteredFlowKeepItsLetterTakenForTheFrame) {
  cEdFlow keyed = Flow(0, {AddVar(1, 1)}, kLetterA);
  keyed.KeyConds.push_back(Keys({kKeyButton1}));
  auto c = MakeChara({keyed, Flow(0, {AddVar(2, 1)}, kLetterA)});
  Input(0, 1);
  Frame(*c);
  EXPECT_EQ(c->vecVar[1], 1);
  Input(0, 1);
  c->ResetFlowFlags();
  // TestFlowKeys is called directly here, and the earlier firing left the current object null, so
  // the test sets it itself.
  scene->pCurObj = c.get();
  // The result 0 refuses the start, yet the call also marks the letter as taken, which the next
  // three checks show.
  EXPECT_EQ(c->TestFlowKeys(c->vecFlowRun[0]), 0);
  EXPECT_EQ(c->vecLetterRunning[kLetterA], 1);
  EXPECT_EQ(c->vecLetterStopped[kLetterA], 1);
  EXPECT_EQ(c->bLettersChanged, 1);
  Tick(*c);
  EXPECT_EQ(c->vecLetterRunning[kLetterA], 0) << "cleared at the end of the step";
  Input(0, 1);
  Frame(*c);
  EXPECT_EQ(c->vecVar[2], 0) << "the held keys keep the other flow of the letter out";
}

// Held keys keep a letter taken only for a flow of the trigger "常時": a flow of another trigger
// whose keys stay held leaves its letter free for the other flows.
TEST_F(FlowTrigger, HeldKeysOfAFlowOfAnotherTriggerLeaveItsLetterFree) {
  cEdFlow keyed = Flow(1, {AddVar(1, 1)}, kLetterA);
  keyed.KeyConds.push_back(Keys({kKeyButton1}));
  auto c = MakeChara({keyed, Flow(0, {AddVar(2, 1)}, kLetterA)});
  Input(0, 1);
  c->ResetFlowFlags();
  c->StartFlows(1);
  Tick(*c);
  EXPECT_EQ(c->vecVar[1], 1);
  Input(0, 1);
  c->ResetFlowFlags();
  scene->pCurObj = c.get();
  EXPECT_EQ(c->TestFlowKeys(c->vecFlowRun[0]), 0) << "held since the last match";
  EXPECT_EQ(c->vecLetterRunning[kLetterA], 0);
  EXPECT_EQ(c->vecLetterStopped[kLetterA], 0);
  c->StartFlows(0);
  EXPECT_TRUE(Running(*c, 1)) << "the letter is free";
}

TEST_F(FlowTrigger, AFlowRecordsTheDirectionHeldWhenItStarts) {
  auto c = MakeChara({Flow(1, {AddVar(1, 1)})});
  Input(DIR_RIGHT);
  c->StartFlows(1);
  EXPECT_EQ(c->vecFlowRun[0].nStartInput, kKeyRight);
}

TEST_F(FlowTrigger, FirstHeldDirection) {
  struct Row {
    std::uint16_t dir;
    int want;
  };
  // A diagonal has its own code, 5 for left with up, instead of that of either part; left with
  // right gives 9, not the 1 of left alone.
  for (const Row r : {Row{0, 0}, Row{DIR_LEFT, 1}, Row{DIR_DOWN, 4}, Row{DIR_LEFT | DIR_UP, 5},
                      Row{DIR_RIGHT | DIR_DOWN, 8}, Row{DIR_LEFT | DIR_RIGHT, 9}}) {
    cInput in;
    in.wDir = r.dir;
    in.RecordRuns();
    EXPECT_EQ(cChara::FirstHeldDirection(in), r.want) << r.dir;
  }
}

TEST_F(FlowTrigger, NeitherPausedNorEndedFlowsStart) {
  auto c = MakeChara({Flow(1, {AddVar(1, 1)}), Flow(1, {AddVar(1, 1)})});
  c->vecFlowRun[0].Pause();
  // End lasts beyond the frame, unlike the once-per-frame refusal: a later reset does not let the
  // flow start again.
  c->vecFlowRun[1].End(*c);
  c->StartFlows(1);
  EXPECT_FALSE(Running(*c, 0));
  EXPECT_FALSE(Running(*c, 1));
}

}  // namespace flow_trigger
