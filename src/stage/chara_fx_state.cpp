#include "stage/chara_fx_state.h"

#include <cmath>
#include <utility>

#include "records/database.h"
#include "records/effect_states.h"
#include "records/effect_vocabulary.h"
#include "shell/guarded_access.h"

namespace {

// The time of an effect divides its value range; a time below 1 from a broken file takes the
// kind's default time instead.
std::int32_t EffectTime(std::int32_t kind, std::int32_t p1) {
  if (p1 >= 1) return p1;
  std::int32_t def = CharaFxParam(kind, 0).nDefault;
  return def >= 1 ? def : 1;
}

}  // namespace

void cCharaFxState::Init(std::int16_t n, int direction) {
  nEffect = n;
  cDbCharaEffect& e = direction == 0 ? VecAt(Database.m_CharaEffect, n) : VecAt(Database.m_CharaEffectWork, n);
  lpEntry = &e;
  const std::int32_t kind = e.nKind;
  if (kind < 1 || kind >= kCharaFxKinds) return;
  // Blinking and translucency count time only; every other kind runs between p2 and p3.
  const bool timeOnly = kind == 6 || kind == 14;
  if (direction == 1 && !timeOnly) std::swap(e.anParam[1], e.anParam[2]);
  const std::int32_t time = EffectTime(kind, e.anParam[0]);
  nDuration = time;
  if (timeOnly) {
    nStart = 0;
    nEnd = time;
    dValue = 0;
    dStep = 1.0 / 6;
    nWork1 = 0;
    nWork2 = 0;
  } else {
    nStart = e.anParam[1];
    nEnd = e.anParam[2];
    dValue = nStart;
    dStep = std::fabs(static_cast<double>(nEnd) - nStart) / (time * 6.0);
    if (kind == 4 || kind == 5) nWork1 = 0;
  }
  if (nStart == nEnd) {
    dStep = 1.0 / 6;
    dElapsed = 0;
  }
}

void cCharaFxState::CopyFrom(const cCharaFxState& t) {
  lpEntry = t.lpEntry;
  nStart = t.nStart;
  nEnd = t.nEnd;
  dValue = t.dValue;
  dStep = t.dStep;
  dElapsed = t.dElapsed;
  nDuration = t.nDuration;
  nWork1 = t.nWork1;
  nWork2 = t.nWork2;
}

void cCharaFxState::Start(std::int16_t n, int mode, int repeat) {
  CopyFrom(VecAt(CharaFxStates[mode == 1 ? 1 : 0], n));
  bReversed = mode == 1 ? 1 : 0;
  nEffect = n;
  nMode = mode;
  bRepeat = repeat;
  nCount = 0;
}

void cCharaFxState::Restart() {
  if (nMode == 2) bReversed = bReversed ? 0 : 1;
  CopyFrom(VecAt(CharaFxStates[bReversed ? 1 : 0], nEffect));
  nCount = 0;
}

int FadeStep(cCharaFxState& fx) {
  bool running;
  if (fx.nStart == fx.nEnd) {
    fx.dElapsed += fx.dStep;
    running = fx.dElapsed <= fx.nDuration;
  } else if (fx.nStart > fx.nEnd) {
    fx.dValue -= fx.dStep;
    running = fx.dValue >= fx.nEnd;
  } else {
    fx.dValue += fx.dStep;
    running = fx.dValue <= fx.nEnd;
  }
  if (running) return 0;
  if (fx.bRepeat || (fx.nMode == 2 && !fx.bReversed)) {
    fx.Restart();
    return 0;
  }
  return 1;
}
