#include <gtest/gtest.h>

#include "platform/messages.h"
#include "records/database.h"
#include "stage/param_info.h"

namespace {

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

class ParamChange : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildParamInfoTable();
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

TEST_F(ParamChange, TableShape) {
  ASSERT_EQ(ParamInfoTable.size(), 40u);
  EXPECT_EQ(ParamInfoTable[11].size(), 29u);
  EXPECT_EQ(ParamInfoTable[11][28].strLabel, "衝撃");
  EXPECT_EQ(ParamInfoTable[14][0].nMax, 9999);
  for (int k : {0, 1, 3, 4, 7, 8, 9, 10, 16, 18, 23, 25, 27, 28, 30, 31, 35, 36, 37, 38, 39})
    EXPECT_TRUE(ParamInfoTable[static_cast<std::size_t>(k)].empty()) << k;
  // Building again keeps exactly 40 lists.
  ParamInfoTable.resize(45);
  BuildParamInfoTable();
  EXPECT_EQ(ParamInfoTable.size(), 40u);
}

TEST_F(ParamChange, TwoChangesInARow) {
  cEdCmd c = MoveCmd(2);
  c.pMove->nTargetXBl = 5;
  vars.stage[3] = 2;
  vars.common[1] = 3;
  ApplyParamChange(c, {2, 0, 1, 1, 3}, vars);
  ApplyParamChange(c, {2, 0, 3, 0, 1}, vars);
  EXPECT_EQ(c.pMove->nTargetXBl, 21);
}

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
  wait.nKind = 18;
  wait.Params = {4};
  ApplyParamChange(wait, {18, 0, 0, 0, 1}, vars);
  EXPECT_EQ(wait.Params[0], 4);
}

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
  vars.stage[1] = 7;
  ApplyParamChange(g, {26, 0, 0, 1, 1}, vars);
  EXPECT_EQ(g.Params[1], 1);
  vars.stage[1] = 4;
  ApplyParamChange(g, {26, 0, 0, 1, 1}, vars);
  EXPECT_EQ(g.Params[1], 4);
  // Without a movement part a movement parameter change does nothing.
  cEdCmd bare;
  bare.nKind = 2;
  ApplyParamChange(bare, {2, 0, 0, 1, 1}, vars);
  EXPECT_FALSE(bare.pMove);
}

}  // namespace
