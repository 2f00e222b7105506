/*
 * Runs the status command, the flag command and the status condition against real characters, a
 * scene and the global save, system and stage data. The small arithmetic helpers are checked
 * first, as plain functions. After that a test fills a parameter list or condition, hands it to
 * the code with self as the acting character, and reads the changed fields back. Object 0 means
 * self, 1 means other through self's first target slot, 2 to 4 are empty slots here, and 5 selects
 * the scene's and stage's own values. Commands in one test run in order on the same state, so
 * later expected numbers often build on earlier ones.
 */
#include <gtest/gtest.h>

#include <climits>

#include "flow_fixture.h"
#include "platform/messages.h"
#include "stage/chara_def.h"
#include "stage/rand_range.h"
#include "stage/scroll.h"
#include "stage/status_ops.h"

using namespace flowfix;

namespace {

// Operators 6 and 7 ask whether a is, or is not, a multiple of b. A zero b counts as divisible, so
// 7 with 0 gives 1 for 6 and 0 for 7. INT_MIN with -1 has its own row because that remainder is
// undefined in C++ and can trap. Operators outside 0 to 7 never hold.
TEST(CompareByOp, EveryOperator) {
  struct Row {
    int a, b, op, want;
  };
  // clang-format off
  const Row rows[] = {
      {3, 3, 0, 1},  {3, 4, 0, 0},  {3, 4, 1, 1},  {4, 4, 2, 1},  {3, 4, 2, 0},  {4, 4, 3, 1},
      {5, 4, 3, 0},  {5, 4, 4, 1},  {4, 4, 4, 0},  {3, 4, 5, 1},  {4, 4, 5, 0},  {7, 0, 6, 1},
      {7, 0, 7, 0},  {-9, 3, 6, 1}, {9, -3, 6, 1}, {8, 3, 6, 0},  {8, 3, 7, 1},  {9, 3, 7, 0},
      {3, 3, 8, 0},  {3, 3, -1, 0}, {INT_MIN, -1, 6, 1}, {INT_MIN, INT_MIN, 7, 0},
  };
  // clang-format on
  for (const Row& r : rows) EXPECT_EQ(CompareByOp(r.a, r.b, r.op), r.want) << r.a << " " << r.op << " " << r.b;
}

// Operators 0 to 6 are set, add, subtract, multiply, divide, remainder and percent; 7 leaves the
// value alone. Division cuts toward zero, and a zero divisor keeps the value. 65536 x 65536 is
// 2^32, which is 0 in 32 bits, yet the result must be the upper limit, so a wrapped product may
// not pass as a small number.
TEST(StatusOperateInt, EveryOperatorWithinTheRange) {
  struct Row {
    int value, v, op, want;
  };
  // clang-format off
  const Row rows[] = {
      {5, 9, 0, 9},       {5, 9, 1, 14},       {5, 9, 2, -4},      {5, 9, 3, 45},
      {100000, 100000, 3, 999999},  {-100000, 100000, 3, -999999}, {65536, 65536, 3, 999999},
      {7, 2, 4, 3},       {-7, 2, 4, -3},      {7, 0, 4, 7},       {-7, 3, 5, -1},       {7, 0, 5, 7},
      {7, 50, 6, 4},      {7, -50, 6, -4},     {5, 9, 7, 5},       {999999, 1, 1, 999999},
  };
  // clang-format on
  for (const Row& r : rows) {
    // The function works on its argument by reference and also returns the result, so both are
    // checked against the same number.
    std::int32_t t = r.value;
    EXPECT_EQ(StatusOperateInt(t, r.v, r.op, -999999, 999999), r.want) << r.value << " op " << r.op << " " << r.v;
    EXPECT_EQ(t, r.want);
  }
}

// 7 x 50 % is 3.5 and becomes 4, and the negative case becomes -4 rather than -3. The last row
// would be about 10^10, beyond an int, and stops at INT_MAX instead of wrapping.
TEST(PercentOf, RoundsHalfAwayFromZero) {
  EXPECT_EQ(ClampByte(300, -20, 20), 20);
  EXPECT_EQ(PercentOf(250, 30), 75);
  EXPECT_EQ(PercentOf(7, 50), 4);
  EXPECT_EQ(PercentOf(7, -50), -4);
  EXPECT_EQ(PercentOf(999999, 999999), INT_MAX);
}

// "ステータスの操作": parameters 0 target kind, 1 variable kind, 2 variable / character variable,
// 3 object, 4 status, 5 operator, 6 operand source, 7 constant, 8 and 9 random bounds, 10 operand
// variable kind, 11 operand number, 12 operand object, 13 operand status, 14 percent, 15 HP operand,
// 16 gauge, 17 not on the invincible.
struct Op {
  // All zeros is already a meaningful command: a character target, object 0, the set operator, a
  // constant operand of 0 and no percentage. A test therefore names just the parameters that
  // differ.
  std::vector<std::int32_t> p = std::vector<std::int32_t>(18, 0);
  // Leaves parameter 0 at 0, so the target is an object's status. With object 5 the second
  // argument picks a system value instead of a character status.
  Op& Status(int object, int status) {
    p[3] = object;
    p[4] = status;
    return *this;
  }
  // Reaches the parameters without a helper of their own. The index must be 0 to 17, as the vector
  // does not check it.
  Op& Set(int i, int v) {
    p[static_cast<std::size_t>(i)] = v;
    return *this;
  }
  // The constant counts only while parameter 6, the operand source, is 0. Tests that set another
  // source pass 0 here and use this just for the operator.
  Op& By(int op, int constant) {
    p[5] = op;
    p[7] = constant;
    return *this;
  }
  cEdCmd Cmd() const { return flowfix::Cmd(kKindStatus, 0, p); }
};

class Status : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    self = MakeChara({});
    other = MakeChara({});
    // Fills the first target slot, which is what object 1 resolves to. The other slots stay empty
    // and serve as the cases without a target.
    self->vecTarget[0] = other.get();
  }
  int Run(const Op& op) { return StatusOperate(*self, op.Cmd()); }
  // self goes first: its targets point at other without a link back, as the tests set them by hand.
  std::unique_ptr<cChara> other, self;
};

TEST_F(Status, OperationsOnStatusesKeepTheirRanges) {
  Run(Op().Status(0, 0).Set(2, 4).By(0, 1234));
  EXPECT_EQ(self->vecVar[4], 1234);
  // Works on the 1234 left by the command before: 1234 x 100000 is 123400000, which still fits 32
  // bits and is then held to 999999.
  Run(Op().Status(0, 0).Set(2, 4).By(3, 100000));
  EXPECT_EQ(self->vecVar[4], 999999);
  // 300 does not fit the one byte of z and is taken as 44; adding that to any z from 0 to 7 still
  // ends at the limit of 7.
  Run(Op().Status(1, 6).By(1, 300));
  EXPECT_EQ(other->charDef.nZ, 7);
  Run(Op().Status(1, 5).By(0, -5));
  EXPECT_EQ(other->charDef.nCid, 0);
  Run(Op().Status(0, 10).By(2, 50));
  EXPECT_EQ(self->charDef.nImpact, -20);
  Run(Op().Status(0, 7).By(0, 500));
  EXPECT_EQ(self->charDef.nMark, 119);
  Run(Op().Status(0, 9).By(0, -5000000));
  EXPECT_EQ(self->charDef.nPower, -999999) << "power may be negative in operations";
  Run(Op().Status(0, 11).By(0, -5));
  EXPECT_EQ(self->charDef.nDefence, 0);
  Run(Op().Status(0, 14).By(0, -7));
  EXPECT_EQ(self->charDef.nScore, -7);
  Run(Op().Status(0, 13).By(0, 150));
  EXPECT_EQ(self->charDef.nStop, 150);
  // dDecel is derived from nStop and kept apart from it, so a write to nStop that left dDecel
  // alone would keep the old friction.
  EXPECT_DOUBLE_EQ(self->dDecel, cChara::DecelFromStop(150)) << "the friction follows";
  Run(Op().Status(3, 6).By(0, 1));
  Run(Op().Status(0, 15).By(0, 1));  // no such status, no such target: nothing
}

// Every status but HP and SP, set far above and far below its range: it stops at both ends of the
// range of the operation table. The operands stay within the width of the status.
TEST_F(Status, EveryStatusStopsAtBothEndsOfItsRange) {
  struct Row {
    int status, width, min, max;
  };
  // clang-format off
  const Row rows[] = {
      {0, 4, -999999, 999999}, {3, 4, 0, 999999}, {4, 4, 0, 999999}, {5, 1, 0, 99},      {6, 1, 0, 7},
      {7, 2, 0, 119},          {8, 1, 0, 40},     {9, 4, -999999, 999999},                {10, 1, -20, 20},
      {11, 4, 0, 999999},      {12, 1, 0, 20},    {13, 2, 0, 200},  {14, 4, -999999, 999999},
  };
  // clang-format on
  auto read = [this](int status) -> std::int32_t {
    const cEdChara& d = self->charDef;
    switch (status) {
      case 0: return self->vecVar[1];
      case 3: return d.nMaxHp;
      case 4: return d.nMaxSp;
      case 5: return d.nCid;
      case 6: return d.nZ;
      case 7: return d.nMark;
      case 8: return d.nSight;
      case 9: return d.nPower;
      case 10: return d.nImpact;
      case 11: return d.nDefence;
      case 12: return d.nImpactResist;
      case 13: return d.nStop;
      default: return d.nScore;
    }
  };
  self->nControl = 0;  // the sight is a player character's
  for (const Row& r : rows) {
    // The operands must lie outside the range but inside the width. 5000000 cut to one byte is 64,
    // which is a valid cid and would never show the limit of 99.
    const int high = r.width == 1 ? 127 : r.width == 2 ? 32767 : 5000000;
    const int low = r.width == 1 ? -128 : r.width == 2 ? -32768 : -5000000;
    // Parameter 2 matters for status 0 alone, where it names character variable 1, the one that
    // read returns. The other statuses ignore it.
    Run(Op().Status(0, r.status).Set(2, 1).By(0, high));
    EXPECT_EQ(read(r.status), r.max) << "status " << r.status;
    Run(Op().Status(0, r.status).Set(2, 1).By(0, low));
    EXPECT_EQ(read(r.status), r.min) << "status " << r.status;
  }
  plat::ResetClosePostCount();  // the sight mask cannot be made without a drawing device
}

// The system values through "ステータスの操作" stop at both ends of their ranges.
TEST_F(Status, SystemValuesStopAtBothEndsOfTheirRanges) {
  struct Row {
    int value, min, max;
  };
  const Row rows[] = {{0, 0, 999}, {1, -480, 480}, {2, -480, 480}, {3, 0, 999999}, {4, 0, 99}};
  auto read = [this](int value) -> std::int32_t {
    switch (value) {
      case 0: return scene->nTimeLeft;
      case 1: return LoadedStage.nAutoSpeedX;
      case 2: return LoadedStage.nAutoSpeedY;
      case 3: return SaveData.nScore;
      default: return SaveData.nLives;
    }
  };
  // An ordinary count is needed first, because unlimited lives are left untouched by the command
  // and neither limit would be reached.
  SaveData.nLives = 3;
  for (const Row& r : rows) {
    Run(Op().Status(5, r.value).By(0, 5000000));
    EXPECT_EQ(read(r.value), r.max) << "system value " << r.value;
    Run(Op().Status(5, r.value).By(0, -5000000));
    EXPECT_EQ(read(r.value), r.min) << "system value " << r.value;
  }
}

TEST_F(Status, OperandsFromConstantsRandomNumbersStatusesAndVariables) {
  RandSeed(7);
  for (int i = 0; i < 50; ++i) {
    // The bounds are given the wrong way round, 10 then 5, and the draw must still fall between 5
    // and 10, both included.
    Run(Op().Status(0, 0).Set(2, 1).Set(6, 1).Set(8, 10).Set(9, 5));
    EXPECT_GE(self->vecVar[1], 5);
    EXPECT_LE(self->vecVar[1], 10);
  }
  other->charDef.nDefence = 321;
  Run(Op().Status(0, 0).Set(2, 2).Set(6, 2).Set(12, 1).Set(13, 11));
  EXPECT_EQ(self->vecVar[2], 321);
  other->vecVar[3] = -8;
  // With operand status 0 the value is a character variable, and parameter 11 gives its number:
  // variable 3 of other, not of self.
  Run(Op().Status(0, 0).Set(2, 2).Set(6, 2).Set(12, 1).Set(13, 0).Set(11, 3));
  EXPECT_EQ(self->vecVar[2], -8);
  scene->vecStageVar[5] = 44;
  // Source 3 reads a variable outside the characters. Parameter 10 chooses which set: 1 for the
  // stage's variables here, 0 for the saved ones below.
  Run(Op().Status(0, 0).Set(2, 2).Set(6, 3).Set(10, 1).Set(11, 5));
  EXPECT_EQ(self->vecVar[2], 44);
  SaveData.Vars[6] = 55;
  Run(Op().Status(0, 0).Set(2, 2).Set(6, 3).Set(10, 0).Set(11, 6));
  EXPECT_EQ(self->vecVar[2], 55);
  // If the empty slot were read as 0, the set operator would put 0 into the variable. It keeps the
  // 55 of the step before.
  Run(Op().Status(0, 0).Set(2, 2).Set(6, 2).Set(12, 4).Set(13, 11).By(0, 0));
  EXPECT_EQ(self->vecVar[2], 55) << "an empty operand slot ends the command";
  other->nControl = 1;
  Run(Op().Status(0, 0).Set(2, 2).Set(6, 2).Set(12, 1).Set(13, 8));
  EXPECT_EQ(self->vecVar[2], 55) << "a computer's sight is not read";
}

TEST_F(Status, PercentagesOfTheCurrentValueOrOfTheMaximum) {
  self->vecVar[1] = 200;
  // Parameter 14 turns the operand into a percentage of the current value: 10 % of 200 is 20, and
  // that is added.
  Run(Op().Status(0, 0).Set(2, 1).By(1, 10).Set(14, 1));
  EXPECT_EQ(self->vecVar[1], 220) << "+ 10 % of itself";
  self->charDef.nMaxHp = 250;
  self->nHP = 10;
  // For HP, parameter 15 picks the base of the percentage: 1 takes the maximum, 2 the current
  // value. The next command uses 2, so it removes 50 % of 100, not of 250.
  Run(Op().Status(0, 1).By(0, 40).Set(15, 1));
  EXPECT_EQ(self->nHP, 100) << "= 40 % of 250";
  Run(Op().Status(0, 1).By(2, 50).Set(15, 2));
  EXPECT_EQ(self->nHP, 50) << "- 50 % of the current";
  Run(Op().Status(0, 1).By(1, 900));
  EXPECT_EQ(self->nHP, 250) << "not beyond the maximum";
}

TEST_F(Status, HitPointsOfAnotherCharacterCallForTheDefeatCheck) {
  // Setting its own HP to 0 leaves the defeat check unset, while the same command on other sets
  // it.
  Run(Op().Status(0, 1).By(0, 0));
  EXPECT_EQ(self->nHP, 0);
  EXPECT_EQ(scene->bDefeatCheck, 0) << "its own HP";
  Run(Op().Status(1, 1).By(0, 0));
  EXPECT_EQ(other->nHP, 0);
  EXPECT_EQ(scene->bDefeatCheck, 1);
  scene->bDefeatCheck = 0;
  other->nHP = 80;
  // The damage mode does not stop the command by default: 80 - 30 gives 50. With parameter 17 set
  // to 1 the same character is skipped, its HP stays and no defeat check is asked for.
  DefDamageMode(other->charDef) = 1;
  Run(Op().Status(1, 1).By(2, 30));
  EXPECT_EQ(other->nHP, 50) << "the operation forces the loss";
  Run(Op().Status(1, 1).By(0, 0).Set(17, 1));
  EXPECT_EQ(other->nHP, 50) << "unless told to spare the invincible";
  EXPECT_EQ(scene->bDefeatCheck, 0);
}

TEST_F(Status, LoweringTheMaximumsLowersHitAndSkillPoints) {
  other->nHP = 90;
  other->nSP = 40;
  // HP must not stay above a lowered maximum, so 90 drops to 60. The SP maximum goes from 50 to 20
  // in the next command and takes the 40 SP down with it.
  Run(Op().Status(1, 3).By(0, 60));
  Run(Op().Status(1, 4).By(2, 30));
  EXPECT_EQ(other->charDef.nMaxHp, 60);
  EXPECT_EQ(other->nHP, 60);
  EXPECT_EQ(other->charDef.nMaxSp, 20);
  EXPECT_EQ(other->nSP, 20);
  EXPECT_EQ(scene->bDefeatCheck, 0);
  // A maximum of 0 pulls HP to 0 as well, and that has to raise the defeat check just as a direct
  // loss would.
  Run(Op().Status(1, 3).By(0, 0));
  EXPECT_EQ(other->nHP, 0);
  EXPECT_EQ(scene->bDefeatCheck, 1);
  Run(Op().Status(0, 2).By(1, 5));
  EXPECT_EQ(self->nSP, 50) << "SP within its maximum";
}

TEST_F(Status, SightOnlyForPlayers) {
  self->nControl = 1;
  Run(Op().Status(0, 8).By(0, 5));
  EXPECT_EQ(self->charDef.nSight, 0);
  self->nControl = 0;
  Run(Op().Status(0, 8).By(0, 50));
  EXPECT_EQ(self->charDef.nSight, 40);
  // The pixel distance is refreshed with the sight, at 16 pixels a step: the operand 50 is held to
  // 40, and 40 x 16 is 640.
  EXPECT_EQ(self->nSightPx, 640);
  // The sight mask is made again; without a drawing device here it cannot be, which closes the game.
  EXPECT_GT(plat::ClosePostCount(), 0);
  plat::ResetClosePostCount();
}

TEST_F(Status, SystemValues) {
  scene->nTimeLeft = 100;
  Run(Op().Status(5, 0).By(1, 950));
  EXPECT_EQ(scene->nTimeLeft, 999);
  SaveData.nScore = 10;
  Run(Op().Status(5, 3).By(3, 3));
  EXPECT_EQ(SaveData.nScore, 30);
  Run(Op().Status(5, 3).By(1, 50).Set(14, 1));
  EXPECT_EQ(SaveData.nScore, 45) << "+ 50 % of the current score";
  SaveData.nLives = 3;
  Run(Op().Status(5, 4).By(1, 200));
  EXPECT_EQ(SaveData.nLives, 99);
  SaveData.nLives = kUnlimitedLives;
  // Even a plain set to 1 is ignored here; unlimited lives are a state of their own and not a
  // number to calculate with.
  Run(Op().Status(5, 4).By(0, 1));
  EXPECT_EQ(SaveData.nLives, kUnlimitedLives) << "unlimited lives stay";
  LoadedStage.nScrollModeX = 1;
  LoadedStage.nAutoSpeedX = 10;
  // 10 + 500 is held to 480. The scroll window keeps its own speed at a tenth of the stage value,
  // so it must be updated along with it, to 48.0.
  Run(Op().Status(5, 1).By(1, 500));
  EXPECT_EQ(LoadedStage.nAutoSpeedX, 480);
  EXPECT_EQ(scene->ScrollX.bAuto, 1);
  EXPECT_DOUBLE_EQ(scene->ScrollX.dSpeed, 48.0) << "the scroll takes the new speed at once";
  // Parameter 0 set to 1 aims the command at a variable. Parameter 1 then picks the stage's
  // variables (1) or the saved ones (0), and parameter 2 the number.
  Run(Op().Set(0, 1).Set(1, 1).Set(2, 3).By(0, 12));
  EXPECT_EQ(scene->vecStageVar[3], 12);
  Run(Op().Set(0, 1).Set(1, 0).Set(2, 9).By(2, 2000000));
  EXPECT_EQ(SaveData.Vars[9], -999999);
}

// ---- the status condition ----

// A condition as a copy: the comparison writes into the condition it is given.
int Check(cEdCond c, cChara& subject) { return StatusCompare(c, subject); }

// Builds a condition with a constant on the right; the remaining fields keep the defaults of
// cEdCond until a test changes them. The value is not narrowed here, so 263 reaches the comparison
// whole.
cEdCond Compare(int object, int status, int op, int value) {
  cEdCond c;
  c.nKind = 4;
  c.nSubject = static_cast<std::int8_t>(object);
  c.nStatus = static_cast<std::int8_t>(status);
  c.nOperator = static_cast<std::int8_t>(op);
  c.nValue = value;
  return c;
}

TEST_F(Status, ConditionsCompareStatusesWithConstantsOrPercentages) {
  self->charDef.nMaxHp = 250;
  self->nHP = 75;
  cEdCond c = Compare(0, 1, 3, 30);
  c.bPercent = 1;
  EXPECT_TRUE(StatusCompare(c, *self)) << "75 <= 30 % of 250";
  self->nHP = 76;
  // The same condition is used twice on purpose of the limit: its 30 must still be 30. Had the
  // computed 75 been kept as the percentage, the right side would be 188 and 76 would pass.
  EXPECT_FALSE(StatusCompare(c, *self));
  self->charDef.nZ = 0;
  // z has no maximum to take 70 % of, so the right side becomes 0 and matches the z of 0 set
  // above.
  cEdCond z = Compare(0, 6, 0, 70);
  z.bPercent = 1;
  EXPECT_TRUE(StatusCompare(z, *self)) << "a status without a maximum compares with 0";
  EXPECT_FALSE(Check(Compare(3, 1, 0, 0), *self)) << "an empty slot";
  EXPECT_TRUE(Check(Compare(0, 20, 0, 0), *self)) << "a status beyond the list holds";
  cEdCond left = Compare(0, 1, 0, 0);
  left.nLeftType = 2;
  EXPECT_FALSE(StatusCompare(left, *self));
  other->charDef.nDefence = 12;
  EXPECT_TRUE(Check(Compare(1, 11, 0, 12), *self));
  self->charDef.nZ = 7;
  EXPECT_TRUE(Check(Compare(0, 6, 0, 263), *self)) << "263 in the one byte of z is 7";
}

// A percentage of the maximum is limited to the range of HP and SP, 0..999999, at both ends.
TEST_F(Status, PercentagesStayWithinTheRangeOfHitAndSkillPoints) {
  self->charDef.nMaxHp = 250;
  self->nHP = 0;
  cEdCond none = Compare(0, 1, 0, 0);
  none.bPercent = 1;
  EXPECT_TRUE(StatusCompare(none, *self)) << "no HP is 0 % of the maximum";
  self->charDef.nMaxSp = 999999;
  self->nSP = 999999;
  cEdCond twice = Compare(0, 2, 0, 200);
  twice.bPercent = 1;
  EXPECT_TRUE(StatusCompare(twice, *self)) << "200 % of 999999 is limited to 999999";
  self->charDef.nMaxSp = 40;
  self->nSP = 20;
  // 50 % of the SP maximum 40 is 20, which matches. Taken from the HP maximum of 250 it would be
  // 125.
  cEdCond half = Compare(0, 2, 0, 50);
  half.bPercent = 1;
  EXPECT_TRUE(StatusCompare(half, *self)) << "SP against its own maximum, not the HP's";
}

// A random right side is drawn between its bounds each time, not taken from one of them.
TEST_F(Status, ARandomRightSideIsDrawnEachTime) {
  RandSeed(11);
  self->vecVar[1] = 1;
  cEdCond c = Compare(0, 0, 2, 0);  // variable 1 >= a random number from 1 to 3
  c.nVarIndex = 1;
  c.nRightType = 1;
  c.nRandMin = 1;
  c.nRandMax = 3;
  int held = 0;
  // The comparison holds when 1 is drawn and fails for 2 or 3. Always using the lower bound would
  // give 60, always the upper one 0, so a count strictly between shows real draws.
  for (int i = 0; i < 60; ++i) held += StatusCompare(c, *self);
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 60);
}

TEST_F(Status, ConditionsCompareAgainstOtherStatusesVariablesAndSystemValues) {
  cEdCond c = Compare(0, 0, 0, 0);
  c.nVarIndex = 2;
  self->vecVar[2] = 17;
  c.nRightType = 2;
  c.nRightSubject = 1;
  c.nRightStatus = 0;
  c.nRightVarIndex = 5;
  other->vecVar[5] = 17;
  EXPECT_TRUE(StatusCompare(c, *self));
  c.nRightSubject = 2;
  EXPECT_FALSE(StatusCompare(c, *self)) << "an empty right slot";
  c.nRightType = 3;
  c.nRightVarKind = 1;
  // The same index field serves both kinds of right side: a character variable for type 2, a stage
  // or saved variable for type 3.
  c.nRightVarIndex = 4;
  scene->vecStageVar[4] = 17;
  EXPECT_TRUE(StatusCompare(c, *self));
  // Unlimited lives compare as 100, one above the highest ordinary count of 99. With
  // bInfiniteLifeReadsZero set they no longer match 100.
  cEdCond lives = Compare(5, 4, 0, 100);
  SaveData.nLives = kUnlimitedLives;
  EXPECT_TRUE(StatusCompare(lives, *self));
  SystemData.bInfiniteLifeReadsZero = 1;
  EXPECT_FALSE(StatusCompare(lives, *self));
  scene->bNoTimeLimit = 1;
  scene->nTimeLeft = 50;
  EXPECT_TRUE(Check(Compare(5, 0, 0, 0), *self)) << "no time limit reads 0";
  cEdCond var = Compare(0, 0, 0, 9);
  // Left type 1 reads a variable directly, so the status in the condition plays no part; kind 0
  // selects the saved variables.
  var.nLeftType = 1;
  var.nLeftVarKind = 0;
  var.nVarIndex = 12;
  SaveData.Vars[12] = 9;
  EXPECT_TRUE(StatusCompare(var, *self));
  cEdCond stop = Compare(0, 0, 0, 0);
  stop.nRightType = 2;
  stop.nRightStatus = 13;
  self->charDef.nStop = 120;
  // Cleared so that the value checked below can come from the comparison alone, whose result does
  // not matter here.
  self->dDecel = 0;
  StatusCompare(stop, *self);
  EXPECT_DOUBLE_EQ(self->dDecel, cChara::DecelFromStop(120)) << "reading the stop-ease refreshes the friction";
}

// One- and two-byte statuses take an operand in their own width and compute in it; an int32
// status or variable takes it whole. Each row's operand lies beyond the width of its status.
TEST_F(Status, NarrowStatusesOperateInTheirOwnWidth) {
  struct Row {
    const char* what;
    int status, start, op, operand, percent, want;
  };
  // The operand is narrowed before the operation: 300 becomes 44 in a byte, and 65539 becomes 3 in
  // two. A product is also checked by sign: 10 x 20 is 200, or -56 in a byte, and as both factors
  // are positive it counts as too large and gives the maximum. 3 x 100 wraps to 44, whose sign
  // fits, so 44 stays. A sum has no such check: 50 + 100 becomes -106 and ends at 0.
  const Row rows[] = {
      {"cid = 300", 5, 0, 0, 300, 0, 44},
      {"cid + 100: 150 is -106 in a byte, below 0", 5, 50, 1, 100, 0, 0},
      {"cid x 100: 300 is 44 in a byte, signs agree", 5, 3, 3, 100, 0, 44},
      {"cid X% 300: 50 x 44 %", 5, 50, 6, 300, 0, 22},
      {"cid + 300 as a percentage: 40 + 44 % of 40", 5, 40, 1, 300, 1, 58},
      {"z + 256", 6, 3, 1, 256, 0, 3},
      {"impact - 250: 10 - (-6)", 10, 10, 2, 250, 0, 16},
      {"impact x 20: 200 is negative in a byte, the maximum", 10, 10, 3, 20, 0, 20},
      {"impact x -20: -200 is positive in a byte, the minimum", 10, 10, 3, -20, 0, -20},
      {"mark - 65539", 7, 100, 2, 65539, 0, 97},
      {"mark = 65546", 7, 0, 0, 65546, 0, 10},
      {"stop / 65538", 13, 100, 4, 65538, 0, 50},
      {"stop x 400: 40000 is negative in two bytes, the maximum", 13, 100, 3, 400, 0, 200},
      {"defence = 65546: four bytes take it whole", 11, 0, 0, 65546, 0, 65546},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    cEdChara& d = self->charDef;
    // Values left by the row before are cleared, then the start value goes into the one status
    // under test.
    d.nCid = d.nZ = d.nImpact = 0;
    d.nMark = d.nStop = 0;
    switch (r.status) {
      case 5: d.nCid = static_cast<std::int8_t>(r.start); break;
      case 6: d.nZ = static_cast<std::int8_t>(r.start); break;
      case 7: d.nMark = static_cast<std::int16_t>(r.start); break;
      case 10: d.nImpact = static_cast<std::int8_t>(r.start); break;
      case 11: d.nDefence = r.start; break;
      case 13: d.nStop = static_cast<std::int16_t>(r.start); break;
      default: break;
    }
    // The operand comes from character variable 1, as "cid = v1" reads it.
    self->vecVar[1] = r.operand;
    // Source 2 with operand status 0 reads character variable 1 of self, an int32, so the operand
    // arrives uncut and any narrowing is the operation's own.
    Run(Op().Status(0, r.status).By(r.op, 0).Set(6, 2).Set(12, 0).Set(13, 0).Set(11, 1).Set(14, r.percent));
    const std::int32_t now = r.status == 5    ? d.nCid
                             : r.status == 6  ? d.nZ
                             : r.status == 7  ? d.nMark
                             : r.status == 10 ? d.nImpact
                             : r.status == 11 ? d.nDefence
                                              : d.nStop;
    EXPECT_EQ(now, r.want);
  }
}

TEST_F(Status, NarrowStatusesCompareInTheWidthOfTheLeftStatus) {
  struct Row {
    const char* what;
    int status, value, op, right, holds;
  };
  // The left status sets the width for both sides. 65636 is 100 in two bytes, so 150 <= 65636
  // fails, while defence keeps 300 whole and 44 does not equal it.
  const Row rows[] = {
      {"cid 44 = 300", 5, 44, 0, 300, 1},
      {"z 7 = 263", 6, 7, 0, 263, 1},
      {"impact -20 < 200, which is -56 in a byte", 10, -20, 5, 200, 0},
      {"impact resistance 4 >= 260, which is 4", 12, 4, 2, 260, 1},
      {"sight 4 = 260, which is 4", 8, 4, 0, 260, 1},
      {"mark 3 = 65539", 7, 3, 0, 65539, 1},
      {"stop 150 <= 65636, which is 100 in two bytes", 13, 150, 3, 65636, 0},
      {"defence 300 = 300: four bytes", 11, 300, 0, 300, 1},
      {"defence 44 = 300", 11, 44, 0, 300, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    cEdChara& d = self->charDef;
    switch (r.status) {
      case 5: d.nCid = static_cast<std::int8_t>(r.value); break;
      case 6: d.nZ = static_cast<std::int8_t>(r.value); break;
      case 7: d.nMark = static_cast<std::int16_t>(r.value); break;
      case 10: d.nImpact = static_cast<std::int8_t>(r.value); break;
      case 11: d.nDefence = r.value; break;
      case 12: d.nImpactResist = static_cast<std::int8_t>(r.value); break;
      case 13: d.nStop = static_cast<std::int16_t>(r.value); break;
      case 8: d.nSight = static_cast<std::int8_t>(r.value); break;
      default: break;
    }
    // The right side from a stage variable.
    cEdCond c = Compare(0, r.status, r.op, 0);
    c.nRightType = 3;
    c.nRightVarKind = 1;
    c.nRightVarIndex = 2;
    scene->vecStageVar[2] = r.right;
    EXPECT_EQ(StatusCompare(c, *self), r.holds);
    // The full number is stored, such as 300 and not 44: the narrowing belongs to the comparison
    // and does not reach the condition.
    EXPECT_EQ(c.nValue, r.right) << "the right-hand value is stored into the condition";
  }
}

// ---- "ステータスの操作2" ----

cEdCmd Flag(int object, int flag, int value) { return Cmd(kKindStatus2, 0, {object, flag, value}); }

TEST_F(Status, FlagsOfCharacters) {
  CmdStatusFlag(*self, Flag(1, 1, 3));
  EXPECT_EQ(other->charDef.bTransparent, 3);
  CmdStatusFlag(*self, Flag(0, 2, 1));
  EXPECT_EQ(DefFixedFacing(self->charDef), 1);
  CmdStatusFlag(*self, Flag(0, 4, 2));
  EXPECT_EQ(DefDamageMode(self->charDef), 2);
  CmdStatusFlag(*self, Flag(0, 6, 1));
  EXPECT_EQ(DefScrollSync(self->charDef), 1);
  // The flag is kept twice, in the character's definition and in the running character, and both
  // must change together.
  EXPECT_EQ(self->bScrollLock, 1);
  CmdStatusFlag(*self, Flag(2, 1, 3));  // an empty slot: nothing
  CmdStatusFlag(*self, Flag(0, 2, 0));
  EXPECT_EQ(DefFixedFacing(self->charDef), 0) << "the facing is free again";
}

// "飛行" is the protagonist's: a computer-controlled character that runs it changes no one's flight.
TEST_F(Status, FlyingOnlyFromAPlayerControlledCharacter) {
  cPlayer& p = scene->vecPlayer[0];
  DefFlying(p.charDef) = 0;
  self->nControl = 1;
  CmdStatusFlag(*self, Flag(0, 3, 1));
  EXPECT_EQ(DefFlying(p.charDef), 0);
  self->nControl = 0;
  // Object 0 is self, yet the flag lands on the first entry of vecPlayer. What decides is who runs
  // the command, not which object it names.
  CmdStatusFlag(*self, Flag(0, 3, 1));
  EXPECT_EQ(DefFlying(p.charDef), 1) << "on the first protagonist";
}

TEST_F(Status, VanishingByControl) {
  other->nControl = 1;
  // A computer-controlled target is marked as vanished and a defeat check is asked for. A
  // player-controlled one loses all its HP instead and is not marked.
  CmdStatusFlag(*self, Flag(1, 0, 0));
  EXPECT_EQ(other->bVanish, 1);
  EXPECT_EQ(scene->bDefeatCheck, 1);
  scene->bDefeatCheck = 0;
  self->nControl = 0;
  CmdStatusFlag(*self, Flag(0, 0, 0));
  EXPECT_EQ(self->nHP, 0);
  EXPECT_EQ(self->bVanish, 0);
  EXPECT_EQ(scene->bDefeatCheck, 0) << "not for itself";
}

TEST_F(Status, GiantScale) {
  other->nBaseHitW = other->nBaseHitH = 20;
  other->nHitW = other->nHitH = 20;
  DefScale(other->charDef) = 1;
  CmdStatusFlag(*self, Flag(1, 5, 3));
  EXPECT_EQ(DefScale(other->charDef), 3);
  EXPECT_EQ(other->nHitW, 60);
  // The hit box is worked out from its base size, not from the current one: 20 x 3 is 60, then
  // scale 1 brings back 20. The scale is raised to 1 before it is used, so the size cannot turn
  // negative.
  CmdStatusFlag(*self, Flag(1, 5, -2));
  EXPECT_EQ(DefScale(other->charDef), 1) << "no size below 1";
  EXPECT_EQ(other->nHitW, 20);
}

TEST_F(Status, TheStagesAutomaticScroll) {
  LoadedStage.nAutoSpeedY = -20;
  // Flag 1 on object 5 switches the vertical scroll. Turning it on takes the stage speed of -20 as
  // -2.0, and turning it off must also clear the speed in the window.
  CmdStatusFlag(*self, Flag(5, 1, 1));
  EXPECT_EQ(LoadedStage.nScrollModeY, 1);
  EXPECT_EQ(scene->ScrollY.bAuto, 1);
  EXPECT_DOUBLE_EQ(scene->ScrollY.dSpeed, -2.0);
  CmdStatusFlag(*self, Flag(5, 1, 0));
  EXPECT_EQ(scene->ScrollY.bAuto, 0);
  EXPECT_EQ(scene->ScrollY.dSpeed, 0);
}

TEST_F(Status, TheExecutorsRunEveryTickOfTheirElement) {
  auto c = MakeChara({Flow(22, {AddVar(1, 2, 1), Cmd(kKindStatus2, 0, {0, 1, 9})})});
  scene->pCurObj = c.get();
  c->vecFlowRun[0].Start();
  // Start comes before the first Step, and Step returns true once the flow is over. The loop body
  // is empty because Step itself runs the commands; the flag command sets the same 9 each time it
  // runs, so repeating it does no harm.
  while (!c->vecFlowRun[0].Step()) {
  }
  EXPECT_EQ(c->vecVar[1], 12);
  EXPECT_EQ(c->charDef.bTransparent, 9);
}

}  // namespace
