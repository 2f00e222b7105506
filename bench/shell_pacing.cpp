// The whole program for 600 frames (10 seconds at 60 frames per second) under SDL's dummy drivers:
// how much of a core the main thread uses while the game runs (from frame 10 to the last; the
// whole run with start-up and shutdown is given too), and how evenly frames are spaced.
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "play/frame_steps.h"
#include "shell/app_init.h"
#include "shell/game_main.h"
#include "shell/system_ini.h"

namespace {

std::vector<double> frameTimes;    // seconds, one per frame, from the frame driver's thread
std::vector<double> mainCpuTimes;  // the main thread's processor time at each of those frames
clockid_t mainCpuClock;
std::string mainStatusPath;  // /proc/self/task/<main thread>/status
long mainSwitchesAtFrame10 = -1;

// How often the main thread has gone to sleep and woken up so far.
long VoluntarySwitches(const std::string& statusPath) {
  FILE* f = std::fopen(statusPath.c_str(), "r");
  if (!f) return -1;
  char line[256];
  long n = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &n) == 1) break;
  std::fclose(f);
  return n;
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void BM_MainThreadAndFramePacing(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("PLAYER_HEADLESS", "1", 1);
  setenv("PLAYER_CLOSE_AFTER_FRAMES", "600", 1);
  char dir[] = "/tmp/player-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  // The player starts only on a project: the demo project's builder sits next to this program.
  char self[4096] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string tools = n > 0 ? std::string(self, n) : std::string();
  tools = tools.substr(0, tools.find_last_of('/') + 1);
  // The frame-rate text is what times the frames, so the project's System.ini switches it on.
  std::string make =
      tools + "make_demo " + dir + " >/dev/null && sed -i 's/^ShowFps=.*/ShowFps=2\r/' " + dir + "/System.ini";
  if (std::system(make.c_str()) != 0 || chdir(dir) != 0) {
    state.SkipWithError("the demo project could not be made (build make_demo first)");
    return;
  }
  setenv("PLAYER_LOCK_DIR", dir, 1);
  // The frame-rate text is drawn once per frame, after the scene: its calls time the frames.
  FrameHooks hooks;
  // The main thread (this one) is read from the game thread at each frame, so its use is measured
  // while the game runs, without the start-up (fonts, project files) and the shutdown around it.
  pthread_getcpuclockid(pthread_self(), &mainCpuClock);
  mainStatusPath = "/proc/self/task/" + std::to_string(gettid()) + "/status";
  hooks.drawFpsText = [](int, const char*) {
    frameTimes.push_back(Now());
    mainCpuTimes.push_back(CpuSeconds(mainCpuClock));
    if (frameTimes.size() == 11) mainSwitchesAtFrame10 = VoluntarySwitches(mainStatusPath);
  };
  SetFrameHooks(hooks);

  double wholeRunCpu = 0, wholeRunWall = 0;
  for (auto _ : state) {
    frameTimes.clear();
    mainCpuTimes.clear();
    double c0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), w0 = Now();
    int code = RunGame("", AppInit);
    long switchesAtEnd = VoluntarySwitches(mainStatusPath);
    if (mainSwitchesAtFrame10 >= 0 && switchesAtEnd >= 0 && frameTimes.size() > 11)
      state.counters["main_wakeups_per_frame"] =
          static_cast<double>(switchesAtEnd - mainSwitchesAtFrame10) / static_cast<double>(frameTimes.size() - 11);
    wholeRunCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - c0;
    wholeRunWall = Now() - w0;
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
  if (getenv("BENCH_DUMP"))
    for (double v : ms) std::fprintf(stderr, "%.1f\n", v);
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t first = 10, last = frameTimes.size() - 1;
  state.counters["main_cpu_percent"] =
      100.0 * (mainCpuTimes[last] - mainCpuTimes[first]) / (frameTimes[last] - frameTimes[first]);
  state.counters["main_cpu_percent_whole_run"] = 100.0 * wholeRunCpu / wholeRunWall;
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
