// The protagonist's tick of flows, the commands of an item it takes and the icon that rises when it
// takes one.
#include <utility>

#include "frontend/system_data.h"
#include "play/play_scene.h"
#include "shell/guarded_access.h"
#include "stage/item_object.h"
#include "stage/param_info.h"
#include "stage/player.h"

namespace {

constexpr int kTriggerDeath = 3;
constexpr int kItemCmdArrange = 23;

double ScrollSpeed(const cScroll& s) { return s.bAtEdge ? 0 : s.dSpeed; }

}  // namespace

int cPlayer::FrameStep(int deathOnly) {
  cPlayScene* scene = lpPlayScene;
  if (scene) {
    scene->pCurObj = this;
    scene->bDefeatCheck = 0;
  }

  // Movement commands set the speeds anew each tick; what is left is the scroll's own motion.
  const cScroll& sx = ObjScrollX();
  const cScroll& sy = ObjScrollY();
  if (SystemData.bCompat214) {
    if (!bFloat) {
      dSpeedX = 0;
    } else {
      dSpeedX = ScrollSpeed(sx);
      dSpeedY = ScrollSpeed(sy);
    }
  } else if (bScrollLock) {
    dSpeedX = ScrollSpeed(sx);
    if (bFloat) dSpeedY = ScrollSpeed(sy);
  } else {
    dSpeedX = 0;
    if (bFloat) dSpeedY = 0;
  }

  bMoveDisabled = 0;
  bMovedThisFrame = 0;
  bDecelX = bDecelY = 1;
  bJumpTicked = 0;
  if (nCrushGrace > 0) --nCrushGrace;
  StartScheduledAnimes();

  for (std::size_t i = 0; i < vecFlowRun.size(); ++i) {
    cFlowRun& run = vecFlowRun[i];
    if (!run.bRunning) continue;
    if (!run.pFlow || run.pFlow->Cmds.empty()) {
      run.Stop(*this);
      continue;
    }
    if (run.bPaused || run.bEnded) continue;
    const bool deathFlow = run.pFlow->nTrigger == kTriggerDeath;
    if (deathOnly && !deathFlow) continue;
    if (run.Step()) run.Stop(*this);
    if (!deathOnly && !deathFlow && nHP <= 0) return 1;
  }

  if (scene) {
    scene->pCurObj = nullptr;
    scene->pCurFlowRun = nullptr;
    scene->pCurElem = nullptr;
  }

  // Flow changes of the items taken while the flows ran take effect now, outside the flows.
  std::vector<cEdCmd> queued = std::move(QueuedFlowCmds);
  QueuedFlowCmds.clear();
  for (const cEdCmd& cmd : queued) FlowChangeCmd(*this, cmd, 1);

  if (bFlowsToDelete) {
    for (std::size_t i = 0; i < vecFlowRun.size();) {
      if (vecFlowRun[i].bDelete)
        RemoveFlow(static_cast<int>(i));
      else
        ++i;
    }
    bFlowsToDelete = 0;
  }
  if (bLettersChanged) {
    for (std::size_t l = 0; l < vecLetterStopped.size() && l < vecLetterRunning.size(); ++l) {
      if (vecLetterStopped[l]) vecLetterRunning[l] = vecLetterStopped[l] = 0;
    }
    bLettersChanged = 0;
  }

  if (!bMovedThisFrame && dAccelX == 0 && dAccelY == 0) anime.Change(bFloat ? 2 : 0, 1);

  if (!bJumpTicked) {
    nJumpHold = 0;
    bJumpArmed = 1;
    bCeilingStop = 0;
  }
  return nHP <= 0 ? 1 : 0;
}

int cPlayer::RunItemCommands(const std::vector<cEdCmd>& cmds) {
  if (lpPlayScene) lpPlayScene->nItemMsgChain = 0;
  for (const cEdCmd& original : cmds) {
    // The item keeps its own list as it was; the changes apply to this run of the command.
    cEdCmd cmd = original;
    if (cmd.nKind != kItemCmdArrange) {
      ApplyPlayerPendingChanges(cmd, *this);
      PendingChanges.clear();
    }
    const int r = VecAt(ItemCmdHandlers, cmd.nKind)(*this, cmd);
    if (nHP <= 0) return 2;
    if (r) return r;
  }
  return nHP <= 0 ? 2 : 0;
}

void cPlayer::PopupIcon(int kind, int number, int sub) {
  if (!lpPlayScene) return;
  cMsgText icon;
  icon.Setup(2, "", kind, number, sub, 4, 0, 0, 0, 0, 0, 1, 2, 30, 0, nId, 0, 0, 0, 0, 0, 0, 0, 0);
  lpPlayScene->lstMsgText.push_back(icon);
}
