// Loading a large stage from disk: a 500 x 100 cell stage with 3,000 placed objects (2,000 blocks,
// 800 characters, 200 items) and 300 flows of 6 commands each spread over the characters.
// Target: at most 30 ms on one core for LoadStageForPlay (the read on the loader thread included).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "records/data_file.h"
#include "records/stage.h"
#include "records/stage_loader.h"

namespace {

// Owns a temporary folder and the stage file in it. The constructor makes the folder the working
// directory, so path is a bare file name that resolves only while the program stays there.
struct StageFile {
  std::string dir;
  std::string path;
  StageFile() {
    char tmpl[] = "/tmp/bench-stage-XXXXXX";
    dir = mkdtemp(tmpl);
    if (chdir(dir.c_str()) != 0) std::abort();
    path = "big.stg4_000";
    cStage s;
    s.nWidth = 500;
    s.nHeight = 100;
    for (int i = 0; i < 2000; ++i) {
      cEdBlock b;
      b.nImage = static_cast<std::int16_t>(1 + i % 50);
      b.nCellX = static_cast<std::int16_t>(i % 500);
      // Blocks fill rows 0 to 3, characters rows 50 and 51, items row 99, so no two objects share
      // a cell: block 1234 lands at column 234, row 2.
      b.nCellY = static_cast<std::int16_t>(i / 500);
      s.vecPlacedBlock.push_back(b);
    }
    for (int i = 0; i < 800; ++i) {
      cEdChara c;
      c.nImage = 3;
      c.nOperator = i == 0 ? 0 : 1;
      c.nCellX = static_cast<std::int16_t>(i % 500);
      c.nCellY = static_cast<std::int16_t>(50 + i / 500);
      // Only the first 300 characters carry a flow: five kCmdRush commands, then one kCmdStatus.
      if (i < 300) {
        cEdFlow f;
        f.nTrigger = 1;
        for (int k = 0; k < 6; ++k) {
          cEdCmd cmd;
          cmd.nKind = static_cast<std::int8_t>(k == 5 ? kCmdStatus : kCmdRush);
          cmd.nTime = 5;
          f.Cmds.push_back(cmd);
        }
        c.Flows.push_back(f);
      }
      s.vecPlacedChara.push_back(c);
    }
    for (int i = 0; i < 200; ++i) {
      cEdItem it;
      it.nCellX = static_cast<std::int16_t>(i);
      it.nCellY = 99;
      s.vecPlacedItem.push_back(it);
    }
    cDataFile* f = CreateDataFile(path.c_str());
    s.Write(f);
    // A failed write ends the program, since timing the load of a broken file would mean nothing.
    if (!CloseDataFile(f)) std::abort();
  }
  ~StageFile() {
    std::remove(path.c_str());
    if (chdir("/") == 0) rmdir(dir.c_str());
  }
};

// Built on the first call, which both benchmarks make before their timed loops, then shared until
// the program exits and the destructor removes it.
StageFile& File() {
  static StageFile file;
  return file;
}

// Each iteration fills a new cStage, so its construction and destruction are timed too.
void BM_ReadStage(benchmark::State& state) {
  const std::string& path = File().path;
  for (auto _ : state) {
    cStage s;
    if (!s.Load(path.c_str())) state.SkipWithError("stage did not load");
    benchmark::DoNotOptimize(s.vecPlacedChara.data());
  }
}
BENCHMARK(BM_ReadStage)->Unit(benchmark::kMillisecond);

void BM_LoadStageForPlay(benchmark::State& state) {
  const std::string& path = File().path;
  for (auto _ : state) {
    if (!LoadStageForPlay(path, 0, &StageStartCopy)) state.SkipWithError("stage did not load");
  }
}
BENCHMARK(BM_LoadStageForPlay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
