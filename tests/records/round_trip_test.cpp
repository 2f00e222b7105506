/*
 * Writes records at version 819, reads them back into fresh objects and writes those again,
 * expecting the same bytes both times. Raw fields get a byte pattern or values set by hand, and
 * child records are attached afterwards. The blocks of the test build on one another: conditions,
 * key step, movement and shot end up inside a command, which then goes into a flow and an item.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "flow_fixtures.h"
#include "records/flow.h"
#include "records/item.h"

using flowtest::Body;
using flowtest::ReadAt;

namespace {

// Fills every registered raw field with a byte pattern (a fixture in which no field is left at 0).
void Scribble(cDataRecord& r, int seed) {
  // The version decides which fields are listed, so registration comes before the loop.
  r.RegisterFields(819);
  for (int i = 0; i < r.GetFieldCount(); ++i) {
    auto d = r.GetField(i);
    auto* p = static_cast<unsigned char*>(d.address);
    // Mask and low bit keep each byte odd and within 1 to 63: seed 1 gives field 0 the bytes 1, 3,
    // 3, 5. No double can become a NaN this way.
    for (int b = 0; b < d.count * d.width; ++b) p[b] = static_cast<unsigned char>((seed + i * 7 + b) & 0x3F) | 1;
  }
}

template <class T>
void ExpectStable(T& r, const char* what) {
  const std::string body = Body(r);
  T back;
  // A failed ASSERT leaves only this helper, so the test goes on with the next record.
  ASSERT_TRUE(ReadAt(819, body, back)) << what;
  EXPECT_EQ(Body(back), body) << what;
}

class RoundTrip : public flowtest::cBigDatabase {};

TEST_F(RoundTrip, EveryRecordAt819) {
  cEdCond cond;
  Scribble(cond, 1);
  ExpectStable(cond, "condition");

  cCondList list;
  Scribble(list, 2);
  list.Conds = {cond, cond};
  ExpectStable(list, "condition list");

  cEdKeyCond key;
  Scribble(key, 3);
  key.KeyStates[5] = 2;
  ExpectStable(key, "key step");

  cEdMove move;
  Scribble(move, 4);
  move.dTurnFactor = 0.75;
  ExpectStable(move, "movement");

  cEdShot shot;
  Scribble(shot, 5);
  shot.nEffect = 7;
  ExpectStable(shot, "shot");

  cEdFlow inner;
  Scribble(inner, 6);
  inner.bTestOnly = 0;  // kept in any start
  inner.Conds = {cond};
  inner.KeyConds = {key};
  cEdCmd cmd;
  cmd.nKind = kCmdFlowControl;
  cmd.strText = "テキスト";
  cmd.nTime = 12;
  cmd.nSound = 3;
  cmd.nAnime = 4;
  cmd.pMove = std::make_shared<cEdMove>(move);
  cmd.pShot = std::make_shared<cEdShot>(shot);
  cmd.pCond = std::make_shared<cCondList>(list);
  cmd.Params = {1, -2, 3, 4};
  cmd.Flows = {inner};
  ExpectStable(cmd, "command");

  cEdFlow flow = inner;
  // Both entries are copies, so the second can change kind and take 18 parameters while the first
  // keeps its four.
  flow.Cmds = {cmd, cmd};
  flow.Cmds[1].nKind = kCmdMessage;
  flow.Cmds[1].Params.assign(18, 5);
  ExpectStable(flow, "flow");

  cEdItem item;
  item.strText = "アイテム";
  item.nValueA = -3;
  item.nGraphicMode = 3;
  item.nGraphic = 44;
  item.nMark = 9;
  item.nSound = 2;
  item.nSize = 4;
  item.InheritFlags[4] = 1;  // no parent: the flags are stored and do nothing
  item.Conds = {cond};
  item.Cmds = {cmd};
  item.Cmds[0].bItem = 1;
  item.Cmds[0].nKind = 4;
  item.Cmds[0].Params.assign(18, 2);
  ExpectStable(item, "item");
}

}  // namespace
