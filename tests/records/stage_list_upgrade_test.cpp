// Stage files on both sides of the versions that changed a stage's lists: before 181, when the
// stage-result panel had three lines, the stage's own choice of result lines gains lines 3 and 4 (HP
// and SP left), both off; before 754, when the stage variables had no names, the names become exactly
// one per stage variable (1000). From those versions on the file's lists stand. Each stage file is
// written from the hand-made table of the stage's fields and lists and read into the loaded stage by
// its real reader, as the loader thread reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/stage.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace stage_list_upgrade {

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

// A stage the reader keeps as it is, with the lengths given and no definitions.
rv::Filling StageFilling() {
  rv::Filling fill;
  fill.fixed = {{"nWidth", 40},     {"nHeight", 30},     {"nScrollMinX", 0},   {"nScrollMaxX", 39},
                {"nScrollMinY", 0}, {"nScrollMaxY", 29}, {"nScrollExtraX", 0}, {"nScrollExtraY", 0},
                {"nHitLevel", 10},  {"nBgm", 0}};
  fill.lengths = {{"vecPaletteBlock", 0}, {"vecPaletteChara", 0}, {"vecPaletteItem", 0},
                  {"vecPlacedBlock", 0},  {"vecPlacedChara", 0},  {"vecPlacedItem", 0}};
  return fill;
}

class StageListUpgrade : public rv::VersionTest {};

TEST_F(StageListUpgrade, ResultLinesThreeAndFourOfOldStagesAreOff) {
  for (const Row& r : kRows) {
    SCOPED_TRACE("version " + std::to_string(r.version) + ", " + std::to_string(r.stored.size()) + " lines");
    rv::Filling fill = StageFilling();
    fill.lengths["vecResultSwitch"] = static_cast<int>(r.stored.size());
    fill.lengths["vecVarName"] = 0;
    for (std::size_t i = 0; i < r.stored.size(); ++i)
      fill.fixed["vecResultSwitch[" + std::to_string(i) + "]"] = r.stored[i];
    rv::Values written;
    dir.Write("stage.stg4_000", rv::FileAt(rv::StageFile, r.version, fill, written));
    ASSERT_EQ(LoadedStage.Load("stage.stg4_000"), 1);
    EXPECT_EQ(std::vector<int>(LoadedStage.vecResultSwitch.begin(), LoadedStage.vecResultSwitch.end()), r.read);
  }
}

// The names of the stage variables: a file before 754 is given exactly 1000 (the file's first, then
// empty ones); from 754 on the file's list stands.
TEST_F(StageListUpgrade, VariableNamesOfOldStagesAreOnePerVariable) {
  struct Row {
    int version, stored;
    std::size_t read;
  };
  const Row rows[] = {{753, 12, 1000}, {753, 1200, 1000}, {754, 12, 12}};
  for (const Row& r : rows) {
    SCOPED_TRACE("version " + std::to_string(r.version) + ", " + std::to_string(r.stored) + " names");
    rv::Filling fill = StageFilling();
    fill.lengths["vecVarName"] = r.stored;
    rv::Values written;
    dir.Write("stage.stg4_000", rv::FileAt(rv::StageFile, r.version, fill, written));
    ASSERT_EQ(LoadedStage.Load("stage.stg4_000"), 1);
    ASSERT_EQ(LoadedStage.vecVarName.size(), r.read);
    EXPECT_EQ(LoadedStage.vecVarName[11].strName, written.texts.at("vecVarName[11].strName"));
    if (r.read > 12) {
      EXPECT_EQ(LoadedStage.vecVarName[12].strName, r.stored > 12 ? written.texts.at("vecVarName[12].strName") : "");
    }
  }
}

}  // namespace stage_list_upgrade
