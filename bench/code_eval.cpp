// Running the code of a "コードの実行" command, as a flow that runs every frame does (goal: a typical
// code under 5 µs, so that a few hundred characters running one each per frame cost well under a
// millisecond).
#include <benchmark/benchmark.h>

#include <string>

#include "stage/run_code.h"
#include "support/code_fake_host.h"

namespace {

// A counter, a percentage and a dice roll: the kind of code a stage's characters run each frame.
const std::string kTypical = "my.v1 = my.v1 + 1 S3 = (my.hp * 100) / my.mhp C12 = rand(1, 6) + tg.v2";
const std::string kFlat = "my.v1 = my.v1 + 1 S3 = my.hp * 100 / my.mhp";
const std::string kNested = "C1 = ((((1 + 2) * 3) - (4 / (5 - 3))) % 7) + rand(rand(1, 3), (6 * 2))";

void RunText(benchmark::State& state, const std::string& text) {
  FakeChara me, tg;
  me.targets[0] = &tg;
  FakeCodeHost host;
  for (auto _ : state) {
    me.vars[1] = 0;
    benchmark::DoNotOptimize(RunCode(text, AsChara(me), host));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CodeTypical(benchmark::State& state) { RunText(state, kTypical); }
void BM_CodeFlat(benchmark::State& state) { RunText(state, kFlat); }
void BM_CodeNested(benchmark::State& state) { RunText(state, kNested); }

BENCHMARK(BM_CodeTypical);
BENCHMARK(BM_CodeFlat);
BENCHMARK(BM_CodeNested);

}  // namespace

BENCHMARK_MAIN();
