// Triggers turn events into running flows: a fired trigger starts each flow of that trigger whose
// letter, group, per-frame gate, conditions and key sequence allow it, optionally binding the object
// that fired it into a target slot. Also the start of the commands' scheduled animations.
#include <cstdint>

#include "records/frame_tables.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/stage_host.h"

namespace {

constexpr int kTriggerAlways = 0;

int FlowLetter(const cEdFlow& flow) { return flow.nId >= 1 && flow.nId < kFlowLetters ? flow.nId : 0; }

// The input record whose held direction a starting flow records.
const cInput* StartInputRecord(const cChara& chara) {
  if (InputList.empty()) return nullptr;
  int player = chara.nControl == 0 ? DefPlayerNo(chara.charDef) : 0;
  // Only player 1 has an input record; another number reads player 1's rather than failing.
  if (player < 0 || player >= static_cast<int>(InputList.size())) player = 0;
  return &InputList[static_cast<std::size_t>(player)];
}

}  // namespace

void cChara::ResetFlowFlags() {
  for (cFlowRun& run : vecFlowRun) run.bConsidered = run.bStartedThisFrame = 0;
  vecLetterStarted.assign(kFlowLetters, 0);
}

void cChara::StartFlowsByTrigger(std::int8_t trigger, cGameObj* partner, std::int8_t group) {
  cStageHost* scene = lpPlayScene;
  if (scene) scene->pCurObj = this;
  const bool noGate = SystemData.bFlowNoGate != 0;
  const bool gateEarly = SystemData.bFlowGateEarly != 0 && !noGate;
  const bool gateLate = SystemData.bFlowGateEarly == 0 && !noGate;
  cChara* bound = dynamic_cast<cChara*>(partner);

  for (std::size_t i = 0; i < vecFlowRun.size(); ++i) {
    // A flow started before may have fired triggers of other characters, which clear the pointer.
    if (scene) scene->pCurObj = this;
    cFlowRun& run = vecFlowRun[i];
    if (!run.pFlow || run.bRemoved) continue;
    const cEdFlow& flow = *run.pFlow;
    if (flow.nTrigger != trigger) continue;
    if (gateEarly) {
      if (run.bConsidered) continue;
      run.bConsidered = 1;
    }
    if (run.bRunning || run.bPaused || run.bEnded || run.bStartedThisFrame) continue;
    if (trigger == kTriggerAlways) {
      const int letter = FlowLetter(flow);
      if (letter &&
          (vecLetterRunning[static_cast<std::size_t>(letter)] || vecLetterStarted[static_cast<std::size_t>(letter)]))
        continue;
    }
    if (group >= 1 && flow.nGroup != group) continue;
    if (gateLate) {
      if (run.bConsidered) continue;
      run.bConsidered = 1;
    }
    const bool bind = flow.bBind && bound && flow.nBindSlot >= 0 && flow.nBindSlot < static_cast<int>(vecTarget.size());
    if (bind) {
      cChara* previous = vecTarget[static_cast<std::size_t>(flow.nBindSlot)];
      SetTarget(flow.nBindSlot, bound, 1);
      if (!(scene ? scene->CheckObjCond(run, *this) : 1) || !TestFlowKeys(run)) {
        SetTarget(flow.nBindSlot, previous, 1);
        continue;
      }
    } else if (!(scene ? scene->CheckObjCond(run, *this) : 1) || !TestFlowKeys(run)) {
      continue;
    }
    const cInput* input = StartInputRecord(*this);
    run.nStartInput = input ? FirstHeldDirection(*input) : 0;
    run.Start();
  }

  if (scene) {
    scene->pCurObj = nullptr;
    scene->pCurFlowRun = nullptr;
    scene->pCurElem = nullptr;
  }
}

int cChara::TestFlowKeys(cFlowRun& run) {
  if (run.vecKeyConds.empty()) return 1;
  const int slack = run.pFlow ? run.pFlow->nKeyGap : 0;
  if (run.pFlow && run.pFlow->bKeyHold) {
    run.bKeysNow = MatchKeyConds(run, run.vecKeyConds, slack);
    return run.bKeysNow;
  }
  run.bKeysNow = 0;
  if (!MatchKeyConds(run, run.vecKeyConds, slack)) {
    run.bKeysHeld = 0;
    return 0;
  }
  if (run.bKeysHeld) {
    // The keys have stayed held since the last match: the flow does not start again, and its
    // letter counts as running for the rest of this frame.
    const int letter = run.pFlow ? FlowLetter(*run.pFlow) : 0;
    if (run.pFlow && run.pFlow->nTrigger == kTriggerAlways && letter) {
      cChara* current = lpPlayScene && lpPlayScene->pCurObj ? lpPlayScene->pCurObj : this;
      VecAt(current->vecLetterRunning, letter) = 1;
      VecAt(vecLetterStopped, letter) = 1;
      bLettersChanged = 1;
    }
    return 0;
  }
  run.bKeysHeld = 1;
  return 1;
}

int cChara::FirstHeldDirection(const cInput& input) {
  for (int i = 0; i < INPUT_DIR_RUN_LISTS && i < static_cast<int>(input.vecDirRuns.size()); ++i) {
    const InputRunList& runs = input.vecDirRuns[static_cast<std::size_t>(i)];
    if (!runs.empty() && runs.front().bPressed) return i;
  }
  return 0;
}

void cChara::StartScheduledAnimes() {
  for (const cFlowRun& run : vecFlowRun) {
    if (!run.bRunning || run.bPaused) continue;
    for (const cAnimeCue& cue : run.vecAnimeCue) {
      if (cue.nStartTick != run.nTicks) continue;
      cTimedAnime t;
      if (IndexBelow(cue.nAnime, AnimeFrameTable.size())) {
        std::vector<AnimeFrame> seq;
        for (const ANIMESTEP& s : AnimeFrameTable[static_cast<std::size_t>(cue.nAnime)])
          seq.push_back({s.nValue, s.nFrames, static_cast<std::int8_t>(s.bLock)});
        t.anime.Seqs.push_back(std::move(seq));
      }
      t.bTimed = 1;
      t.nRemain = cue.nLength;
      t.nExtra = cue.nCmdFrames;
      t.nFlowId = run.nId;
      t.bSuspended = 0;
      lstTimedAnime.push_back(std::move(t));
      cTimedAnime& added = lstTimedAnime.back();
      added.anime.Set(0, 1);
      if (cue.nSkip) added.anime.nTimer += cue.nSkip;
      // The animation holds its locked picture while a longer command runs.
      if (cue.nCmdFrames >= 2 && cue.bHold && !added.anime.Seqs.empty()) {
        for (AnimeFrame& f : added.anime.Seqs[0]) {
          if (!f.bLock) continue;
          f.nDuration += cue.nCmdFrames - 1;
          break;
        }
      }
    }
  }
}
