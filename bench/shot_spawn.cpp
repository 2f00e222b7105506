// The life of one shot among many: a character fires a shot that homes in on its target (so the shot
// stands in the shooter's and the target's links and in the list of its force) while N shots of the
// same shooter and target are alive, and the shot is erased again, as the play frame erases a shot
// that ends. Goal: the time flat from 1,000 to 16,000 live shots (the complexity fits O(1); it grew
// with the live shots, a linear search and a temporary shot that unlinked itself), a few µs a shot.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "play/play_scene.h"
#include "records/command.h"
#include "records/shot.h"
#include "records/stage.h"
#include "stage/chara_object.h"
#include "stage/shot_group.h"
#include "support/floating_chara.h"
#include "support/test_scroll.h"

namespace {

// A computer-controlled 32 x 32 character of a force, floating on the screen.
void Prepare(cChara& c, int id, int force, int sx, int sy) { PrepareFloatingChara(c, id, 1, force, sx, sy); }

void BM_ShotAmongMany(benchmark::State& state) {
  const cStage savedStage = LoadedStage;
  LoadedStage.SetHitLevel(13);
  auto* scene = new cPlayScene();
  lpPlayScene = scene;
  SetTestScroll(scene->ScrollX, 0, 640, 40);
  SetTestScroll(scene->ScrollY, 1, 480, 30);
  scene->lstChara.emplace_back();
  cStageChara& shooter = scene->lstChara.back();
  Prepare(shooter, 1, 1, 200, 200);
  scene->lstChara.emplace_back();
  cStageChara& target = scene->lstChara.back();
  Prepare(target, 2, 0, 400, 200);
  shooter.SetTarget(1, &target, 0);

  cEdCmd cmd;
  cmd.nKind = kCmdShot;
  cmd.pShot = NewEdShot();
  cEdShot& def = *cmd.pShot;
  def.nCount = 1;
  def.nGuidance = 6;  // "ターゲットへ誘導"
  def.nGuideTarget = 1;
  cActionElem elem;
  elem.pCmd = &cmd;
  const auto live = static_cast<std::size_t>(state.range(0));
  while (scene->lstShot.size() < live) FireShotGroup(scene->lstShot, shooter, elem, def);

  for (auto _ : state) {
    FireShotGroup(scene->lstShot, shooter, elem, def);
    EraseShotNode(scene->lstShot, std::prev(scene->lstShot.end()));
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations());

  lpPlayScene = nullptr;
  delete scene;
  LoadedStage = savedStage;
}

BENCHMARK(BM_ShotAmongMany)->RangeMultiplier(4)->Range(1000, 16000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
