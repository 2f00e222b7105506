#include "stage/flow_run.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/log.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/flow_limits.h"
#include "stage/param_info.h"
#include "stage/stage_host.h"

namespace {

constexpr int kTriggerAlways = 0;
constexpr int kTriggerStageStart = 21;
constexpr int kFirstInstantKind = 16;
// Starts nest when the commands a flow of the stage start runs inside its start restart another
// such flow; how deeply is bounded with the item lists they take (kMaxFlowDepth). No project
// begins more starts inside others in one frame than this (after each nested start ends, the next
// restart can start the same flows again: unbounded, a dozen flows that restart one another would
// never end).
constexpr int kMaxNestedStarts = 10000;

int nStartDepth = 0;    // starts running their commands now, one inside the other
int nNestedStarts = 0;  // starts begun inside others in this frame

// A message that neither erases nor waits for a button: it keeps the message chain going.
bool ChainsMessage(const cEdCmd& cmd) {
  return cmd.FlowKind() == kCmdMessage && cmd.Params.size() > 15 && cmd.Params[15] == 0 && cmd.Params[6] == 0;
}

// The letter of a flow (1..26), or 0 for none and for values no editor writes.
int FlowLetter(const cEdFlow* flow) {
  if (!flow) return 0;
  const int id = flow->nId;
  return id >= 1 && id < kFlowLetters ? id : 0;
}

void MarkLetterStopped(cChara* owner, const cEdFlow* flow) {
  const int letter = FlowLetter(flow);
  if (!letter || !owner) return;
  VecAt(owner->vecLetterStopped, letter) = 1;
  owner->bLettersChanged = 1;
}

cChara* CurrentChara() { return lpPlayScene ? lpPlayScene->pCurObj : nullptr; }

// A tick count from a quotient: a speed of 0 never arrives (the longest time), 0 / 0 takes none.
std::int32_t TicksFrom(double t) {
  if (std::isnan(t)) return 0;
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

}  // namespace

void ExecActionElement(cChara& chara, cActionElem& elem) {
  if (!elem.pCmd) return;
  const int kind = elem.pCmd->FlowKind();
  if (kind < 0 || kind >= kCmdKindCount) return;
  if (ActionExecutor exec = ExecutorTable[kind]) exec(chara, elem);
}

void cActionElem::Reset() {
  nRemain = nTime;
  bDone = 0;
  nTargetX = nTargetY = 0;
  nAngle = 0;
  lstPoints.clear();
  dVx = dVy = 0;
  nFacingReq = 0;
  nCounter = 0;
  bStarted = 0;
  dPhaseX = dPhaseY = 0;
  nSavedFacing = 0;
  nSubState = 0;
  if (!pCmd || pCmd->FlowKind() == kCmdArrange || !lpPlayScene) return;
  cFlowRun* flow = lpPlayScene->pCurFlowRun;
  if (!flow || flow->lstPendingChanges.empty()) return;
  if (cChara* chara = CurrentChara()) ApplyPendingChanges(*pCmd, *chara, flow);
  flow->lstPendingChanges.clear();
}

int cActionElem::Exec() {
  if (lpPlayScene) lpPlayScene->pCurElem = this;
  if (cChara* chara = CurrentChara()) ExecActionElement(*chara, *this);
  if (--nRemain > 0) return 0;
  nRemain = 0;
  return 1;
}

void cActionElem::MoveTime(const cEdCmd& cmd, int n) {
  if (!cmd.pMove) return;
  const cEdMove& m = *cmd.pMove;
  double d = m.nDistance;
  if (m.nDistanceStep != 0) d += static_cast<double>(n) * m.nDistanceStep;
  if (m.nDistanceUnit != 1) d *= 16;
  switch (m.nSpeedMode) {
    case 1:
      // A time of 0 ticks still covers the distance, in one tick.
      dSpeed = d / (nTime > 0 ? nTime : 1);
      break;
    case 2:
      nTime = TicksFrom(d / dSpeed);
      if (!SystemData.bCompat695 && nTime < 0)
        nTime = nTime == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -nTime;
      break;
    default: break;
  }
}

void cFlowRun::Start() {
  // Each start goes through every element (and a flow of the stage start runs them): the frame's work.
  CountFrameCmds(StartCost());
  bRunning = 1;
  nCurrent = 0;
  nTicks = 0;
  bMsgChain = 0;
  for (cActionElem& e : vecElem) e.bDone = 0;
  bStartedThisFrame = 1;
  const int trigger = pFlow ? pFlow->nTrigger : -1;
  cChara* chara = CurrentChara();
  if (trigger == kTriggerAlways && chara) {
    if (const int letter = FlowLetter(pFlow)) {
      VecAt(chara->vecLetterRunning, letter) = 1;
      VecAt(chara->vecLetterStarted, letter) = 1;
    }
  }
  if (vecElem.empty() || trigger != kTriggerStageStart) return;

  // A flow before the stage starts does everything at once: only its instant commands that do not wait.
  if (lpPlayScene) lpPlayScene->pCurFlowRun = this;
  bAbort = 0;
  nCurrent = 0;
  // Marked as running its start for as long as the loop runs, also when it is left by an error.
  struct cStarting {
    explicit cStarting(cFlowRun& r) : run(r) {
      if (nStartDepth > 0) ++nNestedStarts;
      ++nStartDepth;
      run.bStarting = 1;
    }
    ~cStarting() {
      run.bStarting = 0;
      --nStartDepth;
    }
    cFlowRun& run;
    const cFlowNesting nesting;
  };
  {
    const cStarting starting(*this);
    for (; nCurrent < static_cast<std::int32_t>(vecElem.size()); ++nCurrent) {
      cActionElem& e = vecElem[static_cast<std::size_t>(nCurrent)];
      if (!e.pCmd || e.pCmd->FlowKind() < kFirstInstantKind || !e.pCmd->bParallel) continue;
      e.Reset();
      if (!e.Exec()) DebugBoxPrintf("使用時間0なので、ここにくることはあり得ないはず！");
      if (bAbort) break;
      e.bDone = 1;
    }
  }
  StopFor(chara);
}

void NewFlowFrame() {
  nNestedStarts = 0;
  NewFrameCmdBudget();
}

std::int64_t cFlowRun::StartCost() const { return 1 + static_cast<std::int64_t>(vecElem.size()); }

bool cFlowRun::MayRestart() const {
  // A flow that runs nothing inside its start cannot nest.
  if (pFlow && pFlow->nTrigger == kTriggerStageStart && !vecElem.empty()) {
    if (bStarting) {
      NoteRestartStopped(false);
      return false;
    }
    if (!MayNestFlows() || (nStartDepth > 0 && nNestedStarts >= kMaxNestedStarts)) {
      NoteRestartStopped(true);
      return false;
    }
  }
  // Restarts do not end a frame's work by their count but by what they run: a long flow restarted
  // again and again within a frame stops once the frame's budget is spent.
  return FrameCmdsFit(StartCost());
}

int cFlowRun::Step() {
  if (lpPlayScene) lpPlayScene->pCurFlowRun = this;
  bAbort = 0;
  const int last = static_cast<int>(vecElem.size()) - 1;
  for (int i = 0; i <= nCurrent && i <= last; ++i) {
    cActionElem& e = vecElem[static_cast<std::size_t>(i)];
    if (e.bDone) continue;
    const bool parallel = e.pCmd && e.pCmd->bParallel;
    if (e.nRemain == 0) {
      e.Reset();
      if (!parallel && !(e.pCmd && ChainsMessage(*e.pCmd))) bMsgChain = 0;
    }
    if (parallel) {
      if (e.Exec()) {
        e.bDone = 1;
        if (i == last) return 1;
      }
      if (i == nCurrent) ++nCurrent;
      if (bAbort) return 0;
      continue;
    }
    if (!e.Exec()) {
      if (bAbort) return 0;
      break;
    }
    e.bDone = 1;
    if (e.pCmd && ChainsMessage(*e.pCmd)) bMsgChain = 1;
    if (i == last) return 1;
    ++nCurrent;
    break;
  }
  if (last >= 0 && vecElem[static_cast<std::size_t>(last)].bDone) return 1;
  ++nTicks;
  return 0;
}

void cFlowRun::Stop(cChara& owner) { StopFor(&owner); }

void cFlowRun::StopFor(cChara* owner) {
  if (!bRunning) return;
  bRunning = 0;
  lstPendingChanges.clear();
  for (cActionElem& e : vecElem) e.nRemain = 0;
  MarkLetterStopped(owner, pFlow);
}

void cFlowRun::End(cChara& owner) {
  // An ended flow never runs an element again, so the first end left every count at 0: ending it
  // again and again (a long list of such commands) does not go through its elements each time.
  const bool wasEnded = bEnded != 0;
  bEnded = 1;
  if (!bRunning) return;
  if (!wasEnded)
    for (cActionElem& e : vecElem) e.nRemain = 0;
  MarkLetterStopped(&owner, pFlow);
}
