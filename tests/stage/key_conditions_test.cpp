/*
 * Checks how a flow's key conditions are recognised in a player's recorded input, which is kept
 * per key as runs of pressed or released frames, newest first. The tests climb from the test of
 * one run, through the state at the current frame and the cursor that walks the runs, up to whole
 * sequences and flows that keep firing. Play adds frames to the history, and Match then judges
 * that history with a newly built character. Played frames add up within a test, so cases that
 * need their own history clear or replace the input first.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow_fixture.h"
#include "stage/key_cursor.h"

using namespace flowfix;

namespace key_conditions {

// Indexes into a condition's KeyStates and into the cursor's nRun and nCount: the directions come
// first, the buttons after them.
constexpr int kKeyNeutral = 0, kKeyLeft = 1, kKeyRight = 2, kKeyDown = 4, kKeyAnyDir = 9;
constexpr int kKeyButton1 = 11, kKeyButton2 = 12;

// Starts from a condition that asks for no key and marks the given ones with state 2, which
// demands that they are not held.
cEdKeyCond Released(std::vector<int> keys, int mode = 0) {
  cEdKeyCond k = Keys({}, mode);
  for (int i : keys) k.KeyStates[static_cast<std::size_t>(i)] = 2;
  return k;
}

class KeyConds : public FlowFixture {
 protected:
  // Frames of input, oldest first: a direction letter (. none, L R U D) and the button bits as a digit
  // (1 button 1, 2 button 2, 3 both).
  static void Play(const std::string& frames) {
    // Each frame takes three characters, and the third, a space, is never read. "R1 " is thus
    // right with button 1, and '3' gives bits 1 and 2, both buttons.
    for (std::size_t i = 0; i + 1 < frames.size(); i += 3) {
      std::uint16_t dir = 0;
      switch (frames[i]) {
        case 'L': dir = DIR_LEFT; break;
        case 'R': dir = DIR_RIGHT; break;
        case 'U': dir = DIR_UP; break;
        case 'D': dir = DIR_DOWN; break;
        // The diagonals, as they lie on a keyboard: Q up-left, E up-right, Z down-left, C down-right.
        case 'Q': dir = DIR_UP | DIR_LEFT; break;
        case 'E': dir = DIR_UP | DIR_RIGHT; break;
        case 'Z': dir = DIR_DOWN | DIR_LEFT; break;
        case 'C': dir = DIR_DOWN | DIR_RIGHT; break;
        default: break;
      }
      Input(dir, static_cast<std::uint16_t>(frames[i + 1] - '0'));
    }
  }
  // The sequence of a flow against the input so far, with the character as the current object.
  int Match(std::vector<cEdKeyCond> keys, int slack, int facing = 1) {
    cEdFlow f = Flow(1, {});
    f.KeyConds = std::move(keys);
    f.nKeyGap = static_cast<std::int8_t>(slack);
    // The fixture owns the character because pCurObj keeps pointing at it after the return. Each
    // call destroys the one before, so pCurObj has to be set again.
    chara = MakeChara({f});
    chara->nFacing = facing;
    scene->pCurObj = chara.get();
    cFlowRun& run = chara->vecFlowRun[0];
    return chara->MatchKeyConds(run, run.vecKeyConds, slack);
  }
  std::unique_ptr<cChara> chara;
};

TEST(KeyRunMatches, PressedAndReleasedRuns) {
  cEdKeyCond k = Keys({});
  k.bAnyDuration = 0;
  k.nMinFrames = 3;
  k.nMaxFrames = 5;
  // The count passed in is what the limits are held against, not the run's own 9 frames: 2 fails
  // and 3 passes on the same run. Both limits are inclusive.
  const INPUTRUN on{1, 9}, off{0, 9};
  EXPECT_FALSE(cChara::KeyRunMatches(on, 2, k, 1));
  EXPECT_TRUE(cChara::KeyRunMatches(on, 3, k, 1));
  EXPECT_TRUE(cChara::KeyRunMatches(on, 5, k, 1));
  EXPECT_FALSE(cChara::KeyRunMatches(on, 6, k, 1));
  EXPECT_FALSE(cChara::KeyRunMatches(off, 4, k, 1));
  // Any duration lifts the limits of 3 and 5, so 60 passes, but a count of 0 still fails. The last
  // argument is the wanted state, 1 pressed or 2 released; 0 and 3 match neither run.
  k.bAnyDuration = 1;
  EXPECT_TRUE(cChara::KeyRunMatches(on, 60, k, 1));
  EXPECT_FALSE(cChara::KeyRunMatches(on, 0, k, 1));
  EXPECT_TRUE(cChara::KeyRunMatches(off, 1, k, 2));
  EXPECT_FALSE(cChara::KeyRunMatches(off, 0, k, 2));
  EXPECT_FALSE(cChara::KeyRunMatches(on, 1, k, 2));
  EXPECT_FALSE(cChara::KeyRunMatches(on, 1, k, 0));
  EXPECT_FALSE(cChara::KeyRunMatches(on, 1, k, 3));
}

TEST_F(KeyConds, CurrentStatesByMode) {
  Play("R1 ");  // right and button 1 held
  const cInput& in = InputList[0];
  struct Row {
    cEdKeyCond key;
    bool want;
    const char* what;
  };
  // Mode 0 wants every given key to agree, mode 1 at least one, mode 2 exactly one.
  const Row rows[] = {
      {Keys({}), true, "no key given"},
      {Keys({kKeyRight, kKeyButton1}), true, "all held"},
      {Keys({kKeyRight, kKeyButton2}), false, "one not held"},
      {Keys({kKeyLeft, kKeyButton2}, 1), false, "none held"},
      {Keys({kKeyLeft, kKeyButton1}, 1), true, "one of them"},
      {Keys({kKeyRight, kKeyButton1}, 2), false, "exactly one, but both held"},
      {Keys({kKeyRight, kKeyButton2}, 2), true, "exactly one"},
      {Released({kKeyLeft, kKeyButton2}), true, "both released"},
      {Released({kKeyNeutral}), true, "not neutral"},
      {Keys({kKeyAnyDir}), true, "any direction"},
  };
  for (const Row& r : rows) EXPECT_EQ(cChara::TestKeyCondNow(r.key, in) != 0, r.want) << r.what;
}

TEST_F(KeyConds, TheCursorMovesOverRuns) {
  // Button 1: held 4 frames, released 3, held 2 (newest).
  Play("01 01 01 01 00 00 00 01 01 ");
  const cInput& in = InputList[0];
  KeyCursor c;
  // The cursor starts in run 0 with all of its 2 frames still ahead of it going back.
  c.nCount[kKeyButton1] = 2;
  struct Step {
    int frames, run, count;
  };
  // Back into older runs; forward again (taking off the length of the run entered).
  const Step steps[] = {{-1, 0, 1}, {-1, 1, 3}, {-3, 2, 4}, {-3, 2, 1}, {1, 2, 2}, {3, 1, 2}};
  // Back from count 1, one frame uses up run 0 and enters run 1 with its full 3; three more enter
  // run 2 with 4. The last step takes count 2 to 5, past the 4 frames of run 2, so run 1 is
  // entered and 5 - 3 leaves 2.
  for (const Step& s : steps) {
    cChara::MoveKeyCursor(c, in, s.frames);
    EXPECT_EQ(c.nRun[kKeyButton1], s.run) << s.frames;
    EXPECT_EQ(c.nCount[kKeyButton1], s.count) << s.frames;
  }
  cChara::MoveKeyCursor(c, in, 100);
  EXPECT_EQ(c.nRun[kKeyButton1], 0) << "not beyond the newest run";
  cChara::MoveKeyCursor(c, in, -1000);
  EXPECT_EQ(c.nRun[kKeyButton1], 31) << "not beyond the oldest";
}

TEST_F(KeyConds, TheLastConditionIsMatchedAtTheCurrentFrame) {
  Play("R0 R0 ");
  EXPECT_TRUE(Match({Keys({kKeyRight})}, 0));
  EXPECT_FALSE(Match({Keys({kKeyLeft})}, 0));
  // An empty sequence matches nothing, whatever is held.
  EXPECT_FALSE(Match({}, 0));
}

TEST_F(KeyConds, ASequenceFollowsTheRunsBackwards) {
  const std::vector<cEdKeyCond> downRight = {Keys({kKeyDown}), Keys({kKeyRight})};
  struct Row {
    const char* frames;
    int slack;
    bool want;
  };
  // Matching starts at the newest frame and steps back over the right run. In "D0 D0 .0 .0 R0 "
  // that lands on a neutral frame with down 2 frames further back, within the slack of 3; with
  // four neutral frames it is 4 back and fails.
  const Row rows[] = {
      {"D0 D0 D0 R0 ", 0, true},        {"D0 D0 D0 R0 R0 R0 ", 0, true},  // the right run is stepped over whole
      {"D0 D0 .0 R0 ", 0, false},       {"D0 D0 .0 .0 R0 ", 3, true},     // slack: down up to 3 frames earlier
      {"D0 .0 .0 .0 .0 R0 ", 3, false}, {"R0 D0 ", 3, false},             // the wrong order
  };
  for (const Row& r : rows) {
    InputList[0].ClearRuns();
    Play(r.frames);
    EXPECT_EQ(Match(downRight, r.slack) != 0, r.want) << r.frames << " slack " << r.slack;
  }
}

TEST_F(KeyConds, WithSlackKeysPressedTogetherAreNoSequence) {
  const std::vector<cEdKeyCond> buttonThenRight = {Keys({kKeyButton1}), Keys({kKeyRight})};
  Play(".0 .0 .0 R1 ");
  EXPECT_FALSE(Match(buttonThenRight, 2));
  // With the flag set, two keys that go down in the same frame count as a sequence at slack 2, yet
  // still not at slack 0.
  SystemData.bCompat669 = 1;
  EXPECT_TRUE(Match(buttonThenRight, 2));
  EXPECT_FALSE(Match(buttonThenRight, 0));
}

TEST_F(KeyConds, MirroredKeysFollowTheCurrentCharacter) {
  cEdKeyCond right = Keys({kKeyRight});
  right.bMirror = 1;
  Play("L0 ");
  EXPECT_TRUE(Match({right}, 0, 0)) << "facing left, right means left";
  EXPECT_FALSE(Match({right}, 0, 1));
  right.bMirror = 0;
  // Without bMirror the facing plays no part, so holding left does not meet a right entry even for
  // a character facing left.
  EXPECT_FALSE(Match({right}, 0, 0));
}

// Facing left, each mirrored direction entry is met by the direction across the vertical axis.
TEST_F(KeyConds, EveryDirectionEntryMirrorsAcrossTheVerticalAxis) {
  struct Row {
    int entry;
    const char* held;
  };
  // Entries 5 to 8 are the diagonals: up-right meets entry 5, so unmirrored it is up-left. Up,
  // down and any direction (3, 4 and 9) are the same after mirroring.
  const Row rows[] = {{1, "R0 "}, {2, "L0 "}, {3, "U0 "}, {4, "D0 "}, {5, "E0 "},
                      {6, "C0 "}, {7, "Q0 "}, {8, "Z0 "}, {9, "U0 "}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "entry " << r.entry);
    // Assigning may move the list's storage, so the player's input pointer must be taken again.
    InputList.assign(1, cInput());
    scene->vecPlayer[0].lpInput = &InputList[0];
    Play(r.held);
    cEdKeyCond k = Keys({r.entry});
    k.bMirror = 1;
    EXPECT_TRUE(Match({k}, 0, 0));
  }
}

TEST_F(KeyConds, TheStepBackIsChosenByMode) {
  // Button 1 held 3 frames, button 2 held 1: all of them steps back by the shorter run, any of them
  // by the longer one.
  Play("01 01 03 ");
  const cEdKeyCond both = Keys({kKeyButton1, kKeyButton2});
  cEdKeyCond any = Keys({kKeyButton1, kKeyButton2}, 1);
  const cEdKeyCond one = Keys({kKeyButton2}, 2);
  struct Row {
    const cEdKeyCond& key;
    int want;
  };
  for (const Row& r : {Row{both, 1}, Row{any, 3}, Row{one, 1}}) {
    cEdFlow f = Flow(1, {});
    chara = MakeChara({f});
    scene->pCurObj = chara.get();
    KeyCursor c;
    // Every key starts at its newest run with that run's whole length, directions from one table
    // and buttons from the other.
    for (int k = 0; k < kKeyCount; ++k)
      c.nCount[k] = k < kDirKeyCount ? InputList[0].vecDirRuns[k][0].nFrames
                                     : InputList[0].vecButtonRuns[k - kDirKeyCount][0].nFrames;
    // Starts at a value no row expects, so a step that was not written would show.
    int matched = -1;
    EXPECT_TRUE(chara->MatchKeyStep(r.key, c, matched));
    EXPECT_EQ(matched, r.want) << r.key.nMode;
  }
}

TEST_F(KeyConds, ARepeatingSequenceKeepsFiringOnItsLastCondition) {
  cEdFlow f = Flow(1, {});
  f.KeyConds = {Keys({kKeyDown}), Keys({kKeyRight})};
  f.nKeyGap = 0;
  f.bKeyHold = 1;
  chara = MakeChara({f});
  cFlowRun& run = chara->vecFlowRun[0];
  Play("D0 R0 ");
  scene->pCurObj = chara.get();
  EXPECT_EQ(chara->TestFlowKeys(run), 1);
  Play("R0 R0 R0 ");  // the down press is long gone
  EXPECT_EQ(chara->TestFlowKeys(run), 1);
  // The neutral frame passes without a TestFlowKeys call, so the flow stays recognised. The
  // history alone would not match, since at gap 0 the frame before right is neutral, not down.
  Play(".0 R0 ");
  EXPECT_EQ(chara->TestFlowKeys(run), 1) << "still recognised";
  // Here the flow is tested while right is up, which ends the recognition; the next right press
  // then lacks a down just before it.
  Play(".0 ");
  EXPECT_EQ(chara->TestFlowKeys(run), 0);
  Play("R0 ");
  EXPECT_EQ(chara->TestFlowKeys(run), 0) << "once broken it needs the whole sequence";
}

}  // namespace key_conditions
