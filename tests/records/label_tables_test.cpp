#include <gtest/gtest.h>

#include <string>

#include "records/label_row.h"
#include "records/flow.h"
#include "records/label_tables.h"

namespace {

TEST(LabelTables, FontNamesInOrderAndClosedByEmpty) {
  EXPECT_EQ(LabelCount(FontNameTable), 122);
  EXPECT_STREQ(FontNameTable[0], "System");
  EXPECT_STREQ(FontNameTable[59], "ＭＳ ゴシック");
  EXPECT_STREQ(FontNameTable[60], "ＭＳ Ｐゴシック");
  EXPECT_STREQ(FontNameTable[121], "Sydnie");
  EXPECT_STREQ(FontNameTable[122], "");
  // The literal is CP932: "ＭＳ" is 82 6C 82 72.
  EXPECT_EQ(std::string(FontNameTable[59]).substr(0, 4), std::string("\x82\x6C\x82\x72"));
}

TEST(LabelTables, FontNameAtKeepsInsideTheTable) {
  EXPECT_STREQ(FontNameAt(59), "ＭＳ ゴシック");
  EXPECT_STREQ(FontNameAt(122), "");
  EXPECT_STREQ(FontNameAt(123), "");
  EXPECT_STREQ(FontNameAt(100000), "");
  EXPECT_STREQ(FontNameAt(-1), "");
}

TEST(LabelTables, VocabularyCounts) {
  EXPECT_EQ(LabelCount(ColorDepth8or24Table), 2);
  EXPECT_EQ(LabelCount(ColorDepth32or16or8Table), 3);
  EXPECT_EQ(LabelCount(ColorDepth32or16Table), 2);
  EXPECT_EQ(LabelCount(CharaVarTable), 8);
  EXPECT_STREQ(CharaVarTable[7], "8 キャラ変数-8");
  EXPECT_EQ(LabelCount(VarOperationTable), 7);
  EXPECT_STREQ(VarOperationTable[6], "X ％");
  EXPECT_EQ(LabelCount(CompareTable), 8);
  EXPECT_STREQ(CompareTable[7], "の倍数でない");
  EXPECT_EQ(LabelCount(CondSenseTable), 2);
}

TEST(LabelTables, FlowVocabulary) {
  EXPECT_EQ(LabelCount(TriggerTable), 23);
  EXPECT_STREQ(TriggerTable[22], "なし（フローの操作コマンドで実行）");
  struct {
    const char* const* table;
    int count;
    int expected;
    const char* first;
    const char* last;
  } cases[] = {
      {FlowLetterTable, LabelCount(FlowLetterTable), 27, "-", "Z"},
      {FlowChoiceTable, LabelCount(FlowChoiceTable), 27, "全て", "Z"},
      {GroupLetterTable, LabelCount(GroupLetterTable), 27, "-", "z"},
      {FlowActionTable, LabelCount(FlowActionTable), 6, "開始", "永久停止"},
      {FlowScopeTable, LabelCount(FlowScopeTable), 3, "このフロー", "指定IDのフロー"},
      {FlowOwnerTable, LabelCount(FlowOwnerTable), 5, "自分", "ターゲット4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_EQ(c.count, c.expected);
    EXPECT_STREQ(c.table[0], c.first);
    EXPECT_STREQ(c.table[c.count - 1], c.last);
  }
  EXPECT_STREQ(FlowLetterTable[1], "A");
  EXPECT_STREQ(FlowChoiceTable[3], "C");
  EXPECT_STREQ(GroupLetterTable[2], "b");
  EXPECT_STREQ(FlowActionTable[2], "一時停止");
  EXPECT_STREQ(FlowScopeTable[1], "このフロー以外全て");
  EXPECT_STREQ(FlowOwnerTable[1], "ターゲット1");
}

TEST(LabelRow, NullLabelIsEmpty) {
  cLabelRow a(nullptr, -5, 300, 7);
  EXPECT_EQ(a.strLabel, "");
  EXPECT_EQ(a.nMin, -5);
  EXPECT_EQ(a.nMax, 300);
  EXPECT_EQ(a.nDefault, 7);
}

}  // namespace
