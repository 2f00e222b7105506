// Flows of old files whose trigger moves or whose ID letter is dropped on reading, on both sides of
// each version that moved them: each row is a flow file of the version named, written from the
// hand-made table of the flow's fields and loaded by the real reader; the values wanted are those the
// trigger upgrades of the flow record give, every later rule applied in its turn.
#include <gtest/gtest.h>

#include "records/flow.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace flow_trigger_upgrade {

struct Row {
  const char* what;
  int version;
  int trigger, id;          // stored
  int readTrigger, readId;  // read
};

const Row kRows[] = {
    // Up to 131 the triggers from 11 on were one lower; before 163 only the always-on trigger 0 kept
    // its ID letter; before 164 the triggers from 5 on were two lower.
    {"131: 11 moves by 1, then by 2", 131, 11, 3, 14, 0},
    {"131: 10 moves by 2 only", 131, 10, 3, 12, 0},
    {"132: 11 moves by 2 only", 132, 11, 3, 13, 0},
    {"162: trigger 4 loses its letter", 162, 4, 3, 4, 0},
    {"162: trigger 0 keeps its letter", 162, 0, 3, 0, 3},
    {"163: keeps its letter; 5 moves by 2", 163, 5, 3, 7, 3},
    {"163: 4 stays", 163, 4, 3, 4, 3},
    {"164: as stored", 164, 5, 3, 5, 3},
    // Before 762 the triggers from 18 on were three lower.
    {"761: 18 moves by 3", 761, 18, 3, 21, 3},
    {"761: 17 stays", 761, 17, 3, 17, 3},
    {"762: as stored", 762, 18, 3, 18, 3},
};

class FlowTriggerUpgrade : public rv::VersionTest {};

TEST_F(FlowTriggerUpgrade, TriggersAndLettersAtTheirThresholds) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    rv::Filling fill;
    fill.fixed = {{"nTrigger", r.trigger}, {"nId", r.id}, {"bTestOnly", 0}};
    fill.lengths = {{"Conds", 0}, {"KeyConds", 0}, {"Cmds", 0}};
    rv::Values written;
    dir.Write("flow.dat", rv::FileAt(rv::FlowRecord, r.version, fill, written));
    cEdFlow f;
    ASSERT_EQ(f.Load("flow.dat"), 1);
    EXPECT_EQ(f.nTrigger, r.readTrigger);
    EXPECT_EQ(f.nId, r.readId);
    EXPECT_EQ(f.nGroup, written.numbers.at("nGroup")) << "what no rule names stays as stored";
  }
}

}  // namespace flow_trigger_upgrade
