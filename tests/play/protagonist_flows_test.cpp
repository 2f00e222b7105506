// The protagonist's flows in the play frame: a key press starts a flow whose status command changes
// a variable, tick by tick.
#include <gtest/gtest.h>

#include "block_map_fixture.h"
#include "records/flow_fixtures.h"
#include "records/save_data.h"
#include "stage/tick_values.h"

namespace {

constexpr int kKeyButton1 = 11;

// "ステータスの操作" on common variable `var`: += 1 for each tick of `tenths`.
cEdCmd CountInto(int var, int tenths) {
  cEdCmd c;
  c.nKind = 22;
  c.nTime = static_cast<std::int16_t>(tenths);
  c.Params.assign(18, 0);
  c.Params[0] = 1;  // a variable
  c.Params[1] = 0;  // common
  c.Params[2] = var;
  c.Params[5] = 1;  // "＋"
  c.Params[7] = 1;
  return c;
}

cEdFlow Keyed(int trigger, cEdCmd cmd, int repeat) {
  cEdFlow f;
  f.nTrigger = static_cast<std::int8_t>(trigger);
  cEdKeyCond k;
  k.SetDefaults();
  k.KeyStates[kKeyButton1] = 1;
  k.bAnyDuration = 1;
  f.KeyConds.push_back(k);
  f.bKeyHold = static_cast<std::int8_t>(repeat);
  f.Cmds.push_back(cmd);
  cEdFlow read;
  EXPECT_TRUE(flowtest::ReadAt(819, flowtest::Body(f), read));
  return read;
}

class ProtagonistFlows : public BlockMapFixture {
 protected:
  void SetUp() override {
    BlockMapFixture::SetUp();
    savedSave = SaveData;
    SaveData.Reset();
    SystemData.bFlowGateEarly = SystemData.bFlowNoGate = 0;
  }
  void TearDown() override {
    SaveData = savedSave;
    BlockMapFixture::TearDown();
  }
  // One displayed frame of the protagonist's part of the play frame with button 1 held or not.
  void Frame(cPlayer& p, bool button) {
    cInput& in = InputList[0];
    in.wButton = button ? 1 : 0;
    in.PushHistory();
    in.RecordRuns();
    p.ResetFlowFlags();
    for (int t = 0; t < TicksPerFrame(); ++t) {
      p.StartFlows(0);
      p.FrameStep(0);
    }
  }
  cSaveData savedSave;
};

TEST_F(ProtagonistFlows, AKeyPressStartsAFlowThatRunsTickByTick) {
  cEdChara def;
  def.nMaxHp = 10;
  def.Flows.push_back(Keyed(0, CountInto(1, 0), 0));  // one tick, once per press
  def.Flows.push_back(Keyed(0, CountInto(2, 0), 1));  // one tick, every frame the key is held
  def.Flows.push_back(Keyed(0, CountInto(3, 1), 0));  // 6 ticks a tenth: 18 ticks at 3 per frame
  cPlayer& p = scene->vecPlayer[0];
  p.Setup(0, &def, 12 * 32, 15 * 32, 0);
  ASSERT_EQ(p.vecFlowRun.size(), 3u);
  const bool pressed[] = {true, true, true, false, false, false, false, true, false, false, false, false, false, false};
  for (bool b : pressed) Frame(p, b);
  EXPECT_EQ(SaveData.Vars[1], 2) << "two presses";
  EXPECT_EQ(SaveData.Vars[2], 4) << "four frames held";
  EXPECT_EQ(SaveData.Vars[3], 18 + 18) << "each press runs the command's 18 ticks, 6 frames";
}

}  // namespace
