// Running the code of a "コードの実行" command, as a flow that runs every frame does (goal: a typical
// code under 5 µs, so that a few hundred characters running one each per frame cost well under a
// millisecond). The long texts show that the time grows with the length of a text and no faster,
// however its groups, calls and operators are arranged (goal: the complexity fits O(N); the
// longest, 5,119 bytes, in well under a millisecond).
#include <benchmark/benchmark.h>

#include <cstdint>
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

// Texts of about n bytes: one group inside another, sums of ones, calls inside calls.
std::string NestedGroups(std::int64_t n) { return std::string(n / 2, '(') + "1" + std::string(n / 2, ')'); }
std::string FlatSums(std::int64_t n) {
  std::string s = "1";
  while (static_cast<std::int64_t>(s.size()) + 4 <= n) s += " + 1";
  return s;
}
std::string NestedCalls(std::int64_t n) {
  std::string s = "1";
  while (static_cast<std::int64_t>(s.size()) + 8 <= n) s = "rand(" + s + ",1)";
  return s;
}

void RunLong(benchmark::State& state, std::string (*make)(std::int64_t)) {
  const std::string text = make(state.range(0));
  RunText(state, text);
  state.SetComplexityN(static_cast<std::int64_t>(text.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_CodeNestedGroups(benchmark::State& state) { RunLong(state, NestedGroups); }
void BM_CodeFlatSums(benchmark::State& state) { RunLong(state, FlatSums); }
void BM_CodeNestedCalls(benchmark::State& state) { RunLong(state, NestedCalls); }

BENCHMARK(BM_CodeTypical);
BENCHMARK(BM_CodeFlat);
BENCHMARK(BM_CodeNested);
BENCHMARK(BM_CodeNestedGroups)->RangeMultiplier(4)->Range(64, 5119)->Complexity();
BENCHMARK(BM_CodeFlatSums)->RangeMultiplier(4)->Range(64, 5119)->Complexity();
BENCHMARK(BM_CodeNestedCalls)->RangeMultiplier(4)->Range(64, 5119)->Complexity();

}  // namespace

BENCHMARK_MAIN();
