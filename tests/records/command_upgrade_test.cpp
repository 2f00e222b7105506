/*
 * Checks what reading makes of commands stored by older file versions. Each entry of kRows becomes
 * one run of the Row test, which builds a command of that version, reads it and compares the kind
 * and the whole parameter list. Rules run in rising order from the stored version on, so the
 * wanted values show the effect of the later rules too, not just of the one a row is named after.
 * The CommandParts tests turn to rules that change the movement, shot and condition parts, and to
 * parameter lists that are too short.
 */
#include <gtest/gtest.h>

#include <vector>

#include "flow_fixtures.h"
#include "records/command.h"
#include "support/byte_builder.h"

using flowtest::BodyAt;
using flowtest::CmdBytes;
using flowtest::ReadAt;

namespace {

// One fixture row per rule of the upgrade table: a command as a file of `version` stored it, and
// what reading makes of it (kind and every parameter, after the normalisation to the kind's count).
struct UpgradeRow {
  // Begins with the version of the rule and is printed when the row fails.
  const char* rule;
  // A rule numbered N applies to files below N. A row at N - 1 therefore shows the rule at work,
  // and a row at N shows that it has stopped.
  int version;
  // 1 for an item command, 0 for a flow command. Item kinds are numbered 15 lower than their flow
  // twins: status is 22 in a flow and 7 in an item.
  int item;
  // The number as stored, before rule 734 moves flow kinds from 24 and item kinds from 9 up by
  // one. At version 733 a flow kind 23 stays and 24 becomes 25; an item kind 8 stays and 9 becomes
  // 10.
  int kind;
  // May be shorter or longer than the kind's count. The item stage clear stored as {5} is read as
  // nine entries, with p0 raised to 6 by rule 722 and zeros behind it.
  std::vector<std::int32_t> params;
  int wantKind;
  // The complete list, so a wrong length fails the row as well as a wrong value.
  std::vector<std::int32_t> want;
};

// The rows use 18 entries for status and message, 16 for target and 15 for picture, so that the
// stored list already has full length and only the rules can change it.
std::vector<std::int32_t> Fill(int n, std::int32_t v) {
  return std::vector<std::int32_t>(static_cast<std::size_t>(n), v);
}
// Takes the list by value and returns the changed copy. The positions are not checked, so each
// must lie inside v.
std::vector<std::int32_t> With(std::vector<std::int32_t> v, std::initializer_list<std::pair<int, int>> sets) {
  for (auto [i, x] : sets) v[static_cast<std::size_t>(i)] = x;
  return v;
}

// Some rows pass through several rules. Status p4 of 10 at version 167 becomes 11 at 168 and 12 at
// 203. The target {1, 2, 3} at 188 gets a 0 at position 2, then 747 writes 1 into p11, and 767
// puts a 0 in front, which moves that 1 to p12. The arrange {3, 2} at 725 gets p0 = 11 at 726, and
// only because of that does 727 turn its 2 into 5; 734 then makes kind 37 into 38. Changing one
// rule can thus alter rows named after another.
const std::vector<UpgradeRow> kRows = {
    {"145 stage clear resized to 9", 144, 0, 17, {1, 2, 3}, 17, {1, 2, 3, 0, 0, 0, 0, 0, 0}},
    {"145 item stage clear, then 722 moves p0", 144, 1, 2, {5}, 2, {6, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"166 music: p1 := 1, renumbered at 734", 165, 0, 35, {7}, 36, {7, 1}},
    {"166 item music", 165, 1, 20, {7, 0}, 21, {7, 1}},
    {"168 then 203 status indices", 167, 0, 22, With(Fill(18, 0), {{4, 10}, {6, 2}, {13, 10}}), 22,
     With(Fill(18, 0), {{4, 12}, {6, 2}, {13, 12}})},
    {"168 skips a right side of kind 2", 167, 1, 7, With(Fill(18, 0), {{3, 2}, {4, 10}}), 7,
     With(Fill(18, 0), {{3, 5}, {4, 10}})},
    {"189 target: insert at 2, then 747 and 767",
     188,
     0,
     21,
     {1, 2, 3},
     21,
     {0, 1, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    {"194 picture: insert 1 at 6, then 545/547/723, renumbered",
     193,
     0,
     31,
     {10, 11, 12, 13, 14, 15, 16},
     32,
     {10, 11, 12, 13, 14, 15, 1, 16, 0, 0, 0, 0, 0, 0, 0}},
    {"195 character effect", 194, 0, 29, {5, 6}, 30, {5, 0, 6}},
    {"195 screen effect", 194, 0, 30, {5, 6}, 31, {5, 0, 6}},
    {"195 item screen effect", 194, 1, 15, {5, 6}, 16, {5, 0, 6}},
    {"203 character summon loses its parameters", 202, 0, 14, {1, 2}, 14, {}},
    {"203 item summon loses its parameters", 202, 0, 15, {1, 2}, 15, {}},
    {"203 flow control resized to 4, then 760", 202, 0, 16, {1, 2, 3, 4, 5, 6}, 16, {1, 2, 3, 0}},
    {"203 status bound 5", 202, 0, 22, With(Fill(18, 0), {{4, 5}}), 22, With(Fill(18, 0), {{4, 6}})},
    {"203 status below bound", 202, 0, 22, With(Fill(18, 0), {{4, 4}}), 22, With(Fill(18, 0), {{4, 4}})},
    {"210 status 2", 209, 0, 23, {0, 6, 9}, 23, {0, 7, 9}},
    {"210 status 2 with p0 2, then 767", 209, 1, 8, {2, 6, 9}, 8, {5, 6, 9}},
    {"219 graphic change capped", 218, 0, 25, {3, 119, 0}, 26, {3, 119, 0}},
    {"219 graphic change", 218, 1, 10, {3, 5, 0}, 11, {3, 6, 0}},
    {"545-556-723 message from 10 parameters",
     500,
     0,
     19,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     19,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 1, 0, 1, 0}},
    {"545 item message", 544, 1, 4, Fill(18, 9), 4,
     With(Fill(18, 9), {{10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 1}, {15, 0}, {16, 1}, {17, 0}})},
    {"545 picture", 544, 0, 31, Fill(15, 9), 32, With(Fill(15, 9), {{11, 0}, {12, 0}, {13, 0}, {14, 0}})},
    {"546 message p10", 545, 0, 19, Fill(18, 9), 19,
     With(Fill(18, 9), {{10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 1}, {15, 0}, {16, 1}, {17, 0}})},
    {"547 picture", 546, 1, 16, Fill(15, 9), 17, With(Fill(15, 9), {{12, 0}, {13, 0}, {14, 0}})},
    {"556 message p16", 555, 0, 19, Fill(18, 9), 19, With(Fill(18, 9), {{16, 1}, {17, 0}})},
    {"722 stage clear p0 >= 2", 721, 0, 17, Fill(9, 2), 17, With(Fill(9, 2), {{0, 3}})},
    {"722 stage clear p0 below 2", 721, 0, 17, Fill(9, 1), 17, Fill(9, 1)},
    {"723 message p17", 722, 0, 19, Fill(18, 5), 19, With(Fill(18, 5), {{17, 0}})},
    {"723 picture p14", 722, 0, 31, Fill(15, 5), 32, With(Fill(15, 5), {{14, 0}})},
    {"726 arrange: p0 := 11, then 727", 725, 0, 37, {3, 2}, 38, {11, 5, 0, 0, 0}},
    {"727 arrange 2 -> 5", 720, 0, 37, {0, 2, 0, 0, 0}, 38, {11, 5, 0, 0, 0}},
    {"727 arrange 4 -> 7", 720, 0, 37, {0, 4, 0, 0, 0}, 38, {11, 7, 0, 0, 0}},
    {"727 arrange 10 -> 13", 720, 0, 37, {0, 10, 0, 0, 0}, 38, {11, 13, 0, 0, 0}},
    {"727 arrange 11 -> 18", 720, 0, 37, {0, 11, 0, 0, 0}, 38, {11, 18, 0, 0, 0}},
    {"727 arrange 13 -> 20", 720, 0, 37, {0, 13, 0, 0, 0}, 38, {11, 20, 0, 0, 0}},
    {"727 arrange 1 stays", 726, 1, 22, {11, 1, 0, 0, 0}, 23, {11, 1, 0, 0, 0}},
    {"727 arrange of another kind stays", 726, 0, 37, {5, 4, 0, 0, 0}, 38, {5, 4, 0, 0, 0}},
    {"734 kind 30 becomes 31", 700, 0, 30, {1, 0, 0}, 31, {1, 0, 0}},
    {"734 kind 23 keeps its number", 733, 0, 23, {0, 0, 0}, 23, {0, 0, 0}},
    {"734 arrange aimed at kind 24 follows it", 733, 0, 37, {24, 0, 0, 0, 0}, 38, {25, 0, 0, 0, 0}},
    {"734 item kind 8 keeps its number", 733, 1, 8, {0, 0, 0}, 8, {0, 0, 0}},
    {"734 item kind 9 moves", 733, 1, 9, {0, 0}, 10, {0, 0}},
    {"734 item arrange", 733, 1, 22, {30, 0, 0, 0, 0}, 23, {31, 0, 0, 0, 0}},
    {"747 target", 746, 0, 21, Fill(16, 7), 21, {0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 1, 7, 7, 0}},
    {"760 flow control p3", 759, 0, 16, {1, 2, 3, 9}, 16, {1, 2, 3, 0}},
    {"767 facing >= 4", 766, 0, 9, {4}, 9, {10}},
    {"767 facing below 4", 766, 0, 9, {3}, 9, {3}},
    {"767 target insert at 0",
     766,
     1,
     6,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     6,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {"767 status", 766, 0, 22, With(Fill(18, 0), {{3, 2}, {6, 2}, {12, 3}}), 22,
     With(Fill(18, 0), {{3, 5}, {6, 2}, {12, 6}})},
    {"767 status 2", 766, 0, 23, {2, 0, 0}, 23, {5, 0, 0}},
    {"current files are not upgraded", 819, 0, 23, {2, 6, 0}, 23, {2, 6, 0}},
    // Each rule's own version: the rule no longer applies, the later ones still do.
    {"166 music keeps its p1", 166, 0, 35, {7, 0}, 36, {7, 0}},
    {"168 status: the bound of 203 only", 168, 0, 22, With(Fill(18, 0), {{4, 10}}), 22, With(Fill(18, 0), {{4, 11}})},
    {"189 target: 747 and 767 only",
     189,
     0,
     21,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     21,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 13, 14, 0}},
    {"194 picture: 545, 547 and 723 only",
     194,
     0,
     31,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
     32,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0}},
    {"195 character effect as stored", 195, 0, 29, {5, 6, 7}, 30, {5, 6, 7}},
    {"195 screen effect as stored", 195, 0, 30, {5, 6, 7}, 31, {5, 6, 7}},
    {"203 status as stored", 203, 0, 22, With(Fill(18, 0), {{4, 5}}), 22, With(Fill(18, 0), {{4, 5}})},
    {"203 a right side that is a variable keeps its status", 202, 0, 22, With(Fill(18, 0), {{6, 2}, {12, 2}, {13, 5}}),
     22, With(Fill(18, 0), {{6, 2}, {12, 5}, {13, 5}})},
    {"210 status 2 as stored", 210, 0, 23, {0, 6, 9}, 23, {0, 6, 9}},
    {"219 graphic change as stored", 219, 0, 25, {3, 5, 0}, 26, {3, 5, 0}},
    {"545 picture keeps p11", 545, 0, 31, Fill(15, 9), 32, With(Fill(15, 9), {{12, 0}, {13, 0}, {14, 0}})},
    {"546 message keeps p10", 546, 0, 19, Fill(18, 9), 19,
     With(Fill(18, 9), {{11, 0}, {12, 0}, {13, 0}, {14, 1}, {15, 0}, {16, 1}, {17, 0}})},
    {"547 message keeps p11..p15", 547, 0, 19, Fill(18, 9), 19, With(Fill(18, 9), {{16, 1}, {17, 0}})},
    {"547 item picture keeps p12 and p13", 547, 1, 16, Fill(15, 9), 17, With(Fill(15, 9), {{14, 0}})},
    {"556 message keeps p16", 556, 0, 19, Fill(18, 9), 19, With(Fill(18, 9), {{17, 0}})},
    {"722 stage clear as stored", 722, 0, 17, Fill(9, 2), 17, Fill(9, 2)},
    {"723 message as stored", 723, 0, 19, Fill(18, 5), 19, Fill(18, 5)},
    {"723 picture as stored", 723, 0, 31, Fill(15, 5), 32, Fill(15, 5)},
    {"726 arrange: 727 only", 726, 0, 37, {11, 2, 0, 0, 0}, 38, {11, 5, 0, 0, 0}},
    {"727 arrange: renumbered only", 727, 0, 37, {11, 2, 0, 0, 0}, 38, {11, 2, 0, 0, 0}},
    {"734 kind 30 keeps its number", 734, 0, 30, {1, 0, 0}, 30, {1, 0, 0}},
    {"734 item kind 9 keeps its number", 734, 1, 9, {0, 0, 0}, 9, {0, 0, 0}},
    {"747 target: 767 only", 747, 0, 21, Fill(16, 7), 21, {0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
    {"760 flow control as stored", 760, 0, 16, {1, 2, 3, 9}, 16, {1, 2, 3, 9}},
    {"767 facing as stored", 767, 0, 9, {4}, 9, {4}},
    {"767 item target as stored",
     767,
     1,
     6,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     6,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {"767 status as stored", 767, 0, 22, With(Fill(18, 0), {{3, 2}, {6, 2}, {12, 3}}), 22,
     With(Fill(18, 0), {{3, 2}, {6, 2}, {12, 3}})},
    {"767 status 2 as stored", 767, 0, 23, {2, 0, 0}, 23, {2, 0, 0}},
    // Flow commands and their item twins alike.
    {"168 item status 10 -> 12", 167, 1, 7, With(Fill(18, 0), {{4, 10}}), 7, With(Fill(18, 0), {{4, 12}})},
    {"210 item status 2", 209, 1, 8, {0, 6, 9}, 8, {0, 7, 9}},
    {"219 graphic change, renumbered", 218, 0, 25, {3, 5, 0}, 26, {3, 6, 0}},
    {"726 item arrange, then 727", 725, 1, 22, {3, 2, 0, 0, 0}, 23, {11, 5, 0, 0, 0}},
    {"727 item arrange 2 -> 5", 726, 1, 22, {11, 2, 0, 0, 0}, 23, {11, 5, 0, 0, 0}},
    {"734 kind 24 moves", 733, 0, 24, {0, 1}, 25, {0, 1}},
};

// Reading also repairs indices that lie past the end of a database list. The fixture's lists must
// be long enough for the values in the rows, such as music 7, or a repair would hide the result of
// a rule.
class CommandUpgrade : public flowtest::cBigDatabase, public ::testing::WithParamInterface<UpgradeRow> {};

TEST_P(CommandUpgrade, Row) {
  const UpgradeRow& r = GetParam();
  CmdBytes b;
  // The builder and ReadAt must be given the same version, since a row describes one single file.
  b.version = r.version;
  b.item = r.item;
  b.kind = r.kind;
  b.params = r.params;
  cEdCmd c;
  // Stops the row if the read fails, so that the comparisons never run on a half-read command.
  ASSERT_TRUE(ReadAt(r.version, b.Build(), c)) << r.rule;
  EXPECT_EQ(c.nKind, r.wantKind) << r.rule;
  EXPECT_EQ(c.Params, r.want) << r.rule;
}

// Googletest tells the rows apart by number only, which is why the checks print r.rule.
INSTANTIATE_TEST_SUITE_P(Table, CommandUpgrade, ::testing::ValuesIn(kRows));

class CommandParts : public flowtest::cBigDatabase {};

TEST_F(CommandParts, ShotGraphicBefore220) {
  cEdShot s;
  s.nGraphic = 5;
  CmdBytes b;
  b.version = 219;
  b.kind = 11;
  // The shot part is written at the version of the command around it, because both are read as one
  // file.
  b.shot = BodyAt(219, s);
  cEdCmd c;
  ASSERT_TRUE(ReadAt(219, b.Build(), c));
  ASSERT_TRUE(c.pShot);
  // Below 220 the graphic moves up by one, so 5 becomes 6.
  EXPECT_EQ(c.pShot->nGraphic, 6);
  s.nGraphic = 119;
  b.shot = BodyAt(219, s);
  ASSERT_TRUE(ReadAt(219, b.Build(), c));
  // 119 is the upper limit of that move and stays, as in the graphic change rows of rule 219.
  EXPECT_EQ(c.pShot->nGraphic, 119);
}

TEST_F(CommandParts, RushBefore514) {
  cEdMove m;
  // Both angles are stored as non-zero, so the zeros found after the read can only come from the
  // rule.
  m.nAngle = 7;
  m.nAngleStep = 8;
  CmdBytes b;
  b.version = 513;
  b.kind = 5;
  b.move = BodyAt(513, m);
  cEdCmd c;
  ASSERT_TRUE(ReadAt(513, b.Build(), c));
  ASSERT_TRUE(c.pMove);
  EXPECT_EQ(c.pMove->nAngle, 0);
  EXPECT_EQ(c.pMove->nAngleStep, 0);
  EXPECT_EQ(c.pMove->bMirrorAngle, 1);  // set by the rule although files before 158 have no such field
}

TEST_F(CommandParts, WarpPositionModeBefore767) {
  // Modes from 2 on move up by 3 and lower ones stay: 2 becomes 5, 3 becomes 6, and 1 remains 1.
  // The status and facing parameters shift in the same way at 767, though facing starts at 4 and
  // moves by 6.
  for (auto [mode, want] : {std::pair{2, 5}, {1, 1}, {3, 6}}) {
    cEdMove m;
    m.nPosMode = static_cast<std::int8_t>(mode);
    CmdBytes b;
    b.version = 700;
    b.kind = 20;
    b.move = BodyAt(700, m);
    cEdCmd c;
    ASSERT_TRUE(ReadAt(700, b.Build(), c));
    ASSERT_TRUE(c.pMove);
    EXPECT_EQ(c.pMove->nPosMode, want) << mode;
  }
  // The item warp (item kind 5) alike.
  cEdMove m;
  m.nPosMode = 2;
  CmdBytes b;
  // 766 is the last version the rule still reaches.
  b.version = 766;
  b.item = 1;
  b.kind = 5;
  b.move = BodyAt(766, m);
  cEdCmd c;
  ASSERT_TRUE(ReadAt(766, b.Build(), c));
  EXPECT_EQ(c.pMove->nPosMode, 5);
}

TEST_F(CommandParts, FlowControlGetsADisabledConditionPartBefore764) {
  CmdBytes b;
  b.version = 763;
  b.kind = 16;
  b.params = {1, 2, 3, 4};
  cEdCmd c;
  // The command was stored without a condition part, so the one found afterwards was made by the
  // read.
  ASSERT_TRUE(ReadAt(763, b.Build(), c));
  ASSERT_TRUE(c.pCond);
  EXPECT_EQ(c.pCond->bEnabled, 0);
  // Version 763 is past rule 760, so p3 keeps its 4 instead of being cleared.
  EXPECT_EQ(c.Params, (std::vector<std::int32_t>{1, 2, 3, 4}));

  // From 764 the file's own part is kept (its conditions are stored from 766).
  cCondList own;
  // The part made by the read has bEnabled 0, so a 1 here tells the stored part from a made one.
  own.bEnabled = 1;
  own.nMode = 1;
  b.version = 766;
  b.cond = BodyAt(766, own);
  ASSERT_TRUE(ReadAt(766, b.Build(), c));
  ASSERT_TRUE(c.pCond);
  EXPECT_EQ(c.pCond->bEnabled, 1);
  EXPECT_EQ(c.pCond->nMode, 1);
}

// The rules on the movement, shot and condition parts no longer apply at their own versions.
TEST_F(CommandParts, PartsAsStoredAtTheRulesVersions) {
  cEdShot s;
  s.nGraphic = 5;
  CmdBytes shot;
  // This and the versions below are the first ones their rules skip; the values are ones the rules
  // would have changed.
  shot.version = 220;
  shot.kind = 11;
  shot.shot = BodyAt(220, s);
  cEdCmd c;
  ASSERT_TRUE(ReadAt(220, shot.Build(), c));
  ASSERT_TRUE(c.pShot);
  EXPECT_EQ(c.pShot->nGraphic, 5);

  cEdMove m;
  m.nAngle = 7;
  m.nAngleStep = 8;
  // The rule would set this flag to 1, so a stored 0 that survives shows that it did not run.
  // Files of 514 do have the field, which came in at 158.
  m.bMirrorAngle = 0;
  CmdBytes rush;
  rush.version = 514;
  rush.kind = 5;
  rush.move = BodyAt(514, m);
  ASSERT_TRUE(ReadAt(514, rush.Build(), c));
  ASSERT_TRUE(c.pMove);
  EXPECT_EQ(c.pMove->nAngle, 7);
  EXPECT_EQ(c.pMove->nAngleStep, 8);
  EXPECT_EQ(c.pMove->bMirrorAngle, 0);

  cEdMove w;
  // Would come back as 5 if the rule still applied.
  w.nPosMode = 2;
  CmdBytes warp;
  warp.version = 767;
  warp.kind = 20;
  warp.move = BodyAt(767, w);
  ASSERT_TRUE(ReadAt(767, warp.Build(), c));
  ASSERT_TRUE(c.pMove);
  EXPECT_EQ(c.pMove->nPosMode, 2);

  // A condition part of 764: its two bytes, no conditions yet.
  CmdBytes control;
  control.version = 764;
  control.kind = 16;
  control.params = {1, 2, 3, 4};
  // Holds bEnabled 1 and nMode 0 and ends where a file of 766 would go on with the number of its
  // conditions. The reader must not look for that number here.
  control.cond = ByteBuilder().I32(2).I8(1).I8(0).I32(0).bytes;
  ASSERT_TRUE(ReadAt(764, control.Build(), c));
  ASSERT_TRUE(c.pCond);
  // Still 1, so the stored part was not replaced by the disabled one that older files get.
  EXPECT_EQ(c.pCond->bEnabled, 1);
}

TEST_F(CommandParts, RulesOnMissingPartsSkipThem) {
  // The same versions and kinds as in the tests above, but with no part stored. The rules must
  // check for the part before changing it, and must not create one, unlike the rule that gives
  // flow control its condition part.
  for (auto [version, kind] : {std::pair{219, 11}, {513, 5}, {700, 20}}) {
    CmdBytes b;
    b.version = version;
    b.kind = kind;
    cEdCmd c;
    ASSERT_TRUE(ReadAt(version, b.Build(), c)) << kind;
    EXPECT_FALSE(c.pMove);
    EXPECT_FALSE(c.pShot);
  }
}

TEST_F(CommandParts, ShortParameterVectorsAreNotMisread) {
  // A status operation of an odd old file with only two parameters: the rules that test p3, p4,
  // p12 and p13 see them as 0 and write nothing into other entries.
  CmdBytes b;
  b.version = 167;
  b.kind = 22;
  b.params = {0, 11};
  cEdCmd c;
  ASSERT_TRUE(ReadAt(167, b.Build(), c));
  // The 11 in p1 is as large as a status index that would be moved, but it stands in a position
  // the rules do not test. It stays, and the list is filled up with zeros to 18 entries.
  EXPECT_EQ(c.Params, With(Fill(18, 0), {{1, 11}}));
}

}  // namespace
