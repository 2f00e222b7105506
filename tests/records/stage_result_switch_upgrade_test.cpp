// Stage files from before 181, when the stage-result panel had three lines: the stage's own choice of
// result lines gains lines 3 and 4 (HP and SP left), both off; from 181 on the file's five choices
// stand. Each stage file is written from the hand-made table of the stage's fields and lists and read
// into the loaded stage by its real reader, as the loader thread reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/stage.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace stage_result_switch_upgrade {

struct Row {
  int version;
  std::vector<int> stored, read;
};

const Row kRows[] = {
    {180, {1, 0, 1}, {1, 0, 1, 0, 0}},
    {180, {1}, {1, 0, 0, 0, 0}},  // a short list is padded with lines off
    {180, {0, 1, 1, 1, 1}, {0, 1, 1, 0, 0}},
    {181, {0, 1, 0, 1, 1}, {0, 1, 0, 1, 1}},
};

class StageResultSwitchUpgrade : public rv::VersionTest {};

TEST_F(StageResultSwitchUpgrade, LinesThreeAndFourOfOldStagesAreOff) {
  for (const Row& r : kRows) {
    SCOPED_TRACE("version " + std::to_string(r.version) + ", " + std::to_string(r.stored.size()) + " lines");
    rv::Filling fill;
    fill.fixed = {{"nWidth", 40},     {"nHeight", 30},    {"nScrollMinX", 0},   {"nScrollMaxX", 39},
                  {"nScrollMinY", 0}, {"nScrollMaxY", 29}, {"nScrollExtraX", 0}, {"nScrollExtraY", 0},
                  {"nHitLevel", 10},  {"nBgm", 0}};
    fill.lengths = {{"vecResultSwitch", static_cast<int>(r.stored.size())},
                    {"vecPaletteBlock", 0},
                    {"vecPaletteChara", 0},
                    {"vecPaletteItem", 0},
                    {"vecPlacedBlock", 0},
                    {"vecPlacedChara", 0},
                    {"vecPlacedItem", 0},
                    {"vecVarName", 0}};
    for (std::size_t i = 0; i < r.stored.size(); ++i)
      fill.fixed["vecResultSwitch[" + std::to_string(i) + "]"] = r.stored[i];
    rv::Values written;
    dir.Write("stage.stg4_000", rv::FileAt(rv::StageFile, r.version, fill, written));
    ASSERT_EQ(LoadedStage.Load("stage.stg4_000"), 1);
    EXPECT_EQ(std::vector<int>(LoadedStage.vecResultSwitch.begin(), LoadedStage.vecResultSwitch.end()), r.read);
  }
}

}  // namespace stage_result_switch_upgrade
