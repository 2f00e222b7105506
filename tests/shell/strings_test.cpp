/*
 * Drives two groups of helpers: element access that survives a bad index, and text functions that
 * count double-byte characters or format with a size limit. The access tests start from a fresh
 * report because they compare its text; a bad VecAt index leaves one line there and one posted
 * close, while the caller still gets a usable reference. The text tests need no fixture.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "shell/guarded_access.h"
#include "shell/strings.h"
#include "support/temp_dir.h"

namespace {

struct Rec {
  int a;
  std::string s;
  std::vector<int> v;
};

class GuardedTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { StartFreshReport(); }
};

TEST_F(GuardedTest, VecAtOutOfRangeReportsClosesAndYieldsElementZero) {
  std::vector<int> v{7, 8, 9};
  EXPECT_EQ(&VecAt(v, 3), &v[0]);
  std::vector<Rec> r(1);
  EXPECT_EQ(&VecAt(r, -1), &r[0]);
  EXPECT_EQ(VecAt(v, 2), 9);
  // Each line gives the index, the element count and the element size: 3 elements of 4 bytes, then
  // 1 Rec.
  EXPECT_EQ(ReadReport(), "err V[3] ( 3 , 4 )\r\nerr V[-1] ( 1 , " + std::to_string(sizeof(Rec)) + " )\r\n");
  EXPECT_EQ(plat::ClosePostCount(), 2);
}

TEST_F(GuardedTest, VecAtOnEmptyVectorYieldsAValueInitialisedDummyWithoutThrowing) {
  std::vector<Rec> empty;
  Rec* got = nullptr;
  EXPECT_NO_THROW(got = &VecAt(empty, 0));
  EXPECT_EQ(got->a, 0);
  EXPECT_TRUE(got->s.empty());
  EXPECT_EQ(ReadReport(), "err V[0] ( 0 , " + std::to_string(sizeof(Rec)) + " )\r\n");
  EXPECT_EQ(plat::ClosePostCount(), 1);
}

TEST_F(GuardedTest, ListAtOutOfRangeReturnsTheSameDummyEachTime) {
  std::list<Rec> l(2);
  Rec& d1 = ListAt(l, 5);
  EXPECT_EQ(d1.a, 0);
  Rec& d2 = ListAt(l, -1);
  // Unlike VecAt on a filled vector, a bad list index yields a dummy shared between calls, not an
  // element.
  EXPECT_EQ(&d1, &d2);
  EXPECT_EQ(&ListAt(l, 1), &l.back());
  EXPECT_NE(ReadReport().find("err L[5] ( 2 , " + std::to_string(sizeof(Rec)) + " )\r\n"), std::string::npos);
}

TEST(Strings, CharacterCountsAndDoubleByteTests) {
  // Two double-byte characters, a and b make 4; the line feed is not counted.
  EXPECT_EQ(GetCharCount("漢字\nab"), 4);
  EXPECT_EQ(GetCharCount(""), 0);
  EXPECT_TRUE(IsDoubleByteChar("ソ"));  // trail byte 0x5C
  EXPECT_FALSE(IsDoubleByteChar("a"));
  EXPECT_FALSE(IsDoubleByteChar("\x81"));  // a lead byte at the end of the text
}

TEST(Strings, ALeadByteWithoutATrailByteIsOneCharacter) {
  // 0x81 is a lead byte; a space (0x20) and a line feed are no trail bytes: each byte stands alone.
  EXPECT_FALSE(IsDoubleByteChar("\x81 "));
  EXPECT_EQ(GetCharCount("\x81 a"), 3);
  EXPECT_EQ(GetCharCount("\x81\na"), 2);
  EXPECT_TRUE(IsDoubleByteChar("\x81\x40"));  // the full-width space
  EXPECT_EQ(GetCharCount("\x81\x40"
                         "a"),
            2);
}

TEST(Strings, StrFormatCutsAt5119Bytes) {
  std::string big(6000, 'x'), out;
  StrFormat(out, "%s", big.c_str());
  EXPECT_EQ(out.size(), 5119u);
  StrFormat(out, "%d-%s", 5, "a");
  EXPECT_EQ(out, "5-a");
  AppendFormat(out, "%02d", 7);
  EXPECT_EQ(out, "5-a07");
}

}  // namespace
