// Feeds arbitrary bytes to the stage reader and sets the stage up as the play scene does when it
// starts it: every character's flows built (loops unrolled, elements, animation schedules), the
// items set up, and the flows before the stage starts run with their restarts. No display: a wait
// that a command asks for is skipped, as it is while the program closes.
//
// Seed: when libFuzzer is given an empty corpus folder, a stage written by the record writer goes
// into it first: a protagonist whose flows before the stage start restart themselves and each
// other, a loop over animated commands that take no time, and a placed character that restarts and
// deletes the protagonist's flows through its target slot, and an item whose list loops.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"
#include "play/play_scene.h"
#include "records/database.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "shell/input.h"
#include "support/stage_builders.h"

namespace {

using stage_builders::AddVar;
using stage_builders::Character;
using stage_builders::Command;
using stage_builders::Flow;

constexpr std::size_t kMaxInput = std::size_t{4} << 20;
constexpr int kTriggerAlways = 0;
constexpr int kTriggerStageStart = 21;
constexpr int kTriggerNone = 22;

// "フローの操作": operation (0 start, 4 delete), scope (0 this flow, 2 by ID), ID, target slot.
cEdCmd FlowOp(int op, int scope, int id, int target) { return Command(16, {op, scope, id, target}); }

std::string SeedStage() {
  cStage s;
  s.SetDefaults();
  s.nWidth = 20;
  s.nHeight = 15;
  cEdCmd animated = Command(1, {}, 0);
  animated.nAnime = 1;
  const std::vector<cEdFlow> hero = {
      Flow(kTriggerStageStart, 1, {AddVar(), FlowOp(0, 0, 0, 0)}),
      Flow(kTriggerStageStart, 2, {FlowOp(0, 2, 3, 0), AddVar()}),
      Flow(kTriggerStageStart, 3, {FlowOp(0, 2, 2, 0), AddVar()}),
      Flow(kTriggerNone, 0, {Command(39, {1000, 2}, 0), animated, Command(1, {}, 0, 1)}),
      Flow(kTriggerAlways, 0, {FlowOp(0, 2, 1, 0), Command(1, {}, 0, 1)}),
  };
  std::vector<std::int32_t> target(16, 0);
  target[4] = 1;  // "主人公" into slot 1, over the whole stage
  const std::vector<cEdFlow> other = {
      Flow(kTriggerStageStart, 0, {Command(21, target), FlowOp(0, 2, 2, 1), FlowOp(4, 2, 3, 1)})};
  s.vecPlacedChara = {Character(2, 10, 0, hero), Character(5, 10, 1, other)};
  cEdItem item;
  item.nCellX = 8;
  item.nCellY = 10;
  cEdCmd loop = Command(24, {100, 1}, 0);
  loop.bItem = 1;
  cEdCmd change = Command(1, {0, 0}, 0);
  change.bItem = 1;
  change.Flows = {Flow(kTriggerStageStart, 4, {AddVar()})};
  item.Cmds = {loop, change};
  s.vecPlacedItem = {item};
  cDataFile* w = CreateDataMemory();
  s.Write(w);
  std::string bytes = w->Written();
  CloseDataFile(w);
  return bytes;
}

// The first folder named on the command line is the corpus libFuzzer reads and adds to.
void PlantSeed(int argc, char** argv) {
  namespace fs = std::filesystem;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    std::error_code ec;
    if (!fs::is_directory(argv[i], ec) || !fs::is_empty(argv[i], ec) || ec) return;
    std::ofstream(fs::path(argv[i]) / "seed_stage_flows", std::ios::binary) << SeedStage();
    return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("PLAYER_HEADLESS", "1", 0);
  // No frame loop can run here: the waits commands ask for are skipped, as while the program closes.
  plat::BeginClosing();
  Database.Reset();
  // Animation 1 plays two frames before it holds, so that commands that use it are scheduled.
  Database.m_Anime[1].Frames.resize(3);
  for (int i = 0; i < 3; ++i) {
    Database.m_Anime[1].Frames[static_cast<std::size_t>(i)].nTime = 1;
    Database.m_Anime[1].Frames[static_cast<std::size_t>(i)].bLockStart = i == 2;
  }
  PlantSeed(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  cDataFile* f = OpenDataMemory(std::string(reinterpret_cast<const char*>(data), size));
  if (!f) return 0;
  auto stage = std::make_unique<cStage>();
  stage->Read(f);
  if (!CloseDataFile(f) || !stage->HasProtagonist()) return 0;
  LoadedStage = std::move(*stage);
  SaveData.Reset();
  InputList.assign(1, cInput());
  auto scene = std::make_unique<cPlayScene>();
  lpPlayScene = scene.get();
  scene->SetStage(0, 1);
  lpPlayScene = nullptr;
  return 0;
}
