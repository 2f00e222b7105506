// The database entry classes at each version threshold of their files: fixtures are byte tables laid
// out as the old versions wrote them, and the current layout is checked by writing and reading back.
#include <gtest/gtest.h>

#include "records/anime_records.h"
#include "records/chara_image_record.h"
#include "records/effect_records.h"
#include "records/effect_vocabulary.h"
#include "records/media_records.h"
#include "records/sword_type_record.h"
#include "support/byte_builder.h"

namespace {

// Reads one entry from `body` as a file of `version`; true when it read cleanly to the end.
bool ReadEntry(cDataRecord& r, int version, const ByteBuilder& body) {
  // Entry bodies carry no version of their own, so the version word is put in front to make a
  // complete file image for OpenDataMemory.
  cDataFile* f = OpenDataMemory(ByteBuilder().I32(version).bytes + body.bytes);
  if (!f) return false;
  r.Read(f);
  bool atEnd = f->BytesLeft() == 0;
  // CloseDataFile stands first in the condition, so the file is closed even when bytes are left
  // over. Both halves matter: a reader that stops short leaves bytes behind, and one that asks for
  // more than the body holds has to show up as a failed close.
  return CloseDataFile(f) && atEnd;
}

// Gives the entry's body alone, the form ReadEntry expects, because ReadEntry puts a version word
// of its own in front. The text is copied out before the file is closed.
std::string WriteEntry(cDataRecord& r) {
  cDataFile* f = CreateDataMemory();
  r.Write(f);
  std::string out = f->Written().substr(4);  // without the version word
  CloseDataFile(f);
  return out;
}

// Writes the entry in the current layout and reads it into a fresh object as version 819. The
// check is an EXPECT because a fatal gtest assertion needs a function that returns void; after a
// failed read the caller still gets whatever was filled in.
template <class T>
T RoundTrip(T& r) {
  T back;
  EXPECT_TRUE(ReadEntry(back, 819, ByteBuilder().Bytes(WriteEntry(r))));
  return back;
}

// One frame of 20 bytes: the number of integer fields, the three fields, then a string count of 0.
// The other fixtures follow the same pattern of counted fields followed by counted strings.
ByteBuilder& Frame(ByteBuilder& b, int cell, int time, int lock) {
  return b.I32(3).I32(cell).I32(time).I32(lock).I32(0);
}

// An animation body: no extras before version 55.
ByteBuilder& Anime(ByteBuilder& b, int version, const std::string& name, int frames) {
  // The leading word counts fields, not bytes: 3 stands before values of 2, 1 and 2 bytes. Before
  // version 55 the count is 0 and the string count follows at once.
  if (version >= 55)
    b.I32(3).I16(-5).I8(7).I16(9);
  else
    b.I32(0);
  b.I32(1).Str(name).I32(frames);
  // Cell and time differ from frame to frame, so a mix-up in order shows: with two frames, the
  // second has cell 11 and time 2.
  for (int i = 0; i < frames; ++i) Frame(b, 10 + i, i + 1, 0);
  return b;
}

// A set with cell offsets 1 and 2, and 3 as well from version 119, followed by its name and
// `animes` animations of one frame each. They are named a0, a1 and so on, so a test can tell which
// ones came from the file and which were added or renamed on reading.
ByteBuilder AnimeSet(int version, int animes) {
  ByteBuilder b;
  b.I32(version >= 119 ? 3 : 2).I32(1).I32(2);
  if (version >= 119) b.I32(3);
  b.I32(1).Str("set").I32(animes);
  for (int i = 0; i < animes; ++i) Anime(b, version, "a" + std::to_string(i), 1);
  return b;
}

TEST(AnimeRecords, OldAnimationKeepsDefaultExtras) {
  cDbAnime a;
  ByteBuilder b;
  ASSERT_TRUE(ReadEntry(a, 50, Anime(b, 50, "walk", 2)));
  EXPECT_EQ(a.strName, "walk");
  ASSERT_EQ(a.Frames.size(), 2u);
  EXPECT_EQ(a.Frames[1].nCell, 11);
  EXPECT_EQ(a.Frames[1].nTime, 2);
  EXPECT_EQ(a.sExtra1, 0);
  EXPECT_EQ(a.bExtra2, 1);
  EXPECT_EQ(a.sExtra3, 0);

  // A second object is used so that the extras checked here cannot be left over from the first
  // read. The value -5 also shows that the 2-byte field keeps its sign.
  cDbAnime c;
  ByteBuilder b55;
  ASSERT_TRUE(ReadEntry(c, 55, Anime(b55, 55, "x", 0)));
  EXPECT_EQ(c.sExtra1, -5);
  EXPECT_EQ(c.bExtra2, 7);
  EXPECT_EQ(c.sExtra3, 9);
  EXPECT_TRUE(c.Frames.empty());  // a frame count of 0 is an animation without frames
}

// Below version 128 a set ends up with exactly four animations, whatever the file held: two are
// filled up to four, six are cut to four. The rows sit on both sides of the thresholds 119 and
// 128.
TEST(AnimeRecords, SetsBefore128AreFittedToTheFourBasicAnimations) {
  struct Case {
    int version, animes;
    std::size_t expected;
    bool renamed;
    int offset3;
  } cases[] = {
      {118, 2, 4, true, 0},   // two from the file, two defaults named by the upgrade
      {119, 2, 4, true, 3},   // the third offset is stored from 119
      {125, 6, 4, true, 3},   // cut to four, the flying pair renamed
      {128, 6, 6, false, 3},  // kept as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    cDbAnimeSet s;
    ASSERT_TRUE(ReadEntry(s, c.version, AnimeSet(c.version, c.animes)));
    // The offsets in the file are 1, 2 and 3. At version 118 the third is absent, so the entry has
    // to show 0 there.
    EXPECT_EQ(s.nCellOffset1, 1);
    EXPECT_EQ(s.nCellOffset2, 2);
    EXPECT_EQ(s.nCellOffset3, c.offset3);
    // The size check is fatal because the lines below index elements 0 to 3.
    ASSERT_EQ(s.Animes.size(), c.expected);
    EXPECT_EQ(s.Animes[0].strName, "a0");
    EXPECT_EQ(s.Animes[1].strName, "a1");
    // The last pair gets the fixed names even where the file had its own: at version 125 the names
    // a2 and a3 are replaced, while a0 and a1 stay.
    EXPECT_EQ(s.Animes[2].strName, c.renamed ? "飛行" : "a2");
    EXPECT_EQ(s.Animes[3].strName, c.renamed ? "飛行移動" : "a3");
  }
}

TEST(AnimeRecords, DefaultSetSurvivesWriteAndRead) {
  cDbAnimeSet s;
  s.Reset();
  cDbAnimeSet back = RoundTrip(s);
  EXPECT_EQ(back.nCellOffset1, 4);
  EXPECT_EQ(back.nCellOffset2, 8);
  EXPECT_EQ(back.nCellOffset3, 0);
  const char* names[] = {"立ち", "立ち移動", "飛行", "飛行移動"};
  ASSERT_EQ(back.Animes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back.Animes[i].strName, names[i]);
    ASSERT_EQ(back.Animes[i].Frames.size(), 1u);
    EXPECT_EQ(back.Animes[i].Frames[0].nTime, 1);
  }
  // Layout of one animation at 819: 3 fields of 2+1+2 bytes, the name, frame count, 20-byte frames.
  ByteBuilder expected;
  expected.I32(3).I16(0).I8(1).I16(0).I32(1).Str("立ち").I32(1);
  Frame(expected, 0, 1, 0);
  EXPECT_EQ(WriteEntry(s.Animes[0]), expected.bytes);
}

// The first word of each body is its number of integer fields: none at 150, one (the reserved
// value) from 151, and three at 172, where the large-cell flag and the cell scale join it. Rows
// below 172 expect the defaults 0 and 2 for those two.
TEST(CharaImageRecord, FieldsByVersion) {
  struct Case {
    int version;
    ByteBuilder body;
    int reserved, large, scale;
  } cases[] = {
      {150, ByteBuilder().I32(0).I32(2).Str("n").Str("f.bmp"), 0, 0, 2},
      {152, ByteBuilder().I32(1).I32(9).I32(2).Str("n").Str("f.bmp"), 0, 0, 2},  // read, then cleared
      {153, ByteBuilder().I32(1).I32(9).I32(2).Str("n").Str("f.bmp"), 9, 0, 2},
      {171, ByteBuilder().I32(1).I32(9).I32(2).Str("n").Str("f.bmp"), 9, 0, 2},
      {172, ByteBuilder().I32(3).I32(9).I32(1).I32(4).I32(2).Str("n").Str("f.bmp"), 9, 1, 4},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.version);
    cDbBmpCharaExc e;
    ASSERT_TRUE(ReadEntry(e, c.version, c.body));
    EXPECT_EQ(e.strName, "n");
    EXPECT_EQ(e.strFile, "f.bmp");
    EXPECT_EQ(e.nReserved, c.reserved);
    EXPECT_EQ(e.bLargeCells, c.large);
    EXPECT_EQ(e.nCellScale, c.scale);
  }
}

// The large-cell flag is set here, so the scale decides the cells per row, and the default of 2
// gives 16 / 2 = 8. A scale of 0 cannot be divided by, -3 gives no usable count, and 17 gives 16 /
// 17 = 0 in integers, so each of them is replaced by 2.
TEST(CharaImageRecord, CellScaleThatLeavesNoCellPerRowTakesTheDefault) {
  for (int scale : {0, -3, 17}) {
    cDbBmpCharaExc e;
    ASSERT_TRUE(ReadEntry(e, 819, ByteBuilder().I32(3).I32(0).I32(1).I32(scale).I32(2).Str("").Str("")));
    EXPECT_EQ(e.nCellScale, 2) << scale;
    EXPECT_EQ(e.CellsPerRow(), 8) << scale;
  }
  // A newly made image has the full 16 cells per row, twice what large cells give at the default
  // scale.
  cDbBmpCharaExc small;
  EXPECT_EQ(small.CellsPerRow(), 16);
}

// A sword type with `parts` parts. Each part holds ten values from version 138 and eight before
// it, numbered from 100 in file order, so a value found in the record tells which position in the
// file it came from. The reserved value 6 is present from version 151.
ByteBuilder SwordBody(int version, int parts) {
  ByteBuilder b;
  if (version >= 151)
    b.I32(1).I32(6);
  else
    b.I32(0);
  b.I32(3).Str("sw").Str("a.bmp").Str("b.bmp").I32(parts);
  for (int p = 0; p < parts; ++p) {
    int n = version >= 138 ? 10 : 8;
    b.I32(n);
    for (int i = 0; i < n; ++i) b.I32(100 + i);
    b.I32(0);
  }
  return b;
}

TEST(SwordTypeRecord, OldPartsLackValuesTwoAndThree) {
  cDbSwordType t;
  ASSERT_TRUE(ReadEntry(t, 137, SwordBody(137, 1)));
  ASSERT_EQ(t.Parts.size(), 1u);
  // The eight old values are spread over ten places: the first two stay where they are, and the
  // remaining six move up by two. So 102, third in the file, lands in place 4 and 107 in place 9,
  // while places 2 and 3 take the defaults 1 and 0.
  const auto& v = t.Parts[0].anValue;
  EXPECT_EQ(v[0], 100);
  EXPECT_EQ(v[1], 101);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 0);
  EXPECT_EQ(v[4], 102);
  EXPECT_EQ(v[9], 107);
  EXPECT_EQ(t.strFile2, "b.bmp");

  cDbSwordType t138;
  ASSERT_TRUE(ReadEntry(t138, 138, SwordBody(138, 2)));
  ASSERT_EQ(t138.Parts.size(), 2u);
  // The second part is the one checked, because it comes out right only if the first part took
  // exactly its ten values.
  EXPECT_EQ(t138.Parts[1].anValue[2], 102);
  EXPECT_EQ(t138.Parts[1].anValue[9], 109);
}

TEST(SwordTypeRecord, ReservedAndEmptyPartList) {
  // A new record starts with one part, as the end of this test shows, so a part count of 0 in the
  // file has to empty the list and not leave that default in place.
  cDbSwordType t151, t153;
  ASSERT_TRUE(ReadEntry(t151, 151, SwordBody(151, 0)));
  EXPECT_EQ(t151.nReserved, 0);
  EXPECT_TRUE(t151.Parts.empty());
  ASSERT_TRUE(ReadEntry(t153, 153, SwordBody(153, 0)));
  EXPECT_EQ(t153.nReserved, 6);

  cDbSwordType def;
  ASSERT_EQ(def.Parts.size(), 1u);
  EXPECT_EQ(def.Parts[0].anValue[2], 1);
  EXPECT_EQ(def.Parts[0].anValue[9], 1);
  // A current part is ten separate fields.
  EXPECT_EQ(WriteEntry(def.Parts[0]).substr(0, 4), ByteBuilder().I32(10).bytes);
}

TEST(EffectRecord, FieldsByVersionAndFrames) {
  cDbEffect e150;
  ASSERT_TRUE(ReadEntry(e150, 150,
                        ByteBuilder()
                            .I32(3)
                            .I32(16)
                            .I32(24)
                            .I32(1)
                            .I32(2)
                            .Str("e")
                            .Str("e.bmp")
                            .I32(2)
                            .I32(2)
                            .I32(5)
                            .I32(3)
                            .I32(0)
                            .I32(2)
                            .I32(6)
                            .I32(4)
                            .I32(0)));
  EXPECT_EQ(e150.nWidth, 16);
  EXPECT_EQ(e150.nHeight, 24);
  EXPECT_EQ(e150.bScalable, 1);
  ASSERT_EQ(e150.Frames.size(), 2u);
  EXPECT_EQ(e150.Frames[1].nFirst, 6);
  EXPECT_EQ(e150.Frames[1].nSecond, 4);

  // The same bytes are read as 151 and as 153, so the different reserved value can come only from
  // the version: it is dropped at 151 and kept as 9 at 153.
  ByteBuilder v151 = ByteBuilder().I32(4).I32(9).I32(16).I32(24).I32(0).I32(2).Str("e").Str("e.bmp").I32(0);
  cDbEffect e151, e153;
  ASSERT_TRUE(ReadEntry(e151, 151, v151));
  EXPECT_EQ(e151.nReserved, 0);
  EXPECT_TRUE(e151.Frames.empty());
  ASSERT_TRUE(ReadEntry(e153, 153, v151));
  EXPECT_EQ(e153.nReserved, 9);

  cDbEffect def;
  cDbEffect back = RoundTrip(def);
  EXPECT_EQ(back.nWidth, 32);
  ASSERT_EQ(back.Frames.size(), 1u);
  EXPECT_EQ(back.Frames[0].nSecond, 1);
}

// An effect of the given kind with the five parameters 10, 0, 32, p3 and p4, which land in
// anParam[0] to anParam[4].
ByteBuilder KindEffect(int kind, int p3, int p4) {
  return ByteBuilder().I32(2).I32(kind).I32(10).I32(0).I32(32).I32(p3).I32(p4).I32(1).Str("fx");
}

// Before version 511 one parameter of certain kinds is overwritten on reading, whatever the file
// held. The kind and the class together choose the place and the value: kind 10 gets 2 in
// anParam[3] as a character effect but 8 as a screen effect. Kinds without such a default keep 77
// and 88, and at 511 the stored values stay.
TEST(KindEffectRecords, OldFilesGetTheRoughnessDefaults) {
  struct Case {
    bool screen;
    int version, kind;
    int p3, p4;  // expected anParam[3], anParam[4] after reading 77, 88
  } cases[] = {
      {false, 510, 4, 77, 2},  {false, 511, 4, 77, 88}, {false, 510, 5, 77, 2}, {false, 510, 10, 2, 88},
      {false, 510, 6, 77, 88}, {true, 400, 10, 8, 88},  {true, 510, 6, 77, 8},  {true, 510, 7, 77, 10},
      {true, 511, 7, 77, 88},  {true, 510, 4, 77, 88},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.screen ? "screen " : "chara ") << c.version << " kind " << c.kind);
    cDbCharaEffect ce;
    cDbScrEffect se;
    // The two classes have no common type that the conditional could pick by itself, so one branch
    // is cast to the base. The result refers to ce or se themselves, and the read fills that
    // object, not a copy.
    cDbKindEffect& e = c.screen ? static_cast<cDbKindEffect&>(se) : ce;
    ASSERT_TRUE(ReadEntry(e, c.version, KindEffect(c.kind, 77, 88)));
    EXPECT_EQ(e.nKind, c.kind);
    EXPECT_EQ(e.anParam[2], 32);
    EXPECT_EQ(e.anParam[3], c.p3);
    EXPECT_EQ(e.anParam[4], c.p4);
  }
  // The body is two fields, the second 20 bytes.
  cDbCharaEffect def;
  EXPECT_EQ(def.nKind, 1);
  EXPECT_EQ(WriteEntry(def), ByteBuilder().I32(2).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(1).Str("").bytes);
}

// The tables are flat, with kFxParamSlots rows for each kind, so the first kFxParamSlots rows
// belong to kind 0.
TEST(EffectVocabulary, KindZeroIsEmptyAndTheRowsReadAtRunTime) {
  ASSERT_EQ(CharaFxParams.size(), static_cast<std::size_t>(kCharaFxKinds * kFxParamSlots));
  ASSERT_EQ(ScrFxParams.size(), static_cast<std::size_t>(kScrFxKinds * kFxParamSlots));
  for (int i = 0; i < kFxParamSlots; ++i) {
    EXPECT_EQ(CharaFxParams[i].strLabel, "");
    EXPECT_EQ(CharaFxParams[i].nMax, 0);
    EXPECT_EQ(ScrFxParams[i].strLabel, "");
    EXPECT_EQ(ScrFxParams[i].nMax, 0);
  }
  // These defaults are the values that KindEffectRecords expects from the upgrade of old files,
  // such as 2 for character kind 4, place 4. A change to one of the two has to be matched in the
  // other.
  EXPECT_EQ(CharaFxParam(4, 4).nDefault, 2);
  EXPECT_EQ(CharaFxParam(5, 4).nDefault, 2);
  EXPECT_EQ(CharaFxParam(10, 3).nDefault, 2);
  EXPECT_EQ(CharaFxParam(10, 3).strLabel, "円の粗さ(dot)");
  EXPECT_EQ(ScrFxParam(6, 4).nDefault, 8);
  EXPECT_EQ(ScrFxParam(7, 4).nDefault, 10);
  EXPECT_EQ(ScrFxParam(10, 3).nDefault, 8);
  EXPECT_EQ(ScrFxParam(11, 2).nMax, 6400);
  EXPECT_EQ(ScrFxParam(12, 4).nMin, -240);
  EXPECT_EQ(CharaFxParam(99, 0).strLabel, "");  // outside the table: the empty row
  EXPECT_EQ(CharaFxNames[15], "ぼかし");
  EXPECT_EQ(CharaFxNames.back(), "");
  EXPECT_EQ(ScrFxNames[12], "モザイク");
  EXPECT_EQ(ScrFxSpeedNotes[12], "Direct3D有効時：遅過ぎ\nDirect3D無効時：画面が16bit色以上だと遅過ぎ");
  EXPECT_EQ(CharaFxSpeedNotes[0], "Direct3D有効時：\nDirect3D無効時：");
}

TEST(MediaRecords, FieldsByVersion) {
  // The volume is stored from version 814. Both older files have to come out at 100, and the one
  // at 814 with its own 60.
  cDbBgm b150, b813, b814;
  ASSERT_TRUE(ReadEntry(b150, 150, ByteBuilder().I32(0).I32(2).Str("m").Str("m.ogg")));
  EXPECT_EQ(b150.strFile, "m.ogg");
  EXPECT_EQ(b150.nVolume, 100);
  ASSERT_TRUE(ReadEntry(b813, 813, ByteBuilder().I32(1).I32(4).I32(2).Str("m").Str("m.mid")));
  EXPECT_EQ(b813.nVolume, 100);
  EXPECT_EQ(b813.nReserved, 4);
  ASSERT_TRUE(ReadEntry(b814, 814, ByteBuilder().I32(2).I32(4).I32(60).I32(2).Str("m").Str("")));
  EXPECT_EQ(b814.nVolume, 60);
  EXPECT_EQ(b814.strFile, "");

  cDbSound s152, s153;
  // One reserved value and two strings are the whole body of a sound and of a picture alike, so
  // the same bytes serve both classes.
  ByteBuilder sound = ByteBuilder().I32(1).I32(5).I32(2).Str("s").Str("s.wav");
  ASSERT_TRUE(ReadEntry(s152, 152, sound));
  EXPECT_EQ(s152.nReserved, 0);
  ASSERT_TRUE(ReadEntry(s153, 153, sound));
  EXPECT_EQ(s153.nReserved, 5);

  cDbPicture p152;
  ASSERT_TRUE(ReadEntry(p152, 152, sound));
  EXPECT_EQ(p152.nReserved, 0);
  EXPECT_EQ(p152.strFile, "s.wav");

  // The reserved value of all three classes: no field before 151, read and cleared at 151 and 152,
  // kept from 153.
  struct ReservedCase {
    int version, fields, reserved;
  } reservedCases[] = {{150, 0, 0}, {151, 1, 0}, {152, 1, 0}, {153, 1, 5}};
  for (const auto& c : reservedCases) {
    SCOPED_TRACE(c.version);
    ByteBuilder body;
    body.I32(c.fields);
    if (c.fields) body.I32(5);
    body.I32(2).Str("n").Str("f");
    cDbPicture p;
    cDbSound s;
    cDbBgm m;
    // The casts give the braced list a single element type, which a range-for needs to deduce it;
    // three different pointer types would not compile.
    for (cDataRecord* r : {static_cast<cDataRecord*>(&p), static_cast<cDataRecord*>(&s), static_cast<cDataRecord*>(&m)})
      ASSERT_TRUE(ReadEntry(*r, c.version, body));
    EXPECT_EQ(p.nReserved, c.reserved);
    EXPECT_EQ(s.nReserved, c.reserved);
    EXPECT_EQ(m.nReserved, c.reserved);
    EXPECT_EQ(p.strFile, "f");
    EXPECT_EQ(s.strFile, "f");
    EXPECT_EQ(m.strFile, "f");
    EXPECT_EQ(m.nVolume, 100);
  }

  // An empty file name is the length 1 alone.
  cDbBgm def;
  EXPECT_EQ(WriteEntry(def), ByteBuilder().I32(2).I32(0).I32(100).I32(2).Str("").Str("").bytes);
}

}  // namespace
