// Assignments of the code language: ranges and widths of their targets, and what they set going.
#include <gtest/gtest.h>

#include <functional>

#include "code_fixture.h"
#include "platform/messages.h"
#include "stage/clamp_int.h"

namespace {

// ClampInt both returns the clamped value and writes it back into its argument, so both are
// checked. The cases include the two ends of the 32-bit range, where comparing by subtraction
// would overflow, and ranges with equal bounds, which force one value.
TEST(ClampInt, ToTheNearerBound) {
  struct Case {
    std::int32_t value, min, max, expected;
  } cases[] = {{5, 0, 10, 5},
               {-1, 0, 10, 0},
               {11, 0, 10, 10},
               {0, 0, 0, 0},
               {-2147483647 - 1, -5, 5, -5},
               {2147483647, -5, 5, 5},
               {7, 999999, 999999, 999999}};
  for (const Case& c : cases) {
    std::int32_t v = c.value;
    EXPECT_EQ(ClampInt(v, c.min, c.max), c.expected) << c.value;
    EXPECT_EQ(v, c.expected) << c.value;
  }
}

// One assignment: the text, the field it lands in and the value it must hold afterwards.
struct AssignCase {
  const char* text;
  // A function and not a pointer, so that one table can reach into any object of the fixture; it
  // is called after the text has run.
  std::function<std::int32_t(CodeTest&)> field;
  std::int32_t expected;
};

class CodeAssign : public CodeTest {};

// The cases run in order on one fixture and nothing is reset between them. "my.hp = 999999" gives
// 50 only because it stands before "my.mhp = 2000000", which raises the maximum; the same goes for
// SP and "my.msp". Put new cases where the earlier ones have not moved the bounds they expect. A
// name without a prefix, such as v3, means the runner, and tg3 is the third target slot, which
// holds tg2.
TEST_F(CodeAssign, TargetsTakeTheirRangeAndWidth) {
  const AssignCase cases[] = {
      {"my.v1 = 1000000", [](CodeTest& t) { return t.me.vars[1]; }, 999999},
      {"my.v8 = -1000000", [](CodeTest& t) { return t.me.vars[8]; }, -999999},
      {"v3 = 77", [](CodeTest& t) { return t.me.vars[3]; }, 77},
      {"my.hp = 999999", [](CodeTest& t) { return t.me.hp; }, 50},  // the maximum HP
      {"my.hp = -5", [](CodeTest& t) { return t.me.hp; }, 0},
      {"my.sp = 999999", [](CodeTest& t) { return t.me.sp; }, 40},
      {"my.mhp = 2000000", [](CodeTest& t) { return t.me.maxHp; }, 999999},
      {"my.msp = 0", [](CodeTest& t) { return t.me.maxSp; }, 1},
      {"my.cid = 150", [](CodeTest& t) { return t.me.cid; }, 99},
      {"my.z = 9", [](CodeTest& t) { return t.me.layer; }, 7},
      {"my.mark = 500", [](CodeTest& t) { return t.me.mark; }, 119},
      {"my.sight = 99", [](CodeTest& t) { return t.me.sight; }, 40},
      {"my.power = -2000000", [](CodeTest& t) { return t.me.power; }, -999999},
      {"my.imp = -50", [](CodeTest& t) { return t.me.impact; }, -20},
      {"my.def = -5", [](CodeTest& t) { return t.me.defence; }, 0},
      {"my.impd = 21", [](CodeTest& t) { return t.me.impactResist; }, 20},
      {"my.stop = 1000", [](CodeTest& t) { return t.me.stopEase; }, 200},
      {"my.getsc = 2000000", [](CodeTest& t) { return t.me.defeatScore; }, 999999},
      {"C5 = -1000000", [](CodeTest& t) { return t.host.commonVars[5]; }, -999999},
      {"S2 = 7", [](CodeTest& t) { return t.host.stageVars[2]; }, 7},
      {"Stage12 = 3", [](CodeTest& t) { return t.host.stageVars[0]; }, 3},  // digits must follow the letter
      {"time = 5000", [](CodeTest& t) { return t.host.timeLeft; }, 999},
      {"time = -1", [](CodeTest& t) { return t.host.timeLeft; }, 0},
      {"score = 1000000", [](CodeTest& t) { return t.host.score; }, 999999},
      {"score = -1", [](CodeTest& t) { return t.host.score; }, 0},
      {"life = 150", [](CodeTest& t) { return t.host.lives; }, 99},
      {"scrlx = 500", [](CodeTest& t) { return t.host.scroll[0]; }, 480},
      {"sys.scrly = -500", [](CodeTest& t) { return t.host.scroll[1]; }, -480},
      {"tg.power = 3", [](CodeTest& t) { return t.tg.power; }, 3},
      {"tg3.v2 = 4", [](CodeTest& t) { return t.tg2.vars[2]; }, 4},
      {"pl.v1 = 6", [](CodeTest& t) { return t.pl.vars[1]; }, 6},
      // The other end of each range.
      {"my.sp = -5", [](CodeTest& t) { return t.me.sp; }, 0},
      {"my.msp = 2000000", [](CodeTest& t) { return t.me.maxSp; }, 999999},
      {"my.cid = -5", [](CodeTest& t) { return t.me.cid; }, 0},
      {"my.z = -1", [](CodeTest& t) { return t.me.layer; }, 0},
      {"my.mark = -5", [](CodeTest& t) { return t.me.mark; }, 0},
      {"my.sight = -1", [](CodeTest& t) { return t.me.sight; }, 0},
      {"my.power = 2000000", [](CodeTest& t) { return t.me.power; }, 999999},
      {"my.imp = 50", [](CodeTest& t) { return t.me.impact; }, 20},
      {"my.def = 2000000", [](CodeTest& t) { return t.me.defence; }, 999999},
      {"my.impd = -1", [](CodeTest& t) { return t.me.impactResist; }, 0},
      {"my.stop = -1", [](CodeTest& t) { return t.me.stopEase; }, 0},
      {"my.getsc = -2000000", [](CodeTest& t) { return t.me.defeatScore; }, -999999},
      {"life = -1", [](CodeTest& t) { return t.host.lives; }, 0},
      {"scrlx = -500", [](CodeTest& t) { return t.host.scroll[0]; }, -480},
      {"scrly = 500", [](CodeTest& t) { return t.host.scroll[1]; }, 480},
      {"tg1.v3 = 5", [](CodeTest& t) { return t.tg.vars[3]; }, 5},
      {"my.mhp = 0", [](CodeTest& t) { return t.me.maxHp; }, 1},
      // Assignments last.
      {"my.v2 = 1 + 2 * 3", [](CodeTest& t) { return t.me.vars[2]; }, 7},
  };
  for (const AssignCase& c : cases) {
    EXPECT_EQ(Eval(c.text), c.expected) << c.text;  // the value of an assignment is what was written
    EXPECT_EQ(c.field(*this), c.expected) << c.text;
    // A value out of range is clamped silently: it neither sets the error flag nor, as checked at
    // the end, produces a message.
    EXPECT_EQ(g_bCodeError, 0) << c.text;
  }
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(CodeAssign, HpRangeIsTheMaximumWhenTheTokenIsMade) {
  // The HP token is made before the new maximum is assigned.
  EXPECT_EQ(Run("my.mhp = 100 my.hp = 999999"), 1);
  EXPECT_EQ(me.maxHp, 100);
  // Both tokens of the text exist before its first assignment runs, so HP is still held to the old
  // maximum of 50.
  EXPECT_EQ(me.hp, 50);
  // A new run makes a new token, which takes up the maximum of 100.
  EXPECT_EQ(Run("my.hp = 999999"), 1);
  EXPECT_EQ(me.hp, 100);
}

TEST_F(CodeAssign, MaximumsPullHpAndSpIntoTheirNewRange) {
  EXPECT_EQ(Run("my.mhp = 0"), 1);
  EXPECT_EQ(me.maxHp, 1);
  // HP was 30; the maximum asked for was 0, became 1, and took HP down with it.
  EXPECT_EQ(me.hp, 1);
  EXPECT_EQ(Run("my.msp = 5"), 1);
  EXPECT_EQ(me.sp, 5);
  // The lower bound of the maxima is 1, and so is that of HP and SP after such a change.
  me.sp = 0;
  // Raising the maximum also corrects the current value: SP 0 lies below the lower bound of 1 and
  // is lifted to it.
  EXPECT_EQ(Run("my.msp = 60"), 1);
  EXPECT_EQ(me.sp, 1);
  tg.hp = 40;
  EXPECT_EQ(Run("tg.mhp = 20"), 1);
  EXPECT_EQ(tg.hp, 20);
  // Only the character whose maximum changed is adjusted.
  EXPECT_EQ(me.hp, 1);
  me.hp = 0;
  EXPECT_EQ(Run("my.mhp = 60"), 1);
  EXPECT_EQ(me.hp, 1) << "HP too is at least 1 after a new maximum";
}

// Changing another character's HP asks for a check only when the stored value ends at 0; 5 does
// not.
TEST_F(CodeAssign, AnotherCharacterAtZeroHpAsksForADefeatCheck) {
  EXPECT_EQ(Run("tg.hp = 5"), 1);
  EXPECT_EQ(host.defeatChecks, 0);
  EXPECT_EQ(Run("tg.hp = 0"), 1);
  EXPECT_EQ(host.defeatChecks, 1);
  EXPECT_EQ(Run("my.hp = 0"), 1);  // the runner's own step sees its defeat
  EXPECT_EQ(host.defeatChecks, 1);
  // The value is clamped to 0 before the test for defeat, so a negative number counts as well.
  EXPECT_EQ(Run("pl.hp = -3"), 1);
  EXPECT_EQ(pl.hp, 0);
  EXPECT_EQ(host.defeatChecks, 2);
}

TEST_F(CodeAssign, SightOfAPlayerCharacterRebuildsTheMask) {
  EXPECT_EQ(Run("my.sight = 10"), 1);
  ASSERT_EQ(host.sightApplied.size(), 1u);
  EXPECT_EQ(host.sightApplied[0], &me);
  // With control 1 the target is no player character: its sight is still stored, but no mask is
  // rebuilt for it.
  tg.control = 1;
  EXPECT_EQ(Run("tg.sight = 10"), 1);
  EXPECT_EQ(tg.sight, 10);
  EXPECT_EQ(host.sightApplied.size(), 1u);
  // Other properties of the same runner leave the mask alone.
  EXPECT_EQ(Run("my.z = 3 my.mark = 4"), 1);
  EXPECT_EQ(host.sightApplied.size(), 1u);
}

TEST_F(CodeAssign, ScrollSpeedsAreAppliedToTheirAxis) {
  EXPECT_EQ(Run("scrlx = 30 scrly = -20 time = 5"), 1);
  // Axis 0 is x and 1 is y, listed in the order of the text; the assignment to time adds no entry.
  EXPECT_EQ(host.scrollApplied, (std::vector<int>{0, 1}));
  EXPECT_EQ(host.scroll[0], 30);
  EXPECT_EQ(host.scroll[1], -20);
}

TEST_F(CodeAssign, UnlimitedLives) {
  // 999999 stands for unlimited lives. Code reads it as 100, one more than the 99 an assignment
  // can reach, or as 0 when the host asks for that.
  host.lives = 999999;
  EXPECT_EQ(Eval("life"), 100);
  host.lifeReadsZero = true;
  EXPECT_EQ(Eval("life"), 0);
  // An assignment cannot bring unlimited lives down.
  EXPECT_EQ(Run("life = 5"), 1);
  EXPECT_EQ(host.lives, 999999);
  host.lives = 4;
  // lifeReadsZero is still on, which shows that it affects unlimited lives only: 4 + 1 = 5.
  EXPECT_EQ(Eval("life + 1"), 5);
}

TEST_F(CodeAssign, ChainedAssignments) {
  me.vars[2] = 8;
  // Assignments go from left to right: v1 takes 8 from v2, and the rest then reads as a number
  // being assigned 5, which is an error. What was written before the error stays.
  EXPECT_EQ(Run("my.v1 = my.v2 = 5"), 0);
  EXPECT_EQ(me.vars[1], 8);  // the old value of v2
  EXPECT_EQ(me.vars[2], 8);  // the second "=" had a result on its left
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "代入先が不正です！");

  // Cleared so that the 8 found below must come from the second run.
  me.vars[1] = 0;
  host.legacy = true;
  // In legacy mode the second "=" still finds v2 as its target. It runs after the first, so v1
  // gets the old 8 and not 5.
  EXPECT_EQ(Run("my.v1 = my.v2 = 5"), 1);
  EXPECT_EQ(me.vars[1], 8);
  EXPECT_EQ(me.vars[2], 5);
  EXPECT_EQ(host.errors.size(), 1u);
}

// A trail is the difference between the runner's value before and after the text: HP 30 to 10
// gives -20, SP 20 to 25 gives 5.
TEST_F(CodeAssign, GaugesShowTheRunnersChangeWhenAllWentWell) {
  EXPECT_EQ(Run("my.hp = 10 my.sp = 25"), 1);
  ASSERT_EQ(host.hpTrails.size(), 1u);
  EXPECT_EQ(host.hpTrails[0], std::make_pair(&me, -20));
  ASSERT_EQ(host.spTrails.size(), 1u);
  EXPECT_EQ(host.spTrails[0], std::make_pair(&me, 5));
  // No change, or a change of another character: no display.
  EXPECT_EQ(Run("my.hp = 10 tg.hp = 1 tg.sp = 1"), 1);
  EXPECT_EQ(host.hpTrails.size(), 1u);
  EXPECT_EQ(host.spTrails.size(), 1u);
  // A failed group does not stop the text, but the code fails and shows nothing.
  EXPECT_EQ(Run("my.hp = 3 (1 / 0)"), 0);
  // The assignment made before the failure is not taken back.
  EXPECT_EQ(me.hp, 3);
  EXPECT_EQ(host.hpTrails.size(), 1u);
}

// An index outside the list is reported through the close post count and does not fail the run.
// The count is cleared before each part, so that no part passes on an earlier report, and is
// checked as at least 1 because the number of reports is not fixed here.
TEST_F(CodeAssign, VariableIndexOutsideItsListUsesElementZero) {
  plat::ResetClosePostCount();
  EXPECT_EQ(Run("C5000 = 3"), 1);
  EXPECT_EQ(host.commonVars[0], 3);
  EXPECT_GE(plat::ClosePostCount(), 1);
  plat::ResetClosePostCount();
  // Four elements make 0 to 3 valid: -1 falls back to element 0, while 3 is the last index that is
  // used as it stands.
  host.stageVars.assign(4, 0);
  EXPECT_EQ(Run("S-1 = 9 S3 = 2"), 1);
  EXPECT_EQ(host.stageVars[0], 9);
  EXPECT_EQ(host.stageVars[3], 2);
  EXPECT_GE(plat::ClosePostCount(), 1);
  plat::ResetClosePostCount();
  host.stageVars.clear();  // an empty list hands out a spare element instead of failing
  EXPECT_EQ(Run("S1 = 4"), 1);
  EXPECT_GE(plat::ClosePostCount(), 1);
  plat::ResetClosePostCount();
}

TEST_F(CodeAssign, EmptyTargetSlotStopsTheCodeWithoutABox) {
  // A bare "tg" means slot 0. Objects are looked up while the tokens are made, before anything
  // runs, so the empty slot also stops the "C1 = 5" in front of it.
  me.targets[0] = nullptr;
  host.commonVars[1] = 0;
  EXPECT_EQ(Run("C1 = 5 tg.hp = 0"), 0);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(host.commonVars[1], 0);  // nothing of the text ran
  // Every token resolves its object, whether it uses it or not.
  EXPECT_EQ(Run("tg4.5"), 0);
  // C1 belongs to no character, yet the empty slot named before it still fails the code.
  EXPECT_EQ(Run("tg2.C1 = 1"), 0);
  EXPECT_EQ(host.commonVars[1], 0);
  host.protagonist = nullptr;
  EXPECT_EQ(Run("pl.hp"), 0);
  EXPECT_TRUE(host.errors.empty());
  // A filled slot and the "sys" prefix still work, so the failures above come from the objects
  // that were missing.
  EXPECT_EQ(Run("sys.C1 = 2 tg3.v1 = 1"), 1);
  EXPECT_EQ(host.commonVars[1], 2);
}

// Read after "sys", "hp" gives 0 without an error. As a target it is refused, and the runner's own
// HP keeps its 30.
TEST_F(CodeAssign, StatusNameAfterSysIsAPlainWord) {
  EXPECT_EQ(Eval("sys.hp"), 0);
  EXPECT_EQ(g_bCodeError, 0);
  EXPECT_EQ(Run("sys.hp = 5"), 0);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "代入先が不正です！");
  EXPECT_EQ(me.hp, 30);
  EXPECT_EQ(Eval("sys.time"), Eval("time"));
  // The prefix changes nothing for a common variable or a plain number: 0 + 12.
  EXPECT_EQ(Eval("sys.C0 + sys.12"), 12);
}

}  // namespace
