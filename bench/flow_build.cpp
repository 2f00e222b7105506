// Building a character's flows: one flow of n commands, every one an animated wait of time 0, as a
// loop over such a wait unrolls to (the longest list a flow can have is 100,000 commands). No wait
// takes time, so the schedule of every animation looks back over the whole flow before it.
// Target: linear in n, at most 100 ms on one core at n = 100,000 (the stage set-up builds this once
// for each character that carries the flow, and again at each retry).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "records/database.h"
#include "records/stage.h"
#include "stage/chara_object.h"

namespace {

void BM_BuildAnimatedFlow(benchmark::State& state) {
  Database.Reset();
  // Animation 1 plays two frames of a tenth of a second before it holds.
  Database.m_Anime[1].Frames.resize(3);
  for (int i = 0; i < 3; ++i) {
    Database.m_Anime[1].Frames[static_cast<std::size_t>(i)].nTime = 1;
    Database.m_Anime[1].Frames[static_cast<std::size_t>(i)].bLockStart = i == 2;
  }
  LoadedStage.SetHitLevel(11);
  cEdCmd wait;
  wait.nKind = 1;
  wait.nAnime = 1;
  cEdFlow flow;
  flow.nTrigger = 22;
  flow.Cmds.assign(static_cast<std::size_t>(state.range(0)), wait);
  cEdChara def;
  def.Flows = {flow};
  for (auto _ : state) {
    cChara c;
    c.Setup(&def, 640, 640, 0);
    c.BuildFlows(c.charDef.Flows, 0, -1);
    benchmark::DoNotOptimize(c.vecFlowRun[0].vecAnimeCue.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildAnimatedFlow)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
