// Conditions of old files whose kind moves or whose distance-condition settings are fixed on
// reading: each row is a condition file of the version named, written from the hand-made table of
// the condition's fields and loaded by the real reader; the values wanted are those the upgrade list
// of the condition record gives, with every rule that follows applied in its turn.
#include <gtest/gtest.h>

#include "records/condition.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace condition_kind_upgrade {

struct Settings {
  int kind, subject, status, leftType, rightType, rightSubject, op;
};

struct Row {
  const char* what;
  int version;
  Settings stored, read;
};

const Row kRows[] = {
    // Before 160 the kinds from 5 on were two lower: a stored 5 is the distance condition, which the
    // later rules for distance conditions then set up; the rules of kind 5 no longer reach it.
    {"159: 5 is the distance condition", 159, {5, 2, 6, 2, 0, 0, 3}, {7, 0, 6, 0, 1, 1, 3}},
    {"159: 4 keeps its kind", 159, {4, 0, 3, 0, 0, 0, 2}, {4, 0, 3, 0, 0, 0, 2}},
    {"159: 6 moves to 8, past the flip of 161", 159, {6, 2, 2, 2, 0, 0, 0}, {8, 2, 2, 2, 0, 0, 0}},
    // From 160 on the kinds stand: a 5 is the status condition and takes its own rules (210, 767).
    {"160: 5 keeps its kind", 160, {5, 2, 6, 2, 0, 0, 3}, {5, 5, 7, 2, 0, 0, 3}},
    {"160: 6 with status 2 is flipped", 160, {6, 2, 2, 2, 0, 0, 0}, {6, 2, 2, 2, 0, 0, 1}},
    // The distance condition: below 657 it looks at the protagonist, below 745 its area is hidden,
    // below 746 it is drawn while inactive and while transparent.
    {"656: all three", 656, {7, 3, 1, 2, 0, 0, 1}, {7, 0, 1, 0, 1, 1, 1}},
    {"657: keeps its object", 657, {7, 3, 1, 2, 0, 0, 1}, {7, 3, 1, 0, 1, 1, 1}},
    {"744: hidden", 744, {7, 3, 1, 2, 0, 0, 1}, {7, 3, 1, 0, 1, 1, 1}},
    {"745: keeps its display", 745, {7, 3, 1, 2, 0, 0, 1}, {7, 3, 1, 2, 1, 1, 1}},
    {"746: as stored", 746, {7, 3, 1, 2, 0, 0, 1}, {7, 3, 1, 2, 0, 0, 1}},
    {"656: other kinds are not touched", 656, {6, 3, 1, 2, 0, 0, 1}, {6, 3, 1, 2, 0, 0, 1}},
};

class ConditionKindUpgrade : public rv::VersionTest {};

TEST_F(ConditionKindUpgrade, KindsAndDistanceSettingsAtTheirThresholds) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    rv::Filling fill;
    fill.fixed = {{"nKind", r.stored.kind},           {"nSubject", r.stored.subject},
                  {"nStatus", r.stored.status},       {"nLeftType", r.stored.leftType},
                  {"nRightType", r.stored.rightType}, {"nRightSubject", r.stored.rightSubject},
                  {"nOperator", r.stored.op}};
    rv::Values written;
    dir.Write("cond.dat", rv::FileAt(rv::CondRecord, r.version, fill, written));
    cEdCond c;
    ASSERT_EQ(c.Load("cond.dat"), 1);
    EXPECT_EQ(c.nKind, r.read.kind);
    EXPECT_EQ(c.nSubject, r.read.subject);
    EXPECT_EQ(c.nStatus, r.read.status);
    EXPECT_EQ(c.nLeftType, r.read.leftType);
    EXPECT_EQ(c.nRightType, r.read.rightType);
    EXPECT_EQ(c.nRightSubject, r.read.rightSubject);
    EXPECT_EQ(c.nOperator, r.read.op);
    EXPECT_EQ(c.nValue, written.numbers.at("nValue")) << "what no rule names stays as stored";
  }
}

}  // namespace condition_kind_upgrade
