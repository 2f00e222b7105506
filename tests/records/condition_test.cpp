#include <gtest/gtest.h>

#include "flow_fixtures.h"
#include "records/condition.h"
#include "records/key_condition.h"

using flowtest::Body;
using flowtest::ReadAt;

namespace {

// A condition body of a file before 110: kind, value, two dropped int16, operator, [percent], shape.
std::string OldCond(int version, int kind, int value, int op, int percent, int shape) {
  ByteBuilder b;
  b.I32(version >= 43 ? 7 : 6).I8(static_cast<std::int8_t>(kind)).I32(value).I16(0x1111).I16(0x2222);
  b.I8(static_cast<std::int8_t>(op));
  if (version >= 43) b.I8(static_cast<std::int8_t>(percent));
  b.I8(static_cast<std::int8_t>(shape)).I32(0);
  return b.bytes;
}

TEST(Condition, Version100KeepsItsFieldsAndDropsTheTwoScratchValues) {
  cEdCond c;
  ASSERT_TRUE(ReadAt(100, OldCond(100, 5, 3, 1, 1, 4), c));
  // Kind 5 of that time is the distance condition (7); the distance rules of later versions apply.
  EXPECT_EQ(c.nKind, 7);
  EXPECT_EQ(c.nValue, 3);
  EXPECT_EQ(c.nOperator, 1);
  EXPECT_EQ(c.bPercent, 1);
  EXPECT_EQ(c.nShape, 4);
  EXPECT_EQ(c.nSubject, 0);
  EXPECT_EQ(c.nLeftType, 0);
  EXPECT_EQ(c.nRightType, 1);
  EXPECT_EQ(c.nRightSubject, 1);
  // The dropped values reach no member.
  EXPECT_EQ(c.nVarIndex, 0);
  EXPECT_EQ(c.nRightVarIndex, 0);
  EXPECT_EQ(c.nRandMin, 0);
  EXPECT_EQ(c.nRandMax, 0);
}

TEST(Condition, BeforeVersion43ThereIsNoPercentFlag) {
  cEdCond c;
  ASSERT_TRUE(ReadAt(42, OldCond(42, 1, -8, 2, 0, 5), c));
  EXPECT_EQ(c.nKind, 1);
  EXPECT_EQ(c.nValue, -8);
  EXPECT_EQ(c.nOperator, 2);
  EXPECT_EQ(c.bPercent, 0);
  EXPECT_EQ(c.nShape, 5);
  // Seven fields are one more than such a file has: the record is refused, not misread.
  cEdCond d;
  EXPECT_FALSE(ReadAt(42, OldCond(43, 1, -8, 2, 0, 5), d));
}

// A body of the current layout with the given members, read as a file of `version`.
cEdCond ReadNew(int version, void (*fill)(cEdCond&)) {
  cEdCond src;
  fill(src);
  cEdCond out;
  EXPECT_TRUE(ReadAt(version, Body(src), out));
  return out;
}

TEST(Condition, UpgradeRules) {
  // kind 6 status 2 before 161: the operator is flipped.
  auto flip = ReadNew(160, [](cEdCond& c) {
    c.nKind = 6;
    c.nStatus = 2;
    c.nOperator = 0;
  });
  EXPECT_EQ(flip.nOperator, 1);
  auto keep = ReadNew(161, [](cEdCond& c) {
    c.nKind = 6;
    c.nStatus = 2;
    c.nOperator = 0;
  });
  EXPECT_EQ(keep.nOperator, 0);
  // kind 4 before 168: status 10 -> 11 (168), then -> 12 (203); right side alike.
  auto st = ReadNew(167, [](cEdCond& c) {
    c.nKind = 4;
    c.nStatus = 10;
    c.nRightType = 2;
    c.nRightStatus = 5;
    c.nRightSubject = 1;
  });
  EXPECT_EQ(st.nStatus, 12);
  EXPECT_EQ(st.nRightStatus, 6);
  // The system (subject 5) has its own status list and is left alone.
  auto sys = ReadNew(167, [](cEdCond& c) {
    c.nKind = 4;
    c.nSubject = 5;
    c.nStatus = 10;
  });
  EXPECT_EQ(sys.nStatus, 10);
  // kind 5 before 210: status 6 -> 7.
  auto k5 = ReadNew(209, [](cEdCond& c) {
    c.nKind = 5;
    c.nStatus = 6;
  });
  EXPECT_EQ(k5.nStatus, 7);
  // kinds 4 and 5 before 767: subjects from 2 (target 2 of old) move up by 3.
  auto subj = ReadNew(766, [](cEdCond& c) {
    c.nKind = 4;
    c.nSubject = 2;
    c.nRightSubject = 1;
    c.nRightType = 3;
  });
  EXPECT_EQ(subj.nSubject, 5);
  EXPECT_EQ(subj.nRightSubject, 1);
  // Current files are untouched.
  auto now = ReadNew(819, [](cEdCond& c) {
    c.nKind = 7;
    c.nSubject = 3;
    c.nRightType = 2;
  });
  EXPECT_EQ(now.nSubject, 3);
  EXPECT_EQ(now.nRightType, 2);
}

TEST(CondList, ConditionsAreStoredFrom766) {
  ByteBuilder two;
  two.I32(2).I8(1).I8(1).I32(0);
  cCondList a;
  ASSERT_TRUE(ReadAt(765, two.bytes, a));
  EXPECT_EQ(a.bEnabled, 1);
  EXPECT_EQ(a.nMode, 1);
  EXPECT_TRUE(a.Conds.empty());

  cCondList src;
  src.bEnabled = 1;
  src.Conds.resize(2);
  src.Conds[1].nKind = 3;
  src.Conds[1].nValue = 42;
  cCondList b;
  ASSERT_TRUE(ReadAt(766, Body(src), b));
  ASSERT_EQ(b.Conds.size(), 2u);
  EXPECT_EQ(b.Conds[1].nValue, 42);
  EXPECT_EQ(Body(b), Body(src));
}

TEST(CondList, ACountLargerThanTheFileFailsTheRead) {
  ByteBuilder b;
  b.I32(2).I8(1).I8(0).I32(0).I32(0x7FFFFFFF);
  cCondList l;
  EXPECT_FALSE(ReadAt(819, b.bytes, l));
  EXPECT_TRUE(l.Conds.empty());
}

TEST(CondList, CloneIsDeep) {
  auto src = NewCondList();
  src->Conds.resize(1);
  std::shared_ptr<cCondList> dst;
  CloneCondList(dst, src);
  ASSERT_TRUE(dst);
  EXPECT_NE(dst.get(), src.get());
  dst->Conds[0].nValue = 9;
  EXPECT_EQ(src->Conds[0].nValue, 0);
  CloneCondList(dst, nullptr);
  EXPECT_FALSE(dst);
}

TEST(KeyCond, DefaultsAndRoundTrip) {
  cEdKeyCond k;
  EXPECT_EQ(k.KeyStates.size(), 19u);
  k.KeyStates[3] = 2;
  k.KeyStates.push_back(1);  // a stored list of any length is kept
  k.nMinFrames = -3;
  k.nMaxFrames = 300;
  k.nMode = 2;
  cEdKeyCond r;
  ASSERT_TRUE(ReadAt(819, Body(k), r));
  EXPECT_EQ(r.KeyStates.size(), 20u);
  EXPECT_EQ(r.KeyStates[3], 2);
  EXPECT_EQ(Body(r), Body(k));
}

}  // namespace
