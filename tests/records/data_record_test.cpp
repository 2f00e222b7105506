/*
 * Checks how records derived from cDataRecord are written, read, copied and refused, mostly
 * against bytes built by hand. A record lists its members in BuildFields, and that list drives
 * both directions: after the file's version word come the field count, the fields, the string
 * count and the strings, with no padding between them. cHolder adds lists behind that body. The
 * loader shares its state through globals: nLoadVersion holds the version of the file read,
 * bLoadTooNew tells of a refused one, and bStripCR has to be set before reading.
 */
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "platform/messages.h"
#include "records/data_record.h"
#include "records/record_lists.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

// A record that gained field `m_nNew` at version 196.
class cSample : public cDataRecord {
 public:
  // 77 is set after Clear so that Clear cannot overwrite it. The value appears in no test file, so
  // finding it after a load shows that the field was left alone.
  cSample() {
    Clear();
    m_nNew = 77;
  }
  // The order of these calls is the order in the file. It runs again on the same object for
  // another version, hence the clearing first. The array counts as one field, which gives 6 fields
  // from version 196 on and 5 before; the 2 strings are counted apart.
  void BuildFields(int version) override {
    ClearFieldList();
    AddField4(&m_nA);
    AddField2(&m_sB);
    AddField1(&m_cC);
    AddField8(&m_dD);
    AddField4(m_aArr, 3);
    if (version >= 196) AddField4(&m_nNew);
    AddString(&m_str1);
    AddString(&m_str2);
  }
  std::int32_t m_nA;
  std::int16_t m_sB;
  std::int8_t m_cC;
  double m_dD;
  std::int32_t m_aArr[3];
  std::int32_t m_nNew;
  std::string m_str1, m_str2;
};

// A record with a list of records after its body.
class cHolder : public cDataRecord {
 public:
  cHolder() { Clear(); }
  void BuildFields(int) override {
    ClearFieldList();
    AddField4(&m_nX);
  }
  // The lists follow the body directly, so after a failed body their counts would be read from the
  // wrong place. The && chain stops at the first list that fails for the same reason. Its result
  // is dropped because the failure stays with the file and comes out when that is closed.
  void Read(cDataFile* f) override {
    cDataRecord::Read(f);
    if (f->Failed()) return;
    ReadRecordList(f, m_items) && ReadValueList(f, m_bytes) && ReadStringList(f, m_names);
  }
  // The lists must go out in the order in which Read takes them in, as nothing in the file names
  // them.
  void Write(cDataFile* f) override {
    cDataRecord::Write(f);
    WriteRecordList(f, m_items);
    WriteValueList(f, m_bytes);
    WriteStringList(f, m_names);
  }
  std::int32_t m_nX;
  std::vector<cSample> m_items;
  std::vector<std::uint8_t> m_bytes;
  std::list<std::string> m_names;
};

class cEmpty : public cDataRecord {};

// The record is not const because writing can shorten its strings. The bytes are copied out before
// closing, which ends the life of f.
std::string WriteToMemory(cDataRecord& r) {
  cDataFile* f = CreateDataMemory();
  r.Write(f);
  std::string out = f->Written();
  CloseDataFile(f);
  return out;
}

// Reads `bytes` (version word included) into r; true when the file read completely and cleanly.
bool ReadFromMemory(cDataRecord& r, const std::string& bytes) {
  cDataFile* f = OpenDataMemory(bytes);
  // A version that is too new already gives null on opening, so r stays untouched and there is
  // nothing to close.
  if (!f) return false;
  r.Read(f);
  return CloseDataFile(f);
}

ByteBuilder SampleBody(int version, const std::string& s1, const std::string& s2) {
  ByteBuilder b;
  b.I32(version).I32(version >= 196 ? 6 : 5).I32(1).I16(2).I8(3).F64(4.5).I32(5).I32(6).I32(7);
  if (version >= 196) b.I32(8);
  b.I32(2).Str(s1).Str(s2);
  return b;
}

// bStripCR is global, so it is put back on both sides of each test and cannot leak into another
// suite.
class RecordTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    StartFreshReport();
    bStripCR = 0;
  }
  void TearDown() override { bStripCR = 0; }
};

TEST_F(RecordTest, EmptyRecordIsTwoZeros) {
  cEmpty e;
  EXPECT_EQ(WriteToMemory(e), ByteBuilder().I32(819).I32(0).I32(0).bytes);
}

TEST_F(RecordTest, FieldsAndStringsAreWrittenInRegistrationOrder) {
  cSample s;
  ASSERT_TRUE(ReadFromMemory(s, SampleBody(819, "ab", "").bytes));
  EXPECT_EQ(s.m_nA, 1);
  EXPECT_EQ(s.m_sB, 2);
  EXPECT_EQ(s.m_cC, 3);
  EXPECT_EQ(s.m_dD, 4.5);
  EXPECT_EQ(s.m_aArr[2], 7);
  EXPECT_EQ(s.m_nNew, 8);
  EXPECT_EQ(s.m_str1, "ab");
  EXPECT_EQ(s.m_str2, "");
  // "ab" is length 3 and a NUL; the empty string is length 1 and nothing else.
  EXPECT_EQ(WriteToMemory(s), SampleBody(819, "ab", "").bytes);
}

TEST_F(RecordTest, OlderVersionKeepsDefaultOfNewFieldAndWritesCurrentVersion) {
  cSample s;
  ASSERT_TRUE(ReadFromMemory(s, SampleBody(195, "x", "y").bytes));
  EXPECT_EQ(nLoadVersion, 195);
  EXPECT_EQ(s.m_nNew, 77);
  // Reading version 195 registers 5 fields. Without the return to the current list afterwards, the
  // next write would leave out m_nNew.
  EXPECT_EQ(s.GetFieldCount(), 6);  // registered for the current version again
  std::string written = WriteToMemory(s);
  ByteBuilder expect = SampleBody(819, "x", "y");
  // The sum 35 is the offset of m_nNew: version, field count, m_nA, m_sB, m_cC, m_dD and the array
  // of three. SampleBody puts 8 there, while the record still has its default.
  std::memcpy(&expect.bytes[4 + 4 + 4 + 2 + 1 + 8 + 12], "\x4d\0\0\0", 4);  // 77
  EXPECT_EQ(written, expect.bytes);
}

TEST_F(RecordTest, VersionsNewerThanCurrentAreRefused) {
  // 820 is the first number above the current version. A negative version is refused as too new as
  // well.
  for (std::int32_t v : {820, -1, 1000000}) {
    bLoadTooNew = 0;
    EXPECT_EQ(OpenDataMemory(SampleBody(819, "", "").bytes.replace(0, 4, ByteBuilder().I32(v).bytes)), nullptr) << v;
    EXPECT_EQ(bLoadTooNew, 1);
  }
  cDataFile* f = OpenDataMemory(ByteBuilder().I32(819).bytes);
  ASSERT_NE(f, nullptr);
  // The loop left the flag at 1, so this also shows that an accepted file clears it.
  EXPECT_EQ(bLoadTooNew, 0);
  CloseDataFile(f);
}

TEST_F(RecordTest, LoadOfTooNewFileLeavesRecordUnchanged) {
  // Apart from the version word the file is sound, so nothing else can cause the refusal.
  dir.Write("new.dat", SampleBody(819, "zz", "").bytes.replace(0, 4, ByteBuilder().I32(820).bytes));
  cSample s;
  s.m_nA = 42;
  EXPECT_EQ(s.Load("new.dat"), 0);
  EXPECT_EQ(bLoadTooNew, 1);
  EXPECT_EQ(s.m_nA, 42);
  EXPECT_EQ(s.m_str1, "");
}

TEST_F(RecordTest, CarriageReturnsAreStrippedOnlyWhenAsked) {
  cSample s;
  ASSERT_TRUE(ReadFromMemory(s, SampleBody(819, "a\r\nb", "").bytes));
  EXPECT_EQ(s.m_str1, "a\r\nb");
  bStripCR = 1;
  // The file still stores five bytes for this string, its NUL included. All five have to be
  // consumed although three characters remain, or the next string would be read out of step.
  ASSERT_TRUE(ReadFromMemory(s, SampleBody(819, "a\r\nb", "").bytes));
  EXPECT_EQ(s.m_str1, "a\nb");
}

TEST_F(RecordTest, SmallerCountsLeaveTheRestAsItWas) {
  cSample s;
  s.m_sB = 9;
  s.m_str2 = "keep";
  // One field and one string are fewer than the record registers. They fill the first of each, and
  // the others keep what they held before the load rather than going back to defaults.
  ASSERT_TRUE(ReadFromMemory(s, ByteBuilder().I32(819).I32(1).I32(5).I32(1).Str("one").bytes));
  EXPECT_EQ(s.m_nA, 5);
  EXPECT_EQ(s.m_sB, 9);
  EXPECT_EQ(s.m_str1, "one");
  EXPECT_EQ(s.m_str2, "keep");
}

TEST_F(RecordTest, CopiesWriteTheSameBytesAndOwnTheirMembers) {
  cHolder h;
  h.m_nX = 3;
  h.m_items.resize(2);
  h.m_items[1].m_str1 = "名前";
  h.m_bytes = {1, 2, 3};
  h.m_names = {"a", "", "ソ"};
  std::string original = WriteToMemory(h);

  // A record registers the addresses of its own members. A copy that took over those addresses
  // would write the members of h, so it needs a list of its own.
  cHolder copy = h;
  copy.m_items[1].m_str1 = "changed";
  EXPECT_EQ(h.m_items[1].m_str1, "名前");
  copy = h;
  EXPECT_EQ(WriteToMemory(copy), original);

  cSample a, b;
  b.m_nA = 11;
  b.m_str2 = "bb";
  a.Assign(b);
  EXPECT_EQ(WriteToMemory(a), WriteToMemory(b));

  cHolder back;
  ASSERT_TRUE(ReadFromMemory(back, original));
  EXPECT_EQ(WriteToMemory(back), original);
}

TEST_F(RecordTest, WritingCutsAStringAtItsNulInMemoryToo) {
  cSample s;
  // The length is given because the constructor would otherwise stop at the NUL inside the
  // literal.
  s.m_str1 = std::string("ab\0cd", 5);
  std::string bytes = WriteToMemory(s);
  EXPECT_EQ(s.m_str1, "ab");
  cSample back;
  ASSERT_TRUE(ReadFromMemory(back, bytes));
  EXPECT_EQ(back.m_str1, "ab");
  std::string huge(100000, 'q');  // no fixed buffer limits what can be written
  s.m_str2 = huge;
  ASSERT_TRUE(ReadFromMemory(back, WriteToMemory(s)));
  EXPECT_EQ(back.m_str2, huge);
}

TEST_F(RecordTest, SaveAndLoadThroughFiles) {
  cSample s;
  s.m_nA = -5;
  s.m_str1 = "保存";
  ASSERT_EQ(s.Save("save.dat"), 1);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Report_Game.txt", "save.dat"}));  // no temporary left
  cSample back;
  ASSERT_EQ(back.Load("save.dat"), 1);
  EXPECT_EQ(back.m_nA, -5);
  EXPECT_EQ(back.m_str1, "保存");
  EXPECT_EQ(s.Save("missing_dir/x.dat"), 0);
  // An empty name falls back to "err", which does not exist yet; the same call succeeds once that
  // file is written.
  EXPECT_EQ(back.Load(""), 0);  // tries "err"
  dir.Write("err", SampleBody(819, "from err", "").bytes);
  EXPECT_EQ(back.Load(""), 1);
  EXPECT_EQ(back.m_str1, "from err");
  std::string longName(300, 'n');
  EXPECT_EQ(s.Save(longName.c_str()), 0);
  EXPECT_EQ(back.Load(longName.c_str()), 0);
}

// A save that fails says in the report which file and why, one line each, and leaves nothing
// behind; the player hears of it only as each caller decides.
TEST_F(RecordTest, AFailedSaveNamesTheFileAndTheReasonInTheReport) {
  cSample s;
  dir.Write("user_data/story", "a file where the folder should be");
  EXPECT_EQ(s.Save("missing_dir\\x.dat"), 0);
  EXPECT_EQ(s.Save("user_data\\story\\Story01.dat"), 0);
  EXPECT_EQ(ReadReport(),
            "「missing_dir\\x.dat」の保存に失敗しました！ : フォルダがありません (ENOENT)\r\n"
            "「user_data\\story\\Story01.dat」の保存に失敗しました！ : フォルダがありません (ENOTDIR)\r\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Report_Game.txt", "user_data"}));
  EXPECT_EQ(dir.Names("user_data"), std::vector<std::string>{"story"});
}

// Broken files: each fails the load, writes at most the one report line given, and never reads on
// out of step or allocates for a count the file cannot hold.
struct BrokenCase {
  const char* name;
  std::string bytes;
  const char* reportLine;  // expected report content, or "" for none
};

TEST_F(RecordTest, BrokenFilesFailTheLoad) {
  // A count that is too large is reported as its last index: 7 fields give V[6], 3 strings give
  // V[2]. A negative count appears as it is. The first number in parentheses is how many the
  // record has registered. The first case ends right after m_nA, the second loses the last letter
  // and the NUL of "cd".
  ByteBuilder good = SampleBody(819, "ab", "cd");
  std::vector<BrokenCase> cases = {
      {"truncated in fields", good.bytes.substr(0, 12), ""},
      {"truncated in strings", good.bytes.substr(0, good.bytes.size() - 2), ""},
      {"only the version", ByteBuilder().I32(819).bytes, ""},
      {"field count too large", ByteBuilder().I32(819).I32(7).bytes, "err V[6] ( 6 , 16 )\r\n"},
      {"field count negative", ByteBuilder().I32(819).I32(-3).bytes, "err V[-3] ( 6 , 16 )\r\n"},
      {"string count too large", ByteBuilder().I32(819).I32(0).I32(3).bytes, "err V[2] ( 2 , 8 )\r\n"},
      {"string length 0", ByteBuilder().I32(819).I32(0).I32(1).I32(0).bytes, ""},
      {"string length negative", ByteBuilder().I32(819).I32(0).I32(1).I32(-8).bytes, ""},
      {"string beyond the file", ByteBuilder().I32(819).I32(0).I32(1).I32(50).Raw("abc", 3).bytes, ""},
  };
  for (const auto& c : cases) {
    StartFreshReport();
    cSample s;
    EXPECT_FALSE(ReadFromMemory(s, c.bytes)) << c.name;
    EXPECT_EQ(ReadReport(), c.reportLine) << c.name;
    // A report line and a request to close go together: one of each for a bad count, none for data
    // that merely breaks off.
    EXPECT_EQ(plat::ClosePostCount(), *c.reportLine ? 1 : 0) << c.name;
    EXPECT_EQ(s.GetFieldCount(), 6) << c.name;
  }
}

TEST_F(RecordTest, ListCountsTheFileCannotHoldFailBeforeAllocating) {
  ByteBuilder head;
  // A valid cHolder body with one field and no strings, so each case starts at the count of the
  // record list. A count of 0 there moves on to the next list.
  head.I32(819).I32(1).I32(0).I32(0);
  std::vector<BrokenCase> cases = {
      {"negative record count", ByteBuilder(head).I32(-1).bytes, ""},
      {"record count beyond the bytes", ByteBuilder(head).I32(0x7FFFFFFF).bytes, ""},
      {"byte count beyond the bytes", ByteBuilder(head).I32(0).I32(5).Raw("abcd", 4).bytes, ""},
      {"string count beyond the bytes", ByteBuilder(head).I32(0).I32(0).I32(1000000).bytes, ""},
      {"truncated element", ByteBuilder(head).I32(1).I32(6).I32(1).bytes, ""},
  };
  for (const auto& c : cases) {
    cHolder h;
    EXPECT_FALSE(ReadFromMemory(h, c.bytes)) << c.name;
  }
  // A load from a file reports failure the same way.
  dir.Write("broken.dat", cases[1].bytes);
  cHolder h;
  EXPECT_EQ(h.Load("broken.dat"), 0);
}

TEST_F(RecordTest, ListElementsStartFromTheClassDefaults) {
  cHolder h;
  // The version word stands once at the start of the file, so it is cut from the element; the 195
  // of the file applies to its elements too.
  std::string elem = SampleBody(195, "e", "").bytes.substr(4);  // an element body of version 195
  ByteBuilder b;
  b.I32(195).I32(1).I32(9).I32(0).I32(1).Bytes(elem).I32(0).I32(0);
  ASSERT_TRUE(ReadFromMemory(h, b.bytes));
  ASSERT_EQ(h.m_items.size(), 1u);
  EXPECT_EQ(h.m_items[0].m_nNew, 77);
  EXPECT_EQ(h.m_items[0].m_str1, "e");
}

}  // namespace
