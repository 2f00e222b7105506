// Lists read from a file hold room for the elements really read, never for the count the file gives:
// a file whose count says as many elements as its bytes could hold, but whose first element is
// broken, leaves each kind of list with room for a handful. A challenge-stage count no project has,
// which every save would hold an entry for, is brought down, once, with a line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "records/database.h"
#include "records/palette_context.h"
#include "records/record_lists.h"
#include "records/save_data.h"
#include "records/small_records.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "support/byte_builder.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace list_growth {

// As many elements as 64 bytes each could hold: more than the smallest body of any list, so every
// reader takes the count as one the bytes can hold.
constexpr int kClaimed = 50000;
constexpr std::size_t kClaimedBytes = std::size_t{kClaimed} * 64;
// Room for far fewer elements than the count: what one element read may leave.
constexpr std::size_t kFewElements = kClaimed / 100;

// The bytes of a file from `prefix` on, its list count then made kClaimed, and every byte after it
// 0xFF: the first element says it has -1 fields (or a string of -1 bytes), a broken element.
std::string Claimed(const std::string& prefix) {
  return prefix + ByteBuilder().I32(kClaimed).bytes + std::string(kClaimedBytes, '\xFF');
}

// Where two files written from the same record first differ: the count of the one list that holds
// one element more in the second.
std::size_t CountOffset(const std::string& one, const std::string& two) {
  std::size_t i = 0;
  while (i < one.size() && i < two.size() && one[i] == two[i]) ++i;
  return i;
}

// A file of `record`, up to the count of `list` (given more elements than any list is made to hold
// at least, so that the two writings differ in the count).
template <class Record, class List>
std::string UpToCount(Record& record, List& list) {
  list.resize(4);
  const std::string one = Written(record);
  list.resize(5);
  const std::string two = Written(record);
  return one.substr(0, CountOffset(one, two));
}

class ListGrowth : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { StartFreshReport(); }
  void TearDown() override {
    plat::ResetClosePostCount();
    Database.Reset();
  }
};

TEST_F(ListGrowth, ABrokenFirstElementLeavesRoomForAHandful) {
  struct Case {
    const char* what;
    std::string file;
    // Reads the file and says the list's room (its capacity).
    std::function<std::size_t(cDataFile*)> read;
  };
  const std::string version = ByteBuilder().I32(kDataVersion).bytes;
  cSaveData save;
  cStage stage;
  stage.SetDefaults();
  const std::vector<Case> cases = {
      {"a list of records", Claimed(version),
       [](cDataFile* f) {
         std::vector<cCmdEntry> list;
         ReadRecordList(f, list);
         return list.capacity();
       }},
      {"a list of records each after a zero", Claimed(version),
       [](cDataFile* f) {
         std::vector<cCmdEntry> list;
         ReadPrefixedRecordList(f, list);
         return list.capacity();
       }},
      {"a list of strings", Claimed(version),
       [](cDataFile* f) {
         std::vector<std::string> list;
         ReadStringList(f, list);
         return list.capacity();
       }},
      {"a story save's characters", Claimed(UpToCount(save, save.CharaList)),
       [](cDataFile* f) {
         cSaveData s;
         s.Read(f);
         return s.CharaList.capacity();
       }},
      {"a story save's best scores", Claimed(UpToCount(save, save.BestList)),
       [](cDataFile* f) {
         cSaveData s;
         s.Read(f);
         return s.BestList.capacity();
       }},
      {"a stage's palette characters", Claimed(UpToCount(stage, stage.vecPaletteChara)),
       [](cDataFile* f) {
         cStage s;
         s.Read(f);
         return s.vecPaletteChara.capacity();
       }},
      {"a stage's placed characters", Claimed(UpToCount(stage, stage.vecPlacedChara)),
       [](cDataFile* f) {
         cStage s;
         s.Read(f);
         return s.vecPlacedChara.capacity();
       }},
      {"a stage's variable names", Claimed(UpToCount(stage, stage.vecVarName)),
       [](cDataFile* f) {
         cStage s;
         s.Read(f);
         return s.vecVarName.capacity();
       }},
      {"an effect's frames", Claimed(version + ByteBuilder().I32(0).I32(0).bytes),
       [](cDataFile* f) {
         cDbEffect e;
         e.Read(f);
         return e.Frames.capacity();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cDataFile* f = OpenDataMemory(c.file);
    ASSERT_NE(f, nullptr);
    const std::size_t room = c.read(f);
    EXPECT_TRUE(f->Failed()) << "the broken element was read";
    EXPECT_LT(room, kFewElements) << "the list made room for the count, not for what was read";
    CloseDataFile(f);
  }
}

// A database file whose count says as many entries as its bytes could hold, its first entry broken:
// the start-up refuses it, and the list keeps room for what it held before.
TEST_F(ListGrowth, ADatabaseListGrowsOnlyAsItsEntriesAreRead) {
  dir.Write("data/database/AnimeSet.dat", Claimed(ByteBuilder().I32(kDataVersion).bytes));
  EXPECT_EQ(Database.LoadDatabase(), 0);
  EXPECT_LT(Database.m_AnimeSet.capacity(), kFewElements);
}

// A stage's palette grows as it is read, yet a definition whose parent comes later in the same list
// inherits what a list made whole would hold there: the default entry (an empty text), and keeps its
// reference; one whose parent lies past the list's count loses it and keeps its own text.
TEST_F(ListGrowth, AParentLaterInItsOwnListIsTheDefaultEntryWhileTheListIsRead) {
  UseProjectPalettes();  // a stage's own palette is where its definitions find their parents
  cStage stage;
  stage.SetDefaults();
  stage.vecPaletteItem.resize(4);
  auto child = [&](std::size_t i, int parent, const char* text) {
    cEdItem& e = stage.vecPaletteItem[i];
    e.nParentSrc = kPaletteStage;
    e.nParentIdx = static_cast<std::int16_t>(parent);
    e.InheritFlags.assign(cEdItem::kInheritGroups, 0);
    e.InheritFlags[0] = 1;  // the text
    e.strText = text;
  };
  child(1, 3, "one");
  child(2, 1, "two");
  stage.vecPaletteItem[3].strText = "three";
  std::string file = Written(stage);
  // Entry 2's parent becomes 9, past the list of four: the writer would have dropped it.
  const std::string two = ByteBuilder().Str("two").bytes;
  const std::size_t at = file.find(two);
  ASSERT_NE(at, std::string::npos);
  // Its first two fields: the parent source 2 and the index 1.
  const std::size_t parentAt = file.rfind(ByteBuilder().I8(kPaletteStage).I16(1).bytes, at);
  ASSERT_NE(parentAt, std::string::npos);
  file.replace(parentAt + 1, 2, ByteBuilder().I16(9).bytes);

  cStage read;
  cDataFile* f = OpenDataMemory(file);
  read.Read(f);
  ASSERT_TRUE(CloseDataFile(f));
  ASSERT_EQ(read.vecPaletteItem.size(), 4u);
  EXPECT_EQ(read.vecPaletteItem[1].strText, "") << "entry 1 inherits the default entry 3 stood for";
  EXPECT_EQ(read.vecPaletteItem[1].nParentIdx, 3);
  EXPECT_EQ(read.vecPaletteItem[1].nParentSrc, kPaletteStage);
  EXPECT_EQ(read.vecPaletteItem[2].strText, "two") << "a parent past the list is no parent";
  EXPECT_EQ(read.vecPaletteItem[2].nParentSrc, 0);
  EXPECT_EQ(read.vecPaletteItem[3].strText, "three");
}

// A project whose system data counts more challenge stages than any project has keeps 10,000 (each
// save holds an entry for every one), and the report says so once.
TEST_F(ListGrowth, TooManyChallengeStagesAreBroughtDownWithALine) {
  const cSystemData savedSystem = SystemData;
  const cSaveData savedSave = SaveData;
  struct Case {
    std::int32_t stages;
    std::int32_t kept;
    bool line;
  } cases[] = {{40, 40, false}, {10000, 10000, false}, {10001, 10000, true}, {0x7FFFFFFF, 10000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stages);
    StartFreshReport();
    cSystemData written;
    written.nChallengeStages = c.stages;
    cDataFile* f = OpenDataMemory(Written(written));
    ASSERT_NE(f, nullptr);
    SystemData.Read(f);
    EXPECT_TRUE(CloseDataFile(f));
    EXPECT_EQ(SystemData.nChallengeStages, c.kept);
    // A save read under it holds one entry for each challenge stage.
    cSaveData save;
    cDataFile* s = OpenDataMemory(Written(save));
    save.Read(s);
    EXPECT_TRUE(CloseDataFile(s));
    EXPECT_EQ(save.ChallengeList.size(), static_cast<std::size_t>(c.kept));
    const std::string line = "チャレンジステージの数 " + std::to_string(c.stages) + " が多すぎるため、10000 にしました！\r\n";
    const std::string report = ReadReport();
    std::size_t n = 0;
    for (std::size_t at = report.find(line); at != std::string::npos; at = report.find(line, at + 1)) ++n;
    EXPECT_EQ(n, c.line ? 1u : 0u) << report;
  }
  SystemData = savedSystem;
  SaveData = savedSave;
}

}  // namespace list_growth
