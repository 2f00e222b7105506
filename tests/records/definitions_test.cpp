// Block and character definitions and the common palette: fields by version, upgrades, validation
// and inheritance through the project's palettes.
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "records/database.h"
#include "records/palette.h"
#include "records/palette_context.h"
#include "records/record_lists.h"
#include "records/save_chara.h"
#include "stage_fixtures.h"
#include "support/temp_dir.h"

namespace {

// Reads a record's body as a file of the given version. It is true only if the file opened, closed
// without failure and had no bytes left, so a fixture that is longer or shorter than the reader
// expects fails the test.
template <class T>
bool ReadAt(T& r, int version, const std::string& body) {
  cDataFile* f = OpenDataMemory(ByteBuilder().I32(version).bytes + body);
  if (!f) return false;
  r.Read(f);
  bool atEnd = f->BytesLeft() == 0;
  return CloseDataFile(f) && atEnd;
}

template <class T>
std::string Written(T& r) {
  cDataFile* f = CreateDataMemory();
  r.Write(f);
  std::string out = f->Written().substr(4);
  CloseDataFile(f);
  return out;
}

class Definitions : public ::testing::Test {
 protected:
  // Reading a definition looks at shared state: the database bounds its indices, and the palettes
  // supply its parent's values. Each test therefore starts with all of it back at the defaults, or
  // parents and lists set up by an earlier test would change the results.
  void SetUp() override {
    UseProjectPalettes();
    Database.Reset();
    CommonPalette = cPalette();
    LoadedStage = cStage();
  }
  void TearDown() override {
    CommonPalette = cPalette();
    LoadedStage = cStage();
  }
};

TEST_F(Definitions, BlockBodyAndDefaults) {
  cEdBlock b;
  EXPECT_EQ(b.nHitKind, 1);
  // The field is a signed byte, where 255 is held as -1, so it is cast before it is compared.
  EXPECT_EQ(static_cast<std::uint8_t>(b.nHitExcept), 255);
  EXPECT_EQ(b.InheritFlags.size(), 11u);
  b.nImage = 3;
  b.RegisterFields(819);
  ASSERT_EQ(b.GetFieldCount(), 18);
  int bytes = 0;
  // A field may be an array, so its size is the number of elements times the width of one. The sum
  // is the size of the block's fields without counts and strings.
  for (int i = 0; i < b.GetFieldCount(); ++i) bytes += b.GetField(i).count * b.GetField(i).width;
  EXPECT_EQ(bytes, 26);

  // Without a picture a block neither hits nor resists a summon, whatever it held.
  cEdBlock empty;
  empty.nHitKind = 2;
  empty.bNoOverwrite = 1;
  cEdBlock back;
  ASSERT_TRUE(ReadAt(back, 819, Written(empty)));
  EXPECT_EQ(back.nHitKind, 0);
  EXPECT_EQ(back.bNoOverwrite, 0);
}

// HitKind gives 0 when its argument equals the block's exception and nHitKind otherwise.
TEST_F(Definitions, BlockHitKindAndShotPictureUpgrade) {
  cEdBlock b;
  b.nImage = 1;
  EXPECT_EQ(b.HitKind(-1), 0);  // the default exception 255 is -1
  EXPECT_EQ(b.HitKind(0), 1);
  b.nHitExcept = 3;
  EXPECT_EQ(b.HitKind(3), 0);
  EXPECT_EQ(b.HitKind(-1), 1);

  // For blocks of image kind 3, a file before version 219 has its picture index raised by one, so
  // 5 becomes 6. The index 119 stays as it is, and from 219 indices are read unchanged.
  struct Case {
    int version, image, expected;
  } cases[] = {{218, 119, 119}, {218, 5, 6}, {219, 5, 5}};
  for (const auto& c : cases) {
    cEdBlock shot;
    shot.nImageKind = 3;
    shot.nImage = static_cast<std::int16_t>(c.image);
    cEdBlock back;
    ASSERT_TRUE(ReadAt(back, c.version, BlockAt(shot, c.version)));
    EXPECT_EQ(back.nImage, c.expected) << c.version << " " << c.image;
  }
}

TEST_F(Definitions, OldCharacterGetsTheNewGroupsFlagged) {
  cEdChara c;
  c.nDefence = 77;
  c.nOpt13 = 0;
  // The flag list has to be as long as the written version expects: 34 at version 167, against 37
  // in a current record.
  c.InheritFlags.assign(34, 0);
  c.RegisterFields(167);
  EXPECT_EQ(c.GetFieldCount(), 47);
  cEdChara back;
  back.nDefence = 55;  // a value the old file cannot hold must not survive
  ASSERT_TRUE(ReadAt(back, 167, CharaAt(c, 167)));
  ASSERT_EQ(back.InheritFlags.size(), 37u);
  // The three flags missing from the old file go in at 21, 25 and 29 and are set, so the flags
  // after each of them move up. The 34 that came from the file stay 0.
  for (int i = 0; i < 37; ++i) EXPECT_EQ(back.InheritFlags[i], (i == 21 || i == 25 || i == 29) ? 1 : 0) << i;
  EXPECT_EQ(back.nDefence, 0);
  EXPECT_EQ(back.nOpt13, 1);

  // The rows stand in pairs around each version that adds fields: 168, 201, 210 and 285 add one
  // each and 196 adds two, which leads from 47 to 53.
  struct Count {
    int version, fields;
  } counts[] = {{167, 47}, {168, 48}, {195, 48}, {196, 50}, {200, 50},
                {201, 51}, {209, 51}, {210, 52}, {284, 52}, {285, 53}};
  for (const auto& k : counts) {
    cEdChara x;
    x.RegisterFields(k.version);
    EXPECT_EQ(x.GetFieldCount(), k.fields) << k.version;
  }
}

TEST_F(Definitions, CharacterUpgradesByVersion) {
  // Before version 206 a stored nOpt17 of 2 becomes 3, while 1 is kept. At 206 a 2 is already in
  // the current numbering and must stay.
  struct Case {
    int version, opt17, expected;
  } cases[] = {{205, 2, 3}, {205, 1, 1}, {206, 2, 2}};
  for (const auto& c : cases) {
    cEdChara src;
    src.nOpt17 = static_cast<std::int8_t>(c.opt17);
    src.InheritFlags.assign(c.version >= 201 ? 36 : 35, 0);
    cEdChara back;
    ASSERT_TRUE(ReadAt(back, c.version, CharaAt(src, c.version)));
    EXPECT_EQ(back.nOpt17, c.expected) << c.version;
  }
  cEdChara src;
  src.nOpt4 = 9;
  src.nOpt6 = 9;
  cEdChara back;
  // The target starts with 5 and the source has 9, so the expected 0 can be neither a leftover nor
  // the source's value.
  back.nOpt4 = 5;
  back.nOpt6 = 5;
  ASSERT_TRUE(ReadAt(back, 195, CharaAt(src, 195)));
  EXPECT_EQ(back.nOpt4, 0);
  EXPECT_EQ(back.nOpt6, 0);
}

TEST_F(Definitions, CharacterValidation) {
  cEdChara c;
  c.nScale = -3;
  c.nOperator = 0;
  c.nOpt2 = 4;
  c.nOpt14 = 4;
  // Indices count from 0, so an index equal to the length of its list is the first one out of
  // range: with one animation set only 0 is valid, and with two effects 0 and 1. That is why
  // nAnimeSet 1 and nCharaEffect 2 fall back to 0 and nEffect 1 stays.
  c.nAnimeSet = 1;     // the default database has one animation set
  c.nCharaEffect = 2;  // and two character effects
  c.nDieEffect = -1;
  c.nEffect = 1;
  c.nImageKind = 4;
  // An own bitmap index out of range is treated differently from the database indices: 2 comes
  // back as 1, the last bitmap, and not as 0.
  c.nImage = 2;  // two own bitmaps
  cEdFlow empty;
  cEdFlow grouped;
  grouped.nGroup = 1;
  // Flows with nothing in them are dropped on the way through the file. The middle one has no
  // commands either, but its group number is enough to keep it.
  c.Flows = {empty, grouped, empty};
  cEdChara back;
  ASSERT_TRUE(ReadAt(back, 819, Written(c)));
  EXPECT_EQ(back.nScale, 1);
  EXPECT_EQ(back.nOpt2, 0);
  EXPECT_EQ(back.nOpt14, 0);
  EXPECT_EQ(back.nAnimeSet, 0);
  EXPECT_EQ(back.nCharaEffect, 0);
  EXPECT_EQ(back.nDieEffect, 0);
  EXPECT_EQ(back.nEffect, 1);
  EXPECT_EQ(back.nImage, 1);
  ASSERT_EQ(back.Flows.size(), 1u);
  EXPECT_EQ(back.Flows[0].nGroup, 1);

  cEdChara g;
  g.nGroupStepX = 16;
  g.nGroupBaseX = 8;
  // The offset is the index times the step plus the base: 2 * 16 + 8 = 40. The second argument
  // turns the sign only while bGroupMirrorX is set, and it then applies to the whole sum, base
  // included.
  EXPECT_EQ(g.GroupOffsetX(2, 0), 40.0);
  EXPECT_EQ(g.GroupOffsetX(2, 1), 40.0);
  g.bGroupMirrorX = 1;
  EXPECT_EQ(g.GroupOffsetX(2, 1), -40.0);
  g.nGroupStepY = -2;
  EXPECT_EQ(g.GroupOffsetY(3, 1), -6.0);
}

TEST_F(Definitions, InheritanceFromTheCommonAndStagePalettes) {
  CommonPalette.vecChara.resize(3);
  CommonPalette.vecChara[2].nMaxHp = 500;
  CommonPalette.vecChara[2].strText = "parent";
  cEdChara child;
  child.nParentSrc = kPaletteCommon;
  child.nParentIdx = 2;
  // Flag 23 covers nMaxHp, so the child's own 1 gives way to the parent's 500 on reading. The text
  // is not flagged and stays the child's own.
  child.InheritFlags[23] = 1;
  child.nMaxHp = 1;
  child.strText = "own";
  cEdChara back;
  ASSERT_TRUE(ReadAt(back, 819, Written(child)));
  EXPECT_EQ(back.nMaxHp, 500);
  EXPECT_EQ(back.strText, "own");

  // A stage-palette parent index equal to the list's length is dropped.
  child.nParentSrc = kPaletteStage;
  child.nParentIdx = static_cast<std::int16_t>(LoadedStage.vecPaletteChara.size());
  cEdChara dropped;
  ASSERT_TRUE(ReadAt(dropped, 819,
                     BodyAt(child, 819) + ByteBuilder().I16(0).I16(0).I32(0).bytes + Flags(child.InheritFlags) +
                         ByteBuilder().I32(0).I32(0).bytes));
  // With the parent dropped, the flag for nMaxHp has nothing to take a value from, and the child
  // keeps its own 1.
  EXPECT_EQ(dropped.nParentSrc, 0);
  EXPECT_EQ(dropped.nMaxHp, 1);
}

TEST_F(Definitions, CommonPaletteHeadsAndFlags) {
  cPalette src;
  src.vecBlock.clear();
  src.vecChara.assign(1, cEdChara());
  // The 99 is there to be lost: after reading, element 0 has the default 10 again, whatever the
  // file says.
  src.vecChara[0].nMaxHp = 99;  // element 0 is always the default
  src.vecItem.assign(5, cEdItem());
  src.vecItem[3].InheritFlags.assign(13, 1);
  src.vecItem[3].nParentSrc = kPaletteCommon;
  src.vecItem[3].nParentIdx = 4;
  ByteBuilder file;
  file.I32(819).I32(0).I32(0).I32(0);  // no blocks
  // The character is built twice, once for the pointer and once for the size. Both temporaries
  // live until the end of the statement, so the pointer is still valid when Raw copies from it.
  file.I32(1).Raw(CharaAt(src.vecChara[0], 819).data(), CharaAt(src.vecChara[0], 819).size());
  file.I32(5);
  for (auto& i : src.vecItem) file.Bytes(ItemAt(i, 819));
  cPalette p;
  cDataFile* f = OpenDataMemory(file.bytes);
  p.Read(f);
  ASSERT_TRUE(CloseDataFile(f));
  // The file holds no blocks and one character, yet both lists come back with two elements, so
  // short lists are filled up on reading. The five items are kept as they are.
  EXPECT_EQ(p.vecBlock.size(), 2u);
  ASSERT_EQ(p.vecChara.size(), 2u);
  EXPECT_EQ(p.vecChara[0].nMaxHp, 10);
  ASSERT_EQ(p.vecItem.size(), 5u);
  for (auto flag : p.vecItem[3].InheritFlags) EXPECT_EQ(flag, 0);

  // Written again, the palette reads back the same lists.
  cDataFile* w = CreateDataMemory();
  p.Write(w);
  std::string bytes = w->Written();
  CloseDataFile(w);
  cPalette again;
  cDataFile* r = OpenDataMemory(bytes);
  again.Read(r);
  ASSERT_TRUE(CloseDataFile(r));
  EXPECT_EQ(again.vecBlock.size(), 2u);
  EXPECT_EQ(again.vecChara.size(), 2u);
  EXPECT_EQ(again.vecItem.size(), 5u);
  cDataFile* w2 = CreateDataMemory();
  again.Write(w2);
  // The first read has already filled up the lists and cleared the flags, so a second pass must
  // change nothing and give the same bytes.
  EXPECT_EQ(w2->Written(), bytes);
  CloseDataFile(w2);
}

TEST_F(Definitions, BrokenCommonPaletteKeepsThePaletteAndSaysSo) {
  TempDir dir;
  StartFreshReport();
  CommonPalette.vecBlock.resize(4);
  // The block count promises 1000 blocks and the file ends right there, so the load fails partway
  // through the list. The four blocks set above show whether the palette in use was touched.
  dir.Write("data/CommonPalette.cplt4", ByteBuilder().I32(819).I32(0).I32(0).I32(1000).bytes);
  EXPECT_EQ(LoadCommonPalette(), 0);
  EXPECT_EQ(CommonPalette.vecBlock.size(), 4u);
  auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "data\\CommonPalette.cplt4 のロードに失敗！");
}

}  // namespace

namespace {

TEST_F(Definitions, SavedCharacterCarriesItsDefinition) {
  cSaveChara s;
  s.nValue1 = 12;
  s.nValue5 = 3;
  s.Chara.nMaxHp = 640;
  s.Chara.strText = "hero";
  cDataFile* w = CreateDataMemory();
  s.Write(w);
  std::string bytes = w->Written();
  CloseDataFile(w);
  // Five values of the saved record first, then the definition's body with its 53 fields.
  EXPECT_EQ(bytes.substr(4, 28), ByteBuilder().I32(5).I32(12).I32(0).I32(0).I32(0).I32(3).I32(0).bytes);
  // The definition starts at byte 32: 4 bytes of version word and the 28 bytes of the saved
  // record, which are seven words made up of the field count, five values and a string count of 0.
  EXPECT_EQ(bytes.substr(32, 4), ByteBuilder().I32(53).bytes);
  cSaveChara back;
  cDataFile* r = OpenDataMemory(bytes);
  back.Read(r);
  EXPECT_EQ(r->BytesLeft(), 0u);
  ASSERT_TRUE(CloseDataFile(r));
  EXPECT_EQ(back.nValue1, 12);
  EXPECT_EQ(back.nValue5, 3);
  EXPECT_EQ(back.Chara.nMaxHp, 640);
  EXPECT_EQ(back.Chara.strText, "hero");
}

}  // namespace
