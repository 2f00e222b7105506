// Conditions of old files whose kind, status numbers, subjects or yes/no sense move on reading, or
// whose distance-condition settings are fixed, on both sides of each version that changed them: each
// row is a condition file of the version named, written from the hand-made table of the condition's
// fields and loaded by the real reader; the values wanted are those the upgrade list of the condition
// record gives, every later rule applied in its turn.
#include <gtest/gtest.h>

#include "records/condition.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace condition_upgrade {

struct Settings {
  int kind, leftType, subject, status, rightType, rightSubject, rightStatus, op;
};

struct Row {
  const char* what;
  int version;
  Settings stored, read;
};

const Row kKindRows[] = {
    // Before 160 the kinds from 5 on were two lower: a stored 5 is the distance condition, which the
    // later rules for distance conditions then set up; the rules of kind 5 no longer reach it.
    {"159: 5 is the distance condition", 159, {5, 2, 2, 6, 0, 0, 0, 3}, {7, 0, 0, 6, 1, 1, 0, 3}},
    {"159: 4 keeps its kind", 159, {4, 0, 0, 3, 0, 0, 0, 2}, {4, 0, 0, 3, 0, 0, 0, 2}},
    {"159: 6 moves to 8, past the flip of 161", 159, {6, 2, 2, 2, 0, 0, 0, 0}, {8, 2, 2, 2, 0, 0, 0, 0}},
    // From 160 on the kinds stand: a 5 is the status condition and takes its own rules (210, 767).
    {"160: 5 keeps its kind", 160, {5, 2, 2, 6, 0, 0, 0, 3}, {5, 2, 5, 7, 0, 0, 0, 3}},
    {"160: 6 with status 2 is flipped", 160, {6, 2, 2, 2, 0, 0, 0, 0}, {6, 2, 2, 2, 0, 0, 0, 1}},
    // The distance condition: below 657 it looks at the protagonist, below 745 its area is hidden,
    // below 746 it is drawn while inactive and while transparent.
    {"656: all three", 656, {7, 2, 3, 1, 0, 0, 0, 1}, {7, 0, 0, 1, 1, 1, 0, 1}},
    {"657: keeps its object", 657, {7, 2, 3, 1, 0, 0, 0, 1}, {7, 0, 3, 1, 1, 1, 0, 1}},
    {"744: hidden", 744, {7, 2, 3, 1, 0, 0, 0, 1}, {7, 0, 3, 1, 1, 1, 0, 1}},
    {"745: keeps its display", 745, {7, 2, 3, 1, 0, 0, 0, 1}, {7, 2, 3, 1, 1, 1, 0, 1}},
    {"746: as stored", 746, {7, 2, 3, 1, 0, 0, 0, 1}, {7, 2, 3, 1, 0, 0, 0, 1}},
    {"656: other kinds are not touched", 656, {6, 2, 3, 1, 0, 0, 0, 1}, {6, 2, 3, 1, 0, 0, 0, 1}},
};

const Row kStatusRows[] = {
    // Status conditions (kind 4): before 168 the statuses from 10 on moved up by one, before 203 those
    // from 5 on; a status of the system (subject 5) and a left side that is a variable (left type 1)
    // keep theirs, and only a right side that is a status (right type 2) moves.
    {"167: 9 passes the bound of 203 only", 167, {4, 0, 0, 9, 0, 0, 0, 0}, {4, 0, 0, 10, 0, 0, 0, 0}},
    {"168: 10 passes the bound of 203 only", 168, {4, 0, 0, 10, 0, 0, 0, 0}, {4, 0, 0, 11, 0, 0, 0, 0}},
    {"202: 5 moves", 202, {4, 0, 0, 5, 0, 0, 0, 0}, {4, 0, 0, 6, 0, 0, 0, 0}},
    {"202: 4 stays", 202, {4, 0, 0, 4, 0, 0, 0, 0}, {4, 0, 0, 4, 0, 0, 0, 0}},
    {"203: as stored", 203, {4, 0, 0, 5, 0, 0, 0, 0}, {4, 0, 0, 5, 0, 0, 0, 0}},
    {"202: a status on the right moves, a variable on the left does not",
     202,
     {4, 1, 0, 7, 2, 0, 5, 0},
     {4, 1, 0, 7, 2, 0, 6, 0}},
    {"202: the system's statuses stay; its subject number moves by the rule of 767",
     202,
     {4, 0, 5, 7, 2, 5, 7, 0},
     {4, 0, 8, 7, 2, 8, 7, 0}},
    // Kind 5 before 210: the statuses from 6 on moved up by one, except the system's.
    {"209: kind 5 status 6 moves", 209, {5, 0, 0, 6, 0, 0, 0, 0}, {5, 0, 0, 7, 0, 0, 0, 0}},
    {"209: kind 5 status 5 stays", 209, {5, 0, 0, 5, 0, 0, 0, 0}, {5, 0, 0, 5, 0, 0, 0, 0}},
    {"209: the system's kind 5 status stays", 209, {5, 0, 5, 6, 0, 0, 0, 0}, {5, 0, 8, 6, 0, 0, 0, 0}},
    {"210: kind 5 as stored", 210, {5, 0, 0, 6, 0, 0, 0, 0}, {5, 0, 0, 6, 0, 0, 0, 0}},
    // Kinds 4 and 5 before 767: subjects from 2 on move up by three, on both sides.
    {"766: target 1 stays, 2 moves", 766, {4, 0, 1, 0, 2, 2, 0, 0}, {4, 0, 1, 0, 2, 5, 0, 0}},
    {"766: 2 moves, target 1 stays", 766, {4, 0, 2, 0, 2, 1, 0, 0}, {4, 0, 5, 0, 2, 1, 0, 0}},
    {"766: kind 5 alike", 766, {5, 0, 3, 0, 0, 0, 0, 0}, {5, 0, 6, 0, 0, 0, 0, 0}},
    {"767: as stored", 767, {4, 0, 2, 0, 2, 2, 0, 0}, {4, 0, 2, 0, 2, 2, 0, 0}},
    // Kind 6 with status 2 before 161: the yes/no sense is flipped both ways.
    {"160: kind 6 status 2 operator 1 reads 0", 160, {6, 0, 0, 2, 0, 0, 0, 1}, {6, 0, 0, 2, 0, 0, 0, 0}},
    {"160: kind 6 status 2 operator 0 reads 1", 160, {6, 0, 0, 2, 0, 0, 0, 0}, {6, 0, 0, 2, 0, 0, 0, 1}},
};

class ConditionUpgrade : public rv::VersionTest {
 protected:
  void Check(const Row& r) {
    SCOPED_TRACE(r.what);
    rv::Filling fill;
    fill.fixed = {{"nKind", r.stored.kind},
                  {"nLeftType", r.stored.leftType},
                  {"nSubject", r.stored.subject},
                  {"nStatus", r.stored.status},
                  {"nRightType", r.stored.rightType},
                  {"nRightSubject", r.stored.rightSubject},
                  {"nRightStatus", r.stored.rightStatus},
                  {"nOperator", r.stored.op}};
    rv::Values written;
    dir.Write("cond.dat", rv::FileAt(rv::CondRecord, r.version, fill, written));
    cEdCond c;
    ASSERT_EQ(c.Load("cond.dat"), 1);
    EXPECT_EQ(c.nKind, r.read.kind);
    EXPECT_EQ(c.nLeftType, r.read.leftType);
    EXPECT_EQ(c.nSubject, r.read.subject);
    EXPECT_EQ(c.nStatus, r.read.status);
    EXPECT_EQ(c.nRightType, r.read.rightType);
    EXPECT_EQ(c.nRightSubject, r.read.rightSubject);
    EXPECT_EQ(c.nRightStatus, r.read.rightStatus);
    EXPECT_EQ(c.nOperator, r.read.op);
    EXPECT_EQ(c.nValue, written.numbers.at("nValue")) << "what no rule names stays as stored";
  }
};

TEST_F(ConditionUpgrade, KindsAndDistanceSettingsAtTheirThresholds) {
  for (const Row& r : kKindRows) Check(r);
}

TEST_F(ConditionUpgrade, StatusesSubjectsAndSenseAtTheirThresholds) {
  for (const Row& r : kStatusRows) Check(r);
}

}  // namespace condition_upgrade
