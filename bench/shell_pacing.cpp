// The whole program for 600 frames (10 seconds at 60 frames per second) under SDL's dummy drivers:
// how much of a core the main thread uses while the game runs, and how evenly frames are spaced.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "frontend/frame_steps.h"
#include "shell/app_init.h"
#include "shell/game_main.h"
#include "shell/system_ini.h"

namespace {

std::vector<double> frameTimes;  // seconds, one per frame, from the frame driver's thread

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void BM_MainThreadAndFramePacing(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("PLAYER_HEADLESS", "1", 1);
  setenv("PLAYER_CLOSE_AFTER_FRAMES", "600", 1);
  char dir[] = "/tmp/player-bench-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) {
    state.SkipWithError("no temporary folder");
    return;
  }
  setenv("PLAYER_LOCK_DIR", dir, 1);
  // The frame-rate text is drawn once per frame, after the scene: its calls time the frames.
  SystemIni.ShowFps = 2;
  FrameHooks hooks;
  hooks.drawFpsText = [](int, const char*) { frameTimes.push_back(Now()); };
  SetFrameHooks(hooks);

  double cpu = 0, wall = 0;
  for (auto _ : state) {
    frameTimes.clear();
    double c0 = ThreadCpu(), w0 = Now();
    int code = RunGame("", AppInit);
    cpu = ThreadCpu() - c0;
    wall = Now() - w0;
    if (code != 0) state.SkipWithError("the program did not end normally");
  }
  std::vector<double> ms;
  // The first frames include start-up; the intervals from frame 10 on are the steady state.
  for (std::size_t i = 11; i < frameTimes.size(); ++i) ms.push_back((frameTimes[i] - frameTimes[i - 1]) * 1000.0);
  if (ms.empty()) return;
  double mean = 0;
  for (double v : ms) mean += v;
  mean /= ms.size();
  double var = 0;
  for (double v : ms) var += (v - mean) * (v - mean);
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  state.counters["main_cpu_percent"] = 100.0 * cpu / wall;
  state.counters["frames"] = static_cast<double>(frameTimes.size());
  state.counters["interval_mean_ms"] = mean;
  state.counters["interval_sd_ms"] = std::sqrt(var / ms.size());
  state.counters["interval_min_ms"] = sorted.front();
  state.counters["interval_p99_ms"] = sorted[sorted.size() * 99 / 100];
  state.counters["interval_max_ms"] = sorted.back();
  std::string cmd = std::string("rm -rf ") + dir;
  if (std::system(cmd.c_str()) != 0) {
  }
}

BENCHMARK(BM_MainThreadAndFramePacing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
