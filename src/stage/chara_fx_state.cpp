/*
 * Turns effect entries into a value that runs over time. Init fills one template per entry and
 * direction, and a started effect then works from its own copy of the timing. FadeStep moves that
 * copy by one frame and, once past the end, lets EndFxPass decide between ending and another pass.
 * The templates must therefore be filled before an effect starts.
 */
#include "stage/chara_fx_state.h"

#include <cmath>
#include <utility>

#include "records/database.h"
#include "records/effect_vocabulary.h"
#include "stage/effect_states.h"
#include "stage/fx_passes.h"

void cCharaFxState::Init(std::int16_t n, int direction) {
  nEffect = n;
  cDbCharaEffect& e = direction == 0 ? VecAt(Database.m_CharaEffect, n) : VecAt(Database.m_CharaEffectWork, n);
  lpEntry = &e;
  const std::int32_t kind = e.nKind;
  if (kind < 1 || kind >= kCharaFxKinds) return;
  // Blinking and translucency count time only; every other kind runs between p2 and p3.
  const bool timeOnly = kind == 6 || kind == 14;
  // The exchange is written into the working entry itself, so a second Init of the same entry
  // would undo it.
  if (direction == 1 && !timeOnly) std::swap(e.anParam[1], e.anParam[2]);
  const std::int32_t time = EffectTime(e.anParam[0], CharaFxParam(kind, 0).nDefault);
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
    // Six frames make a tenth of a second: 0 to 100 in 10 tenths moves 100 / 60, about 1.67, per
    // frame.
    dStep = std::fabs(static_cast<double>(nEnd) - nStart) / (time * 6.0);
    if (kind == 4 || kind == 5) nWork1 = 0;
  }
  // Equal ends would give a step of 0 and a pass that never finishes, so elapsed tenths are
  // counted instead.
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

void cCharaFxState::Start(std::int16_t n, int mode, int repeat) { StartFxPass(*this, CharaFxStates, n, mode, repeat); }

void cCharaFxState::Restart() { NextFxPass(*this, CharaFxStates); }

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
  return running ? 0 : EndFxPass(fx);
}
