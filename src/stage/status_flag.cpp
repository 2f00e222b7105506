// "ステータスの操作2": switches a flag of the character or of a target ("消滅", "透明", "向き固定",
// "飛行", "無敵", "巨大化", "オートスクロールとシンクロ"), or the stage's automatic scroll.
#include <cstdint>

#include "records/command.h"
#include "records/stage.h"
#include "stage/action_executors.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/flow_run.h"
#include "stage/player.h"
#include "stage/stage_host.h"
#include "stage/status_ops.h"
#include "stage/status_values.h"

namespace {

enum eFlag {
  kFlagVanish = 0,
  kFlagTransparent = 1,
  kFlagFixedFacing = 2,
  kFlagFlying = 3,
  kFlagInvincible = 4,
  kFlagScale = 5,
  kFlagScrollSync = 6
};

// A parameter the command does not have reads as 0, so a short list acts as if filled up with
// zeros.
std::int32_t P(const cEdCmd& cmd, std::size_t i) { return i < cmd.Params.size() ? cmd.Params[i] : 0; }

cPlayer* FirstProtagonist() {
  return lpPlayScene && !lpPlayScene->vecPlayer.empty() ? &lpPlayScene->vecPlayer.front() : nullptr;
}

}  // namespace

// Parameter 0 selects the object, 1 the flag and 2 the new value. The result is 0 on every path,
// whether or not something changed.
int CmdStatusFlag(cChara& chara, const cEdCmd& cmd) {
  const int object = P(cmd, 0);
  const int flag = P(cmd, 1);
  const std::int32_t value = P(cmd, 2);
  // Flags held in a byte take the low eight bits, so 256 would store 0; the scroll modes and
  // bScrollLock take the full value.
  const auto byte = static_cast<std::int8_t>(value);

  if (object == kObjectSystem) {
    // For the system object the flag number selects the scroll axis instead: 0 horizontal, 1
    // vertical.
    if (flag == 0) {
      LoadedStage.nScrollModeX = value;
      // The stage record keeps the mode, and a running scroll is given it together with the
      // unchanged automatic speed.
      if (lpPlayScene) lpPlayScene->ScrollX.SetSpeed(value, LoadedStage.nAutoSpeedX);
    } else if (flag == 1) {
      LoadedStage.nScrollModeY = value;
      if (lpPlayScene) lpPlayScene->ScrollY.SetSpeed(value, LoadedStage.nAutoSpeedY);
    }
    return 0;
  }
  if (object < 0 || object > kTargetSlots) return 0;
  cChara* t = StatusObject(chara, object);
  if (!t) return 0;
  cEdChara& d = t->charDef;
  switch (flag) {
    case kFlagVanish:
      // A character with control 0 is ended through its HP, others through the vanish flag.
      if (t->nControl != 0)
        t->bVanish = 1;
      else
        t->nHP = 0;
      // Requested only when the command acts on another character than the one running it.
      if (t != &chara && lpPlayScene) lpPlayScene->bDefeatCheck = 1;
      break;
    case kFlagTransparent: d.bTransparent = byte; break;
    case kFlagFixedFacing: DefFixedFacing(d) = byte; break;
    case kFlagFlying:
      // Has no effect on characters whose control is not 0.
      if (t->nControl == 0)
        if (cPlayer* p = FirstProtagonist()) p->ApplyPhysicsMode(value, 1);
      break;
    case kFlagInvincible: DefDamageMode(d) = byte; break;
    case kFlagScale: {
      // A size factor outside the editor's 1..10 would give the character no size or a negative one.
      const std::int8_t scale = ClampByte(value, 1, 10);
      // SetScale needs the old factor as well as the new one, so the definition is overwritten
      // only afterwards.
      t->SetScale(scale, DefScale(d));
      DefScale(d) = scale;
      if (t->nControl == 0)
        if (cPlayer* p = FirstProtagonist()) p->BuildBoxViews();
      break;
    }
    case kFlagScrollSync:
      DefScrollSync(d) = byte;
      // The definition and the placed object each hold this setting, so both are written.
      t->bScrollLock = value;
      break;
    default: break;
  }
  return 0;
}

void CmdStatus2(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdStatusFlag(chara, *elem.pCmd);
}
