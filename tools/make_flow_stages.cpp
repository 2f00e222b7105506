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
#include <unistd.h>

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
constexpr int kKindLoop = 39;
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

std::vector<cEdFlow> UnrollBudget() {
  cEdCmd wait = Command(kKindWait, {}, 0);
  return std::vector<cEdFlow>(200, Flow(kTriggerNone, 0, {Command(kKindLoop, {1000000, 1}, 0), wait}));
}

std::vector<cEdFlow> AnimeCap() {
  cEdCmd wait = Command(kKindWait, {}, 0);
  wait.nAnime = 1;
  return {Flow(kTriggerNone, 0, {Command(kKindLoop, {1000000, 1}, 0), wait})};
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
    bool everyone;  // every character placed, not the protagonist alone
  } stages[] = {{"restart_self", RestartSelf, false},   {"restart_pair", RestartPair, false},
                {"restart_many", RestartMany, false},   {"restart_deep", RestartDeep, false},
                {"unroll_budget", UnrollBudget, false}, {"anime_cap", AnimeCap, true}};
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
    for (std::size_t i = 0; i < stage.vecPlacedChara.size(); ++i) {
      if (!s.everyone && i != static_cast<std::size_t>(hero)) continue;
      for (cEdFlow& f : s.flows()) stage.vecPlacedChara[i].Flows.push_back(f);
    }
    const std::string path = std::string("data/stg4/") + s.name + ".stg4_000";
    if (!stage.Save(path.c_str())) {
      std::fprintf(stderr, "make_flow_stages: cannot write %s/%s\n", root.c_str(), path.c_str());
      return 1;
    }
  }
  return 0;
}
