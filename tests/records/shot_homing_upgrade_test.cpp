// Shot parts of files from before 212, whose homing flag follows from the guidance kind: kinds 4 to 7
// home (the four kinds "…へ誘導"), every other kind does not, whatever a 211 file stored in the flag
// (stored from 211 on); from 212 on the stored flag stands. Each row is a shot part written from the
// hand-made table of its fields and loaded by the real reader.
#include <gtest/gtest.h>

#include <string>

#include "records/shot.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace shot_homing_upgrade {

struct Row {
  int version, guidance, stored, read;
};

const Row kRows[] = {
    {210, 5, 0, 1},  // no flag in the file
    {211, 3, 1, 0}, {211, 4, 0, 1}, {211, 7, 0, 1}, {211, 8, 1, 0}, {212, 5, 0, 0}, {212, 3, 1, 1},
};

class ShotHomingUpgrade : public rv::VersionTest {};

TEST_F(ShotHomingUpgrade, TheFlagFollowsTheGuidanceKindBefore212) {
  for (const Row& r : kRows) {
    SCOPED_TRACE("version " + std::to_string(r.version) + " guidance " + std::to_string(r.guidance) + " stored " +
                 std::to_string(r.stored));
    rv::Filling fill;
    fill.fixed = {{"m28", r.guidance}, {"m31", r.stored}};
    rv::Values written;
    dir.Write("shot.dat", rv::FileAt(rv::ShotRecord, r.version, fill, written));
    cEdShot s;
    ASSERT_EQ(s.Load("shot.dat"), 1);
    EXPECT_EQ(s.nGuidance, r.guidance);
    EXPECT_EQ(s.bHoming, r.read);
  }
}

}  // namespace shot_homing_upgrade
