/*
 * Feeds hand-built byte strings to the small records and checks the values that come out,
 * including those of older file versions. Each string holds the version, the field count, the
 * fields, the string count and the strings. Options and background layers are also written, to pin
 * down the current layout.
 */
#include <gtest/gtest.h>

#include "records/small_records.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

bool ReadFrom(cDataRecord& r, const std::string& bytes) {
  cDataFile* f = OpenDataMemory(bytes);
  if (!f) return false;
  r.Read(f);
  // The result comes from closing, after Read has run, so callers assert it before they look at
  // the record.
  return CloseDataFile(f);
}

TEST(SmallRecords, FreshOptionFileIs36Bytes) {
  TempDir dir;
  cOptionData o;
  ASSERT_EQ(o.Save("Option.dat"), 1);
  EXPECT_EQ(dir.Read("Option.dat"), ByteBuilder().I32(819).I32(4).I32(0).I32(1).I32(7).I32(0).I32(1).Str("aaa").bytes);
}

TEST(SmallRecords, OptionValuesAreKeptInTheirRanges) {
  cOptionData o;
  // All four numbers lie outside their ranges and end at the nearest limit: 24 becomes 23, -3
  // becomes 0, 11 becomes 10 and 9 becomes 3.
  ASSERT_TRUE(ReadFrom(o, ByteBuilder().I32(819).I32(4).I32(24).I32(-3).I32(11).I32(9).I32(1).Str("zz").bytes));
  EXPECT_EQ(o.nPalette, 23);
  EXPECT_EQ(o.bTitleBgm, 0);
  EXPECT_EQ(o.nSeVolume, 10);
  EXPECT_EQ(o.nRankingMode, 3);
  EXPECT_EQ(o.strRankingName, "zz");
}

TEST(SmallRecords, BackgroundLayersOfOldVersionsSkipTheirDroppedWords) {
  cBgLayer v60;
  // The field count of 5 includes the dropped words 77 and 88. Version 60 holds no scroll values,
  // so both stay at 0.1.
  ASSERT_TRUE(
      ReadFrom(v60, ByteBuilder().I32(60).I32(5).I32(1).I32(3).I32(2).I32(77).I32(88).I32(1).Str("bg.bmp").bytes));
  EXPECT_EQ(v60.bVisible, 1);
  EXPECT_EQ(v60.bFill, 1);
  EXPECT_EQ(v60.nFillColor, 3);
  EXPECT_EQ(v60.nPass, 2);
  EXPECT_EQ(v60.dScrollX, 0.1);
  EXPECT_EQ(v60.dScrollY, 0.1);
  EXPECT_EQ(v60.strFile, "bg.bmp");

  cBgLayer v61;
  ByteBuilder b;
  b.I32(61).I32(9).I32(0).I32(4).I32(1).F64(0.5).F64(0.25).I32(1).I32(0).I32(66).I32(67).I32(0);
  ASSERT_TRUE(ReadFrom(v61, b.bytes));
  // The first field, 0, belongs to bFill; visibility is not in the file and keeps its default.
  EXPECT_EQ(v61.bVisible, 1);
  EXPECT_EQ(v61.nFillColor, 4);
  EXPECT_EQ(v61.dScrollX, 0.5);
  EXPECT_EQ(v61.bAutoX, 1);
  EXPECT_EQ(v61.dOffsetX, 0.0);

  // The current layout round-trips byte for byte.
  cDataFile* w = CreateDataMemory();
  v61.Write(w);
  std::string bytes = w->Written();
  CloseDataFile(w);
  cBgLayer back;
  ASSERT_TRUE(ReadFrom(back, bytes));
  cDataFile* w2 = CreateDataMemory();
  back.Write(w2);
  EXPECT_EQ(w2->Written(), bytes);
  // The sum is 72 bytes; the dropped words 66 and 67 are not written back.
  EXPECT_EQ(bytes.size(), 4u + 4 + 4 * 4 + 2 * 8 + 2 * 4 + 2 * 8 + 4 + 4);
  CloseDataFile(w2);
}

TEST(SmallRecords, NamedEntryBefore759CopiesItsKey) {
  cSaveNamedEntry e;
  // Preset so that the 0 expected below proves that reading resets a value the file lacks.
  e.nValue1 = 5;
  ASSERT_TRUE(ReadFrom(e, ByteBuilder().I32(758).I32(1).I32(1200).I32(1).Str("stage.").bytes));
  EXPECT_EQ(e.strKey, "stage.");
  EXPECT_EQ(e.strKey2, "stage.");
  EXPECT_EQ(e.nValue1, 0);
  EXPECT_EQ(e.nValue4, 1200);
}

}  // namespace
