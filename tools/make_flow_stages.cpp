// Writes stages whose flows go to the limits of the flow runner and the flow building into a demo
// project that make_demo wrote: each is the demo stage with flows added to its protagonist, read and
// written by the program's own record reader and writer.
//
//   make_flow_stages FOLDER
//
// restart_self    a stage-start flow whose one no-wait command restarts the flow itself
// restart_pair    two stage-start flows that restart each other
// restart_many    twelve stage-start flows of one ID, each restarting every flow of that ID
// restart_deep    2,000 stage-start flows, half of one ID restarting the other half, which restart
//                 them: each restart starts a flow not yet in its start, one inside the other
// unroll_budget   200 flows, each a loop of 1,000,000 repeats over one command
// anime_cap       every character placed carries a flow that unrolls to a list at the cap, a loop
//                 over an animated wait of time 0; the project's animation 1 gets frames that play
//                 before they hold
// take_self       a stage-start flow takes ("アイテムの取得") an item of the stage's palette whose
//                 list takes that same item
// take_pair       two items of the stage's palette that take each other, taken by an item placed
//                 where the protagonist stands
// restart_work    a stage-start flow and an "always" flow, each restarting 100,000 times a
//                 stage-start flow of 100,000 commands
// add_self        an "always" flow that takes an item whose list adds ("フローの変更") that same
//                 flow to the protagonist: the flows double on every frame
// restart_take    restart_deep's flows, each taking after its restart an item whose list takes
//                 the next of 1,500 items, each taking the next: the item lists nest inside the
//                 deepest starts
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "records/database.h"
#include "records/record_lists.h"
#include "records/stage.h"

namespace {

constexpr int kTriggerStageStart = 21;
constexpr int kTriggerNone = 22;  // started only by the flow operation
constexpr int kKindWait = 1;
constexpr int kKindFlowOp = 16;
constexpr int kKindStatus = 22;
constexpr int kKindTakeItem = 25;
constexpr int kKindLoop = 39;
constexpr int kItemFlowChange = 1;
constexpr int kItemTakeItem = 10;
constexpr int kTriggerAlways = 0;
constexpr int kPaletteStage = 1;   // "ステージパレット"
constexpr int kLongList = 100000;  // the longest list a loop unrolls to
constexpr int kLetterA = 1;
constexpr int kLetterB = 2;

cEdCmd Command(int kind, std::vector<std::int32_t> params, int parallel) {
  cEdCmd c;
  c.nKind = static_cast<std::int8_t>(kind);
  c.Params = std::move(params);
  c.bParallel = static_cast<std::int8_t>(parallel);
  return c;
}

// "フローの操作" that restarts ("開始") flows, without waiting for it: scope 0 this flow, 2 the flows
// of an ID of the character itself.
cEdCmd Restart(int scope, int id) { return Command(kKindFlowOp, {0, scope, id, 0}, 1); }

cEdFlow Flow(int trigger, int letter, std::vector<cEdCmd> cmds) {
  cEdFlow f;
  f.nTrigger = static_cast<std::int8_t>(trigger);
  f.nId = static_cast<std::int8_t>(letter);
  f.Cmds = std::move(cmds);
  return f;
}

std::vector<cEdFlow> RestartSelf() { return {Flow(kTriggerStageStart, 0, {Restart(0, 0)})}; }

std::vector<cEdFlow> RestartPair() {
  return {Flow(kTriggerStageStart, kLetterA, {Restart(2, kLetterB)}),
          Flow(kTriggerStageStart, kLetterB, {Restart(2, kLetterA)})};
}

std::vector<cEdFlow> RestartMany() {
  return std::vector<cEdFlow>(12, Flow(kTriggerStageStart, kLetterA, {Restart(2, kLetterA)}));
}

std::vector<cEdFlow> RestartDeep() {
  std::vector<cEdFlow> flows(1000, Flow(kTriggerStageStart, kLetterA, {Restart(2, kLetterB)}));
  flows.insert(flows.end(), 1000, Flow(kTriggerStageStart, kLetterB, {Restart(2, kLetterA)}));
  return flows;
}

// A loop that repeats the one command after it to a list of kLongList commands.
cEdCmd LongLoop() { return Command(kKindLoop, {kLongList, 1}, 0); }

// "ステータスの操作", without waiting: variable 1 of the character += 1.
cEdCmd CountUp() {
  std::vector<std::int32_t> p(18, 0);
  p[2] = 1;
  p[5] = 1;
  p[7] = 1;
  return Command(kKindStatus, std::move(p), 1);
}

std::vector<cEdFlow> RestartWork() {
  return {Flow(kTriggerStageStart, kLetterB, {LongLoop(), CountUp()}),
          Flow(kTriggerStageStart, kLetterA, {LongLoop(), Restart(2, kLetterB)}),
          Flow(kTriggerAlways, 0, {LongLoop(), Restart(2, kLetterB)})};
}

std::vector<cEdFlow> UnrollBudget() {
  cEdCmd wait = Command(kKindWait, {}, 0);
  return std::vector<cEdFlow>(200, Flow(kTriggerNone, 0, {Command(kKindLoop, {1000000, 1}, 0), wait}));
}

std::vector<cEdFlow> AnimeCap() {
  cEdCmd wait = Command(kKindWait, {}, 0);
  wait.nAnime = 1;
  return {Flow(kTriggerNone, 0, {Command(kKindLoop, {1000000, 1}, 0), wait})};
}

// An item command: "アイテムの取得" of item `index` of the stage's palette.
cEdCmd ItemTakes(int index) {
  cEdCmd c = Command(kItemTakeItem, {kPaletteStage, index}, 0);
  c.bItem = 1;
  return c;
}

// The flow command that takes item `index` of the stage's palette; before the stage starts it runs
// only without waiting.
cEdCmd FlowTakes(int index, int parallel) { return Command(kKindTakeItem, {kPaletteStage, index}, parallel); }

cEdItem PaletteItem(std::vector<cEdCmd> cmds) {
  cEdItem item;
  item.nGraphic = 3;
  item.Cmds = std::move(cmds);
  return item;
}

// Adds an item to the stage's palette (after its entry 0, always the default item); its index.
int AddPaletteItem(cStage& stage, std::vector<cEdCmd> cmds) {
  if (stage.vecPaletteItem.empty()) stage.vecPaletteItem.emplace_back();
  stage.vecPaletteItem.push_back(PaletteItem(std::move(cmds)));
  return static_cast<int>(stage.vecPaletteItem.size()) - 1;
}

void TakeSelf(cStage& stage, cEdChara& hero) {
  const int self = static_cast<int>(std::max<std::size_t>(stage.vecPaletteItem.size(), 1));
  AddPaletteItem(stage, {ItemTakes(self)});
  hero.Flows.push_back(Flow(kTriggerStageStart, 0, {FlowTakes(self, 1)}));
}

void TakePair(cStage& stage, cEdChara& hero) {
  const int first = static_cast<int>(std::max<std::size_t>(stage.vecPaletteItem.size(), 1));
  AddPaletteItem(stage, {ItemTakes(first + 1)});
  AddPaletteItem(stage, {ItemTakes(first)});
  cEdItem underfoot = PaletteItem({ItemTakes(first)});
  underfoot.nCellX = hero.nCellX;
  underfoot.nCellY = hero.nCellY;
  stage.vecPlacedItem.push_back(underfoot);
}

void AddSelf(cStage& stage, cEdChara& hero) {
  const int item = static_cast<int>(std::max<std::size_t>(stage.vecPaletteItem.size(), 1));
  const cEdFlow always = Flow(kTriggerAlways, 0, {FlowTakes(item, 0)});
  cEdCmd add = Command(kItemFlowChange, {0, 0}, 0);  // "追加"
  add.bItem = 1;
  add.Flows = {always};
  AddPaletteItem(stage, {add});
  hero.Flows.push_back(always);
}

// restart_deep's flows, each taking after its restart the first of a chain of items (each taking the
// next, the last none): starts nest as deeply as they may, and the innermost takes the chain inside
// them.
void RestartTake(cStage& stage, cEdChara& hero) {
  constexpr int kChain = 1500;
  const int first = static_cast<int>(std::max<std::size_t>(stage.vecPaletteItem.size(), 1));
  for (int i = 0; i + 1 < kChain; ++i) AddPaletteItem(stage, {ItemTakes(first + i + 1)});
  AddPaletteItem(stage, {});
  for (cEdFlow& f : RestartDeep()) {
    f.Cmds.push_back(FlowTakes(first, 1));
    hero.Flows.push_back(f);
  }
}

// Animation 1 plays two frames of a tenth of a second before it holds on a third.
bool AnimateEntryOne() {
  std::vector<cDbAnime>& list = Database.m_Anime;
  if (list.size() < 2) list.resize(2);
  list[1].Frames.clear();
  for (int i = 0; i < 3; ++i) {
    cDbAnimeFrame f;
    f.nCell = i;
    f.nTime = 1;
    f.bLockStart = i == 2;
    list[1].Frames.push_back(f);
  }
  cDataFile* f = CreateDataFile("data/database/Anime.dat");
  if (!f) return false;
  WriteRecordList(f, list);
  return CloseDataFile(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_flow_stages FOLDER\n");
    return 2;
  }
  const std::string root = argv[1];
  // The database's sizes bound the commands' references when they are read and written. From here
  // on the paths lead from the project folder, the working folder.
  if (chdir(root.c_str()) != 0 || !Database.LoadDatabase()) {
    std::fprintf(stderr, "make_flow_stages: %s holds no project database\n", root.c_str());
    return 1;
  }
  if (!AnimateEntryOne()) {
    std::fprintf(stderr, "make_flow_stages: cannot write the animations of %s\n", root.c_str());
    return 1;
  }
  const std::string demo = "data/stg4/demo.stg4_000";
  const struct {
    const char* name;
    std::vector<cEdFlow> (*flows)();
    bool everyone;                            // every character placed, not the protagonist alone
    void (*change)(cStage&, cEdChara& hero);  // what else the stage gets, or null
  } stages[] = {{"restart_self", RestartSelf, false, nullptr},   {"restart_pair", RestartPair, false, nullptr},
                {"restart_many", RestartMany, false, nullptr},   {"restart_deep", RestartDeep, false, nullptr},
                {"unroll_budget", UnrollBudget, false, nullptr}, {"anime_cap", AnimeCap, true, nullptr},
                {"take_self", nullptr, false, TakeSelf},         {"take_pair", nullptr, false, TakePair},
                {"restart_work", RestartWork, false, nullptr},   {"add_self", nullptr, false, AddSelf},
                {"restart_take", nullptr, false, RestartTake}};
  for (const auto& s : stages) {
    cStage stage;
    if (!stage.Load(demo.c_str())) {
      std::fprintf(stderr, "make_flow_stages: cannot read %s/%s\n", root.c_str(), demo.c_str());
      return 1;
    }
    const int hero = stage.FindProtagonist();
    if (hero < 0) {
      std::fprintf(stderr, "make_flow_stages: %s/%s places no protagonist\n", root.c_str(), demo.c_str());
      return 1;
    }
    for (std::size_t i = 0; s.flows && i < stage.vecPlacedChara.size(); ++i) {
      if (!s.everyone && i != static_cast<std::size_t>(hero)) continue;
      for (cEdFlow& f : s.flows()) stage.vecPlacedChara[i].Flows.push_back(f);
    }
    if (s.change) s.change(stage, stage.vecPlacedChara[static_cast<std::size_t>(hero)]);
    const std::string path = std::string("data/stg4/") + s.name + ".stg4_000";
    if (!stage.Save(path.c_str())) {
      std::fprintf(stderr, "make_flow_stages: cannot write %s/%s\n", root.c_str(), path.c_str());
      return 1;
    }
  }
  return 0;
}
