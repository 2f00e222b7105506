#include <gtest/gtest.h>

#include "flow_fixtures.h"
#include "records/block.h"
#include "records/item.h"
#include "records/record_lists.h"

using flowtest::Body;
using flowtest::BodyAt;
using flowtest::ReadAt;

namespace {

// A common and a stage palette of items only, standing in for the real palettes.
class cItemPalettes : public cPaletteContext {
 public:
  std::vector<cEdItem> common, stage;
  std::vector<cEdItem>* List(int source) {
    return source == kPaletteCommon ? &common : source == kPaletteStage ? &stage : nullptr;
  }
  std::size_t PaletteCount(int source, int list) override {
    auto* l = List(source);
    return l && list == kPaletteItem ? l->size() : 0;
  }
  cPaletteObject* PaletteEntry(int source, int list, std::size_t i) override {
    auto* l = List(source);
    return l && list == kPaletteItem && i < l->size() ? &(*l)[i] : nullptr;
  }
};

class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.common.resize(3);
    ctx.stage.resize(2);
    ctx.common[2].strText = "parent";
    ctx.common[2].nValueA = 11;
    ctx.common[2].nSound = 1;
    ctx.common[2].Cmds.resize(1);
    ctx.common[2].Cmds[0].bItem = 1;
    ctx.common[2].Cmds[0].nKind = 5;  // warp
    ctx.common[2].Cmds[0].pMove = NewEdMove();
    SetPaletteContext(&ctx);
  }
  void TearDown() override { SetPaletteContext(nullptr); }

  // A child of `source`/`index` with its own values, flags as given, read back from its body.
  cEdItem Child(int source, int index, std::vector<std::uint8_t> flags) {
    cEdItem c;
    c.nParentSrc = static_cast<std::int8_t>(source);
    c.nParentIdx = static_cast<std::int16_t>(index);
    c.InheritFlags = flags;
    c.strText = "own";
    c.nValueA = 5;
    ByteBuilder b;
    // Written by hand: writing would validate the parent away before the reader sees it.
    cEdItem raw = c;
    raw.RegisterFields(819);
    b.I32(raw.GetFieldCount());
    for (int i = 0; i < raw.GetFieldCount(); ++i) {
      auto d = raw.GetField(i);
      b.Raw(d.address, static_cast<std::size_t>(d.count) * d.width);
    }
    b.I32(1).Str(c.strText).I16(0).I16(0);
    b.I32(static_cast<std::int32_t>(flags.size()));
    for (auto x : flags) b.U8(x);
    b.I32(0).I32(0);
    cEdItem out;
    EXPECT_TRUE(ReadAt(819, b.bytes, out));
    return out;
  }

  static std::vector<std::uint8_t> Flags(std::initializer_list<int> on, std::size_t n = 13) {
    std::vector<std::uint8_t> f(n, 0);
    for (int i : on) f[static_cast<std::size_t>(i)] = 1;
    return f;
  }

  cItemPalettes ctx;
};

TEST_F(ItemTest, InheritsTheFlaggedGroups) {
  cEdItem c = Child(1, 2, Flags({0, 12}));
  EXPECT_EQ(c.strText, "parent");
  EXPECT_EQ(c.nValueA, 5);
  ASSERT_EQ(c.Cmds.size(), 1u);
  ASSERT_TRUE(c.Cmds[0].pMove);
  EXPECT_NE(c.Cmds[0].pMove, ctx.common[2].Cmds[0].pMove);  // its own copy of the part
  EXPECT_EQ(c.nParentSrc, 1);
  EXPECT_EQ(c.nParentIdx, 2);
}

TEST_F(ItemTest, ParentReferenceCases) {
  // Index 0 names no parent: nothing copied, the source stays.
  cEdItem zero = Child(1, 0, Flags({0}));
  EXPECT_EQ(zero.strText, "own");
  EXPECT_EQ(zero.nParentSrc, 1);
  // An index equal to the stage list's length: the source is dropped, then the index.
  cEdItem past = Child(2, 2, Flags({0}));
  EXPECT_EQ(past.strText, "own");
  EXPECT_EQ(past.nParentSrc, 0);
  EXPECT_EQ(past.nParentIdx, 0);
  // Negative counts as out of range.
  cEdItem neg = Child(1, -1, Flags({0}));
  EXPECT_EQ(neg.strText, "own");
  EXPECT_EQ(neg.nParentSrc, 0);
  // No flags: own values, parent kept.
  cEdItem none = Child(1, 2, Flags({}));
  EXPECT_EQ(none.strText, "own");
  EXPECT_EQ(none.nParentSrc, 1);
  // Another source: its own parent, nothing changes.
  cEdItem odd = Child(3, 1, Flags({0}));
  EXPECT_EQ(odd.strText, "own");
  EXPECT_EQ(odd.nParentSrc, 3);
}

TEST_F(ItemTest, ChainedParentsPassOnlyWhatWasReadBefore) {
  // A palette list read from a file: entry 1 inherits the text of common 2; entry 2 (later in the
  // same stage list) inherits from entry 1 and so sees the inherited text; entry 3 inherits from
  // entry 4, which is read after it, and so gets the empty text of an entry not read yet.
  std::vector<cEdItem> src(5);
  auto set = [&](int i, int ps, int pi, const char* text) {
    src[static_cast<std::size_t>(i)].nParentSrc = static_cast<std::int8_t>(ps);
    src[static_cast<std::size_t>(i)].nParentIdx = static_cast<std::int16_t>(pi);
    src[static_cast<std::size_t>(i)].InheritFlags = Flags({0});
    src[static_cast<std::size_t>(i)].strText = text;
  };
  set(1, 1, 2, "one");
  set(2, 2, 1, "two");
  set(3, 2, 4, "three");
  set(4, 1, 2, "four");
  ctx.stage.resize(5);  // so that writing (which validates parents) keeps the references
  cDataFile w;
  WriteRecordList(&w, src);
  ByteBuilder b;
  b.I32(819).Bytes(w.Written());
  cDataFile* f = OpenDataMemory(b.bytes);
  ASSERT_TRUE(ReadRecordList(f, ctx.stage));
  delete f;
  EXPECT_EQ(ctx.stage[1].strText, "parent");
  EXPECT_EQ(ctx.stage[2].strText, "parent");
  EXPECT_EQ(ctx.stage[3].strText, "");
  EXPECT_EQ(ctx.stage[4].strText, "parent");
}

TEST_F(ItemTest, ExtraFlagsAreKeptAndIgnored) {
  auto flags = Flags({0}, 16);
  flags[14] = 1;
  cEdItem c = Child(1, 2, flags);
  EXPECT_EQ(c.strText, "parent");
  EXPECT_EQ(c.InheritFlags.size(), 16u);
  cEdItem again;
  const std::string body = Body(c);
  ASSERT_TRUE(ReadAt(819, body, again));
  EXPECT_EQ(Body(again), body);
}

TEST_F(ItemTest, OldGraphicNumberAndSize) {
  cEdItem src;
  src.nGraphicMode = 3;
  src.nGraphic = 119;
  src.nSize = 0;
  cEdItem r;
  ASSERT_TRUE(ReadAt(200, BodyAt(200, src), r));
  EXPECT_EQ(r.nGraphic, 119);
  EXPECT_EQ(r.nSize, 1);
  src.nGraphic = 5;
  ASSERT_TRUE(ReadAt(200, BodyAt(200, src), r));
  EXPECT_EQ(r.nGraphic, 6);
  ASSERT_TRUE(ReadAt(219, BodyAt(219, src), r));
  EXPECT_EQ(r.nGraphic, 5);
}

TEST_F(ItemTest, GetEdItem) {
  EXPECT_EQ(GetEdItem(1, 2), &ctx.common[2]);
  EXPECT_EQ(GetEdItem(2, 1), &ctx.stage[1]);
  EXPECT_EQ(GetEdItem(1, -1), nullptr);
  EXPECT_EQ(GetEdItem(2, 2), nullptr);
  EXPECT_EQ(GetEdItem(3, 0), nullptr);
  EXPECT_EQ(GetEdItem(0, 0), nullptr);
}

TEST_F(ItemTest, PaletteReferencesOfCommands) {
  cEdCmd shot;
  shot.nKind = kCmdShot;
  shot.pShot = NewEdShot();
  shot.pShot->nItemPalette = 2;
  shot.pShot->nItemIndex = 2;  // the stage has 2 items
  cEdCmd summon;
  summon.nKind = kCmdSummonItem;
  summon.pShot = NewEdShot();
  summon.pShot->nSummonPalette = 0;
  summon.pShot->nSummonIndex = 3;  // common has 3
  cEdCmd get;
  get.bItem = 1;
  get.nKind = 10;  // "アイテムの取得"
  get.Params = {1, -4};
  cEdCmd fine = summon;
  fine.pShot->nSummonIndex = 2;
  cEdItem item;
  item.Cmds = {shot, summon, get, fine};
  item.FixPaletteRefs();
  EXPECT_EQ(item.Cmds[0].pShot->nItemPalette, 0);
  EXPECT_EQ(item.Cmds[0].pShot->nItemIndex, 0);
  EXPECT_EQ(item.Cmds[1].pShot->nSummonIndex, 1);
  EXPECT_EQ(item.Cmds[2].Params[1], 1);
  EXPECT_EQ(item.Cmds[3].pShot->nSummonIndex, 2);
  // Flows carried by a command go through the same check; a summon without a shot part is left.
  cEdCmd outer;
  outer.Flows.resize(1);
  outer.Flows[0].Cmds = {shot};
  outer.Flows[0].Cmds.push_back(cEdCmd());
  outer.Flows[0].Cmds[1].nKind = kCmdSummonBlock;
  outer.FixPaletteRefs();
  EXPECT_EQ(outer.Flows[0].Cmds[0].pShot->nItemIndex, 0);
}

// A block that gives an item the palettes do not have (3 common items, 2 stage items) gives none at
// all, rather than the first item of that palette.
TEST_F(ItemTest, ABlocksItemBeyondItsPaletteGivesNone) {
  const struct {
    int src, idx;
    bool kept;
  } cases[] = {{1, 2, true}, {1, 3, false}, {2, 1, true}, {2, 2, false}, {2, -1, false}, {0, 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "palette " << c.src << ", item " << c.idx);
    cEdBlock b;
    b.nItemSrc = static_cast<std::int8_t>(c.src);
    b.nItemIdx = static_cast<std::int16_t>(c.idx);
    b.FixPaletteRefs();
    EXPECT_EQ(b.nItemSrc, c.kept ? c.src : 0);
    EXPECT_EQ(b.nItemIdx, c.kept ? c.idx : 0);
  }
}

}  // namespace
