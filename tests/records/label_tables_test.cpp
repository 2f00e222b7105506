/*
 * Pins the label tables to their exact rows and texts. Each table is an array of C strings closed
 * by an empty one; LabelCount gives the rows before that closing string, so a table with n labels
 * has its empty string at index n. The tests check counts, then the texts by index, because other
 * data refers to a label by its row: a label inserted or moved would change the meaning of stored
 * numbers. The last test covers the single label row and its null label.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "records/label_row.h"
#include "records/flow.h"
#include "records/label_tables.h"

namespace {

TEST(LabelTables, FontNamesInOrderAndClosedByEmpty) {
  // The count leaves out the closing string: 122 names fill the rows 0 to 121, and row 122 is the
  // empty one checked below.
  EXPECT_EQ(LabelCount(FontNameTable), 122);
  EXPECT_STREQ(FontNameTable[0], "System");
  EXPECT_STREQ(FontNameTable[59], "ＭＳ ゴシック");
  EXPECT_STREQ(FontNameTable[60], "ＭＳ Ｐゴシック");
  EXPECT_STREQ(FontNameTable[121], "Sydnie");
  EXPECT_STREQ(FontNameTable[122], "");
  // The literal is CP932: "ＭＳ" is 82 6C 82 72.
  EXPECT_EQ(std::string(FontNameTable[59]).substr(0, 4), std::string("\x82\x6C\x82\x72"));
}

// The list below repeats the whole table on purpose, so that a name changed, swapped or dropped in
// the middle is caught, which the count and the few rows of the test above would miss. If a name
// is added, the array size, the loop bound and the count in that test have to grow with it.
TEST(LabelTables, EveryFontNameInItsRow) {
  // The faces the game's fonts are created with, by their index in the project's settings.
  const char* const names[122] = {"System",
                                  "Terminal",
                                  "FixedSys",
                                  "Roman",
                                  "Script",
                                  "Modern",
                                  "Small Fonts",
                                  "MS Serif",
                                  "WST_Czec",
                                  "WST_Engl",
                                  "WST_Fren",
                                  "WST_Germ",
                                  "WST_Ital",
                                  "WST_Span",
                                  "WST_Swed",
                                  "Courier",
                                  "MS Sans Serif",
                                  "Marlett",
                                  "Arial",
                                  "Arial CE",
                                  "Arial CYR",
                                  "Arial Greek",
                                  "Arial TUR",
                                  "Arial Baltic",
                                  "Courier New",
                                  "Courier New CE",
                                  "Courier New CYR",
                                  "Courier New Greek",
                                  "Courier New TUR",
                                  "Courier New Baltic",
                                  "Lucida Console",
                                  "Lucida Sans Unicode",
                                  "Times New Roman",
                                  "Times New Roman CE",
                                  "Times New Roman CYR",
                                  "Times New Roman Greek",
                                  "Times New Roman TUR",
                                  "Times New Roman Baltic",
                                  "Wingdings",
                                  "Symbol",
                                  "Verdana",
                                  "Arial Black",
                                  "Comic Sans MS",
                                  "Impact",
                                  "Georgia",
                                  "Franklin Gothic Medium",
                                  "Palatino Linotype",
                                  "Tahoma",
                                  "Trebuchet MS",
                                  "Webdings",
                                  "Estrangelo Edessa",
                                  "Gautami",
                                  "Latha",
                                  "Mangal",
                                  "MV Boli",
                                  "Raavi",
                                  "Shruti",
                                  "Tunga",
                                  "Sylfaen",
                                  "ＭＳ ゴシック",
                                  "ＭＳ Ｐゴシック",
                                  "MS UI Gothic",
                                  "ＭＳ 明朝",
                                  "ＭＳ Ｐ明朝",
                                  "Microsoft Sans Serif",
                                  "Gulim",
                                  "GulimChe",
                                  "Dotum",
                                  "DotumChe",
                                  "Batang",
                                  "BatangChe",
                                  "Gungsuh",
                                  "GungsuhChe",
                                  "SimSun",
                                  "NSimSun",
                                  "SimSun-PUA",
                                  "SimHei",
                                  "MingLiU",
                                  "PMingLiU",
                                  "Arial Narrow",
                                  "Book Antiqua",
                                  "Bookman Old Style",
                                  "Century",
                                  "Century Gothic",
                                  "Garamond",
                                  "MS Outlook",
                                  "HGｺﾞｼｯｸE",
                                  "HGPｺﾞｼｯｸE",
                                  "HGSｺﾞｼｯｸE",
                                  "HG丸ｺﾞｼｯｸM-PRO",
                                  "HG創英角ｺﾞｼｯｸUB",
                                  "HGP創英角ｺﾞｼｯｸUB",
                                  "HGS創英角ｺﾞｼｯｸUB",
                                  "HG創英角ﾎﾟｯﾌﾟ体",
                                  "HGP創英角ﾎﾟｯﾌﾟ体",
                                  "HGS創英角ﾎﾟｯﾌﾟ体",
                                  "HG正楷書体-PRO",
                                  "InMusicSym",
                                  "Kartika",
                                  "Vrinda",
                                  "メイリオ",
                                  "MT Extra",
                                  "HGｺﾞｼｯｸM",
                                  "HGPｺﾞｼｯｸM",
                                  "HGSｺﾞｼｯｸM",
                                  "HG行書体",
                                  "HGP行書体",
                                  "HGS行書体",
                                  "HG教科書体",
                                  "HGP教科書体",
                                  "HGS教科書体",
                                  "HG明朝B",
                                  "HGP明朝B",
                                  "HGS明朝B",
                                  "HG明朝E",
                                  "HGP明朝E",
                                  "HGS明朝E",
                                  "HG創英ﾌﾟﾚｾﾞﾝｽEB",
                                  "HGP創英ﾌﾟﾚｾﾞﾝｽEB",
                                  "HGS創英ﾌﾟﾚｾﾞﾝｽEB",
                                  "OCRB",
                                  "Sydnie"};
  // EXPECT lets the loop run on after a mismatch, so one run lists each wrong row with its index.
  // A missing name at the end of the list would leave a null pointer there, which does not equal
  // any table string and so fails too.
  for (int i = 0; i < 122; ++i) EXPECT_STREQ(FontNameTable[i], names[i]) << i;
}

// FontNameAt takes an index that may come from outside the table and answers with an empty string
// instead of reading past the array. The cases are a normal row, the closing row 122, the first
// index after it, one far beyond and a negative one.
TEST(LabelTables, FontNameAtKeepsInsideTheTable) {
  EXPECT_STREQ(FontNameAt(59), "ＭＳ ゴシック");
  EXPECT_STREQ(FontNameAt(122), "");
  EXPECT_STREQ(FontNameAt(123), "");
  EXPECT_STREQ(FontNameAt(100000), "");
  EXPECT_STREQ(FontNameAt(-1), "");
}

// Where a last label is checked next to its count, the index is the count less one: 8 character
// variables end at row 7, whose text carries the number 8 because the labels count from 1.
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

// Every label of the flow vocabulary, in order, and the empty string that closes each table.
TEST(LabelTables, FlowVocabulary) {
  EXPECT_EQ(LabelCount(TriggerTable), 23);
  // The last label stands for a flow without a trigger of its own, which is run by a flow command;
  // the empty closing string follows at row 23.
  EXPECT_STREQ(TriggerTable[22], "なし（フローの操作コマンドで実行）");
  // Builds the expected labels of a letter table: the given first entry, then 26 letters counted
  // up from a. With "-" and 'A' that is "-", "A" to "Z", so 27 labels, and a table of 28 rows with
  // the closing one.
  auto letters = [](const char* first, char a) {
    std::vector<std::string> v{first};
    for (int i = 0; i < 26; ++i) v.push_back(std::string(1, static_cast<char>(a + i)));
    return v;
  };
  // The size is kept beside the pointer because the array decays to a pointer in this struct and
  // its length could not be recovered later. The labels leave out the closing string, the row
  // count includes it.
  struct {
    const char* name;
    const char* const* table;
    std::size_t rows;  // with the closing one
    std::vector<std::string> labels;
  } cases[] = {
      {"flow letters", FlowLetterTable, std::size(FlowLetterTable), letters("-", 'A')},
      {"flow choices", FlowChoiceTable, std::size(FlowChoiceTable), letters("全て", 'A')},
      {"group letters", GroupLetterTable, std::size(GroupLetterTable), letters("-", 'a')},
      {"flow actions",
       FlowActionTable,
       std::size(FlowActionTable),
       {"開始", "終了", "一時停止", "再開", "削除", "永久停止"}},
      {"flow scopes",
       FlowScopeTable,
       std::size(FlowScopeTable),
       {"このフロー", "このフロー以外全て", "指定IDのフロー"}},
      {"owners",
       FlowOwnerTable,
       std::size(FlowOwnerTable),
       {"自分", "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The six flow actions, for example, need seven rows. This has to be an ASSERT: with more
    // labels than rows, the loop and the check after it would read beyond the table.
    ASSERT_EQ(c.rows, c.labels.size() + 1);
    // One side is a std::string, so this compares the texts and not the pointers.
    for (std::size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(c.table[i], c.labels[i]) << "row " << i;
    EXPECT_STREQ(c.table[c.labels.size()], "");
  }
}

// A null label has to become an empty text inside the constructor, as building a std::string from
// a null pointer is undefined. The three numbers all differ, so that swapped arguments show up,
// and 300 would not survive being stored in eight bits.
TEST(LabelRow, NullLabelIsEmpty) {
  cLabelRow a(nullptr, -5, 300, 7);
  EXPECT_EQ(a.strLabel, "");
  EXPECT_EQ(a.nMin, -5);
  EXPECT_EQ(a.nMax, 300);
  EXPECT_EQ(a.nDefault, 7);
}

}  // namespace
