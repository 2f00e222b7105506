// One frame of play: input, the time, then m ticks over the protagonist, the characters, the items
// and the shots, and the drawing of the field.
#include "draw/standard_surfaces.h"
#include "platform/messages.h"
#include "play/play_scene.h"
#include "play/ranking_panel.h"
#include "play/replay_requests.h"
#include "play/scene_manager.h"
#include "records/ranking_file.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/window_requests.h"
#include "stage/chara_def.h"
#include "stage/flow_run.h"
#include "stage/tick_values.h"

namespace {

constexpr int kSeDefeatPlayer = 8;
constexpr int kSeDefeatChara = 9;
constexpr int kRangeCharas = 0;
constexpr int kRangeBlockCharas = 1;
constexpr int kRangeItems = 2;
constexpr int kRangePlayerShots = 3;
constexpr int kRangeOtherShots = 4;

// Touching on one side, or on two neighbouring sides, is no crush; it takes both sides of the same
// axis.
bool Crushed(const cChara& c) { return (c.bTouchLeft && c.bTouchRight) || (c.bTouchUp && c.bTouchDown); }

// A character's own move of the tick against the blocks, across then down with gravity between.
struct cMoveOutcome {
  bool bDefeated = false;
  bool bVanish = false;
};
// Only reports what happened and removes nothing, so c stays valid until the caller acts on the
// outcome. All steps run even after one has found a defeat, and both flags can come back set;
// MovedCharaOutcome then looks at the defeat first.
cMoveOutcome MoveAgainstBlocks(cPlayScene& scene, cChara& c) {
  cMoveOutcome out;
  if (c.MoveX() == 4) out.bVanish = true;
  if (scene.HitBlocksX(c) == 2) out.bDefeated = true;
  c.ApplyGravity();
  const int y = c.MoveY();
  if (y == 7) out.bDefeated = true;
  if (y == 8) out.bVanish = true;
  if (scene.HitBlocksY(c) == 2) out.bDefeated = true;
  return out;
}

}  // namespace

// Returns true when the result ends the frame. Any result other than clear or defeat changes
// nothing and returns false.
bool cPlayScene::HandleStepResult(int result) {
  if (result == kStepClear) {
    BeginStageClear();
    nState = kPlayClear;
    return true;
  }
  if (result == kStepDefeat) {
    DefeatPlayer();
    return true;
  }
  return false;
}

void cPlayScene::DefeatPlayer() {
  PlaySe(kSeDefeatPlayer);
  // A nonzero result from Die turns the defeat into a stage clear.
  if (Player().Die()) {
    BeginStageClear();
    nState = kPlayClear;
  }
}

// Returns true when the frame must end. In either case the iterator has already moved past the
// character, so the caller must not advance it again, nor use a reference to a character that was
// removed.
bool cPlayScene::StepDefeat(std::list<cStageChara>::iterator& it) {
  const int r = DefeatChara(*it);
  if (SystemData.bCompat272) {
    // Defeated characters stay for their death effect.
    if (r == 1) {
      it = RemoveChara(it);
      return true;
    }
    PlaySe(kSeDefeatChara);
    ++it;
    // The character stays in the list here, but any nonzero result still ends the frame.
    return r != 0;
  }
  it = RemoveChara(it);
  return r != 0;
}

// The answer is the reverse of StepDefeat's: true means carry on with the next character, false
// ends the frame.
bool cPlayScene::MovedCharaOutcome(std::list<cStageChara>::iterator& it, bool defeated, bool vanish) {
  if (defeated) {
    PlaySe(kSeDefeatChara);
    const int r = DefeatChara(*it);
    if (r == 1) {
      // The iterator is left stale here; this is allowed only because the callers return at once
      // on false.
      RemoveChara(it);
      return false;
    }
    ++it;
    return r == 0;
  }
  if (vanish) {
    it = RemoveChara(it);
    return true;
  }
  it->DecayPushX();
  it->DecayPushY();
  ++it;
  return true;
}

// Each phase that can end the frame early returns true when it has; the field is then not drawn.
void cPlayScene::StatePlay() {
  if (LeavePlayOnRequest()) return;
  ++nPlayFrames;

  cPlayer& player = Player();
  if (ReadFrameInput(player)) return;
  if (CountPlayTime(player)) return;
  ResetFrameFlags(player);

  const int ticks = TicksPerFrame();
  // Ticks count from 1, and RunTick relies on it: the range checks, needed once a frame, run on
  // tick 1.
  for (int i = 1; i <= ticks; ++i) {
    if (RunTick(player, i)) return;
  }
  Draw(1, 0, 1, 1);
}

bool cPlayScene::LeavePlayOnRequest() {
  if (bClose) {
    plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
    return true;
  }
  if (CheckPauseKey()) {
    nSubState = 0;
    nState = kPlayPause;
    return true;
  }
  return RequestReplaySave() != 0;
}

bool cPlayScene::ReadFrameInput(cPlayer& player) {
  cInput& in = VecAt(InputList, 0);
  if (SceneManager.nGameType == 4) return ReadReplayInput(in);
  ReadLiveInput(player, in);
  return false;
}

bool cPlayScene::ReadReplayInput(cInput& in) {
  // Live input is wiped first, so that only the recorded bits drive the frame.
  in.Reset();
  in.ClearButtons();
  std::int16_t dir = 0, buttons = 0;
  const bool ended = ReplayCurrent.PlayFrame(dir, buttons) != 0;
  in.wDir = static_cast<std::uint16_t>(dir);
  in.wButton = static_cast<std::uint16_t>(buttons);
  if (ended) {
    // At the end of the recording the stage is set up again from its stored start. Returning true
    // stops StatePlay before it runs any more of this frame on the new stage.
    SaveData.RestoreStageStart(1);
    SetStage(1, 1);
    nState = kPlayReady;
    return true;
  }
  in.nDirNum = cInput::DirFromBits(in.wDir);
  in.PushHistory();
  in.RecordRuns();
  return false;
}

void cPlayScene::ReadLiveInput(cPlayer& player, cInput& in) {
  if (player.bInputLock) in.Reset();
  if (player.bButtonLock) in.ClearButtons();
  // While bWaitRelease is set, held buttons read as none; the first frame without a button ends
  // the wait. A button held over from before must thus be let go before it counts.
  if (in.wButton == 0)
    bWaitRelease = 0;
  else if (bWaitRelease)
    in.wButton = 0;
  in.PushHistory();
  in.RecordRuns();
  // Recorded after the locks and the release wait have been applied, so the recording holds the
  // input that play really used. ReadReplayInput does not apply them again.
  if (SystemData.bReplay)
    ReplayCurrent.RecordFrame(static_cast<std::int16_t>(in.wDir), static_cast<std::int16_t>(in.wButton));
}

bool cPlayScene::CountPlayTime(cPlayer& player) {
  CountElapsedTime();
  // CountTimeLimit stands first so that the time is counted down even while the protagonist is
  // dying; only the defeat is held back then.
  if (CountTimeLimit(-1) && !player.bDying) {
    DefeatPlayer();
    return true;
  }
  return false;
}

void cPlayScene::ResetFrameFlags(cPlayer& player) {
  NewFlowFrame();
  player.ResetFlowFlags();
  for (cStageChara& c : lstChara)
    if (!c.bDying) c.ResetFlowFlags();
  // Needs a loop of its own because dying characters, skipped above, must have these two flags
  // cleared as well.
  for (cStageChara& c : lstChara) c.bFixScreenX = c.bFixScreenY = 0;
  player.bFixScreenX = player.bFixScreenY = 0;
}

// Returns true when the frame must end. Block characters move first, so the protagonist meets them
// where they now stand, and the other characters follow. Dying is tested again before each phase
// because an earlier one may have begun it; the shots go on moving regardless.
bool cPlayScene::RunTick(cPlayer& player, int tick) {
  nStep = tick;
  ++nStepTotal;
  UpdateActivity();
  if (!player.bDying) ExpireLifetimes();
  BeginObjectsTick(player);
  ScrollX.Step();
  ScrollY.Step();
  if (!player.bDying && StepBlockCharas()) return true;
  if (!player.bDying && StepProtagonist(player)) return true;
  if (!player.bDying && StepOtherCharas()) return true;
  StepShots(tick);
  if (tick == 1 && !player.bDying) CullOutOfRange();
  return !player.bDying && TakeContacts(player);
}

void cPlayScene::ExpireLifetimes() {
  for (auto it = lstChara.begin(); it != lstChara.end();) {
    // The count drops before it is tested, so a value of 2 lasts two ticks (1, then 0) and the
    // third removes the character at -1. Dying characters and those without a limit are not
    // counted at all.
    if (!it->bDying && it->nLifeSteps != kNoLifeLimit && --it->nLifeSteps < 0)
      it = RemoveChara(it);
    else
      ++it;
  }
  for (auto it = lstItem.begin(); it != lstItem.end();) {
    if (it->nLifeSteps != kNoLifeLimit && --it->nLifeSteps < 0)
      it = lstItem.erase(it);
    else
      ++it;
  }
}

// The touch flags must start each tick empty, since Crushed reads them after the moves. The saved
// position is what a crushed protagonist is put back to.
void cPlayScene::BeginObjectsTick(cPlayer& player) {
  for (cStageChara& c : lstChara) {
    c.TickInvincible();
    c.ClearLRUD();
    c.SavePrevPos();
  }
  player.TickInvincible();
  player.ClearLRUD();
  player.SavePrevPos();
  player.SavePrevFacing();
  player.SavePrevState();
}

bool cPlayScene::StepBlockCharas() {
  for (auto it = lstChara.begin(); it != lstChara.end();) {
    cStageChara& c = *it;
    if (!DefBlockChara(c.charDef) || c.bDying || !c.bActive || !c.bAwake) {
      ++it;
      continue;
    }
    c.StartFlows(0);
    if (c.FrameStep(0)) {
      // The iterator has moved on and c may be gone, hence the plain continue after this.
      if (StepDefeat(it)) return true;
      continue;
    }
    if (bDefeatCheck && DefeatCheck()) return true;
    const cMoveOutcome moved = MoveAgainstBlocks(*this, c);
    if (!MovedCharaOutcome(it, moved.bDefeated, moved.bVanish)) return true;
  }
  return false;
}

bool cPlayScene::StepProtagonist(cPlayer& player) {
  player.StartFlows(0);
  if (player.FrameStep(0)) {
    DefeatPlayer();
    return true;
  }
  // A clear or defeat already pending is settled before the ground effect and the move, and ends
  // the frame.
  if (nPendingResult == kStepClear || nPendingResult == kStepDefeat) {
    HandleStepResult(nPendingResult);
    return true;
  }
  if (bDefeatCheck && DefeatCheck()) return true;
  if (HandleStepResult(ApplyGroundEffect(player))) return true;
  // Follows what it rides before making its own move.
  if (player.bRiding) RideFollow(player, lstChara);
  return MoveProtagonist(player);
}

bool cPlayScene::MoveProtagonist(cPlayer& player) {
  // Every "Dead" ends the frame with the protagonist's defeat.
  auto dead = [&](const char* line) {
    LogPrintf("%s", line);
    DefeatPlayer();
    return true;
  };
  // Reads the grace count at the moment of the call. It guards only the defeats from block
  // characters and rechecks; the first five ignore the grace.
  auto canDie = [&] { return !player.bDying && player.nCrushGrace == 0; };
  player.MoveX();
  ClampToViewX(player);
  if (HitBlocksX(player) == 2) return dead("Dead 1");
  // Clamped a second time in case the block test has moved the protagonist out of the view.
  ClampToViewX(player);
  player.ApplyGravity();
  if (player.MoveY() == 7) return dead("Dead 2");
  if (ClampToViewY(player) == 2) return dead("Dead 3");
  if (HitBlocksY(player) == 2) return dead("Dead 4");
  if (ClampToViewY(player) == 2) return dead("Dead 5");
  // Tested here for the blocks and the view alone, and again below once block characters have had
  // their say. Each time the protagonist is put back to its position from before the tick, then
  // defeated.
  if (Crushed(player) && player.nCrushGrace == 0) {
    player.RestorePrevPos();
    return dead("Dead SP");
  }
  if (HitBlockCharas(player, lstChara) == 2 && canDie()) return dead("Dead 6");
  // An axis is rechecked only if something touches the protagonist on it.
  if ((player.bTouchLeft || player.bTouchRight) && RecheckBlocksX(player) == 2 && canDie()) return dead("Dead 7");
  if ((player.bTouchUp || player.bTouchDown) && RecheckBlocksY(player) == 2 && canDie()) return dead("Dead 8");
  if (Crushed(player) && player.nCrushGrace == 0) {
    LogPrintf("Player[P1].LRUD = %d,%d,%d,%d", player.bTouchLeft, player.bTouchRight, player.bTouchUp,
              player.bTouchDown);
    player.RestorePrevPos();
    return dead("Dead 9");
  }
  player.DecayPushX();
  player.DecayPushY();
  return false;
}

bool cPlayScene::StepOtherCharas() {
  for (auto it = lstChara.begin(); it != lstChara.end();) {
    cStageChara& c = *it;
    if (DefBlockChara(c.charDef) || c.bDying || !c.bActive || !c.bAwake) {
      ++it;
      continue;
    }
    c.StartFlows(0);
    if (c.FrameStep(0)) {
      // A vanishing character is removed without DefeatChara, so it can never end the frame.
      if (c.bVanish) {
        it = RemoveChara(it);
        continue;
      }
      if (StepDefeat(it)) return true;
      continue;
    }
    if (bDefeatCheck && DefeatCheck()) return true;
    if (c.bRiding) RideFollow(c, lstChara);
    cMoveOutcome moved = MoveAgainstBlocks(*this, c);
    if (HitBlockCharas(c, lstChara) == 2) moved.bDefeated = true;
    // The results of both rechecks are dropped; a crush is judged from the touch flags as they
    // stand after these calls.
    RecheckBlocksX(c);
    RecheckBlocksY(c);
    if (!MovedCharaOutcome(it, moved.bDefeated || Crushed(c), moved.bVanish)) return true;
  }
  return false;
}

void cPlayScene::StepShots(int tick) {
  for (auto it = lstShot.begin(); it != lstShot.end();) {
    cShot& s = *it;
    if (s.Step()) {
      it = EraseShotNode(lstShot, it);
      continue;
    }
    // Shots move down before across, the other way round from characters, and gravity is applied
    // before either move.
    s.ApplyGravity();
    s.MoveY();
    s.MoveX();
    // A sword stays with its owner; only shots leave their allowed area.
    if (tick == 1 && s.bShot &&
        s.IsOutOfRange(LoadedStage.Ranges[s.nControl == 0 ? kRangePlayerShots : kRangeOtherShots])) {
      it = EraseShotNode(lstShot, it);
      continue;
    }
    if (s.HitsBlock()) {
      it = EraseShotNode(lstShot, it);
      continue;
    }
    ++it;
  }
}

// Block characters and the others have their own switch and their own range. Dying and inactive
// characters are left alone, while items are removed whether active or not.
void cPlayScene::CullOutOfRange() {
  for (auto it = lstChara.begin(); it != lstChara.end();) {
    cStageChara& c = *it;
    const bool block = DefBlockChara(c.charDef) != 0;
    const bool cull = block ? bCullBlockChara : bCullChara;
    if (cull && !c.bDying && c.bActive && c.IsOutOfRange(LoadedStage.Ranges[block ? kRangeBlockCharas : kRangeCharas]))
      it = RemoveChara(it);
    else
      ++it;
  }
  if (bCullItem) {
    for (auto it = lstItem.begin(); it != lstItem.end();) {
      if (it->IsOutOfRange(LoadedStage.Ranges[kRangeItems]))
        it = lstItem.erase(it);
      else
        ++it;
    }
  }
}

// Each result is settled before the next contact is looked at, so a clear from a ground item comes
// before any hit in the same tick. Dying is checked once more because CombatHits may change it
// without returning a result that ends the frame.
bool cPlayScene::TakeContacts(cPlayer& player) {
  if (HandleStepResult(TakeGroundItem(player))) return true;
  if (HandleStepResult(CombatHits(lstChara))) return true;
  return !player.bDying && HandleStepResult(ItemContact(player));
}
