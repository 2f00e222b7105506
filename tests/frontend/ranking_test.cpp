// Ranking tables: where a result goes, the ranking file as our writer lays it out, files of older
// versions and files with other table or row counts, and which file each kind of play uses.
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/win_types.h"
#include "records/rank_book.h"
#include "records/ranking_file.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

// Puts the values into the first rows in the order given, without sorting, so a caller lists them
// best first for the chosen direction. Row i is named "r" and its index, which lets a test tell
// two rows of equal value apart. Rows past the list stay as Reset leaves them, and the list must
// not be longer than the table, because the index isn't checked.
cRankTable Filled(int higherWins, std::initializer_list<int> values) {
  cRankTable t;
  t.Reset();
  t.bHigherWins = higherWins;
  int i = 0;
  for (int v : values) {
    t.Entries[static_cast<std::size_t>(i)].bEnabled = 1;
    t.Entries[static_cast<std::size_t>(i)].nValue = v;
    t.Entries[static_cast<std::size_t>(i)].strName = "r" + std::to_string(i);
    ++i;
  }
  return t;
}

// Reduces a table to one number per row, with -1 for a row that isn't enabled. Names are left out,
// so tests that care which of two equal results is on top check strName as well.
std::vector<int> Values(const cRankTable& t) {
  std::vector<int> out;
  for (const cRankEntry& e : t.Entries) out.push_back(e.bEnabled ? e.nValue : -1);
  return out;
}

TEST(RankTable, FindRankByOrderEmptyRowsAndTies) {
  cRankTable high = Filled(1, {900, 500, 500, 100});
  cRankTable low = Filled(0, {3000, 6123, 9000});
  struct Case {
    cRankTable* table;
    int value, rank;
  } cases[] = {
      {&high, 1000, 0}, {&high, 900, 1},                                   // an equal value goes below
      {&high, 500, 3},  {&high, 101, 3}, {&high, 100, 4}, {&high, -5, 4},  // row 4 is the first empty one
      {&low, 2999, 0},  {&low, 3000, 1}, {&low, 6123, 2}, {&low, 99999, 3},
  };
  // The rank is the first row the value beats or the first empty one. In the high table, 500
  // passes 900 and both rows of 500 and stops at the 100 in row 3.
  for (const Case& c : cases) EXPECT_EQ(c.table->FindRank(c.value), c.rank) << c.value;

  // Twenty values fill the table, so no empty row is left to take a weak result.
  std::initializer_list<int> twenty = {200, 190, 180, 170, 160, 150, 140, 130, 120, 110,
                                       100, 90,  80,  70,  60,  50,  40,  30,  20,  10};
  cRankTable full = Filled(1, twenty);
  EXPECT_EQ(full.FindRank(10), -1) << "the last row's value beats an equal one";
  // 11 beats only the 10 in row 19, the last place there is.
  EXPECT_EQ(full.FindRank(11), 19);
  // A table that has not been through Reset offers no row, and FindRank reports that with the same
  // -1 as for a full table.
  cRankTable none;
  EXPECT_EQ(none.FindRank(1), -1);
}

TEST(RankTable, InsertKeepsTwentyRowsBestFirst) {
  cRankTable t = Filled(1, {900, 500, 100});
  t.Insert("new", 500);
  // The second 500 lands in row 2 and pushes 100 to row 3; the other sixteen rows are still empty,
  // hence the -1 padding up to 20.
  std::vector<int> want = {900, 500, 500, 100};
  want.resize(20, -1);
  EXPECT_EQ(Values(t), want);
  EXPECT_EQ(t.Entries[2].strName, "new");
  EXPECT_EQ(t.Entries[1].strName, "r1") << "the earlier equal result stays above";

  std::initializer_list<int> twenty = {200, 190, 180, 170, 160, 150, 140, 130, 120, 110,
                                       100, 90,  80,  70,  60,  50,  40,  30,  20,  10};
  cRankTable full = Filled(1, twenty);
  const std::vector<int> before = Values(full);
  full.Insert("late", 10);
  EXPECT_EQ(Values(full), before) << "a value that finds no row changes nothing";
  // 175 belongs between 180 in row 2 and 170 in row 3, so everything from 170 down moves one row
  // and the 10 drops off the end. An empty name is accepted like any other.
  full.Insert("", 175);
  ASSERT_EQ(full.Entries.size(), 20u);
  EXPECT_EQ(full.Entries[3].nValue, 175);
  EXPECT_EQ(full.Entries[3].strName, "");
  EXPECT_EQ(full.Entries[19].nValue, 20) << "the last row fell out";

  // With bHigherWins at 0 the smaller value is the better one, so 6000 goes above 6123.
  cRankTable times = Filled(0, {6123});
  times.Insert("fast", 6000);
  EXPECT_EQ(times.Entries[0].nValue, 6000);
  EXPECT_EQ(times.Entries[1].nValue, 6123);
}

// The ranking file exactly as the format lays it out.
std::string RankingFileBytes(int version, const std::vector<std::pair<int, std::vector<cRankEntry>>>& tables) {
  // Built field by field without the program's own writer, so a mistake that writer and reader
  // share would still show up as a difference in bytes.
  ByteBuilder b;
  // The file header is four 32-bit numbers, 16 bytes, and ends with the table count.
  b.I32(version).I32(0).I32(0).I32(static_cast<int>(tables.size()));
  for (const auto& [flag, rows] : tables) {
    // Each table starts with four numbers as well, the second its direction flag and the last its
    // row count. The first table's row count therefore sits at byte 28.
    b.I32(1).I32(flag).I32(0).I32(static_cast<int>(rows.size()));
    for (const cRankEntry& e : rows) b.I32(2).I32(e.bEnabled).I32(e.nValue).I32(1).Str(e.strName);
  }
  return b.bytes;
}

// The name comes before the value here, while in the file the value precedes the name.
cRankEntry Row(int enabled, const std::string& name, int value) {
  cRankEntry e;
  e.bEnabled = enabled;
  e.strName = name;
  e.nValue = value;
  return e;
}

class RankingFile : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    // The parent folder comes first, since CreateDirectoryA makes just the last level of a path.
    for (const char* d : {"user_data", "user_data/story", "user_data/challenge", "user_data/free"})
      plat::CreateDirectoryA(d);
  }
};

TEST_F(RankingFile, WrittenFileHasTheFormatsLayoutAndReadsBack) {
  cRankBook book;
  book.Tables[0].Insert("abc", 1500);
  book.Tables[2].Insert("", 6123);
  // The folder in the stage name is dropped and its trailing dot kept, so "stg\demo." becomes
  // demo.rkg in the folder for kind 2.
  ASSERT_TRUE(SaveRanking(book, 2, "stg\\demo.", 0, 0, 0));
  ASSERT_TRUE(dir.Exists("user_data/free/demo.rkg"));

  std::vector<std::pair<int, std::vector<cRankEntry>>> tables;
  // The expected file holds empty rows too: five tables of twenty, with only table 2 ranking lower
  // values first.
  for (int i = 0; i < 5; ++i) tables.push_back({i == 2 ? 0 : 1, std::vector<cRankEntry>(20, Row(0, "", 0))});
  tables[0].second[0] = Row(1, "abc", 1500);
  tables[2].second[0] = Row(1, "", 6123);
  EXPECT_EQ(dir.Read("user_data/free/demo.rkg"), RankingFileBytes(819, tables));

  cRankBook read;
  // Emptied first, so the tables checked below can only have come from the file.
  read.Tables.clear();
  ASSERT_EQ(LoadRanking(read, 2, "demo.", 0, 0, 0), 1);
  ASSERT_EQ(read.Tables.size(), 5u);
  EXPECT_EQ(read.Tables[0].Entries[0].strName, "abc");
  EXPECT_EQ(read.Tables[0].Entries[0].nValue, 1500);
  EXPECT_EQ(read.Tables[2].Entries[0].nValue, 6123);
  EXPECT_EQ(read.Tables[2].bHigherWins, 0);
  EXPECT_EQ(read.Tables[4].bHigherWins, 1);
}

TEST_F(RankingFile, OldFilesGainTheHpAndSpTablesRankingHigherFirst) {
  std::vector<std::pair<int, std::vector<cRankEntry>>> three = {
      {1, {Row(1, "a", 10)}}, {1, {}}, {0, std::vector<cRankEntry>(20, Row(0, "", 0))}};
  dir.Write("user_data/challenge/c01.rkg", RankingFileBytes(180, three));
  cRankBook book;
  ASSERT_EQ(LoadRanking(book, 1, "c01.", 0, 0, 0), 1);
  ASSERT_EQ(book.Tables.size(), 5u);
  EXPECT_EQ(book.Tables[3].bHigherWins, 1);
  EXPECT_EQ(book.Tables[4].bHigherWins, 1);
  EXPECT_EQ(book.Tables[2].bHigherWins, 0);
  for (const cRankTable& t : book.Tables) EXPECT_EQ(t.Entries.size(), 20u);
  EXPECT_EQ(book.Tables[0].Entries[0].strName, "a");

  // Version 180 turns tables 3 and 4 around even when the file has them; a newer file keeps its flags.
  std::vector<std::pair<int, std::vector<cRankEntry>>> five(5, {0, std::vector<cRankEntry>(20, Row(0, "", 0))});
  // All five flags are 0 in the file, so a 1 after loading must have been set by the version rule.
  // Table 0 staying at 0 shows that the rule leaves it alone.
  dir.Write("user_data/free/f.rkg", RankingFileBytes(180, five));
  ASSERT_EQ(LoadRanking(book, 2, "f.", 0, 0, 0), 1);
  EXPECT_EQ(book.Tables[0].bHigherWins, 0);
  EXPECT_EQ(book.Tables[3].bHigherWins, 1);
  dir.Write("user_data/free/f.rkg", RankingFileBytes(181, five));
  ASSERT_EQ(LoadRanking(book, 2, "f.", 0, 0, 0), 1);
  EXPECT_EQ(book.Tables[3].bHigherWins, 0);
}

TEST_F(RankingFile, OtherCountsAreBroughtToFiveTablesOfTwentyRows) {
  // Newer files with missing tables or rows: every reader of the book counts on 5 x 20.
  std::vector<std::pair<int, std::vector<cRankEntry>>> two = {{1, {Row(1, "x", 7)}}, {1, {}}};
  dir.Write("user_data/free/two.rkg", RankingFileBytes(819, two));
  cRankBook book;
  ASSERT_EQ(LoadRanking(book, 2, "two.", 0, 0, 0), 1);
  ASSERT_EQ(book.Tables.size(), 5u);
  // Tables 0 and 1 keep the file's flags; the three added ones get the default directions, lower
  // first for table 2.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(book.Tables[static_cast<std::size_t>(i)].Entries.size(), 20u);
    EXPECT_EQ(book.Tables[static_cast<std::size_t>(i)].bHigherWins, i == 2 ? 0 : 1) << i;
  }
  // The one stored row holds 7: 8 goes above it, and 6 takes row 1, a row that was added on
  // loading.
  EXPECT_EQ(book.Tables[0].FindRank(8), 0);
  EXPECT_EQ(book.Tables[0].FindRank(6), 1);

  // Surplus is cut the same way: seven tables of 25 rows come back as five of 20.
  std::vector<std::pair<int, std::vector<cRankEntry>>> seven(7, {1, std::vector<cRankEntry>(25, Row(1, "y", 3))});
  dir.Write("user_data/free/seven.rkg", RankingFileBytes(819, seven));
  ASSERT_EQ(LoadRanking(book, 2, "seven.", 0, 0, 0), 1);
  ASSERT_EQ(book.Tables.size(), 5u);
  EXPECT_EQ(book.Tables[4].Entries.size(), 20u);
}

TEST_F(RankingFile, UnreadableFilesAndReplaysGiveTheDefaults) {
  std::vector<std::pair<int, std::vector<cRankEntry>>> one = {{1, {Row(1, "x", 7)}}};
  const std::string good = RankingFileBytes(819, one);
  // The row-count case keeps the first 28 bytes, everything up to the first table's row count, and
  // then claims a million rows with none following. The replay case has a good file in place, so
  // only its kind can make the load fail.
  struct Case {
    const char* what;
    int kind;
    std::string bytes;
  } cases[] = {
      {"missing", 2, ""},
      {"newer", 2, RankingFileBytes(820, one)},
      {"cut short", 2, good.substr(0, good.size() - 3)},
      {"row count beyond the file", 2, good.substr(0, 28) + ByteBuilder().I32(1000000).bytes},
      {"replay", 3, good},
  };
  for (const Case& c : cases) {
    // Empty bytes mean no file at all; an s.rkg left by another case has to go.
    if (!c.bytes.empty())
      dir.Write("user_data/free/s.rkg", c.bytes);
    else
      std::remove("user_data/free/s.rkg");
    cRankBook book;
    // The book starts with a stray result and only two tables, so a failed load that left it
    // untouched would be noticed.
    book.Tables[0].Insert("left over", 99);
    book.Tables.resize(2);
    EXPECT_EQ(LoadRanking(book, c.kind, "s.", 0, 0, 0), 0) << c.what;
    cRankBook defaults;
    ASSERT_EQ(book.Tables.size(), 5u) << c.what;
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Values(book.Tables[i]), Values(defaults.Tables[i])) << c.what;
    EXPECT_EQ(book.Tables[2].bHigherWins, 0);
  }
  cRankBook book;
  EXPECT_FALSE(SaveRanking(book, 3, "s.", 0, 0, 0)) << "replays have no ranking file";
}

// A stage name too long for a ranking file's name: nothing is saved, and the report says which.
TEST_F(RankingFile, ARankingWhoseNameDoesNotFitIsNotSavedAndTheReportSaysSo) {
  // Starts the report anew, so the message found below stems from this save.
  StartFreshReport();
  cRankBook book;
  EXPECT_FALSE(SaveRanking(book, 2, std::string(plat::MAX_PATH, 'a') + ".", 0, 0, 0));
  // The message quotes just the first 64 characters of the name, followed by dots.
  EXPECT_NE(ReadReport().find("ファイル名が長すぎます : " + std::string(64, 'a') + "...\r\n"), std::string::npos)
      << ReadReport();
  // The folder stays empty: no file under a shortened name either.
  EXPECT_EQ(dir.Names("user_data/free"), std::vector<std::string>{});
}

TEST(RankingFileName, FolderByKindKeysForTheStoryOnlyAndNoFolderFromTheName) {
  struct Case {
    int kind;
    const char* base;
    int keyed, key1, key2;
    int result;
    const char* name;
  } cases[] = {
      {0, "data\\stg4\\w1.", 0, 0, 0, 1, "user_data\\story\\w1.rkg"},
      {0, "w1.", 1, 5, 2, 1, "user_data\\story\\w1_c005_2.rkg"},
      {1, "data\\stg4\\c01.", 1, 5, 2, 1, "user_data\\challenge\\c01.rkg"},
      {2, "free.", 1, 5, 2, 1, "user_data\\free\\free.rkg"},
      {3, "r.", 0, 0, 0, 0, ""},
      {-1, "r.", 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // Starts as junk because a kind without a ranking file must also clear the name, not just
    // return 0. For the keyed story case, keys 5 and 2 become "_c005_2", the first padded to three
    // digits.
    std::string name = "junk";
    EXPECT_EQ(MakeRankingFileName(name, c.kind, c.base, c.keyed, c.key1, c.key2), c.result) << c.base;
    EXPECT_EQ(name, c.name) << c.base;
  }
  // "user_data\free\" (15 bytes), the base with its dot, "rkg": as long as a path buffer holds, and
  // one byte more, which names no file rather than a cut one.
  const std::string longest(plat::MAX_PATH - 1 - 15 - 1 - 3, 'a');
  std::string name;
  EXPECT_EQ(MakeRankingFileName(name, 2, longest + ".", 0, 0, 0), 1);
  EXPECT_EQ(name, "user_data\\free\\" + longest + ".rkg");
  // The name still holds the long path from the call before, so finding it empty afterwards proves
  // that the failure cleared it.
  EXPECT_EQ(MakeRankingFileName(name, 2, longest + "a.", 0, 0, 0), 0) << "longer than a path";
  EXPECT_EQ(name, "");
}

}  // namespace
