/*
 * Checks how ApplyParamChange rewrites one number of an edited command with the value of a game
 * variable, and the descriptor table it works from. A change is written as kind, parameter index,
 * operator, variable source and variable number. The first part traces single cases: operators,
 * clamping, and changes that are ignored or reported. The second part writes the table out as rows
 * and checks the labels, the ranges and the field each change lands in. The table is global and
 * has to be built before a change is applied, which both fixtures do.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "records/database.h"
#include "stage/param_info.h"

namespace {

// Operands held in plain vectors that a test can set. The accessors index without a check, so the
// caller must compare a variable number with the count first: 10 for common and 8 for character
// variables are the first numbers past the end.
class cFixedOperands : public cParamOperands {
 public:
  std::vector<std::int32_t> common = std::vector<std::int32_t>(10, 0);
  std::vector<std::int32_t> stage = std::vector<std::int32_t>(10, 0);
  std::vector<std::int32_t> chara = std::vector<std::int32_t>(8, 0);
  int CommonVarCount() override { return static_cast<int>(common.size()); }
  std::int32_t CommonVar(int n) override { return common[static_cast<std::size_t>(n)]; }
  int StageVarCount() override { return static_cast<int>(stage.size()); }
  std::int32_t StageVar(int n) override { return stage[static_cast<std::size_t>(n)]; }
  int CharaVarCount() override { return static_cast<int>(chara.size()); }
  std::int32_t CharaVar(int n) override { return chara[static_cast<std::size_t>(n)]; }
};

// googletest makes a new fixture object for each test, so the variables start at zero each time.
// The table, the database and the count of close posts are global and are set back here.
class ParamChange : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildParamInfoTable();
    // The tests read this count as the sign of a reported change, so posts of an earlier test must
    // not be in it.
    plat::ResetClosePostCount();
  }
  void TearDown() override { Database.Reset(); }
  cFixedOperands vars;
};

cEdCmd MoveCmd(int kind) {
  cEdCmd c;
  c.nKind = static_cast<std::int8_t>(kind);
  c.pMove = NewEdMove();
  return c;
}

cEdCmd ShotCmd() {
  cEdCmd c;
  c.nKind = kCmdShot;
  c.pShot = NewEdShot();
  return c;
}

// The table holds 40 lists indexed by command kind, empty for a kind with nothing to change. The
// size is asserted first because the lines below index up to 39 without a check.
TEST_F(ParamChange, TableShape) {
  ASSERT_EQ(ParamInfoTable.size(), 40u);
  EXPECT_EQ(ParamInfoTable[11].size(), 29u);
  EXPECT_EQ(ParamInfoTable[11][28].strLabel, "衝撃");
  EXPECT_EQ(ParamInfoTable[14][0].nMax, 9999);
  for (int k : {0, 1, 3, 4, 7, 8, 9, 10, 16, 18, 23, 25, 27, 28, 30, 31, 35, 36, 37, 38, 39})
    EXPECT_TRUE(ParamInfoTable[static_cast<std::size_t>(k)].empty()) << k;
  // Building again keeps exactly 40 lists.
  ParamInfoTable.resize(45);
  // Starting from 45 lists shows that building also cuts a table that is too long.
  BuildParamInfoTable();
  EXPECT_EQ(ParamInfoTable.size(), 40u);
}

// The second change works on the result of the first. Operator 1 adds stage variable 3: 5 + 2 = 7.
// Operator 3 then multiplies by common variable 1: 7 x 3 = 21.
TEST_F(ParamChange, TwoChangesInARow) {
  cEdCmd c = MoveCmd(2);
  c.pMove->nTargetXBl = 5;
  vars.stage[3] = 2;
  vars.common[1] = 3;
  ApplyParamChange(c, {2, 0, 1, 1, 3}, vars);
  ApplyParamChange(c, {2, 0, 3, 0, 1}, vars);
  EXPECT_EQ(c.pMove->nTargetXBl, 21);
}

// A row holds operator, current value, operand and expected result. Operator 6 takes a percentage:
// 50 percent of 7 is 3.5, and the half is rounded away from zero to 4, or to -4 for -50. Operators
// 4 and 5, quotient and remainder, keep the current value when the operand is 0, and otherwise cut
// toward zero: -7 by 2 gives -3 and -1. Operator 9 does not exist and leaves 12 alone.
TEST_F(ParamChange, OperatorsAndClamps) {
  struct Row {
    int op;
    std::int32_t cur, v, want;
  };
  // "威力" of a shot: -999999..999999.
  // clang-format off
  const Row rows[] = {
      {0, 0, 1000, 1000},       {6, 7, 50, 4},          {6, 7, -50, -4},
      {3, 50000, 50000, 999999}, {3, -50000, 50000, -999999},
      {3, 65536, 65536, 999999},  // a product that wraps to 0 in 32 bits still saturates
      {4, 9, 0, 9},             {5, 9, 0, 9},           {4, -7, 2, -3},
      {5, -7, 2, -1},           {2, -999999, 5, -999999}, {9, 12, 5, 12},
  };
  // clang-format on
  for (const Row& r : rows) {
    cEdCmd c = ShotCmd();
    c.pShot->nPower = r.cur;
    // Character variables count from 0, unlike the common ones, whose number 0 is refused.
    vars.chara[0] = r.v;
    ApplyParamChange(c, {11, 27, r.op, 2, 0}, vars);
    EXPECT_EQ(c.pShot->nPower, r.want) << r.op << " " << r.cur << " " << r.v;
  }
  // Character variable 0 holding 1000 assigned to "目標X(bl)": clamped to 640.
  cEdCmd m = MoveCmd(2);
  vars.chara[0] = 1000;
  ApplyParamChange(m, {2, 0, 0, 2, 0}, vars);
  EXPECT_EQ(m.pMove->nTargetXBl, 640);
}

// Each change is dropped for a different reason, and silently: no close post is made. Common
// variable 1 holds 9, so a change for the wrong kind that got through would show in the field.
TEST_F(ParamChange, IgnoredChanges) {
  cEdCmd c = MoveCmd(2);
  c.pMove->nTargetXBl = 5;
  vars.common[1] = 9;
  ApplyParamChange(c, {5, 0, 0, 0, 1}, vars);   // aimed at another kind
  ApplyParamChange(c, {2, 0, 0, 0, 0}, vars);   // common variable 0 is not a variable
  ApplyParamChange(c, {2, 0, 0, 0, 10}, vars);  // past the common variables
  ApplyParamChange(c, {2, 0, 0, 2, 8}, vars);   // past the character's variables
  ApplyParamChange(c, {2, 0, 0, 7, 1}, vars);   // no such source
  EXPECT_EQ(c.pMove->nTargetXBl, 5);
  EXPECT_EQ(plat::ClosePostCount(), 0);
  // A kind with no accessors.
  cEdCmd wait;
  // The list of kind 18 is empty, so index 0 finds no descriptor even though the variable is
  // valid.
  wait.nKind = 18;
  wait.Params = {4};
  ApplyParamChange(wait, {18, 0, 0, 0, 1}, vars);
  EXPECT_EQ(wait.Params[0], 4);
}

// A change that fits the command's kind but names a parameter it lacks is reported by a close
// post, unlike the silent cases above. Kind 2 has parameters 0 to 5, so 6 is the first one
// outside.
TEST_F(ParamChange, UnknownIndexIsReportedAndChangesNothing) {
  cEdCmd c = MoveCmd(2);
  c.pMove->nTargetXBl = 5;
  vars.common[1] = 9;
  ApplyParamChange(c, {2, 6, 0, 0, 1}, vars);
  EXPECT_EQ(c.pMove->nTargetXBl, 5);
  EXPECT_EQ(c.pMove->nAngle, 0);
  EXPECT_GE(plat::ClosePostCount(), 1);
  // Kinds 3, 4 and 7 take no change and report it.
  plat::ResetClosePostCount();
  cEdCmd circle = MoveCmd(4);
  ApplyParamChange(circle, {4, 0, 0, 0, 1}, vars);
  EXPECT_GE(plat::ClosePostCount(), 1);
}

// The table leaves these parameters open up to 2147483647; the real limit depends on the command's
// formation or movement type when the change is applied. The operand 1000 is above each limit used
// here, so the stored number is the limit itself: 50, 359 and 180.
TEST_F(ParamChange, FormationAndMovementTypeRanges) {
  cEdCmd c = ShotCmd();
  c.pShot->nShotKind = 3;  // "落雷": parameter 2 is "列の数" 1..50
  vars.common[1] = 1000;
  ApplyParamChange(c, {11, 3, 0, 0, 1}, vars);
  EXPECT_EQ(c.pShot->nShotParam[1], 50);
  c.pShot->nGuidance = 8;  // "ウェーブ": "開始角度" 0..359
  ApplyParamChange(c, {11, 17, 0, 0, 1}, vars);
  EXPECT_EQ(c.pShot->nGuideParam[2], 359);
  // The block summon's formation values are its parameters 0..2.
  cEdCmd s;
  s.nKind = kCmdSummonBlock;
  s.pShot = NewEdShot();
  s.pShot->nShotKind = 2;  // "拡散": "角度" 0..180
  ApplyParamChange(s, {13, 0, 0, 0, 1}, vars);
  EXPECT_EQ(s.pShot->nShotParam[0], 180);
}

TEST_F(ParamChange, ItemCommandsAndGraphicRows) {
  // Item command 4 ("メッセージ") is changed through the descriptors of kind 19.
  cEdCmd msg;
  // Without the item flag, kind 4 takes no change, as the test above shows. With it, the same
  // number stands for another command, which changes address as kind 19.
  msg.bItem = 1;
  msg.nKind = 4;
  msg.Params.assign(18, 0);
  vars.stage[2] = 12;
  ApplyParamChange(msg, {19, 0, 0, 1, 2}, vars);
  EXPECT_EQ(msg.Params[13], 12);
  // The graphic change to a character bitmap takes rows of the bitmap database only.
  Database.m_BmpCharaExc.resize(5);
  cEdCmd g;
  g.nKind = kCmdGraphic;
  g.Params = {4, 2, 0};
  // The rows run from 0 to 4 after the resize. 7 names no row and gives 1, not the nearest end 4,
  // while the last row, 4, is taken as it is.
  vars.stage[1] = 7;
  ApplyParamChange(g, {26, 0, 0, 1, 1}, vars);
  EXPECT_EQ(g.Params[1], 1);
  vars.stage[1] = 4;
  ApplyParamChange(g, {26, 0, 0, 1, 1}, vars);
  EXPECT_EQ(g.Params[1], 4);
  // Without a movement part a movement parameter change does nothing.
  cEdCmd bare;
  // Kind 2 has descriptors, but the part they write to is null here. The change must stop before
  // using it and must not create one.
  bare.nKind = 2;
  ApplyParamChange(bare, {2, 0, 0, 1, 1}, vars);
  EXPECT_FALSE(bare.pMove);
}

}  // namespace

// Every changeable parameter of the arrange command, row by row: its label, its range and the field
// of the command record it changes. The rows are written out as the editor lists them.
namespace param_table {

// Offers a single usable variable. Common variable 0 is refused, so the count has to be 2 for
// number 1 to be accepted; the other two sources are empty.
class cOneVariable : public cParamOperands {
 public:
  std::int32_t value = 0;
  int CommonVarCount() override { return 2; }
  std::int32_t CommonVar(int) override { return value; }
  int StageVarCount() override { return 0; }
  std::int32_t StageVar(int) override { return 0; }
  int CharaVarCount() override { return 0; }
  std::int32_t CharaVar(int) override { return 0; }
};

// Where a parameter lives: an entry of the integer list, a field of the movement part, or one of
// the shot part's 29 changeable fields (numbered as the shot command lists them).
enum class In { Int, Move, Shot };

// The movement part's fields by their labels.
enum MoveField { mXBl, mXDot, mYBl, mYDot, mAngle, mAngleStep, mHoming, mHomingStep, mDist, mDistStep, kMoveFields };

// Returns a reference, so Marked fills the fields and the checks read them back through the same
// mapping. The default case serves mDistStep.
std::int16_t& MoveAt(cEdMove& m, int f) {
  switch (f) {
    case mXBl: return m.nTargetXBl;
    case mXDot: return m.nTargetXDot;
    case mYBl: return m.nTargetYBl;
    case mYDot: return m.nTargetYDot;
    case mAngle: return m.nAngle;
    case mAngleStep: return m.nAngleStep;
    case mHoming: return m.nRadius;  // "誘導性能の悪さ" shares the circle's radius field
    case mHomingStep: return m.nRadiusStep;
    case mDist: return m.nDistance;
    default: return m.nDistanceStep;
  }
}

// Must agree with the cases of ShotAt: OtherFields counts up to it, and a smaller number would
// leave the last fields out of the comparison.
constexpr int kShotFields = 29;

// The shot part's fields in the order of the shot command's labels ("グラフィック" … "衝撃").
std::int32_t ShotAt(const cEdShot& s, int i) {
  // The two groups of three become array positions by subtraction: 4 is nShotParam[2] and 17 is
  // nGuideParam[2].
  switch (i) {
    case 0: return s.nGraphic;
    case 1: return s.nZ;
    case 2:
    case 3:
    case 4: return s.nShotParam[i - 2];
    case 5: return s.nCount;
    case 6: return s.nExtraShots;
    case 7: return s.nAngle;
    case 8: return s.nAngleStep;
    case 9: return s.nSpread;
    case 10: return s.nRowXBase;
    case 11: return s.nRowXStep;
    case 12: return s.nRowYBase;
    case 13: return s.nRowYStep;
    case 14: return s.nForce;
    case 15:
    case 16:
    case 17: return s.nGuideParam[i - 15];
    case 18: return s.nSpeed;
    case 19: return s.nSpeedStep;
    case 20: return s.nAccel;
    case 21: return s.nAccelStep;
    case 22: return s.nRange;
    case 23: return s.nRangeStep;
    case 24: return s.nTime;
    case 25: return s.nTimeStep;
    case 26: return s.nStrength;
    case 27: return s.nPower;
    default: return s.nImpact;
  }
}

// Small distinct values in every field, so that a change that lands in the wrong field shows.
cEdCmd Marked(int kind) {
  cEdCmd c;
  c.nKind = static_cast<std::int8_t>(kind);
  c.pMove = NewEdMove();
  c.pShot = NewEdShot();
  // Gives 3 to 12 by slot. The homing pair gets 9 and 10, which still fit its range of 0 to 10.
  for (int f = 0; f < kMoveFields; ++f) MoveAt(*c.pMove, f) = static_cast<std::int16_t>(3 + f);
  cEdShot& s = *c.pShot;
  s.nGraphic = 40;
  s.nZ = 2;
  s.nShotParam[0] = 1, s.nShotParam[1] = 1, s.nShotParam[2] = 1;
  s.nCount = 41, s.nExtraShots = 3, s.nAngle = 42, s.nAngleStep = 43, s.nSpread = 44;
  s.nRowXBase = 45, s.nRowXStep = 46, s.nRowYBase = 47, s.nRowYStep = 48, s.nForce = 5;
  s.nGuideParam[0] = 1, s.nGuideParam[1] = 1, s.nGuideParam[2] = 1;
  s.nSpeed = 49, s.nSpeedStep = 50, s.nAccel = 51, s.nAccelStep = 52, s.nRange = 53, s.nRangeStep = 6;
  s.nTime = 54, s.nTimeStep = 55, s.nStrength = 7, s.nPower = 56, s.nImpact = 8;
  // Entries 60 to 77. The highest entry a row names is 13, so the ones after it are there to show
  // a stray write.
  for (int i = 0; i < 18; ++i) c.Params.push_back(60 + i);
  return c;
}

// One expected descriptor and the place it writes to. The slot is a MoveField, a ShotAt number or
// a position in Params, depending on "in", and need not equal the index: parameter 1 of kind 17
// writes Params[6], and the lifetime of kinds 14 and 15 goes to shot field 22.
struct Row {
  int kind, index;
  const char* label;
  std::int32_t min, max;
  In in;
  int slot;
};

// The upper end the table itself holds for formation and movement type values. It also marks the
// rows that the change test leaves out.
constexpr std::int32_t kOpen = 2147483647;

// clang-format off
const Row kRows[] = {
    {2, 0, "目標X(bl)", -640, 640, In::Move, mXBl},       {2, 1, "目標X(dot)", -640, 640, In::Move, mXDot},
    {2, 2, "目標Y(bl)", -640, 640, In::Move, mYBl},       {2, 3, "目標Y(dot)", -640, 640, In::Move, mYDot},
    {2, 4, "角度", -7200, 7200, In::Move, mAngle},         {2, 5, "分身値による増加角度", -7200, 7200, In::Move, mAngleStep},
    {5, 0, "目標X(bl)", -640, 640, In::Move, mXBl},       {5, 1, "目標X(dot)", -640, 640, In::Move, mXDot},
    {5, 2, "目標Y(bl)", -640, 640, In::Move, mYBl},       {5, 3, "目標Y(dot)", -640, 640, In::Move, mYDot},
    {5, 4, "角度", -7200, 7200, In::Move, mAngle},         {5, 5, "分身値による増加角度", -7200, 7200, In::Move, mAngleStep},
    {6, 0, "誘導性能の悪さ", 0, 10, In::Move, mHoming},    {6, 1, "分身値による増加誘導性能の悪さ", 0, 10, In::Move, mHomingStep},
    {6, 2, "目標X(bl)", -640, 640, In::Move, mXBl},       {6, 3, "目標X(dot)", -640, 640, In::Move, mXDot},
    {6, 4, "目標Y(bl)", -640, 640, In::Move, mYBl},       {6, 5, "目標Y(dot)", -640, 640, In::Move, mYDot},
    {11, 0, "グラフィック", 1, 120, In::Shot, 0},          {11, 1, "Z座標", 0, 7, In::Shot, 1},
    {11, 2, "フォーメーション固有1", 0, kOpen, In::Shot, 2}, {11, 3, "フォーメーション固有2", 0, kOpen, In::Shot, 3},
    {11, 4, "フォーメーション固有3", 0, kOpen, In::Shot, 4}, {11, 5, "発射数", 1, 127, In::Shot, 5},
    {11, 6, "発射数に対する分身数", 0, 20, In::Shot, 6},    {11, 7, "角度のズレ", -7200, 7200, In::Shot, 7},
    {11, 8, "分身値による角度のズレ", -7200, 7200, In::Shot, 8}, {11, 9, "分散角度", 0, 180, In::Shot, 9},
    {11, 10, "発射位置のズレX(dot)", -640, 640, In::Shot, 10},
    {11, 11, "分身値による発射位置のズレX(dot)", -640, 640, In::Shot, 11},
    {11, 12, "発射位置のズレY(dot)", -640, 640, In::Shot, 12},
    {11, 13, "分身値による発射位置のズレY(dot)", -640, 640, In::Shot, 13},
    {11, 14, "勢力", 0, 7, In::Shot, 14},                  {11, 15, "移動タイプ固有1", 0, kOpen, In::Shot, 15},
    {11, 16, "移動タイプ固有2", 0, kOpen, In::Shot, 16},    {11, 17, "移動タイプ固有3", 0, kOpen, In::Shot, 17},
    {11, 18, "速度", -200, 200, In::Shot, 18},             {11, 19, "分身値による増加速度", -200, 200, In::Shot, 19},
    {11, 20, "加速度", -200, 200, In::Shot, 20},           {11, 21, "分身値による増加加速度", -200, 200, In::Shot, 21},
    {11, 22, "飛距離(hbl)", 0, 64, In::Shot, 22},          {11, 23, "分身値による増加飛距離", -40, 40, In::Shot, 23},
    {11, 24, "存在時間(1/10s)", 1, 999, In::Shot, 24},     {11, 25, "分身値よる増加存在時間", -99, 99, In::Shot, 25},
    {11, 26, "消滅値", 1, 9, In::Shot, 26},                {11, 27, "威力", -999999, 999999, In::Shot, 27},
    {11, 28, "衝撃", -20, 20, In::Shot, 28},
    {12, 0, "勢力", 0, 7, In::Shot, 14},                   {12, 1, "Z座標", 0, 7, In::Shot, 1},
    {12, 2, "威力", -999999, 999999, In::Shot, 27},        {12, 3, "衝撃", -20, 20, In::Shot, 28},
    {13, 0, "フォーメーション固有1", 0, kOpen, In::Shot, 2}, {13, 1, "フォーメーション固有2", 0, kOpen, In::Shot, 3},
    {13, 2, "フォーメーション固有3", 0, kOpen, In::Shot, 4}, {13, 3, "数", 1, 127, In::Shot, 5},
    {13, 4, "召喚位置のズレX(dot)", -640, 640, In::Shot, 10}, {13, 5, "召喚位置のズレY(dot)", -640, 640, In::Shot, 12},
    {14, 0, "存在時間(1/10s)", 1, 9999, In::Shot, 22},     {14, 1, "勢力", 0, 7, In::Shot, 14},
    {14, 2, "フォーメーション固有1", 0, kOpen, In::Shot, 2}, {14, 3, "フォーメーション固有2", 0, kOpen, In::Shot, 3},
    {14, 4, "フォーメーション固有3", 0, kOpen, In::Shot, 4}, {14, 5, "数", 1, 127, In::Shot, 5},
    {14, 6, "召喚位置のズレX(dot)", -640, 640, In::Shot, 10}, {14, 7, "召喚位置のズレY(dot)", -640, 640, In::Shot, 12},
    {15, 0, "存在時間(1/10s)", 1, 9999, In::Shot, 22},     {15, 1, "フォーメーション固有1", 0, kOpen, In::Shot, 2},
    {15, 2, "フォーメーション固有2", 0, kOpen, In::Shot, 3}, {15, 3, "フォーメーション固有3", 0, kOpen, In::Shot, 4},
    {15, 4, "数", 1, 127, In::Shot, 5},                    {15, 5, "召喚位置のズレX(dot)", -640, 640, In::Shot, 10},
    {15, 6, "召喚位置のズレY(dot)", -640, 640, In::Shot, 12},
    {17, 0, "次のステージの番号", 1, 99, In::Int, 1},       {17, 1, "次のステージの初期位置X(bl)", 0, 999, In::Int, 6},
    {17, 2, "次のステージの初期位置Y(bl)", 0, 999, In::Int, 7},
    {17, 3, "クリア後のワールドマップの位置X", 0, 999, In::Int, 3},
    {17, 4, "クリア後のワールドマップの位置Y", 0, 999, In::Int, 4},
    {19, 0, "メッセージID", 0, 999, In::Int, 13},           {19, 1, "座標X(bl)", 0, 20, In::Int, 1},
    {19, 2, "座標Y(bl)", 0, 15, In::Int, 2},               {19, 3, "表示位置のズレX(dot)", -999, 999, In::Int, 3},
    {19, 4, "表示位置のズレY(dot)", -999, 999, In::Int, 4},
    {20, 0, "距離(hbl)", 0, 64, In::Move, mDist},          {20, 1, "分身値による増加距離(hbl)", -40, 40, In::Move, mDistStep},
    {20, 2, "目標X(bl)", -640, 640, In::Move, mXBl},      {20, 3, "目標Y(bl)", -640, 640, In::Move, mYBl},
    {20, 4, "目標Xのズレ(dot)", -640, 640, In::Move, mXDot}, {20, 5, "目標Yのズレ(dot)", -640, 640, In::Move, mYDot},
    {21, 0, "対象勢力", 0, 7, In::Int, 2},                 {21, 1, "対象キャラID", 0, 99, In::Int, 10},
    {21, 2, "キャラ変数と比較する数値", -999999, 999999, In::Int, 13},
    {22, 0, "乱数の最小値", -999999, 999999, In::Int, 8},   {22, 1, "乱数の最大値", -999999, 999999, In::Int, 9},
    {24, 0, "対象勢力", 0, 7, In::Int, 1},
    {26, 0, "グラフィック", 1, 119, In::Int, 1},            {26, 1, "ズレ", -999, 999, In::Int, 2},
    {29, 0, "座標X(bl)", 0, 511, In::Int, 2},              {29, 1, "座標Y(bl)", 0, 511, In::Int, 3},
    {29, 2, "表示位置のズレX(dot)", -999, 999, In::Int, 4}, {29, 3, "表示位置のズレY(dot)", -999, 999, In::Int, 5},
    {29, 4, "表示倍率(%)", 1, 1000, In::Int, 6},
    {32, 0, "ピクチャーID", 0, 999, In::Int, 13},           {32, 1, "座標X(bl)", 0, 511, In::Int, 2},
    {32, 2, "座標Y(bl)", 0, 511, In::Int, 3},              {32, 3, "表示位置のズレX(dot)", -999, 999, In::Int, 4},
    {32, 4, "表示位置のズレY(dot)", -999, 999, In::Int, 5}, {32, 5, "表示倍率(%)", 1, 1000, In::Int, 7},
    {33, 0, "R", 0, 255, In::Int, 0},                      {33, 1, "G", 0, 255, In::Int, 1},
    {33, 2, "B", 0, 255, In::Int, 2},                      {33, 3, "%", 0, 100, In::Int, 3},
    {34, 0, "背景番号", 1, 8, In::Int, 0},
};
// clang-format on

// Every field the test marked, as one list, with the changed one left out.
std::vector<std::int32_t> OtherFields(const cEdCmd& c, const Row& r) {
  // The order is fixed, so two results compare entry by entry. Of 10 + 29 + 18 = 57 marked fields
  // one is left out, which gives 56.
  std::vector<std::int32_t> v;
  for (int f = 0; f < kMoveFields; ++f)
    if (!(r.in == In::Move && r.slot == f)) v.push_back(MoveAt(*c.pMove, f));
  for (int i = 0; i < kShotFields; ++i)
    if (!(r.in == In::Shot && r.slot == i)) v.push_back(ShotAt(*c.pShot, i));
  // Runs over the actual length, so a change that made the list longer or shorter would show too.
  for (std::size_t i = 0; i < c.Params.size(); ++i)
    if (!(r.in == In::Int && r.slot == static_cast<int>(i))) v.push_back(c.Params[i]);
  return v;
}

std::int32_t Changed(cEdCmd& c, const Row& r) {
  switch (r.in) {
    case In::Move: return MoveAt(*c.pMove, r.slot);
    case In::Shot: return ShotAt(*c.pShot, r.slot);
    default: return c.Params[static_cast<std::size_t>(r.slot)];
  }
}

class ParamTable : public ::testing::Test {
 protected:
  void SetUp() override { BuildParamInfoTable(); }
  void TearDown() override { Database.Reset(); }
};

// Works in both directions: the counts catch a descriptor that has no row, and the walk over the
// rows checks each label and range. A kind without rows must have an empty list.
TEST_F(ParamTable, EveryKindListsItsParametersWithTheirLabelsAndRanges) {
  std::vector<std::size_t> counts(40, 0);
  for (const Row& r : kRows) counts[static_cast<std::size_t>(r.kind)] += 1;
  ASSERT_EQ(ParamInfoTable.size(), 40u);
  for (std::size_t k = 0; k < 40; ++k) EXPECT_EQ(ParamInfoTable[k].size(), counts[k]) << "kind " << k;
  for (const Row& r : kRows) {
    const auto& list = ParamInfoTable[static_cast<std::size_t>(r.kind)];
    // A list that is too short has already failed the count check; skipping keeps the read inside
    // it.
    if (static_cast<std::size_t>(r.index) >= list.size()) continue;
    const cParamInfo& p = list[static_cast<std::size_t>(r.index)];
    EXPECT_EQ(p.strLabel, r.label) << "kind " << r.kind << " parameter " << r.index;
    EXPECT_EQ(p.nMin, r.min) << "kind " << r.kind << " parameter " << r.index;
    EXPECT_EQ(p.nMax, r.max) << "kind " << r.kind << " parameter " << r.index;
  }
}

// An assignment far above and far below the range lands on the range's ends, in the parameter's own
// field, and leaves every other field of the command as it was.
TEST_F(ParamTable, AChangeLandsInItsOwnFieldWithinItsRange) {
  cOneVariable var;
  for (const Row& r : kRows) {
    if (r.max == kOpen) continue;  // those take the range of the formation or movement type
    // Both values lie outside the widest closed range, -999999 to 999999, so the result has to be
    // one of the ends.
    for (const std::int32_t v : {5000000, -5000000}) {
      cEdCmd c = Marked(r.kind);
      if (r.kind == 26) c.Params[0] = 0;  // not the character bitmap, whose rows are checked apart
      // Taken after Params[0] is set for kind 26, so that this preparation does not count as a
      // change.
      const std::vector<std::int32_t> before = OtherFields(c, r);
      var.value = v;
      ApplyParamChange(c, {r.kind, r.index, 0, 0, 1}, var);
      EXPECT_EQ(Changed(c, r), v > 0 ? r.max : r.min) << "kind " << r.kind << " parameter " << r.index;
      EXPECT_EQ(OtherFields(c, r), before) << "kind " << r.kind << " parameter " << r.index;
    }
    // "+=" reads the field it writes.
    cEdCmd c = Marked(r.kind);
    if (r.kind == 26) c.Params[0] = 0;
    // The sum is clamped as well. Parameter 0 of kind 2 goes from 3 to 4, but parameter 1 of kind
    // 19 starts at 61, outside its range of 0 to 20, and ends at 20.
    const std::int32_t was = Changed(c, r);
    var.value = 1;
    ApplyParamChange(c, {r.kind, r.index, 1, 0, 1}, var);
    EXPECT_EQ(Changed(c, r), std::clamp(was + 1, r.min, r.max)) << "kind " << r.kind << " parameter " << r.index;
  }
}

}  // namespace param_table
