// A placed character's jump command in play: in the air it waits for firm ground, and after four
// frames of waiting it gives up, so the flow goes on with its next command without a jump.
#include <gtest/gtest.h>

#include "play_fixture.h"
#include "records/flow_fixtures.h"

namespace {

class PlacedJump : public PlayFixture {};

TEST_F(PlacedJump, AJumpInTheAirGivesUpAfterFourFramesAndTheFlowGoesOn) {
  cEdCmd jump;
  jump.nKind = 10;
  jump.Params = {0, 0, 8, 0, 0};  // four cells high: a rise of well over four frames
  cEdCmd count;                   // then common variable 1 += 1
  count.nKind = 22;
  count.Params.assign(18, 0);
  count.Params[0] = 1;
  count.Params[2] = 1;
  count.Params[5] = 1;
  count.Params[7] = 1;
  cEdFlow f;
  f.nTrigger = 0;
  f.Cmds = {jump, count};
  cEdFlow read;
  ASSERT_TRUE(flowtest::ReadAt(819, flowtest::Body(f), read));
  // The element waits in ticks 1 to 4m and gives up in tick 4m + 1; the next command runs in the tick
  // after. At one tick a frame that is frame 6 exactly; at three, ticks 13 and 14 lie in frame 5.
  const struct { int hitLevel, countFrame; } cases[] = {{11, 6}, {13, 5}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.hitLevel);
    LoadedStage.SetHitLevel(k.hitLevel);
    const int m = k.hitLevel - 10;
    SaveData.Vars[1] = 0;
    cEdChara c = Placed(6, 4);  // nothing below it: it falls
    c.Flows = {read};
    LoadedStage.vecPlacedChara.resize(1);
    LoadedStage.vecPlacedChara.push_back(c);
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
    ASSERT_EQ(scene->lstChara.size(), 1u);
    const cStageChara& ch = scene->lstChara.front();
    ASSERT_GT(ch.vecFlowRun.at(0).vecElem.at(0).nTime, 4 * m + 2) << "the jump's own time is longer";

    for (int frame = 1; frame < k.countFrame; ++frame) {
      Frame();
      EXPECT_GE(ch.dSpeedY, 0) << "frame " << frame << ": no jump";
      EXPECT_EQ(SaveData.Vars[1], 0) << "frame " << frame << ": still waiting";
    }
    Frame();
    EXPECT_GE(ch.dSpeedY, 0);
    EXPECT_EQ(ch.bJumping, 0);
    EXPECT_EQ(SaveData.Vars[1], 1) << "the jump gave up and the next command ran";
  }
}

}  // namespace
