/*
 * Checks movement and shot records against bodies made for chosen file versions, together with the
 * shot helpers for row offsets, directions, range tables and cloning. A source record is given
 * telling values, BodyAt writes it as the given version would, and ReadAt reads those bytes into a
 * second record whose members are then compared. The effect-number test leans on the default
 * database, and the direction test changes the global nReplayDataVersion and puts it back.
 */
#include <gtest/gtest.h>

#include "flow_fixtures.h"
#include "records/movement.h"
#include "records/shot.h"

using flowtest::Body;
using flowtest::BodyAt;
using flowtest::ReadAt;

namespace {

// One record goes from 33 fields to 29 and up to 32 again, so registering replaces the table
// instead of adding to it; the default values survive it.
TEST(Movement, FieldsByVersion) {
  cEdMove m;
  EXPECT_EQ(m.GetFieldCount(), 33);
  m.RegisterFields(158);
  EXPECT_EQ(m.GetFieldCount(), 29);
  m.RegisterFields(766);
  EXPECT_EQ(m.GetFieldCount(), 32);
  m.RegisterFields(819);
  EXPECT_EQ(m.nSpeed, 10);
  EXPECT_EQ(m.dTurnFactor, 1.0);
}

// The switches are 1 in the source so that a 0 after reading shows the old default was taken; the
// speed 33 shows that a stored field still comes through.
TEST(Movement, Version150TakesTheOldDefaults) {
  cEdMove src;
  src.bKeepFacing = 1;
  src.bAnimeLength = 1;
  src.nDistanceUnit = 1;
  src.nSpeed = 33;
  cEdMove m;
  ASSERT_TRUE(ReadAt(150, BodyAt(150, src), m));
  EXPECT_EQ(m.bMirrorAngle, 0);  // a new record has 1; files before 158 behave as 0
  EXPECT_EQ(m.nDistanceUnit, 0);
  EXPECT_EQ(m.bKeepFacing, 0);
  EXPECT_EQ(m.bAnimeLength, 0);
  EXPECT_EQ(m.nSpeed, 33);
  EXPECT_EQ(m.nTargetSlot, 0);
}

TEST(Movement, Version700HasNoTargetSlotAndRoundTripAt819) {
  cEdMove src;
  src.nTargetSlot = 3;
  src.nRadius = -7;
  src.dTurnFactor = 2.5;
  cEdMove m;
  ASSERT_TRUE(ReadAt(700, BodyAt(700, src), m));
  EXPECT_EQ(m.nTargetSlot, 0);
  EXPECT_EQ(m.nRadius, -7);
  EXPECT_EQ(m.dTurnFactor, 2.5);
  ASSERT_TRUE(ReadAt(819, Body(src), m));
  EXPECT_EQ(Body(m), Body(src));
}

TEST(Shot, FieldsByVersion) {
  cEdShot s;
  EXPECT_EQ(s.GetFieldCount(), 64);
  s.RegisterFields(157);
  EXPECT_EQ(s.GetFieldCount(), 64 - 12);
}

TEST(Shot, SizeBecomesAtLeastOne) {
  cEdShot src;
  src.nSize = 0;
  std::string body = BodyAt(819, src);  // writing validates first
  cEdShot s;
  ASSERT_TRUE(ReadAt(819, body, s));
  EXPECT_EQ(s.nSize, 1);
  // A stored 0 (written by another program) reads as 1 too.
  cEdShot raw;
  // Writing through the record would raise the size first, so the body is put together by hand
  // from each field's address, count times width bytes apiece.
  raw.RegisterFields(819);
  raw.nSize = -3;
  ByteBuilder b;
  b.I32(64);
  for (int i = 0; i < raw.GetFieldCount(); ++i) {
    auto d = raw.GetField(i);
    b.Raw(d.address, static_cast<std::size_t>(d.count) * d.width);
  }
  b.I32(0);
  ASSERT_TRUE(ReadAt(819, b.bytes, s));
  EXPECT_EQ(s.nSize, 1);
}

TEST(Shot, OldFilesCopyAndDeriveTheirNewFields) {
  cEdShot src;
  src.nGuidance = 5;
  src.by56 = 4;
  src.by45 = 7;
  src.nAccel = 9;
  cEdShot s;
  ASSERT_TRUE(ReadAt(205, BodyAt(205, src), s));
  EXPECT_EQ(s.bHoming, 1);
  EXPECT_EQ(s.by57, 0);  // stored from 197 on
  // At 196 by57 copies by56 (4) and by46 copies by45 (7), while the source's acceleration 9 gives
  // way to 0.
  ASSERT_TRUE(ReadAt(196, BodyAt(196, src), s));
  EXPECT_EQ(s.by57, 4);
  EXPECT_EQ(s.by46, 7);
  EXPECT_EQ(s.nAccel, 0);
  EXPECT_EQ(s.bMirrorAngle, 1);
  src.nGuidance = 3;
  ASSERT_TRUE(ReadAt(205, BodyAt(205, src), s));
  EXPECT_EQ(s.bHoming, 0);
  ASSERT_TRUE(ReadAt(157, BodyAt(157, src), s));
  EXPECT_EQ(s.bMirrorAngle, 0);
}

TEST(Shot, EffectNumberInsideTheDatabase) {
  cEdShot src;
  src.nEffect = 2;  // the default database has entries 0 and 1
  cEdShot s;
  ASSERT_TRUE(ReadAt(819, BodyAt(819, src), s));
  EXPECT_EQ(s.nEffect, 0);
  src.nEffect = 1;
  ASSERT_TRUE(ReadAt(819, BodyAt(819, src), s));
  EXPECT_EQ(s.nEffect, 1);
}

TEST(Shot, RowOffsets) {
  cEdShot s;
  s.nRowXBase = 4;
  s.nRowXStep = 10;
  s.bMirrorX = 1;
  // Base plus step times row: 4 + 10 * 2 = 24, negated for a second argument of 1 only while the
  // mirror switch is set.
  EXPECT_EQ(s.RowOffsetX(2, 0), 24);
  EXPECT_EQ(s.RowOffsetX(2, 1), -24);
  s.nRowYBase = -1;
  s.nRowYStep = 3;
  s.bMirrorY = 0;
  EXPECT_EQ(s.RowOffsetY(2, 1), 5);
}

TEST(Shot, ResolveDirection) {
  // Entry 0 is a filler: the loop starts at 1 and indexes by the direction itself.
  const int codes[] = {-1, 2, 3, 6, 7, 8, 9, 10, 11};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(ResolveDirection(i, 0, 0), codes[i]);
  EXPECT_EQ(ResolveDirection(9, 1, 1), 0);
  EXPECT_EQ(ResolveDirection(9, 0, 1), 3);
  EXPECT_EQ(ResolveDirection(0, 1, 0), 2);
  EXPECT_EQ(ResolveDirection(0, 1, 1), 3);
  // Replays of 777 and older count the flag as set, 778 and 779 as clear.
  nReplayDataVersion = 777;
  EXPECT_EQ(ResolveDirection(9, 0, 1), 0);
  nReplayDataVersion = 779;
  EXPECT_EQ(ResolveDirection(9, 1, 1), 3);
  nReplayDataVersion = 819;
  EXPECT_EQ(ResolveDirection(9, 1, 1), 0);
  nReplayDataVersion = kNoReplayVersion;
}

TEST(Shot, RangeTables) {
  // The table is flat with three entries per kind, so kind 3, parameter 1 is entry 3 * 3 + 1 = 10.
  EXPECT_EQ(ShotKindParams[3 * 3 + 1].strLabel, "列の数");
  EXPECT_EQ(ShotKindParams[3 * 3 + 1].nMin, 1);
  EXPECT_EQ(ShotKindParams[5 * 3].nDefault, 6);
  EXPECT_EQ(ShotKindParams[4 * 3].strLabel, "");
  EXPECT_EQ(GuidanceParams[8 * 3 + 2].nMax, 359);
  EXPECT_EQ(GuidanceParams[7 * 3 + 1].nDefault, 999);
  EXPECT_STREQ(GuidanceNames[9], "落下");
}

TEST(Shot, CloneIsDeep) {
  auto a = NewEdShot();
  std::shared_ptr<cEdShot> b;
  CloneEdShot(b, a);
  ASSERT_TRUE(b);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->nSize, 1);
  auto m = NewEdMove();
  std::shared_ptr<cEdMove> n;
  CloneEdMove(n, m);
  EXPECT_NE(n, m);
  CloneEdMove(n, nullptr);
  EXPECT_FALSE(n);
}

}  // namespace
