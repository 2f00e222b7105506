// The stage record: defaults, normalisation, collision values, the protagonist query, every field
// count by version, the upgrades, and the byte-exact current layout.
#include <gtest/gtest.h>

#include "records/database.h"
#include "records/palette.h"
#include "records/palette_context.h"
#include "stage_fixtures.h"

namespace {

// Turns cStage records into file bytes and back in memory, and checks the defaults, the derived
// collision values and what old versions become. ReadStage passes bytes to cStage::Read and
// accepts them only when the file closes well with no byte left over. Its counterpart WriteStage
// yields the bytes of the current layout, while StageFileAt yields those of a chosen version. A
// typical test fills one stage, takes its bytes and reads them into a second one, so that nothing
// can carry over from the source. The fixture resets the global database, common palette and
// loaded stage before each test.
bool ReadStage(cStage& s, const std::string& file) {
  cDataFile* f = OpenDataMemory(file);
  if (!f) return false;
  s.Read(f);
  bool atEnd = f->BytesLeft() == 0;
  return CloseDataFile(f) && atEnd;
}

std::string WriteStage(cStage& s) {
  cDataFile* f = CreateDataMemory();
  s.Write(f);
  std::string out = f->Written();
  CloseDataFile(f);
  return out;
}

// Normalize checks a stage against the global Database, and placed definitions can inherit from
// palettes, so a test that found another test's globals could give other results.
class StageRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    UseProjectPalettes();
    Database.Reset();
    CommonPalette = cPalette();
    LoadedStage = cStage();
  }
  void TearDown() override { LoadedStage = cStage(); }
};

// The derived values stay at zero until Normalize runs, so a freshly built stage isn't ready for
// collision work.
TEST_F(StageRecord, DefaultsAndNormalize) {
  cStage s;
  EXPECT_EQ(s.nFrameRate, 60);
  EXPECT_EQ(s.nHitLevel, 10);
  EXPECT_EQ(s.dGravity, 0.4);
  EXPECT_EQ(s.vecPaletteBlock.size(), 1u);
  EXPECT_TRUE(s.vecPlacedChara.empty());
  ASSERT_EQ(s.vecBgLayer.size(), 1u);
  EXPECT_EQ(s.vecBgLayer[0].bFill, 1);
  EXPECT_EQ(s.vecResultSwitch, std::vector<std::int32_t>(5, 1));
  EXPECT_EQ(s.Ranges[3].bLeft, 1);
  EXPECT_EQ(s.Ranges[3].nLeft, 0);
  EXPECT_EQ(s.Ranges[4].nBottom, 10);
  EXPECT_EQ(s.Ranges[0].bRight, 0);
  EXPECT_EQ(s.dSpeedLimit, 0);  // derived only by Normalize
  // The field list depends on the version, so it has to be registered before the fields can be
  // counted.
  s.RegisterFields(819);
  EXPECT_EQ(s.GetFieldCount(), 98);
  int bytes = 0;
  // A field may be an array, so its size is count times width; the 98 fields take 416 bytes
  // together.
  for (int i = 0; i < s.GetFieldCount(); ++i) bytes += s.GetField(i).count * s.GetField(i).width;
  EXPECT_EQ(bytes, 416);

  s.nWidth = 30;
  s.nScrollMinX = 25;
  s.nScrollMaxX = 3;
  // The size of the list is the first index past its end, the smallest one that must fall back to
  // 0.
  s.nBgm = static_cast<std::int32_t>(Database.m_Bgm.size());
  s.Normalize();
  // With a width of 30 the left limit 25 comes down to 10, but the right limit 3 isn't raised to
  // meet it, so the minimum may end up above the maximum.
  EXPECT_EQ(s.nScrollMinX, 10);
  EXPECT_EQ(s.nScrollMaxX, 3);
  EXPECT_EQ(s.nBgm, 0);
  // Normalize gives the block palette a second entry beside entry 0, which was the only one by
  // default.
  EXPECT_EQ(s.vecPaletteBlock.size(), 2u);
  EXPECT_EQ(s.vecPaletteChara.size(), 2u);
  EXPECT_EQ(s.vecPaletteItem.size(), 2u);
}

TEST_F(StageRecord, HitLevels) {
  struct Case {
    int level, n;
    double limit, step, gravity;
  } cases[] = {
      {10, 10, 60.0, 6.0, 0.4 / 100},
      {13, 3, 60.0, 20.0, 0.4 / 9},
      {20, 20, 120.0, 6.0, 0.4 / 400},
      {1, 1, 6.0, 6.0, 0.4},
      {0, 10, 60.0, 6.0, 0.4 / 100},
      {-4, 10, 60.0, 6.0, 0.4 / 100},
      // Past 100 ticks a frame a level is taken as damage, like one below 1.
      {100, 100, 600.0, 6.0, 0.4 / 10000},
      {101, 10, 60.0, 6.0, 0.4 / 100},
      {INT32_MAX, 10, 60.0, 6.0, 0.4 / 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    cStage s;
    s.SetHitLevel(c.level);
    EXPECT_EQ(s.nHitStep, c.n);
    EXPECT_EQ(s.nHitSpeed6, 6 * c.n);
    EXPECT_EQ(s.nHitStep8, 8 * c.n);
    EXPECT_EQ(s.dHitStepSq, c.n * c.n);
    EXPECT_DOUBLE_EQ(s.dSpeedLimit, c.limit);
    EXPECT_DOUBLE_EQ(s.dSpeedStep, c.step);
    EXPECT_DOUBLE_EQ(s.dGravityStep, c.gravity);
  }
}

// Index i labels level i + 1, and the numbering starts again at index 10, so level 11 is shown as
// 1. The limit shown is ten times dSpeedLimit: level 10 has 60 and reads 600. Index 19 has an
// empty label, though SetHitLevel takes level 20.
TEST_F(StageRecord, HitLevelLabels) {
  ASSERT_EQ(HitLevelTable.size(), 20u);
  EXPECT_EQ(HitLevelTable[0], "レベル1 (速度制限=60)");
  EXPECT_EQ(HitLevelTable[9], "レベル10 (速度制限=600)");
  EXPECT_EQ(HitLevelTable[10], "レベル1 (速度制限=600)");
  EXPECT_EQ(HitLevelTable[18], "レベル9 (速度制限=600)");
  EXPECT_EQ(HitLevelTable[19], "");
}

// An entry counts only if a player operates it and it has an image. Entry 0 fails on the operator
// and entry 1 on the image, so the first match is index 2, and the later match at index 3 is
// ignored. With the list cut to two entries the answer is -1.
TEST_F(StageRecord, FindProtagonist) {
  cStage s;
  cEdChara computer = Protagonist(0, 0);
  computer.nOperator = 1;
  cEdChara emptyPlayer = Protagonist(0, 0);
  emptyPlayer.nImage = 0;
  s.vecPlacedChara = {computer, emptyPlayer, Protagonist(3, 4), Protagonist(5, 6)};
  EXPECT_EQ(s.FindProtagonist(), 2);
  EXPECT_TRUE(s.HasProtagonist());
  s.vecPlacedChara.resize(2);
  EXPECT_EQ(s.FindProtagonist(), -1);
}

TEST_F(StageRecord, CurrentLayoutReadsAndWritesTheSameBytes) {
  cStage s;
  s.strText = "stage";
  s.nWidth = 40;
  s.nHeight = 20;
  s.SetHitLevel(12);
  s.vecPlacedChara = {Protagonist(1, 2)};
  cEdBlock b;
  b.nImage = 4;
  b.nCellX = 7;
  s.vecPlacedBlock = {b, b};
  cEdItem item;
  item.nCellY = 3;
  s.vecPlacedItem = {item};
  // The changed entry is index 2 because entry 0 would not survive the read, which puts the
  // default there.
  s.vecPaletteChara.resize(3);
  s.vecPaletteChara[2].nMaxHp = 42;
  s.vecVarName.resize(3);
  s.vecVarName[1].strName = "v1";
  std::string file = WriteStage(s);
  ASSERT_GE(file.size(), 8u);
  EXPECT_EQ(file.substr(file.size() - 4), std::string("\x15\xCD\x5B\x07", 4));

  cStage back;
  ASSERT_TRUE(ReadStage(back, file));
  EXPECT_EQ(back.strText, "stage");
  EXPECT_EQ(back.nHitStep, 2);
  EXPECT_EQ(back.vecPlacedBlock.size(), 2u);
  EXPECT_EQ(back.vecPlacedBlock[1].nCellX, 7);
  EXPECT_EQ(back.vecPaletteChara[2].nMaxHp, 42);
  EXPECT_EQ(back.vecVarName[1].strName, "v1");
  // Writing the read stage again must give identical bytes, which also covers the fields that have
  // no check of their own above.
  EXPECT_EQ(WriteStage(back), file);
}

// Each case overwrites one number in an otherwise good file, so a refusal can only come from that
// value. The cases sit on both sides of a limit: 32768 is read as a width and 32769 is not, -32768
// is read as a scroll limit and -32769 is not.
TEST_F(StageRecord, SizesNoMapCanHaveAreRefusedByTheReader) {
  cStage s;
  s.nWidth = 40;
  s.nHeight = 20;
  s.vecPlacedChara = {Protagonist(1, 2)};
  const std::string whole = WriteStage(s);
  // Byte positions in the field block of a version-819 file, which starts after the version word
  // and the field count.
  constexpr int kWidth = 0, kHeight = 12, kScrollMinX = 32, kScrollMaxY = 44, kExtraX = 340, kExtraY = 344;
  struct {
    int pos;
    std::int32_t value;
    bool read;
  } cases[] = {
      {kWidth, 32768, true},           {kWidth, 32769, false},          {kWidth, -1, false},
      {kWidth, INT32_MAX - 15, false}, {kHeight, INT32_MIN, false},     {kHeight, 32768, true},
      {kScrollMinX, -32768, true},     {kScrollMinX, -32769, false},    {kScrollMaxY, INT32_MIN, false},
      {kExtraX, 1 << 24, true},        {kExtraX, (1 << 24) + 1, false}, {kExtraY, INT32_MIN, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.pos << " value " << c.value);
    std::string file = whole;
    // The 8 skips the version word and the field count, four bytes each. Four bytes replace four,
    // so everything after them keeps its place.
    file.replace(8 + c.pos, 4, ByteBuilder().I32(c.value).bytes);
    cStage back;
    EXPECT_EQ(ReadStage(back, file), c.read);
  }
}

TEST_F(StageRecord, FieldCountsAndUpgradesByVersion) {
  // These values differ from the defaults, so a field missing from an old file shows up as its
  // default or as an upgraded value.
  cStage src;
  src.nBgmSetting = 7;
  src.bKeepBgm = 1;
  src.nPlaySetting30 = 9;
  src.nClearSetting31 = 9;
  src.bStartBanner2 = 1;
  src.anPlayerBox2A[0] = 20;
  src.anPlayerBox2A[1] = 21;
  src.anPlayerBox2B[0] = 99;
  src.anBoxColor[0] = 2;
  src.anCharaBox1[1] = 44;
  src.anInvincible[3] = 5;
  struct Case {
    int version, fields, bgmSetting, keepBgm, play30, clear31, banner2, box2B, color0, charaBox1;
  } cases[] = {
      {154, 71, 1, 0, 1, 0, 0, 20, 5, 30}, {155, 79, 1, 0, 1, 0, 0, 99, 5, 30}, {166, 80, 7, 0, 1, 0, 0, 99, 5, 30},
      {183, 81, 7, 0, 9, 0, 0, 99, 5, 30}, {184, 82, 7, 0, 9, 9, 0, 99, 5, 30}, {199, 83, 7, 1, 9, 9, 0, 99, 5, 30},
      {200, 97, 7, 1, 9, 9, 0, 99, 2, 44}, {225, 98, 7, 1, 9, 9, 1, 99, 2, 44},
  };
  // Each row shows what survives at that version. The file of 165 or older has no BGM setting of
  // its own in these cases, so 154 and 155 give 1 and 166 gives the stored 7. For the second box,
  // 154 copies 20 from anPlayerBox2A, while 155 already reads its own 99.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    src.RegisterFields(c.version);
    EXPECT_EQ(src.GetFieldCount(), c.fields);
    // Counting left src with the old field list; this puts the current one back before the file is
    // made.
    src.RegisterFields(819);
    cStage back;
    ASSERT_TRUE(ReadStage(back, StageFileAt(src, c.version, c.version >= 173)));
    EXPECT_EQ(back.nBgmSetting, c.bgmSetting);
    EXPECT_EQ(back.bKeepBgm, c.keepBgm);
    EXPECT_EQ(back.nPlaySetting30, c.play30);
    EXPECT_EQ(back.nClearSetting31, c.clear31);
    EXPECT_EQ(back.bStartBanner2, c.banner2);
    EXPECT_EQ(back.anPlayerBox2B[0], c.box2B);
    EXPECT_EQ(back.anBoxColor[0], c.color0);
    EXPECT_EQ(back.anCharaBox1[1], c.charaBox1);
    EXPECT_EQ(back.anInvincible[3], 5);
    EXPECT_EQ(back.vecResultSwitch.size(), 5u);
  }
}

TEST_F(StageRecord, OldFilesStartFromTheDefaults) {
  // Ranges before 125 hold only bLeft and the margins; the other switches are the defaults, never
  // what the stage read before held.
  cStage before;
  // The first four arguments are the switches and the last four the margins. All are set here, so
  // any that outlived the read would be seen.
  before.Ranges[0].Set(1, 1, 1, 1, 1, 1, 1, 1);
  before.nBgmSetting = 3;
  cStage src;
  src.Ranges[0].Set(1, 0, 0, 0, 2, 3, 4, 5);
  src.vecResultSwitch = {1, 0, 1};
  src.vecVarName.resize(12);
  ASSERT_TRUE(ReadStage(before, StageFileAt(src, 124, false)));
  EXPECT_EQ(before.Ranges[0].bLeft, 1);
  EXPECT_EQ(before.Ranges[0].bRight, 0);
  EXPECT_EQ(before.Ranges[0].bBottom, 0);
  EXPECT_EQ(before.Ranges[0].nBottom, 5);
  EXPECT_EQ(before.Ranges[3].bTop, 1);
  EXPECT_EQ(before.vecResultSwitch, (std::vector<std::int32_t>{1, 0, 1, 0, 0}));
  EXPECT_EQ(before.vecVarName.size(), 1000u);

  // The same source at version 760 is past both upgrades, so its 12 names and 3 switches keep
  // their lengths instead of growing to 1000 and 5.
  cStage newer;
  ASSERT_TRUE(ReadStage(newer, StageFileAt(src, 760, true)));
  EXPECT_EQ(newer.vecVarName.size(), 12u);
  EXPECT_EQ(newer.vecResultSwitch.size(), 3u);
}

// Whatever a file stores in entry 0 is dropped: image 9 becomes 0 and 77 HP becomes the default
// 10, while entry 1 keeps its 78. A palette stored with one entry also grows to two.
TEST_F(StageRecord, PaletteEntryZeroIsAlwaysTheDefault) {
  cStage src;
  src.vecPaletteBlock.assign(1, cEdBlock());
  src.vecPaletteBlock[0].nImage = 9;
  src.vecPaletteChara.assign(2, cEdChara());
  src.vecPaletteChara[0].nMaxHp = 77;
  src.vecPaletteChara[1].nMaxHp = 78;
  cStage back;
  ASSERT_TRUE(ReadStage(back, StageFileAt(src, 819, true)));
  ASSERT_EQ(back.vecPaletteBlock.size(), 2u);
  EXPECT_EQ(back.vecPaletteBlock[0].nImage, 0);
  EXPECT_EQ(back.vecPaletteBlock[1].nImage, 0);
  EXPECT_EQ(back.vecPaletteChara[0].nMaxHp, 10);
  EXPECT_EQ(back.vecPaletteChara[1].nMaxHp, 78);
}

// The placed character takes its HP from entry 1 of the palette in the same file. LoadedStage
// holds only defaults here, so 321 can come from nowhere but the stage being read, whose palette
// must therefore be in place before inheritance is worked out.
TEST_F(StageRecord, PlacedDefinitionsInheritFromTheStagePaletteBeingRead) {
  cStage src;
  src.vecPaletteChara.resize(2);
  src.vecPaletteChara[1].nMaxHp = 321;
  cEdChara placed = Protagonist(0, 0);
  placed.nParentSrc = kPaletteStage;
  placed.nParentIdx = 1;
  // This flag makes nMaxHp follow the parent entry.
  placed.InheritFlags[23] = 1;
  src.vecPlacedChara = {placed};
  cStage back;
  ASSERT_TRUE(ReadStage(back, StageFileAt(src, 819, true)));
  EXPECT_EQ(back.vecPlacedChara[0].nMaxHp, 321);
  EXPECT_EQ(back.vecPlacedChara[0].nParentSrc, kPaletteStage);
}

}  // namespace
