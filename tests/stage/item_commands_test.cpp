// Items (set-up, placement, scale) and the commands of their lists, and the changes queued by
// "アレンジ" for flows and for the protagonist.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "command_fixture.h"
#include "records/frame_tables.h"
#include "records/palette.h"
#include "records/palette_context.h"
#include "records/stage.h"
#include "stage/action_executors.h"
#include "stage/command_impl.h"
#include "stage/effect_states.h"
#include "stage/flow_run.h"
#include "stage/item_object.h"
#include "stage/param_info.h"
#include "stage/player.h"
#include "support/effect_db_fixture.h"

namespace {

class ItemCommands : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    NewFlowFrame();  // as a stage's set-up does
    BuildParamInfoTable();
    LoadedStage.anItemBox[0] = 20;
    LoadedStage.anItemBox[1] = 24;
  }
  static cEdCmd ItemCmd(int id, std::vector<std::int32_t> params) {
    cEdCmd c = Cmd(id, std::move(params));
    c.bItem = 1;
    return c;
  }
  static cEdCmd Arrange(int kind, int index, int op, int source, int var) {
    return Cmd(38, {kind, index, op, source, var});
  }
  static cEdCmd MoveCmd() {
    cEdCmd c = Cmd(2, {});
    c.pMove = NewEdMove();
    return c;
  }
};

TEST_F(ItemCommands, SetupTakesTheStagesItemBox) {
  cEdItem def;
  def.nGraphic = 12;
  def.nSize = 0;
  cItem item;
  item.Setup(9, def, 0);
  EXPECT_EQ(item.nId, 9);
  EXPECT_EQ(item.nGraphic, 12);
  EXPECT_EQ(item.item.nSize, 1) << "size factor 0 is read as 1";
  EXPECT_EQ(def.nSize, 1) << "and written back into the definition";
  EXPECT_EQ(item.nHitW, 20);
  EXPECT_EQ(item.nHitH, 24);
  EXPECT_EQ(item.nDispOffX, 6);
  EXPECT_EQ(item.nDispOffY, 4);
  EXPECT_EQ(item.nDispW, 32);
  EXPECT_EQ(item.bFloat, 1) << "items fly through blocks";
  EXPECT_EQ(item.nBlockHit, 0);
  EXPECT_EQ(item.bActive, 0);
  EXPECT_EQ(item.bCarried, 0);

  cItem carried;
  def.nSize = 2;
  carried.Setup(10, def, 1);
  EXPECT_EQ(carried.bActive, 1);
  EXPECT_EQ(carried.nHitW, 20) << "a carried item keeps scale 1";
}

TEST_F(ItemCommands, SetupAnswersWithTheLoopExpansion) {
  // "ループ" twice over the sound command after it, and again over the one after that.
  cEdCmd loop;
  loop.bItem = 1;
  loop.nKind = 24;
  loop.Params = {2, 1};
  cEdCmd sound;
  sound.bItem = 1;
  sound.nKind = 20;
  sound.Params = {3};
  cEdItem def;
  def.Cmds = {loop, sound, loop, sound};
  std::vector<cEdCmd> peer = def.Cmds;
  const int expanded = UnrollLoops(peer);
  cItem item;
  EXPECT_EQ(item.Setup(1, def, 0), expanded);
  EXPECT_EQ(expanded, 2);
  EXPECT_EQ(item.item.Cmds.size(), 4u) << "each sound twice";
  cEdItem plain;
  EXPECT_EQ(item.Setup(2, plain, 0), 0) << "nothing to expand";
}

TEST_F(ItemCommands, CellPlacementKeepsTheFeetWhenScaled) {
  cEdItem def;
  def.nSize = 1;
  cItem small;
  small.Setup(1, def, 0);
  small.SetCellPos(3, 4);
  EXPECT_DOUBLE_EQ(small.dX, (3 + 10) * 32 + 6 + 0.5);
  EXPECT_DOUBLE_EQ(small.dY, (4 + 10) * 32 + 4);

  def.nSize = 2;
  cItem big;
  big.Setup(2, def, 0);
  big.SetCellPos(3, 4);
  EXPECT_EQ(big.nHitH, 48);
  // One step of scale moves it up by the base hit height and display offset: 24 + 4.
  EXPECT_DOUBLE_EQ(big.dY, (4 + 10) * 32 + 4 - 28);
  EXPECT_DOUBLE_EQ(big.dBottom, big.dY + 47);
}

TEST_F(ItemCommands, OnlyTheFirstMessageOfAListStartsAChain) {
  std::vector<std::int32_t> p(18, 0);
  p[6] = 1;
  cEdCmd msg = ItemCmd(4, p);
  scene->nItemMsgChain = 0;
  EXPECT_EQ(ItemCmdHandlers[4](Player(), msg), 0);
  EXPECT_EQ(scene->nItemMsgChain, 1);
  EXPECT_EQ(scene->lstMsgText.size(), 1u);
}

// Taking an item runs its list: of two messages shown until the button (the game going on), the
// first opens with its opening animation, starting a chain, and the second goes on from it without;
// the next item's list starts a chain of its own again.
TEST_F(ItemCommands, EachItemsListStartsItsOwnMessageChain) {
  std::vector<std::int32_t> p(18, 0);
  std::vector<cEdCmd> list = {ItemCmd(4, p), ItemCmd(4, p)};
  Player().nHP = 10;  // a defeated protagonist's list stops at once
  for (std::size_t item = 1; item <= 2; ++item) {
    Player().RunItemCommands(list);
    ASSERT_EQ(scene->lstMsgText.size(), 2 * item);
    auto first = std::prev(scene->lstMsgText.end(), 2);
    EXPECT_EQ(first->bOpening, 1) << "item " << item << ": its first message opens";
    EXPECT_EQ(std::next(first)->bOpening, 0) << "item " << item << ": its second message goes on from the first";
  }
}

TEST_F(ItemCommands, StageClearEndsTheListWithItsResult) {
  SaveData.nSeriesNo = 1;
  cEdCmd clear = ItemCmd(2, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(ItemCmdHandlers[2](Player(), clear), 1);
  EXPECT_EQ(scene->nNextStageNo, 2);
  cEdCmd loop = ItemCmd(24, {2, 1});
  EXPECT_EQ(ItemCmdHandlers[24](Player(), loop), 0);
  ASSERT_EQ(ItemCmdHandlers.size(), 25u);
}

TEST_F(ItemCommands, HandlersActOnTheProtagonist) {
  cEdCmd graphic = ItemCmd(11, {1, 33, 2});
  ItemCmdHandlers[11](Player(), graphic);
  EXPECT_EQ(Player().nGraphic, 33);
  cEdCmd target = ItemCmd(6, std::vector<std::int32_t>(16, 0));
  target.Params[0] = 2;
  target.Params[1] = 1;  // "自分"
  ItemCmdHandlers[6](Player(), target);
  EXPECT_EQ(Player().vecTarget[2], &Player());
  LoadedStage.vecBgLayer.assign(1, cBgLayer());
  cEdCmd bg = ItemCmd(19, {1, 1});
  ItemCmdHandlers[19](Player(), bg);
  EXPECT_EQ(LoadedStage.vecBgLayer[0].bVisible, 0);
}

// Each item command id, taken in an item's list, does what its id names: the id picks the handler.
TEST_F(ItemCommands, EachIdRunsItsOwnHandler) {
  cStageChara& foe = NewChara(2, 2, 500, 500);
  Database.m_AnimeSet.resize(2);
  const auto savedFrames = AnimeFrameTable;
  AnimeFrameTable.resize(2);
  Database.m_CharaEffect.resize(2);
  Database.m_ScrEffect.resize(2);
  EffectDb::Prepare();  // their working copies and templates, as the start-up makes them
  struct Row {
    int id;
    const char* what;
    std::vector<std::int32_t> params;
    std::function<bool()> done;
  };
  const Row rows[] = {
      {8, "ステータスの操作2: transparent", {0, 1, 1}, [this] { return Player().charDef.bTransparent == 1; }},
      {9, "消滅: the characters of force 2", {0, 2, 1}, [&foe] { return foe.bVanish == 1; }},
      {12, "基本アニメセットの変更", {1}, [this] { return Player().charDef.nAnimeSet == 1; }},
      {13, "アニメの実行", {1}, [this] { return Player().lstTimedAnime.size() == 1; }},
      {15, "キャラエフェクトの実行", {1, 0, 0}, [this] { return Player().fx.nEffect == 1; }},
      {14, "エフェクトの実行: number 0 clears the effects", {0}, [this] { return scene->lstEffect.empty(); }},
      {16, "画面エフェクトの実行", {1, 0, 0}, [this] { return scene->ScrFx.nEffect == 1; }},
      {17, "ピクチャーの表示: number 0 clears the pictures", {0}, [this] { return scene->lstPicture.empty(); }},
      {18,
       "画面の色",
       {255, 0, 0, 50, 0, 10, 0, 0},
       [this] { return scene->ScreenColor.byRed == 255 && scene->ScreenColor.nStrength == 50; }},
      {20, "効果音: sound 3 of the project", {3}, [] { return command_test::Sounds() == std::vector<int>{19}; }},
      {22, "コードの実行", {}, [this] { return Player().vecVar[2] == 5; }},
  };
  scene->lstEffect.emplace_back();
  scene->lstPicture.emplace_back();
  command_test::Sounds().clear();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<cEdCmd> list = {ItemCmd(r.id, r.params)};
    list[0].strText = "my.v2 = 5";
    Player().RunItemCommands(list);
    EXPECT_TRUE(r.done()) << "item command " << r.id;
  }
  AnimeFrameTable = savedFrames;
  CharaFxStates[0].clear();
  CharaFxStates[1].clear();
  ScrFxStates[0].clear();
  ScrFxStates[1].clear();
}

// "フローの変更": 0 adds the command's flows, 1 puts them in place of a group's flows, 2 removes a
// group's flows; any other operation changes nothing.
TEST_F(ItemCommands, FlowChangeAddsReplacesAndRemovesGroups) {
  auto groups = [this] {
    std::vector<int> g;
    for (const cFlowRun& r : Player().vecFlowRun) g.push_back(r.pFlow ? r.pFlow->nGroup : -1);
    return g;
  };
  const std::size_t own = Player().vecFlowRun.size();
  cEdCmd add = ItemCmd(1, {0, 0});
  add.Flows.resize(2);
  add.Flows[0].nGroup = 1;
  add.Flows[1].nGroup = 2;
  std::vector<cEdCmd> list = {add};
  Player().RunItemCommands(list);
  std::vector<int> g = groups();
  ASSERT_EQ(g.size(), own + 2);
  EXPECT_EQ(std::vector<int>(g.end() - 2, g.end()), (std::vector<int>{1, 2}));

  cEdCmd replace = ItemCmd(1, {1, 1});
  replace.Flows.resize(1);
  replace.Flows[0].nGroup = 3;
  list = {replace};
  Player().RunItemCommands(list);
  g = groups();
  ASSERT_EQ(g.size(), own + 2);
  EXPECT_EQ(std::vector<int>(g.end() - 2, g.end()), (std::vector<int>{3, 2})) << "in the place of group 1";

  list = {ItemCmd(1, {2, 2})};
  Player().RunItemCommands(list);
  g = groups();
  ASSERT_EQ(g.size(), own + 1);
  EXPECT_EQ(g.back(), 3);

  cEdCmd other = ItemCmd(1, {3, 3});
  other.Flows.resize(1);
  other.Flows[0].nGroup = 4;
  list = {other};
  Player().RunItemCommands(list);
  EXPECT_EQ(groups(), g) << "operation 3 changes nothing";
}

TEST_F(ItemCommands, FlowChangeWaitsWhileTheProtagonistsFlowsRun) {
  cEdCmd change = ItemCmd(1, {0, 0});
  change.Flows.resize(2);
  scene->pCurObj = &Player();
  ItemCmdHandlers[1](Player(), change);
  ASSERT_EQ(Player().QueuedFlowCmds.size(), 1u);
  EXPECT_EQ(Player().QueuedFlowCmds[0].Flows.size(), 2u);
  scene->pCurObj = nullptr;
  ItemCmdHandlers[1](Player(), change);
  EXPECT_EQ(Player().QueuedFlowCmds.size(), 1u) << "otherwise it acts at once";
}

TEST_F(ItemCommands, ArrangeQueuesForTheNextCommandOfItsFlow) {
  cFlowRun run;
  scene->pCurFlowRun = &run;
  scene->vecStageVar[3] = 2;
  Player().vecVar[1] = 3;
  cEdCmd add = Arrange(2, 0, 1, 1, 3);    // 目標X(bl) += stage variable 3
  cEdCmd times = Arrange(2, 0, 3, 2, 1);  // *= character variable 1
  cActionElem a, b;
  a.pCmd = &add;
  b.pCmd = &times;
  CmdArrange(Player(), a);
  CmdArrange(Player(), b);
  scene->pCurFlowRun = nullptr;
  ASSERT_EQ(run.lstPendingChanges.size(), 2u);

  cEdCmd move = MoveCmd();
  move.pMove->nTargetXBl = 5;
  ApplyPendingChanges(move, Player(), &run);
  EXPECT_EQ(move.pMove->nTargetXBl, 21);
  EXPECT_EQ(add.Params, (std::vector<std::int32_t>{2, 0, 1, 1, 3})) << "the arrange commands are not changed";
  ApplyPendingChanges(move, Player(), nullptr);
  EXPECT_EQ(move.pMove->nTargetXBl, 21) << "nothing without a flow";
}

TEST_F(ItemCommands, ArrangeQueuesOncePerTick) {
  cFlowRun run;
  scene->pCurFlowRun = &run;
  cEdCmd add = Arrange(2, 0, 1, 1, 3);
  cActionElem a;
  a.pCmd = &add;
  for (int tick = 0; tick < 3; ++tick) CmdArrange(Player(), a);
  scene->pCurFlowRun = nullptr;
  EXPECT_EQ(run.lstPendingChanges.size(), 3u);
  CmdArrange(Player(), a);
  EXPECT_EQ(run.lstPendingChanges.size(), 3u) << "no current flow: nothing";
}

TEST_F(ItemCommands, AnItemsArrangeQueuesOnTheProtagonist) {
  cEdCmd arrange = ItemCmd(23, {19, 1, 0, 2, 0});  // message x (bl) = character variable 0
  ItemCmdHandlers[23](Player(), arrange);
  ASSERT_EQ(Player().PendingChanges.size(), 1u);
  Player().vecVar[0] = 1000;
  cEdCmd message = ItemCmd(4, std::vector<std::int32_t>(18, 0));
  ApplyPlayerPendingChanges(message, Player());
  EXPECT_EQ(message.Params[1], 20) << "kind 19's descriptor range";
}

TEST_F(ItemCommands, ChangesTakeTheirOperandFromTheVariables) {
  SaveData.Vars.assign(5, 0);
  SaveData.Vars[4] = 7;
  cStageChara& c = NewChara(2, 1, 500, 500);
  c.vecVar[8] = 1000;
  cEdCmd move = MoveCmd();
  ApplyParamChange(move, {2, 0, 0, 2, 8}, c);
  EXPECT_EQ(move.pMove->nTargetXBl, 640) << "clamped to the descriptor's range";
  ApplyParamChange(move, {2, 0, 0, 0, 4}, c);
  EXPECT_EQ(move.pMove->nTargetXBl, 7);
  ApplyParamChange(move, {2, 0, 0, 0, 5}, c);
  EXPECT_EQ(move.pMove->nTargetXBl, 7) << "a common variable past the list changes nothing";
  ApplyParamChange(move, {2, 0, 0, 2, 9}, c);
  EXPECT_EQ(move.pMove->nTargetXBl, 7) << "a character variable past the list changes nothing";
  lpPlayScene = nullptr;
  ApplyParamChange(move, {2, 0, 0, 1, 3}, c);
  lpPlayScene = scene;
  EXPECT_EQ(move.pMove->nTargetXBl, 7) << "no stage variables without a scene";
}

}  // namespace

namespace {

// Items of the stage palette, taken by "アイテムの取得" (palette parameter 1).
class TakeItem : public ItemCommands {
 protected:
  void SetUp() override {
    ItemCommands::SetUp();
    UseProjectPalettes();
    LoadedStage.vecPaletteItem.assign(3, cEdItem());
    Player().charDef.nMaxHp = Player().nHP = 10;  // a defeated protagonist ends an item's list
  }
  void Give(int index, std::vector<cEdCmd> cmds) {
    LoadedStage.vecPaletteItem[static_cast<std::size_t>(index)].Cmds = std::move(cmds);
  }
  int Take(int index) {
    cEdCmd take = Cmd(25, {1, index});
    CmdTakeItemRun(Player(), take);
    return scene->nPendingResult;
  }
};

TEST_F(TakeItem, TheResultOfTheItemsCommandsIsStoredEvenWhenZero) {
  Give(0, {ItemCmd(11, {0, 5, 0})});
  Give(1, {ItemCmd(2, {3, 0, 0, 0, 0, 0, 0, 0, 0}), ItemCmd(11, {0, 8, 0})});
  scene->nPendingResult = 1;
  EXPECT_EQ(Take(0), 0);
  EXPECT_EQ(Player().nGraphic, 5);
  EXPECT_EQ(Take(1), 1);
  EXPECT_EQ(scene->nNextStageNo, 0) << "world clear";
  EXPECT_EQ(Player().nGraphic, 5) << "the stage clear ends the list";
  Player().nHP = 0;
  EXPECT_EQ(Take(0), 2);
}

TEST_F(TakeItem, AnArrangeChangesTheNextCommandOnly) {
  Player().vecVar[1] = 9;
  Player().vecVar[2] = 1;
  const cEdCmd setToVar1 = ItemCmd(23, {26, 0, 0, 2, 1});  // "グラフィック" = v1
  const cEdCmd addVar2 = ItemCmd(23, {26, 0, 1, 2, 2});    // "グラフィック" += v2
  Give(0, {setToVar1, ItemCmd(11, {0, 5, 0})});
  Take(0);
  EXPECT_EQ(Player().nGraphic, 9);
  Give(1, {setToVar1, ItemCmd(11, {0, 5, 0}), ItemCmd(11, {0, 6, 0})});
  Take(1);
  EXPECT_EQ(Player().nGraphic, 6) << "the third command runs as it is";
  Give(2, {setToVar1, addVar2, ItemCmd(11, {0, 5, 0})});
  Take(2);
  EXPECT_EQ(Player().nGraphic, 10) << "two in a row both apply to the command after them";
  EXPECT_EQ(LoadedStage.vecPaletteItem[2].Cmds[2].Params[1], 5)
      << "the palette's item, shared by every item made from it, keeps its commands";
  EXPECT_TRUE(Player().PendingChanges.empty());
}

TEST_F(TakeItem, ItemPalettesAndMissingItems) {
  CommonPalette.vecItem.assign(2, cEdItem());
  CommonPalette.vecItem[1].Cmds = {ItemCmd(11, {0, 44, 0})};
  cEdCmd common = Cmd(25, {0, 1});
  CmdTakeItemRun(Player(), common);
  EXPECT_EQ(Player().nGraphic, 44);
  scene->nPendingResult = 7;
  cEdCmd missing = Cmd(25, {1, 5});
  CmdTakeItemRun(Player(), missing);
  cEdCmd otherPalette = Cmd(25, {2, 0});
  CmdTakeItemRun(Player(), otherPalette);
  EXPECT_EQ(scene->nPendingResult, 7) << "no such item: nothing runs";
  CommonPalette = cPalette();
}

// "アイテムの取得" in an item's list runs the other item's list inside its own. A chain of items, each
// taking the next, runs whole; an item that takes itself, or two that take each other, would nest
// without end (the stack runs out): they run many levels deep, as each level runs as before, and
// then stop.
TEST_F(TakeItem, ItemsTakenInsideItemsRunWholeAndStopDeepInsideWhenTheyComeBack) {
  struct Row {
    const char* what;
    std::vector<int> next;  // the item each item takes after it counts; -1 none
    int runs;               // how often the lists run in all; 0: many, but not without end
  };
  std::vector<int> chain(50);
  for (int i = 0; i < 50; ++i) chain[static_cast<std::size_t>(i)] = i + 1 < 50 ? i + 1 : -1;
  const Row rows[] = {
      {"a chain of 50 items", chain, 50},
      {"an item that takes itself", {0}, 0},
      {"two items that take each other", {1, 0}, 0},
  };
  std::vector<std::int32_t> count(18, 0);
  count[2] = 1;  // character variable 1 of the protagonist
  count[5] = 1;  // "＋"
  count[7] = 1;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    LoadedStage.vecPaletteItem.assign(r.next.size(), cEdItem());
    for (std::size_t i = 0; i < r.next.size(); ++i) {
      std::vector<cEdCmd> list = {ItemCmd(7, count)};
      if (r.next[i] >= 0) list.push_back(ItemCmd(10, {1, r.next[i]}));
      Give(static_cast<int>(i), list);
    }
    Player().vecVar[1] = 0;
    Take(0);
    if (r.runs)
      EXPECT_EQ(Player().vecVar[1], r.runs);
    else
      EXPECT_TRUE(Player().vecVar[1] >= 100 && Player().vecVar[1] < 100000) << Player().vecVar[1] << " runs";
  }
}

// Starts of flows of the stage start nest inside one another, and an item taken inside the deepest
// runs its list inside them all; each level takes stack, whichever kind it is. The flow of ID "A"
// restarts the flow of ID "B", which restarts "C", and so on to "Z", which takes the first of 990
// items, each taking the next (the flows the trigger would start next have started in this frame):
// starts and item lists nest no deeper than either kind nests alone, 1,000 levels together.
TEST_F(TakeItem, StartsAndTheItemListsTakenInsideThemNestOnlySoDeepTogether) {
  constexpr int kLetters = 26;
  constexpr int kItems = 990;
  std::vector<std::int32_t> count(18, 0);
  count[2] = 1;  // character variable 1 of the protagonist
  count[5] = 1;  // "＋"
  count[7] = 1;
  LoadedStage.vecPaletteItem.assign(kItems, cEdItem());
  for (int i = 0; i < kItems; ++i) {
    std::vector<cEdCmd> list = {ItemCmd(7, count)};
    if (i + 1 < kItems) list.push_back(ItemCmd(10, {1, i + 1}));
    Give(i, list);
  }
  cStageChara& c = NewChara(2, 1, 500, 600);
  for (int letter = 1; letter <= kLetters; ++letter) {
    // Restart the flow of the next ID, or take the first item.
    cEdCmd next = letter < kLetters ? Cmd(16, {0, 2, letter + 1, 0}) : Cmd(25, {1, 0});
    next.bParallel = 1;
    cEdFlow flow;
    flow.nTrigger = 21;
    flow.nId = static_cast<std::int8_t>(letter);
    flow.Cmds = {next};
    c.charDef.Flows.push_back(flow);
  }
  c.BuildFlows(c.charDef.Flows, 0, -1);
  Player().vecVar[1] = 0;
  c.StartFlows(21);
  const int lists = Player().vecVar[1];
  EXPECT_EQ(kLetters + lists, 1000) << lists << " item lists ran inside " << kLetters << " starts";
}

// The protagonist's flow of the stage start, restarted by another character's flow, runs inside its
// start while that character is the running one, and takes an item that adds flows to the
// protagonist: the change waits for the end of the protagonist's tick, as while its own flows run,
// so that the flow running its start keeps its place.
TEST_F(TakeItem, AFlowChangeWaitsWhileAProtagonistsFlowRunsItsStart) {
  cEdCmd change = ItemCmd(1, {0, 0});
  change.Flows.resize(2);
  Give(0, {change});
  cEdCmd take = Cmd(25, {1, 0});
  take.bParallel = 1;
  cEdCmd restart = Cmd(16, {0, 2, 1, 1});  // restart the flows of ID "A" of target 1
  restart.bParallel = 1;
  cEdFlow own;
  own.nTrigger = 21;
  own.nId = 1;
  own.Cmds = {take};
  Player().charDef.Flows = {own};
  Player().BuildFlows(Player().charDef.Flows, 0, -1);
  cStageChara& other = NewChara(2, 1, 500, 600);
  cEdFlow starter;
  starter.nTrigger = 21;
  starter.Cmds = {restart};
  other.charDef.Flows = {starter};
  other.BuildFlows(other.charDef.Flows, 0, -1);
  other.vecTarget[0] = &Player();
  other.StartFlows(21);
  EXPECT_EQ(Player().vecFlowRun.size(), 1u) << "no flow was added under the running start";
  ASSERT_EQ(Player().QueuedFlowCmds.size(), 1u);
  EXPECT_EQ(Player().QueuedFlowCmds[0].Flows.size(), 2u);
}

}  // namespace
