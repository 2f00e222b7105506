// Reading a large record file from memory: 100,000 list elements with strings; and flows nested
// deep, whose reading must take time in proportion to their size (a file at the depth bound), and
// must stop at the bound however deep the file goes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "records/data_record.h"
#include "records/flow.h"
#include "records/record_lists.h"
#include "support/nested_flows.h"

namespace {

class cBenchItem : public cDataRecord {
 public:
  cBenchItem() { Clear(); }
  void BuildFields(int) override {
    ClearFieldList();
    AddField4(&a);
    AddField4(&b);
    AddField2(&c);
    AddField1(flags, 6);
    AddField8(&d);
    AddString(&name);
    AddString(&text);
  }
  std::int32_t a, b;
  std::int16_t c;
  std::uint8_t flags[6];
  double d;
  std::string name, text;
};

class cBenchFile : public cDataRecord {
 public:
  cBenchFile() { Clear(); }
  void BuildFields(int) override {
    ClearFieldList();
    AddField4(&n);
  }
  void Read(cDataFile* f) override {
    cDataRecord::Read(f);
    if (!f->Failed()) ReadRecordList(f, items);
  }
  void Write(cDataFile* f) override {
    cDataRecord::Write(f);
    WriteRecordList(f, items);
  }
  std::int32_t n;
  std::vector<cBenchItem> items;
};

std::string MakeFile() {
  cBenchFile file;
  file.items.resize(100000);
  for (int i = 0; i < 100000; ++i) {
    auto& e = file.items[i];
    e.a = i;
    e.b = -i;
    e.d = i * 0.5;
    e.name = "キャラクター" + std::to_string(i);
    e.text = "これは説明の文章です。行が続きます。" + std::to_string(i * 7);
  }
  cDataFile* f = CreateDataMemory();
  file.Write(f);
  std::string bytes = f->Written();
  CloseDataFile(f);
  return bytes;
}

void BM_ReadLargeRecordFile(benchmark::State& state) {
  static const std::string bytes = MakeFile();
  for (auto _ : state) {
    cDataFile* f = OpenDataMemory(bytes);
    cBenchFile file;
    file.Read(f);
    if (!CloseDataFile(f) || file.items.size() != 100000) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(file.items.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadLargeRecordFile)->Unit(benchmark::kMillisecond);

// Heap in use while the file is read, against the size of the file: the file's bytes plus the
// records made from them (peak), the records alone, and what the reader holds beyond the bytes it
// reads from and the records it makes (nothing, when every count is checked before allocating).
// Blocks that malloc maps by themselves are counted too, whatever its threshold at the time.
std::size_t HeapInUse() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void BM_ReadLargeRecordFileMemory(benchmark::State& state) {
  static const std::string bytes = MakeFile();
  for (auto _ : state) {
    std::size_t before = HeapInUse();
    cDataFile* f = OpenDataMemory(bytes);
    std::size_t fileOnly = HeapInUse() - before;
    cBenchFile file;
    file.Read(f);
    std::size_t withFile = HeapInUse() - before;
    CloseDataFile(f);
    std::size_t recordsOnly = HeapInUse() - before;
    const double size = static_cast<double>(bytes.size());
    state.counters["peak_over_file"] = static_cast<double>(withFile) / size;
    state.counters["records_over_file"] = static_cast<double>(recordsOnly) / size;
    state.counters["reader_extra_over_file"] =
        (static_cast<double>(withFile) - static_cast<double>(recordsOnly) - static_cast<double>(fileOnly)) / size;
  }
}
BENCHMARK(BM_ReadLargeRecordFileMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// A list of flows nesting `depth` commands, read: per level one flow and one command (the time per
// level should stay the same at every depth: the big-O fit says "N").
void BM_ReadNestedFlows(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const std::string bytes = ByteBuilder().I32(819).bytes + nested::FlowList(depth);
  for (auto _ : state) {
    cDataFile* f = OpenDataMemory(bytes);
    std::vector<cEdFlow> flows;
    const bool read = ReadFlowList(f, flows);
    if (!CloseDataFile(f) || !read) state.SkipWithError("the nested flows were not read");
    benchmark::DoNotOptimize(flows.data());
  }
  state.SetComplexityN(depth);
  state.counters["levels_per_s"] =
      benchmark::Counter(static_cast<double>(depth), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadNestedFlows)->RangeMultiplier(2)->Range(8, 256)->Complexity();

// Flows nested far deeper than the bound: the read is refused where the bound is passed, so the time
// does not grow with the file (the fit says "(1)").
void BM_RefuseNestedFlows(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const std::string bytes = ByteBuilder().I32(819).bytes + nested::FlowList(depth);
  for (auto _ : state) {
    // Copying the file into the reader takes time with its size: it is not what is measured.
    state.PauseTiming();
    cDataFile* f = OpenDataMemory(bytes);
    state.ResumeTiming();
    std::vector<cEdFlow> flows;
    const bool read = ReadFlowList(f, flows);
    state.PauseTiming();
    if (CloseDataFile(f) || read) state.SkipWithError("the nested flows were read");
    state.ResumeTiming();
    benchmark::DoNotOptimize(flows.data());
  }
  state.SetComplexityN(depth);
}
BENCHMARK(BM_RefuseNestedFlows)->RangeMultiplier(4)->Range(1024, 65536)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
