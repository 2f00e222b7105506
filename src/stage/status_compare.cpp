// Condition kind 4 "ステータス条件": a status, system value or variable against a constant, a random
// number, another status or a variable, optionally as a percentage of the left status's maximum.
#include <algorithm>
#include <cstdint>

#include "records/condition.h"
#include "stage/chara_object.h"
#include "stage/rand_range.h"
#include "stage/status_ops.h"
#include "stage/status_values.h"

namespace {

enum eRightSource { kRightConstant = 0, kRightRandom = 1, kRightStatus = 2, kRightVariable = 3 };

// The maximum a percentage of the status refers to; 0 for statuses without one.
std::int32_t PercentBase(const cChara& c, int status) {
  if (status == kStatusHp) return c.charDef.nMaxHp;
  if (status == kStatusSp) return c.charDef.nMaxSp;
  return 0;
}

// The width a status is held in: 1 and 2 for the narrow ones, else 4.
int StatusWidth(int status) {
  switch (status) {
    case kStatusCid:
    case kStatusZ:
    case kStatusSight:
    case kStatusImpact:
    case kStatusImpactResist: return 1;
    case kStatusMark:
    case kStatusStop: return 2;
    default: return 4;
  }
}

}  // namespace

int StatusCompare(cEdCond& c, cChara& subject) {
  std::int32_t right = 0;
  switch (c.nRightType) {
    case kRightConstant: right = c.nValue; break;
    case kRightRandom: right = RandRange(c.nRandMin, c.nRandMax); break;
    case kRightStatus:
      if (c.nRightSubject == kObjectSystem) {
        if (!ReadSystemValue(c.nRightStatus, right)) right = 0;
      } else {
        cChara* o = StatusObject(subject, c.nRightSubject);
        if (!o) return 0;
        if (!ReadCharaStatus(*o, c.nRightStatus, c.nRightVarIndex, right)) right = 0;
      }
      break;
    case kRightVariable:
      if (const std::int32_t* v = GameVariable(c.nRightVarKind, c.nRightVarIndex)) right = *v;
      break;
    default: break;
  }

  c.nValue = right;

  std::int32_t left = 0;
  StatusRange range{-kValueLimit, kValueLimit};
  std::int32_t base = 0;
  int width = 4;
  if (c.nLeftType == 1) {
    const std::int32_t* v = GameVariable(c.nLeftVarKind, c.nVarIndex);
    if (!v) return 0;
    left = *v;
  } else if (c.nLeftType == 0) {
    if (c.nSubject == kObjectSystem) {
      if (!ReadSystemValue(c.nStatus, left)) return 1;
      range = SystemValueRange(c.nStatus);
    } else {
      cChara* o = StatusObject(subject, c.nSubject);
      if (!o) return 0;
      if (!ReadCharaStatus(*o, c.nStatus, c.nVarIndex, left)) return 1;
      range = CharaStatusRange(c.nStatus);
      base = PercentBase(*o, c.nStatus);
      width = StatusWidth(c.nStatus);
    }
  } else {
    return 0;
  }

  const std::int32_t compared = c.bPercent ? std::clamp(PercentOf(base, right), range.nMin, range.nMax) : right;
  // Compared in the width of the left status.
  if (width == 1) return CompareByte(static_cast<std::int8_t>(left), static_cast<std::int8_t>(compared), c.nOperator);
  if (width == 2)
    return CompareShort(static_cast<std::int16_t>(left), static_cast<std::int16_t>(compared), c.nOperator);
  return CompareByOp(left, compared, c.nOperator);
}
