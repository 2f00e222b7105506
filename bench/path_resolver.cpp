// Resolving 10,000 mixed-case data paths against a folder of 2,000 files (goal: under 20 ms in
// all). Warm: the folder listings are already taken. Cold: every batch lists the folders anew.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/file_system.h"

namespace {

constexpr int kFiles = 2000;
constexpr int kLookups = 10000;

// A project folder with 2,000 stage files whose names differ in case from the names asked for.
class Project {
 public:
  Project() {
    char tmpl[] = "/tmp/bench-paths-XXXXXX";
    m_root = mkdtemp(tmpl);
    std::filesystem::create_directories(m_root + "/Data/Stg4");
    for (int i = 0; i < kFiles; ++i) {
      char name[64];
      std::snprintf(name, sizeof(name), "/Data/Stg4/Stage%04d.STG4_%03d", i, i % 1000);
      std::ofstream(m_root + name) << "x";
    }
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd))) m_oldCwd = cwd;
    if (chdir(m_root.c_str()) != 0) std::abort();
    std::srand(12345);
    for (int i = 0; i < kLookups; ++i) {
      int n = std::rand() % kFiles;
      char name[64];
      std::snprintf(name, sizeof(name), "data\\stg4\\stage%04d.stg4_%03d", n, n % 1000);
      std::string s = name;
      for (char& c : s)  // mixed case, different for every lookup
        if (c >= 'a' && c <= 'z' && (std::rand() & 1)) c = static_cast<char>(c - 'a' + 'A');
      m_asked.push_back(s);
      std::snprintf(name, sizeof(name), "Data/Stg4/Stage%04d.STG4_%03d", n, n % 1000);
      m_disk.push_back(name);
    }
  }
  ~Project() {
    if (!m_oldCwd.empty() && chdir(m_oldCwd.c_str()) != 0) std::perror("chdir");
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  const std::vector<std::string>& Asked() const { return m_asked; }
  const std::vector<std::string>& Disk() const { return m_disk; }

 private:
  std::string m_root, m_oldCwd;
  std::vector<std::string> m_asked, m_disk;
};

Project& TheProject() {
  static Project p;
  return p;
}

void ResolveAll(benchmark::State& state, bool cold) {
  Project& p = TheProject();
  plat::ForgetDirectoryListings();
  bool allFound = true;
  for (auto _ : state) {
    if (cold) plat::ForgetDirectoryListings();
    for (int i = 0; i < kLookups; ++i) allFound &= plat::ResolvePath(p.Asked()[i]) == p.Disk()[i];
  }
  if (!allFound) state.SkipWithError("a name was not resolved to its file");
  state.SetItemsProcessed(state.iterations() * kLookups);
}

void BM_Resolve10000Warm(benchmark::State& state) { ResolveAll(state, false); }
void BM_Resolve10000Cold(benchmark::State& state) { ResolveAll(state, true); }

// FileExists adds one stat per name to confirm the file is still there.
void BM_FileExists10000(benchmark::State& state) {
  Project& p = TheProject();
  bool all = true;
  for (auto _ : state)
    for (const std::string& s : p.Asked()) all &= plat::FileExists(s);
  if (!all) state.SkipWithError("a file was not found");
}

BENCHMARK(BM_Resolve10000Warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resolve10000Cold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileExists10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
