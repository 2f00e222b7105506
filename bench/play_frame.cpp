// Whole play frames, the ticks and the drawing of the field (nothing presented), on the busy stage of
// support/stress_stage.h in the demo project, under Direct3D 32-bit as the demo's System.ini asks:
// 150, 300, 600 and 1,200 characters near the start; 600 and 1,200 with every character awake; two
// opposing forces of 300 each; and the demo stage itself. Each case sets the stage up, plays until
// the start banner is over and 60 frames more, then times 300 frames.
// Targets: 600 characters at most 6 ms a frame, 1,200 at most 12 ms, the two forces at most 12 ms,
// the demo stage at most 2 ms; the time per awake character flat from 150 to 1,200.
// Also the stages of make_flow_stages whose flows spend a frame's whole budget of commands in every
// frame (restart_work) or hold as many flows as a character may (add_self): at most 200 ms a frame,
// so that such a stage stays responsive.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "records/free_stage.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "shell/app_init.h"
#include "shell/game_main.h"
#include "support/stress_stage.h"

namespace {

constexpr int kWarmUpFrames = 60;
constexpr int kTimedFrames = 300;

// The demo project in a temporary folder, which becomes the working folder, and the program
// initialised on it as the player is (main window, device, fonts, sound, global data).
bool ProgramReady() {
  static int ready = -1;
  if (ready >= 0) return ready != 0;
  ready = 0;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("PLAYER_HEADLESS", "1", 0);
  static char dir[] = "/tmp/player-bench-XXXXXX";
  if (!mkdtemp(dir)) return false;
  // The folder goes when the program ends.
  std::atexit([] {
    const std::string rm = std::string("rm -rf ") + dir;
    if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
  });
  setenv("PLAYER_LOCK_DIR", dir, 1);
  // The demo project's builder sits next to this program.
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string tools = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
  tools = tools.substr(0, tools.find_last_of('/') + 1);
  const std::string make = tools + "make_demo " + dir + " >/dev/null && " + tools + "make_flow_stages " + dir;
  if (std::system(make.c_str()) != 0 || chdir(dir) != 0) return false;
  if (!CreateMainWindow() || !AppInit("", plat::SW_SHOWNORMAL)) return false;
  ready = 1;
  return true;
}

// The play scene of a stage file, as a stage named at start-up begins: free play, one frame at a
// time without waiting or presenting, until `frames` frames of the play state have run.
cPlayScene* StartStage(const std::string& file) {
  bDirectStageStart = true;
  if (!StartFreeStage(file.c_str(), 0)) return nullptr;
  SceneManager.nPlayKind = 2;
  SceneManager.bRanking = 0;
  SceneManager.nGameType = 3;
  SceneManager.nMode = kModePlay;
  SceneManager.nPrevMode = kModeTitle;
  SceneManager.SwitchMode(kModePlay);
  return SceneManager.lpPlay;
}

void Frame(cPlayScene& scene) {
  SceneManager.SwitchMode(SceneManager.nMode);
  scene.Update();
}

int AwakeCharas(const cPlayScene& scene) {
  int n = 0;
  for (const cStageChara& c : scene.lstChara) n += c.bAwake != 0;
  return n;
}

void PlayFrames(benchmark::State& state, const std::string& file) {
  if (!ProgramReady()) {
    state.SkipWithError("the program could not start on the demo project (build make_demo and make_flow_stages first)");
    return;
  }
  cPlayScene* scene = StartStage(file);
  if (!scene) {
    state.SkipWithError("the stage did not load");
    return;
  }
  for (int i = 0; i < 400 && scene->nState != kPlayPlaying; ++i) Frame(*scene);
  for (int i = 0; i < kWarmUpFrames; ++i) Frame(*scene);
  long awake = 0, shots = 0;
  for (auto _ : state) {
    Frame(*scene);
    awake += AwakeCharas(*scene);
    shots += static_cast<long>(scene->lstShot.size());
  }
  if (scene->nState != kPlayPlaying) state.SkipWithError("play did not go on to the end");
  const double frames = static_cast<double>(state.iterations());
  state.counters["awake"] = static_cast<double>(awake) / frames;
  state.counters["shots"] = static_cast<double>(shots) / frames;
  state.counters["charas"] = static_cast<double>(scene->lstChara.size());
  SceneManager.SwitchMode(kModeTitle);
}

std::string WriteStage(const char* name, const StressStageOptions& opt) {
  const std::string file = std::string("data\\stg4\\") + name + ".stg4_000";
  std::string path = std::string("data/stg4/") + name + ".stg4_000";
  cStage stage = StressStage(opt);
  return stage.Save(path.c_str()) ? file : std::string();
}

void BM_StressStage(benchmark::State& state) {
  if (!ProgramReady()) {
    state.SkipWithError("the program could not start on the demo project (build make_demo and make_flow_stages first)");
    return;
  }
  StressStageOptions opt;
  opt.nCharas = static_cast<int>(state.range(0));
  opt.bAllAwake = state.range(1) != 0;
  char name[64];
  std::snprintf(name, sizeof name, "stress_%d_%d", opt.nCharas, opt.bAllAwake ? 1 : 0);
  PlayFrames(state, WriteStage(name, opt));
}

void BM_TwoForces(benchmark::State& state) {
  if (!ProgramReady()) {
    state.SkipWithError("the program could not start on the demo project (build make_demo and make_flow_stages first)");
    return;
  }
  StressStageOptions opt;
  opt.nCharas = 600;
  opt.bTwoForces = true;
  opt.bAllAwake = true;
  PlayFrames(state, WriteStage("two_forces", opt));
}

void BM_DemoStage(benchmark::State& state) { PlayFrames(state, "data\\stg4\\demo.stg4_000"); }

void BM_FlowLimitStage(benchmark::State& state, const char* name) {
  PlayFrames(state, std::string("data\\stg4\\") + name + ".stg4_000");
}

}  // namespace

// Arguments: characters, every character awake.
BENCHMARK(BM_StressStage)
    ->Args({150, 0})
    ->Args({300, 0})
    ->Args({600, 0})
    ->Args({1200, 0})
    ->Args({600, 1})
    ->Args({1200, 1})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoForces)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoStage)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FlowLimitStage, restart_work, "restart_work")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FlowLimitStage, add_self, "add_self")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
