/*
 * Checks what reading does to a command besides copying its bytes, and that writing and copying
 * lose nothing. A test builds the bytes with CmdBytes or Body, loads them through ReadAt and looks
 * at the members afterwards. Indices are repaired against the lists of the shared Database, so a
 * list must have its size before the read that depends on it. One test also switches the globals
 * that decide whether test-only flows survive the read.
 */
#include <gtest/gtest.h>

#include <climits>

#include "flow_fixtures.h"
#include "records/command.h"
#include "records/flow.h"
#include "shell/globals.h"

using flowtest::Body;
using flowtest::CmdBytes;
using flowtest::ReadAt;

namespace {

class CommandNormalize : public flowtest::cBigDatabase {};

// An ASSERT macro needs a function returning void, so a failed read is only recorded here and the
// caller goes on with whatever c then holds.
cEdCmd ReadCmd(const CmdBytes& b) {
  cEdCmd c;
  EXPECT_TRUE(ReadAt(b.version, b.Build(), c));
  return c;
}

TEST_F(CommandNormalize, ParameterCountFollowsTheKindRow) {
  for (int kind = 0; kind < kCmdKindCount; ++kind) {
    CmdBytes b;
    b.kind = kind;
    // The stored length is the same for each kind, so the size found after the read can only come
    // from the kind's row.
    b.params = std::vector<std::int32_t>(25, 1);
    EXPECT_EQ(ReadCmd(b).Params.size(), static_cast<std::size_t>(CmdKindTable[kind].nParams)) << kind;
  }
  for (int kind = 0; kind < kItemCmdCount; ++kind) {
    CmdBytes b;
    b.item = 1;
    b.kind = kind;
    EXPECT_EQ(ReadCmd(b).Params.size(), static_cast<std::size_t>(ItemCmdTable[kind].nParams)) << kind;
  }
  // Item commands 2..24 are flow commands 17..39.
  for (int k = 2; k < kItemCmdCount; ++k) {
    EXPECT_STREQ(ItemCmdTable[k].szName, CmdKindTable[k + kItemCmdOffset].szName);
    EXPECT_EQ(ItemCmdTable[k].nParams, CmdKindTable[k + kItemCmdOffset].nParams);
  }
}

TEST_F(CommandNormalize, DatabaseReferences) {
  Database.m_Sound.resize(5);
  CmdBytes b;
  b.kind = kCmdSound;
  b.params = {5};
  b.sound = 5;
  b.anime = -1;
  // The same bad index 5 is repaired in two ways: the parameter falls back to entry 1, the member
  // nSound to entry 0.
  cEdCmd c = ReadCmd(b);
  EXPECT_EQ(c.Params[0], 1);  // past the sound list: the first real entry
  EXPECT_EQ(c.nSound, 0);
  EXPECT_EQ(c.nAnime, 0);  // negative counts as out of range

  b.params = {4};
  b.sound = 4;
  b.anime = 299;
  c = ReadCmd(b);
  EXPECT_EQ(c.Params[0], 4);
  EXPECT_EQ(c.nSound, 4);
  EXPECT_EQ(c.nAnime, 299);

  // The same rule for the item twin, and for every list the rule names.
  struct Ref {
    int kind;
    std::vector<std::int32_t> params;
    std::int32_t want;
    int index;
  };
  Database.m_AnimeSet.resize(3);
  Database.m_Picture.resize(3);
  Database.m_BmpCharaExc.resize(3);
  // The first parameter of kCmdGraphic decides whether the second is an index. After a 4, the 3
  // lies past a list of three and becomes 1; after a 3, the 77 stays.
  for (const Ref& r : {Ref{kCmdAnimeSet, {3}, 0, 0}, Ref{kCmdPicture, {-2}, 1, 0}, Ref{kCmdGraphic, {4, 3, 0}, 1, 1},
                       Ref{kCmdGraphic, {3, 77, 0}, 77, 1}}) {
    for (int item = 0; item < 2; ++item) {
      CmdBytes x;
      x.item = item;
      x.kind = item ? r.kind - kItemCmdOffset : r.kind;
      x.params = r.params;
      EXPECT_EQ(ReadCmd(x).Params[static_cast<std::size_t>(r.index)], r.want) << r.kind << " item " << item;
    }
  }
}

TEST_F(CommandNormalize, RepairToOneNeedsEntryOne) {
  CmdBytes b;
  b.kind = kCmdBgm;
  b.params = {9, 0};
  Database.m_Bgm.resize(1);
  EXPECT_EQ(ReadCmd(b).Params[0], 0);  // entry 1 does not exist
  Database.m_Bgm.clear();
  EXPECT_EQ(ReadCmd(b).Params[0], 9);  // nothing to repair to: left for its users to skip
  // With two entries the stored 9 goes to entry 1, not to 0 as with a single entry.
  Database.m_Bgm.resize(2);
  EXPECT_EQ(ReadCmd(b).Params[0], 1);
}

// The time is the sum of anValue[9] over the parts of the sword type that nGuidance selects, held
// between 0 and 9999. Type 1 gives 3 + 4 + 5 = 12, whatever time was stored.
TEST_F(CommandNormalize, SwordTimeFollowsItsSwordType) {
  Database.m_SwordType.resize(3);
  auto parts = [](std::initializer_list<std::int32_t> times) {
    std::vector<cDbSwordPart> v;
    for (auto t : times) {
      cDbSwordPart p;
      p.anValue[9] = t;
      v.push_back(p);
    }
    return v;
  };
  Database.m_SwordType[0].Parts = parts({2});
  Database.m_SwordType[1].Parts = parts({3, 4, 5});
  Database.m_SwordType[2].Parts = parts({INT32_MAX, INT32_MAX, INT32_MAX});

  cEdShot s;
  CmdBytes b;
  b.kind = kCmdSword;
  b.time = 500;
  s.nGuidance = 1;
  b.shot = Body(s);
  EXPECT_EQ(ReadCmd(b).nTime, 12);
  s.nGuidance = 2;  // a sum past int32: kept in 64 bits and capped
  b.shot = Body(s);
  EXPECT_EQ(ReadCmd(b).nTime, 9999);
  s.nGuidance = 3;  // past the list: sword type 0
  b.shot = Body(s);
  // nGuidance has to be repaired before the sum is taken: 3 becomes 0, and the time 2 is that of
  // type 0.
  cEdCmd c = ReadCmd(b);
  EXPECT_EQ(c.pShot->nGuidance, 0);
  EXPECT_EQ(c.nTime, 2);
  // The sum is -4, which is raised to 0.
  Database.m_SwordType[2].Parts = parts({-5, 1});
  s.nGuidance = 2;
  b.shot = Body(s);
  EXPECT_EQ(ReadCmd(b).nTime, 0);
  // Without a shot part the command keeps its time.
  b.shot.clear();
  EXPECT_EQ(ReadCmd(b).nTime, 500);
}

TEST_F(CommandNormalize, EveryWriteHasThreeMarkersFlowsAndParameters) {
  cEdCmd c;
  c.nKind = 1;  // "ウエイト": no parameters
  std::string body = Body(c);
  ByteBuilder want;
  // The leading 8 counts the integer fields up to the I32(1); the second of them is the kind.
  want.I32(8).I8(0).I8(1).I16(0).I16(0).I8(0).I16(0).I8(1).I16(0).I32(1).Str("");
  // Three part markers, the flow count and the parameter count are written even when all are zero.
  want.I32(0).I32(0).I32(0).I32(0).I32(0);
  EXPECT_EQ(body, want.bytes);

  c.nKind = kCmdFlowControl;
  c.pMove = NewEdMove();
  c.pCond = NewCondList();
  c.Flows.resize(1);
  body = Body(c);
  cEdCmd r;
  ASSERT_TRUE(ReadAt(819, body, r));
  EXPECT_TRUE(r.pMove);
  EXPECT_FALSE(r.pShot);
  EXPECT_TRUE(r.pCond);
  EXPECT_EQ(r.Flows.size(), 1u);
  EXPECT_EQ(r.Params.size(), 4u);
  // c.Params was never filled, yet r has four entries and gives the same bytes, so the first write
  // already stored the count of the kind.
  EXPECT_EQ(Body(r), body);
}

TEST_F(CommandNormalize, CopiesNeverShareParts) {
  cEdCmd a;
  a.nKind = kCmdShot;
  a.pMove = NewEdMove();
  a.pShot = NewEdShot();
  a.pCond = NewCondList();
  a.Flows.resize(1);
  a.Flows[0].Cmds.resize(1);
  a.Flows[0].Cmds[0].pShot = NewEdShot();
  cEdCmd b(a);
  cEdCmd c;
  c = a;
  for (cEdCmd* x : {&b, &c}) {
    ASSERT_TRUE(x->pMove && x->pShot && x->pCond);
    EXPECT_NE(x->pMove, a.pMove);
    EXPECT_NE(x->pShot, a.pShot);
    EXPECT_NE(x->pCond, a.pCond);
    EXPECT_NE(x->Flows[0].Cmds[0].pShot, a.Flows[0].Cmds[0].pShot);
  }
  b.pShot->nGraphic = 9;
  EXPECT_EQ(a.pShot->nGraphic, 0);
  EXPECT_EQ(Body(c), Body(a));
  // Assigning a command one of its own nested commands.
  cEdCmd outer = a;
  // The source lives inside the target's own Flows, so the assignment must not release them before
  // it has taken its copy.
  outer = outer.Flows[0].Cmds[0];
  EXPECT_TRUE(outer.Flows.empty());
  EXPECT_TRUE(outer.pShot);
}

TEST_F(CommandNormalize, TestOnlyFlowsOfACommand) {
  cEdCmd c;
  c.Flows.resize(3);
  c.Flows[0].nGroup = 1;
  c.Flows[1].bTestOnly = 1;
  c.Flows[2].nGroup = 3;
  const std::string body = Body(c);
  const bool savedTest = bTestPlay;

  bTestPlay = false;
  bSysKeepTestFlows = 0;
  cEdCmd r;
  ASSERT_TRUE(ReadAt(819, body, r));
  ASSERT_EQ(r.Flows.size(), 2u);
  EXPECT_EQ(r.Flows[0].nGroup, 1);
  EXPECT_EQ(r.Flows[1].nGroup, 3);

  bTestPlay = true;
  // r still holds two flows from the read before. Finding 3 and not 5 shows that a read replaces
  // the list instead of adding to it.
  ASSERT_TRUE(ReadAt(819, body, r));
  EXPECT_EQ(r.Flows.size(), 3u);

  bTestPlay = false;
  bSysKeepTestFlows = 1;
  ASSERT_TRUE(ReadAt(819, body, r));
  EXPECT_EQ(r.Flows.size(), 3u);
  bSysKeepTestFlows = 0;
  bTestPlay = savedTest;
}

TEST_F(CommandNormalize, HostileCountsFailTheRead) {
  CmdBytes b;
  b.kind = kCmdMessage;
  std::string body = b.Build();
  // The parameter count is the last int32: make it huge.
  body.replace(body.size() - 4, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  cEdCmd c;
  EXPECT_FALSE(ReadAt(819, body, c));
  // A part marker with no body behind it.
  ByteBuilder cut;
  // The bytes end right after the first of the three part markers, which promises a movement part.
  cut.I32(8).I8(0).I8(2).I16(0).I16(0).I8(0).I16(0).I8(1).I16(0).I32(1).Str("").I32(1);
  EXPECT_FALSE(ReadAt(819, cut.bytes, c));
}

}  // namespace
