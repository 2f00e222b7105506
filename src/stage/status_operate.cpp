// "ステータスの操作": changes a status of the character or of a target, a system value or a
// variable by a constant, a random number, another status or a variable.
#include <cstdint>

#include "draw/standard_surfaces.h"
#include "records/command.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "shell/guarded_access.h"
#include "stage/action_executors.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/flow_run.h"
#include "stage/rand_range.h"
#include "stage/sight_mask.h"
#include "stage/stage_host.h"
#include "stage/status_ops.h"
#include "stage/status_values.h"

namespace {

// Values of parameter 6, the source of the operand.
enum eOperand { kOperandConstant = 0, kOperandRandom = 1, kOperandStatus = 2, kOperandVariable = 3 };
// Values of parameter 15, read for HP and SP only. With kHpPlain the general percentage switch,
// parameter 14, still applies.
enum eHpOperand { kHpPlain = 0, kHpOfMaximum = 1, kHpOfCurrent = 2 };

std::int32_t P(const cEdCmd& cmd, std::size_t i) { return i < cmd.Params.size() ? cmd.Params[i] : 0; }

void SetDefeatCheck() {
  if (lpPlayScene) lpPlayScene->bDefeatCheck = 1;
}

// The operand; false when the command is to end without a change.
bool ReadOperand(cChara& chara, const cEdCmd& cmd, std::int32_t& v) {
  // Cleared first, so an unknown source or a missing variable yields the operand 0 and the command
  // still runs.
  v = 0;
  // clang-format off
  switch (P(cmd, 6)) {
    case kOperandConstant: v = P(cmd, 7); return true;
    case kOperandRandom: v = RandRange(P(cmd, 8), P(cmd, 9)); return true;
    case kOperandStatus: {
      const int object = P(cmd, 12), status = P(cmd, 13);
      if (object == kObjectSystem) {
        // An unreadable status counts as 0, whereas a missing object below ends the command.
        if (!ReadSystemValue(status, v)) v = 0;
        return true;
      }
      cChara* o = StatusObject(chara, object);
      if (!o) return false;
      // Sight can be taken as an operand only from a character with control 0.
      if (status == kStatusSight && o->nControl != 0) return false;
      // Parameter 11 serves both as the index of a character's variable here and as that of a game
      // variable below.
      if (!ReadCharaStatus(*o, status, P(cmd, 11), v)) v = 0;
      return true;
    }
    case kOperandVariable:
      if (const std::int32_t* var = GameVariable(P(cmd, 10), P(cmd, 11))) v = *var;
      return true;
    default: return true;
  }
  // clang-format on
}

// Picks the field behind the system value, then runs the same arithmetic on it for every index.
void OperateSystem(int index, std::int32_t v, int op, bool percent) {
  std::int32_t* value = nullptr;
  // clang-format off
  switch (index) {
    case kSysTime:
      // The time left lives in the scene, so it cannot change without one; the other values are
      // held in the stage record or the save data.
      if (!lpPlayScene) return;
      value = &lpPlayScene->nTimeLeft;
      break;
    case kSysScrollX: value = &LoadedStage.nAutoSpeedX; break;
    case kSysScrollY: value = &LoadedStage.nAutoSpeedY; break;
    case kSysScore: value = &SaveData.nScore; break;
    case kSysLives:
      // The count for unlimited lives is a marker: subtracting 1 would turn it into the ordinary
      // count 999998.
      if (SaveData.nLives == kUnlimitedLives) return;
      value = &SaveData.nLives;
      break;
    default: return;
  }
  // clang-format on
  if (percent) v = PercentOf(*value, v);
  const StatusRange r = SystemValueRange(index);
  // By now a percentage has become an amount: with 300 seconds left, subtracting 50 percent takes
  // off 150.
  StatusOperateInt(*value, v, op, r.nMin, r.nMax);
  if (!lpPlayScene) return;
  // A running scroll does not see the changed record by itself here, so the new speed is handed
  // over with the current mode.
  if (index == kSysScrollX) lpPlayScene->ScrollX.SetSpeed(LoadedStage.nScrollModeX, LoadedStage.nAutoSpeedX);
  if (index == kSysScrollY) lpPlayScene->ScrollY.SetSpeed(LoadedStage.nScrollModeY, LoadedStage.nAutoSpeedY);
}

// The operand is taken in the field's own width, and so is its percentage of the field.
template <class T, class Op>
void OperateField(T& field, std::int32_t v, int op, bool percent, StatusRange r, Op operate) {
  // Narrowing comes before the percentage: for a byte field, 300 becomes 44. With a field of 40,
  // an operand of 50 percent becomes 20.
  T operand = static_cast<T>(v);
  if (percent) operand = PercentOf(field, operand);
  operate(field, operand, op, r.nMin, r.nMax);
}

// t is the character changed and chara the one running the command; they may be the same. Statuses
// with derived state, such as stop and sight, refresh it right after the change.
void OperateChara(cChara& chara, cChara& t, const cEdCmd& cmd, std::int32_t v, int op, bool percent) {
  cEdChara& d = t.charDef;
  const int status = P(cmd, 4);
  const int gauge = P(cmd, 16);
  // clang-format off
  switch (status) {
    case kStatusVar: OperateField(VecAt(t.vecVar, P(cmd, 2)), v, op, percent, {-kValueLimit, kValueLimit}, StatusOperateInt); break;
    case kStatusHp:
    case kStatusSp: {
      const bool hp = status == kStatusHp;
      const std::int32_t old = hp ? t.nHP : t.nSP;
      const std::int32_t maximum = hp ? d.nMaxHp : d.nMaxSp;
      std::int32_t operand = v;
      // A choice of maximum or current overrides the general percentage switch, so the percentage
      // is never applied twice.
      switch (P(cmd, 15)) {
        case kHpOfMaximum: operand = PercentOf(maximum, v); break;
        case kHpOfCurrent: operand = PercentOf(old, v); break;
        default:
          if (percent) operand = PercentOf(old, v);
          break;
      }
      std::int32_t value = old;
      // Worked out on a copy, because the change is to go through AddHp or AddSp as a difference.
      // With HP 80 of 200, subtracting 25 percent of the maximum gives 80 - 50 = 30, so AddHp
      // receives -50. The lower limit 0 keeps the loss within the HP there is.
      StatusOperateInt(value, operand, op, 0, kValueLimit);
      if (hp) {
        t.AddHp(value - old, 1, gauge);
        // Tested after AddHp, on the HP that actually resulted, and only for another character
        // than the one running the command.
        if (&t != &chara && t.nHP <= 0) SetDefeatCheck();
      } else {
        t.AddSp(value - old, gauge);
      }
      break;
    }
    case kStatusMaxHp:
      OperateField(d.nMaxHp, v, op, percent, {0, kValueLimit}, StatusOperateInt);
      // Lowering the maximum pulls the current HP down with it; raising it leaves the HP as it is.
      // A maximum of 0 therefore leaves 0 HP and leads to the defeat check.
      if (t.nHP > d.nMaxHp) t.nHP = d.nMaxHp;
      if (&t != &chara && t.nHP < 1) SetDefeatCheck();
      break;
    case kStatusMaxSp:
      OperateField(d.nMaxSp, v, op, percent, {0, kValueLimit}, StatusOperateInt);
      if (t.nSP > d.nMaxSp) t.nSP = d.nMaxSp;
      break;
    case kStatusCid: OperateField(d.nCid, v, op, percent, {0, 99}, StatusOperateByte); break;
    case kStatusZ: OperateField(d.nZ, v, op, percent, {0, 7}, StatusOperateByte); break;
    case kStatusImpact: OperateField(d.nImpact, v, op, percent, {-20, 20}, StatusOperateByte); break;
    case kStatusImpactResist: OperateField(d.nImpactResist, v, op, percent, {0, 20}, StatusOperateByte); break;
    case kStatusMark: OperateField(d.nMark, v, op, percent, {0, 119}, StatusOperateShort); break;
    case kStatusStop:
      OperateField(d.nStop, v, op, percent, {0, 200}, StatusOperateShort);
      // The deceleration is derived from the stop value and would stay at the old one without
      // this.
      t.dDecel = cChara::DecelFromStop(d.nStop);
      break;
    case kStatusSight:
      // The sight mask is shared drawing state, so only a character with control 0 may change it.
      if (t.nControl != 0) break;
      OperateField(d.nSight, v, op, percent, {0, 40}, StatusOperateByte);
      // The radius is brought up to date before the mask is rebuilt.
      t.nSightPx = cChara::SightRadius(d.nSight);
      BuildSightMask(&StdSurface[65], &StdSurface[66]);
      break;
    case kStatusPower: OperateField(d.nPower, v, op, percent, {-kValueLimit, kValueLimit}, StatusOperateInt); break;
    case kStatusDefence: OperateField(d.nDefence, v, op, percent, {0, kValueLimit}, StatusOperateInt); break;
    case kStatusScore: OperateField(d.nScore, v, op, percent, {-kValueLimit, kValueLimit}, StatusOperateInt); break;
    default: break;
  }
  // clang-format on
}

}  // namespace

int StatusOperate(cChara& chara, const cEdCmd& cmd) {
  std::int32_t v = 0;
  // The operand is read before the target is looked up, so a random one is drawn even when the
  // target turns out to be missing.
  if (!ReadOperand(chara, cmd, v)) return 0;
  const int op = P(cmd, 5);
  const bool percent = P(cmd, 14) != 0;

  // Parameter 0 selects what is changed: 1 a game variable, 0 a status or system value; other
  // values do nothing.
  if (P(cmd, 0) == 1) {
    std::int32_t* var = GameVariable(P(cmd, 1), P(cmd, 2));
    if (var) OperateField(*var, v, op, percent, {-kValueLimit, kValueLimit}, StatusOperateInt);
    return 0;
  }
  if (P(cmd, 0) != 0) return 0;
  const int object = P(cmd, 3);
  if (object == kObjectSystem) {
    OperateSystem(P(cmd, 4), v, op, percent);
    return 0;
  }
  // The system object has been dealt with above, so only character objects up to and including
  // kTargetSlots pass.
  if (object < 0 || object > kTargetSlots) return 0;
  cChara* t = StatusObject(chara, object);
  if (!t) return 0;
  // With parameter 17 set, a target whose damage mode is not 0 is spared; CmdStatusFlag writes
  // that mode through its invincibility flag.
  if (P(cmd, 17) && DefDamageMode(t->charDef) != 0) return 0;
  OperateChara(chara, *t, cmd, v, op, percent);
  return 0;
}

void CmdStatus(cChara& chara, cActionElem& elem) {
  // An element without a command changes nothing.
  if (elem.pCmd) StatusOperate(chara, *elem.pCmd);
}
