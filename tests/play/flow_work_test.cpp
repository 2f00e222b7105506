// The work the protagonist's flows do in the play frame and in the stage's set-up: restarts and
// items taken by a command run whole while what they run stays within what any project does, and
// stop once a frame has run millions of commands, whatever their count; flows that add themselves
// stop growing, and every flow instance stays linked to its own record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "flow_records.h"
#include "play_fixture.h"
#include "records/flow_fixtures.h"
#include "records/item.h"

using namespace flowrec;

namespace {

constexpr int kLetterA = 1;
constexpr int kLetterB = 2;
constexpr int kStageItems = 1;  // "ステージパレット" of "アイテムの取得"

class FlowWork : public PlayFixture {
 protected:
  // Sets the stage up again with these flows on the protagonist; the items are the stage palette's
  // entries after its default entry 0.
  void Start(std::vector<cEdFlow> flows, std::vector<cEdItem> items = {}) {
    cEdChara& hero = LoadedStage.vecPlacedChara[0];
    hero.Flows = std::move(flows);
    hero = Reread(hero);
    LoadedStage.vecPaletteItem.assign(1, cEdItem());
    for (cEdItem& item : items) {
      cEdItem read;
      ASSERT_TRUE(flowtest::ReadAt(819, flowtest::Body(item), read));
      LoadedStage.vecPaletteItem.push_back(read);
    }
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
  }
  // How often the measured flow or item ran (its first command counts, in variable 1).
  std::int64_t Counted() { return scene->Player().vecVar[1]; }

  static cEdFlow Lettered(int trigger, int letter, std::vector<cEdCmd> cmds) {
    cEdFlow f = Flow(trigger, std::move(cmds));
    f.nId = static_cast<std::int8_t>(letter);
    return f;
  }
  // A loop that repeats the next command to `n` commands in all.
  static cEdCmd Repeat(int n) { return Command(39, {n, 1}); }
  // Character variable `var` += 1, without waiting (so that it runs inside a start as well).
  static cEdCmd CountOne(int var) {
    cEdCmd c = AddCharaVar(var, 1);
    c.bParallel = 1;
    return c;
  }
  // "フローの操作": restart the protagonist's flows of a letter, without waiting.
  static cEdCmd Restart(int letter) { return Command(16, {0, 2, letter, 0}, 1); }
  // "アイテムの取得" of stage palette item `index`, without waiting.
  static cEdCmd Take(int index) { return Command(25, {kStageItems, index}, 1); }
  // Item command "ステータスの操作": the protagonist's variable `var` += 1.
  static cEdCmd ItemCountOne(int var) {
    cEdCmd c = AddCharaVar(var, 1);
    c.nKind = 7;
    return c;
  }
  // An item whose list holds these item commands.
  static cEdItem Item(std::vector<cEdCmd> cmds) {
    cEdItem item;
    item.nGraphic = 3;
    for (cEdCmd& c : cmds) c.bItem = 1;
    item.Cmds = std::move(cmds);
    return item;
  }
};

// What a frame runs through restarts and items taken by a command: `times` of them, each running
// `length` commands (the first counts the runs). Asked for up to 100,000 times a frame for a command
// or two, every one runs; asked for 1,000 times over 100,000 commands (a hundred million commands,
// half a minute of work a frame), the frame stops them after millions, and so does the next frame,
// which starts with its own budget. A stage's set-up is a frame of its own.
TEST_F(FlowWork, AFrameRunsMillionsOfCommandsThroughRestartsAndTakenItemsNotMore) {
  enum eHow { kRestartInFrame, kRestartAtSetUp, kTakeInFrame };
  struct Row {
    const char* what;
    eHow how;
    int times, length;
  };
  const Row rows[] = {
      {"a frame's 100,000 restarts of a short flow", kRestartInFrame, 100000, 1},
      {"a frame's 1,000 restarts of a long flow", kRestartInFrame, 1000, 100000},
      {"the set-up's 5,000 restarts of a short flow", kRestartAtSetUp, 5000, 1},
      {"the set-up's 1,000 restarts of a long flow", kRestartAtSetUp, 1000, 100000},
      {"a frame's 100,000 takes of an item of one command", kTakeInFrame, 100000, 1},
      {"a frame's 1,000 takes of an item of 100,000 commands", kTakeInFrame, 1000, 100000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Whole up to a million commands; else at least a million of them, and far below what was asked.
    const bool whole = static_cast<std::int64_t>(r.times) * r.length <= 1000000;
    auto check = [&r, whole](std::int64_t runs, const char* when) {
      if (whole)
        EXPECT_EQ(runs, r.times) << when << ": every one ran";
      else
        EXPECT_TRUE(runs * r.length >= 1000000 && runs < r.times / 10) << when << ": " << runs << " ran";
    };
    std::vector<cEdFlow> flows;
    std::vector<cEdItem> items;
    if (r.how == kTakeInFrame) {
      // An item's list taken by a command runs as it stands (no loop unrolled in it).
      std::vector<cEdCmd> list(static_cast<std::size_t>(r.length), ItemCountOne(2));
      list[0] = ItemCountOne(1);
      items = {Item(list)};
      flows = {Flow(kTrigAlways, {Repeat(r.times), Take(1)})};
    } else {
      // Flow B runs before the stage starts and whenever it is restarted; flow A restarts it.
      std::vector<cEdCmd> counts = {CountOne(1)};
      if (r.length > 1) counts.insert(counts.end(), {Repeat(r.length - 1), CountOne(2)});
      flows = {Lettered(kTrigStageStart, kLetterB, counts),
               Lettered(r.how == kRestartAtSetUp ? kTrigStageStart : kTrigAlways, kLetterA,
                        {Repeat(r.times), Restart(kLetterB)})};
    }
    Start(flows, items);
    const std::int64_t ownStart = r.how == kTakeInFrame ? 0 : 1;  // flow B before the stage starts
    if (r.how == kRestartAtSetUp) {
      check(Counted() - ownStart, "the set-up");
      continue;
    }
    ASSERT_EQ(Counted(), ownStart);
    // The next frame has a budget of its own (shown with the restarts).
    const int frames = r.how == kRestartInFrame ? 2 : 1;
    for (int frame = 1; frame <= frames; ++frame) {
      const std::int64_t before = Counted();
      Frame();
      check(Counted() - before, frame == 1 ? "frame 1" : "frame 2");
    }
  }
}

// An "always" flow that takes an item whose list adds ("フローの変更") that same flow: each running
// copy adds one more in each frame. The flows grow, but stop far below what doubling them in every
// frame makes, and every instance is linked to its own record, elements and key conditions, as the
// flows were built.
TEST_F(FlowWork, AFlowThatAddsItselfStopsGrowingAndStaysLinked) {
  const cEdFlow always = Flow(kTrigAlways, {Command(25, {kStageItems, 1})});
  cEdCmd add = Command(1, {0, 0});  // "追加"
  add.Flows = {always};
  Start({always}, {Item({add})});
  cPlayer& p = scene->Player();
  std::size_t most = 0;
  int frames = 0;
  for (; frames < 20 && p.vecFlowRun.size() <= 40000; ++frames) {
    Frame();
    most = std::max(most, p.vecFlowRun.size());
  }
  EXPECT_EQ(frames, 20) << "the flows went past 40,000 after " << frames << " frames";
  EXPECT_GE(most, 5000u) << "the flows are added, far beyond what a project holds";
  ASSERT_EQ(p.vecFlowRun.size(), p.charDef.Flows.size());
  for (std::size_t i = 0; i < p.vecFlowRun.size(); ++i) {
    const cFlowRun& run = p.vecFlowRun[i];
    const cEdFlow& flow = p.charDef.Flows[i];
    ASSERT_EQ(run.nIndex, static_cast<std::int32_t>(i));
    ASSERT_EQ(run.pFlow, &flow) << "instance " << i;
    ASSERT_EQ(run.vecElem.size(), flow.Cmds.size());
    for (std::size_t c = 0; c < run.vecElem.size(); ++c) ASSERT_EQ(run.vecElem[c].pCmd, &flow.Cmds[c]);
  }
}

}  // namespace
