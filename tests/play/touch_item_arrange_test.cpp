// A touch item whose list changes one of its own commands through "アレンジ": the protagonist paces
// to and fro across the item in the play frame, and each contact runs the list again from the value
// the contact before left in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flow_records.h"
#include "play_fixture.h"
#include "records/item.h"
#include "records/movement.h"
#include "records/save_data.h"
#include "stage/param_info.h"

using namespace flowrec;

namespace touch_item_arrange {

// "直線移動" in a direction (2 left, 3 right) at a speed in tenths of a pixel per frame for a time
// in tenths of a second.
cEdCmd Walk(int direction, int speed, int tenths) {
  cEdCmd c = Command(2, {}, 0, tenths);
  c.pMove = NewEdMove();
  c.pMove->nPosMode = 0;
  c.pMove->nDirection = static_cast<std::int8_t>(direction);
  c.pMove->nSpeedMode = 0;
  c.pMove->nSpeed = static_cast<std::int16_t>(speed);
  return c;
}

// An item command (the item-command numbering) with its parameters.
cEdCmd ItemCommand(int id, std::vector<std::int32_t> params) {
  cEdCmd c;
  c.nKind = static_cast<std::int8_t>(id);
  c.bItem = 1;
  c.Params = std::move(params);
  return c;
}

// "アレンジ" of an item: parameter `index` of the next "ステータスの操作" (kind 22) += common
// variable `var`.
cEdCmd ArrangeAdd(int index, int var) { return ItemCommand(23, {22, index, 1, 0, var}); }

// "ステータスの操作" of an item: stage variable `var` := a random number between the minimum and
// maximum (parameters 8 and 9), both 0 as authored.
cEdCmd SetStageVarAtRandom(int var) {
  std::vector<std::int32_t> p(18, 0);
  p[0] = 1;  // a variable
  p[1] = 1;  // of the stage
  p[2] = var;
  p[5] = 0;  // "＝"
  p[6] = 1;  // a random number
  return ItemCommand(7, p);
}

class TouchItemArrange : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    BuildParamInfoTable();  // a start-up step
  }
};

// Both bounds of the random number go up by common variable 1 (which holds 1) before each run, so
// the stage variable the item sets shows what its command carries: 1, 2 and 3 on three contacts.
TEST_F(TouchItemArrange, EachContactRunsTheListFromWhatTheLastOneLeft) {
  SaveData.Vars[1] = 1;
  cEdItem item;
  item.nGraphic = 3;
  item.nPickupRule = 1;  // a touch item: it stays and is taken once per contact
  item.nCellX = 6;
  item.nCellY = 10;
  item.Cmds = {ArrangeAdd(0, 1), ArrangeAdd(1, 1), SetStageVarAtRandom(2)};
  cEdItem read;
  ASSERT_TRUE(flowtest::ReadAt(819, flowtest::Body(item), read));
  ASSERT_EQ(read.Cmds.size(), 3u);
  LoadedStage.vecPlacedItem = {read};

  // The protagonist flies from cell 2 four cells to the right, over the item, and back, again and
  // again.
  cEdChara& hero = LoadedStage.vecPlacedChara[0];
  DefFlying(hero) = 1;
  hero.Flows = {Flow(kTrigAlways, {Walk(3, 40, 8), Command(1, {}, 0, 2), Walk(2, 40, 8), Command(1, {}, 0, 2)})};
  hero = Reread(hero);
  scene->SetStage(0, 1);
  scene->nState = kPlayPlaying;
  ASSERT_EQ(scene->lstItem.size(), 1u);

  std::vector<std::int32_t> seen;
  std::int32_t last = 0;
  double leftmost = 1e9, rightmost = -1e9;
  for (int frame = 0; frame < 2000 && seen.size() < 3; ++frame) {
    Frame();
    leftmost = std::min(leftmost, scene->Player().dX);
    rightmost = std::max(rightmost, scene->Player().dX);
    const std::int32_t now = scene->vecStageVar[2];
    if (now != last) seen.push_back(now);
    last = now;
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_LT(leftmost, (6 + 10) * 32 - 64) << "the protagonist left the item between contacts";
  EXPECT_GT(rightmost, (6 + 10) * 32 + 32) << "and passed over it";
  EXPECT_EQ(LoadedStage.vecPlacedItem[0].Cmds[2].Params[8], 0) << "the stage's own entry is as authored";
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

}  // namespace touch_item_arrange
