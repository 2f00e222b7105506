// "フローの操作": starts, finishes, pauses, resumes, deletes or ends flows of the running character
// or of one of its targets.
#include <cstdint>
#include <vector>

#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/condition_lists.h"
#include "stage/flow_limits.h"
#include "stage/flow_run.h"
#include "stage/stage_host.h"

namespace {

enum eFlowOp { kOpStart = 0, kOpFinish = 1, kOpPause = 2, kOpResume = 3, kOpDelete = 4, kOpEnd = 5 };
enum eFlowScope { kScopeThis = 0, kScopeOthers = 1, kScopeById = 2 };

std::int32_t Param(const cEdCmd& cmd, std::size_t i) { return i < cmd.Params.size() ? cmd.Params[i] : 0; }

// Applies the operation to instance `index` of `owner`; false when the instance is to be removed at
// once (the caller removes all such together).
bool Operate(int op, cChara& owner, int index, cChara& current) {
  cFlowRun& run = owner.vecFlowRun[static_cast<std::size_t>(index)];
  // A flow another object removed is gone, though its place waits for the owner's frame step.
  if (run.bRemoved) return true;
  // Each operation goes through the owner's timed animations: the frame's work.
  if (!TakeFrameCmds(1 + static_cast<std::int64_t>(owner.lstTimedAnime.size()))) return true;
  switch (op) {
    case kOpStart: {
      run.Stop(owner);
      owner.RemoveTimedAnimes(run.nId);
      // Stopped, not started again: the start running it (maybe this very command's) then ends.
      if (!run.MayRestart()) {
        run.bAbort = 1;
        break;
      }
      // A flow of the stage start runs itself inside Start; the running flow stays the current one.
      cFlowRun* flow = lpPlayScene ? lpPlayScene->pCurFlowRun : nullptr;
      cActionElem* elem = lpPlayScene ? lpPlayScene->pCurElem : nullptr;
      run.Start();
      if (lpPlayScene) {
        lpPlayScene->pCurFlowRun = flow;
        lpPlayScene->pCurElem = elem;
      }
      run.bAbort = 1;
      break;
    }
    case kOpFinish:
      run.Stop(owner);
      owner.RemoveTimedAnimes(run.nId);
      run.bAbort = 1;
      break;
    case kOpPause:
      run.Pause();
      owner.EndTimedAnimes(run.nId);
      run.bAbort = 1;
      break;
    case kOpResume:
      run.Resume();
      owner.ResumeTimedAnimes(run.nId);
      break;
    case kOpDelete:
      if (&owner == &current) {
        // The running character may be inside this very flow: it goes at the end of its frame step.
        run.bDelete = 1;
        owner.bFlowsToDelete = 1;
        run.bAbort = 1;
      } else if (owner.HasFlowInStart()) {
        // Another object's flow list keeps its places while one of its flows runs its start; the
        // flow is gone all the same, as if removed at once: stopped here, never started or run
        // again, taken out of the list at the end of the owner's frame step.
        run.Stop(owner);
        owner.RemoveTimedAnimes(run.nId);
        run.bRemoved = 1;
        run.bDelete = 1;
        owner.bFlowsToDelete = 1;
        run.bAbort = 1;
      } else {
        return false;
      }
      break;
    case kOpEnd:
      run.End(owner);
      owner.RemoveTimedAnimes(run.nId);
      run.bAbort = 1;
      break;
    default: break;
  }
  return true;
}

}  // namespace

void CmdFlowOperation(cChara& chara, cActionElem& elem) {
  if (!elem.pCmd) return;
  const cEdCmd& cmd = *elem.pCmd;
  if (cmd.pCond && cmd.pCond->bEnabled && !CheckCondList(cmd.pCond->Conds, cmd.pCond->nMode, chara)) return;
  const int op = Param(cmd, 0);
  const int scope = Param(cmd, 1);
  const int flowId = Param(cmd, 2);
  const int targetNo = Param(cmd, 3);
  if (op < kOpStart || op > kOpEnd) return;

  cChara* target = &chara;
  if (targetNo >= 1 && targetNo <= kTargetSlots) {
    target = targetNo <= static_cast<int>(chara.vecTarget.size()) ? chara.vecTarget[targetNo - 1] : nullptr;
    if (!target) return;
  }
  cFlowRun* current = lpPlayScene ? lpPlayScene->pCurFlowRun : nullptr;
  // Looking through the flows is the frame's work: a long list of such commands over many flows
  // stops once the frame's budget is spent.
  const cChara& looked = scope == kScopeById ? *target : chara;
  if (!TakeFrameCmds(1 + static_cast<std::int64_t>(looked.vecFlowRun.size()))) return;

  switch (scope) {
    // The running character's own flows are never removed at once (only marked).
    case kScopeThis:
      for (std::size_t i = 0; i < chara.vecFlowRun.size(); ++i) {
        if (&chara.vecFlowRun[i] != current) continue;
        Operate(op, chara, static_cast<int>(i), chara);
        break;
      }
      break;
    case kScopeOthers:
      for (std::size_t i = 0; i < chara.vecFlowRun.size(); ++i)
        if (&chara.vecFlowRun[i] != current) Operate(op, chara, static_cast<int>(i), chara);
      break;
    case kScopeById: {
      if (flowId == 0) return;
      std::vector<char> gone;  // another object's flows removed at once, all in one pass
      for (std::size_t i = 0; i < target->vecFlowRun.size(); ++i) {
        const cFlowRun& run = target->vecFlowRun[i];
        if (!run.pFlow || run.pFlow->nId != flowId) continue;
        if (Operate(op, *target, static_cast<int>(i), chara)) continue;
        gone.resize(target->vecFlowRun.size(), 0);
        gone[i] = 1;
      }
      if (!gone.empty()) target->RemoveFlows(gone);
      break;
    }
    default: break;
  }
}
