/*
 * Stores an assigned value within the target's limits, then lets the target's kind choose the
 * follow-up. The follow-ups run after the write because they read the new value back through the
 * host.
 */
#include "stage/code_assign.h"

#include "stage/clamp_int.h"
#include "stage/code_error.h"
#include "stage/code_host.h"
#include "stage/code_names.h"

namespace {

void AfterStatus(const cCodeToken& target, std::int32_t written, cChara* chara, cCodeHost& host) {
  cChara* obj = target.lpObject;
  switch (target.nStatus) {
    case kCodeStatusHp:
      // The running character's own defeat is seen by its frame step; another one's needs the
      // play frame to look.
      if (obj != chara && host.Hp(obj) <= 0) host.SetDefeatCheck();
      break;
    // Pulls the current HP under the new maximum and lifts it to at least 1: with a maximum of 50,
    // 80 becomes 50 and 0 becomes 1.
    case kCodeStatusMhp: ClampInt(host.Hp(obj), 1, written); break;
    case kCodeStatusMsp: ClampInt(host.Sp(obj), 1, written); break;
    case kCodeStatusSight:
      if (host.Control(obj) == 0) host.ApplySight(obj);
      break;
    default: break;
  }
}

void AfterSys(const cCodeToken& target, cCodeHost& host) {
  switch (target.nSysValue) {
    case kCodeSysScrlx: host.ApplyScrollSpeed(0); break;
    case kCodeSysScrly: host.ApplyScrollSpeed(1); break;
    default: break;
  }
}

}  // namespace

bool CodeAssign(const cCodeToken& target, std::int32_t value, cChara* chara, cCodeHost& host, std::int32_t& result) {
  result = 0;
  if (!target.lpValue) {
    CodeErrorBox(host, "代入先が不正です！");
    return false;
  }
  ClampInt(value, target.nMin, target.nMax);
  WriteCodeStorage(target.lpValue, target.nWidth, value);
  // Read back so that the result is what the storage holds at its width, not what was asked for.
  result = ReadCodeStorage(target.lpValue, target.nWidth);
  if (target.nKind == kCodeStatus)
    AfterStatus(target, result, chara, host);
  else if (target.nKind == kCodeSys)
    AfterSys(target, host);
  return true;
}
