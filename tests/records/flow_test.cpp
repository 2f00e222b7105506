/*
 * Checks what a flow record looks like after a trip through a file body. Most tests write a
 * cEdFlow as a file of some version holds it, read those bytes back under the same version and
 * compare fields or whole bodies; FlowFrom does this for the table of trigger moves. BodyAt and
 * ReadAt need the same version, because it decides which fields the bytes contain.
 */
#include <gtest/gtest.h>

#include "flow_fixtures.h"
#include "records/flow.h"

using flowtest::Body;
using flowtest::BodyAt;
using flowtest::ReadAt;

namespace {

cEdFlow FlowFrom(int version, int trigger, int id) {
  cEdFlow src;
  src.nTrigger = static_cast<std::int8_t>(trigger);
  src.nId = static_cast<std::int8_t>(id);
  src.strMemo = "memo";
  cEdFlow f;
  EXPECT_TRUE(ReadAt(version, BodyAt(version, src), f));
  return f;
}

TEST(Flow, TriggerUpgrades) {
  struct Row {
    int version, trigger, id, wantTrigger, wantId;
  };
  const Row rows[] = {
      {100, 12, 5, 15, 0},                     // 131 or below: +1; before 163 the letter goes; before 164: +2
      {100, 4, 5, 4, 0},   {100, 0, 5, 0, 5},  // trigger 0 keeps its letter
      {131, 11, 0, 14, 0}, {132, 11, 0, 13, 0}, {163, 5, 7, 7, 7},   {163, 4, 7, 4, 7},
      {700, 18, 2, 21, 2}, {761, 17, 0, 17, 0}, {762, 18, 0, 18, 0},
  };
  for (const Row& r : rows) {
    // The moves run one after the other: 11 at version 131 becomes 12 and then 14, while at 132
    // only the second step applies and gives 13.
    cEdFlow f = FlowFrom(r.version, r.trigger, r.id);
    EXPECT_EQ(f.nTrigger, r.wantTrigger) << r.version << " " << r.trigger;
    EXPECT_EQ(f.nId, r.wantId) << r.version << " " << r.trigger;
  }
}

TEST(Flow, MemoIsStoredButEmptyAfterReading) {
  cEdFlow src;
  src.strMemo = "note";
  std::string body = Body(src);
  EXPECT_NE(body.find("note"), std::string::npos);
  cEdFlow f;
  ASSERT_TRUE(ReadAt(819, body, f));
  // The reader has to consume the memo's bytes although it drops the text, since ReadAt also
  // demands that no byte is left over.
  EXPECT_EQ(f.strMemo, "");
  // Before 676 there is no string at all.
  ASSERT_TRUE(ReadAt(675, BodyAt(675, src), f));
  EXPECT_EQ(f.strMemo, "");
}

TEST(Flow, NewFlowAndBindFieldsByVersion) {
  cEdFlow f;
  EXPECT_EQ(f.nKeyGap, 3);
  cEdFlow src;
  src.bBind = 1;
  src.nBindSlot = 2;
  src.bKeyHold = 1;
  ASSERT_TRUE(ReadAt(761, BodyAt(761, src), f));
  EXPECT_EQ(f.bBind, 0);
  EXPECT_EQ(f.nBindSlot, 0);
  EXPECT_EQ(f.bKeyHold, 1);
  // A body of 766 holds the bind flag but not yet the slot, so the 2 set in src is lost and f
  // keeps 0.
  ASSERT_TRUE(ReadAt(766, BodyAt(766, src), f));
  EXPECT_EQ(f.bBind, 1);
  EXPECT_EQ(f.nBindSlot, 0);
}

TEST(Flow, DropTestFlowsKeepsTheOrder) {
  std::vector<cEdFlow> v(5);
  for (int i = 0; i < 5; ++i) v[static_cast<std::size_t>(i)].nGroup = static_cast<std::int8_t>(i);
  v[1].bTestOnly = 1;
  v[3].bTestOnly = 1;
  // The group numbers mark the starting places, so 0, 2, 4 shows both the right removals and the
  // kept order.
  DropTestFlows(v);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].nGroup, 0);
  EXPECT_EQ(v[1].nGroup, 2);
  EXPECT_EQ(v[2].nGroup, 4);
}

TEST(Flow, FullFlowRoundTrip) {
  cEdFlow src;
  src.nGroup = 2;
  src.nId = 3;
  src.nTrigger = 22;
  src.bCondOnce = 1;
  src.Conds.resize(2);
  src.Conds[0].nKind = 4;
  src.Conds[1].nKind = 7;
  src.KeyConds.resize(2);
  src.KeyConds[1].KeyStates[18] = 1;
  src.Cmds.resize(2);
  src.Cmds[0].nKind = 2;
  src.Cmds[0].pMove = NewEdMove();
  src.Cmds[1].nKind = kCmdMessage;
  src.Cmds[1].strText = "こんにちは";
  src.Normalize();
  const std::string body = Body(src);
  cEdFlow f;
  ASSERT_TRUE(ReadAt(819, body, f));
  EXPECT_EQ(f.Cmds[1].Params.size(), 18u);
  EXPECT_EQ(f.KeyConds[1].KeyStates[18], 1);
  // Equal bytes also cover the written fields that have no check of their own here.
  EXPECT_EQ(Body(f), body);
  // Assignment copies the nested commands' parts.
  cEdFlow g;
  g = f;
  EXPECT_NE(g.Cmds[0].pMove, f.Cmds[0].pMove);
  EXPECT_EQ(Body(g), body);
}

TEST(Flow, TriggerTable) {
  EXPECT_STREQ(TriggerTable[0], "常時");
  EXPECT_STREQ(TriggerTable[21], "ステージ開始前");
  EXPECT_STREQ(TriggerTable[23], "");
}

}  // namespace
