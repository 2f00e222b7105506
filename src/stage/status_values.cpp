/*
 * Turns the numbers that name an object, a status or a system value into the live data behind them
 * and the range that goes with each. The two read functions copy a value out and answer an unknown
 * number with false, leaving the output untouched, while the range functions fall back to plus or
 * minus kValueLimit. GameVariable instead hands out a pointer into the stored variables, so a
 * write through it changes the game.
 */
#include "stage/status_values.h"

#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "stage/chara_object.h"
#include "stage/stage_host.h"

namespace {

// clang-format off
constexpr StatusRange kCharaRanges[kStatusCount] = {
    {-kValueLimit, kValueLimit}, {0, kValueLimit}, {0, kValueLimit}, {0, kValueLimit}, {0, kValueLimit},
    {0, 99},  {0, 7},  {0, 119}, {0, 40}, {0, kValueLimit}, {-20, 20}, {0, kValueLimit}, {0, 20}, {0, 200},
    {0, kValueLimit},
};
// clang-format on

constexpr StatusRange kSystemRanges[kSystemValueCount] = {
    {0, 999}, {-480, 480}, {-480, 480}, {0, kValueLimit}, {0, 99}};

}  // namespace

cChara* StatusObject(cChara& chara, int object) {
  // Slots count from 1 here and from 0 in vecTarget, which may still be shorter than kTargetSlots
  // because SetTarget grows it on demand.
  if (object >= 1 && object <= kTargetSlots)
    return object <= static_cast<int>(chara.vecTarget.size()) ? chara.vecTarget[static_cast<std::size_t>(object - 1)]
                                                              : nullptr;
  return &chara;
}

bool ReadCharaStatus(cChara& c, int status, int var, std::int32_t& value) {
  const cEdChara& d = c.charDef;
  switch (status) {
    case kStatusVar: value = VecAt(c.vecVar, var); break;
    case kStatusHp: value = c.nHP; break;
    case kStatusSp: value = c.nSP; break;
    case kStatusMaxHp: value = d.nMaxHp; break;
    case kStatusMaxSp: value = d.nMaxSp; break;
    case kStatusCid: value = d.nCid; break;
    case kStatusZ: value = d.nZ; break;
    case kStatusMark: value = d.nMark; break;
    case kStatusSight: value = d.nSight; break;
    case kStatusPower: value = d.nPower; break;
    case kStatusImpact: value = d.nImpact; break;
    case kStatusDefence: value = d.nDefence; break;
    case kStatusImpactResist: value = d.nImpactResist; break;
    case kStatusStop:
      value = d.nStop;
      c.dDecel = cChara::DecelFromStop(d.nStop);
      break;
    case kStatusScore: value = d.nScore; break;
    default: return false;
  }
  return true;
}

StatusRange CharaStatusRange(int status) {
  // Rows are picked by position, so the table must keep the order of eCharaStatus: status 10 gives
  // -20..20.
  return status >= 0 && status < kStatusCount ? kCharaRanges[status] : StatusRange{-kValueLimit, kValueLimit};
}

bool ReadSystemValue(int index, std::int32_t& value) {
  switch (index) {
    // Without a play scene or without a time limit the time reads as 0.
    case kSysTime: value = lpPlayScene && !lpPlayScene->bNoTimeLimit ? lpPlayScene->nTimeLeft : 0; break;
    case kSysScrollX: value = LoadedStage.nAutoSpeedX; break;
    case kSysScrollY: value = LoadedStage.nAutoSpeedY; break;
    case kSysScore: value = SaveData.nScore; break;
    case kSysLives:
      value = SaveData.nLives;
      // The marker for unlimited lives is not passed on; it reads as 0 or as 100, one above the
      // range's maximum of 99.
      if (value == kUnlimitedLives) value = SystemData.bInfiniteLifeReadsZero ? 0 : 100;
      break;
    default: return false;
  }
  return true;
}

StatusRange SystemValueRange(int index) {
  return index >= 0 && index < kSystemValueCount ? kSystemRanges[index] : StatusRange{-kValueLimit, kValueLimit};
}

std::int32_t* GameVariable(int kind, int n) {
  if (kind == 0) return &VecAt(SaveData.Vars, n);
  if (kind == 1 && lpPlayScene) return &VecAt(lpPlayScene->vecStageVar, n);
  return nullptr;
}
