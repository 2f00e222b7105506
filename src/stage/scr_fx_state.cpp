/*
 * Prepares and advances screen effects. Init turns a database entry into a template with a start
 * value and a step; Start and Restart pass the shared templates in ScrFxStates to the pass
 * helpers. FadeStep2 then moves the value and hands over to EndFxPass once it has run out.
 */
#include "stage/scr_fx_state.h"

#include <cmath>
#include <utility>

#include "records/database.h"
#include "records/effect_vocabulary.h"
#include "stage/effect_states.h"
#include "stage/fx_passes.h"

namespace {

// Kinds that run one value from p2 to p3.
bool RunsStartToEnd(std::int32_t kind) { return (kind >= 4 && kind <= 7) || (kind >= 9 && kind <= 13); }

}  // namespace

void cScrFxState::Init(std::int16_t n, int direction) {
  nEffect = n;
  cDbScrEffect& e = direction == 0 ? VecAt(Database.m_ScrEffect, n) : VecAt(Database.m_ScrEffectWork, n);
  lpEntry = &e;
  bTimed = 0;
  const std::int32_t kind = e.nKind;
  std::int32_t* p = e.anParam;
  // The swap changes the working entry itself, so a second Init on the same entry would turn it
  // forward again.
  if (direction == 1) {
    if (kind == 1) {
      // A move backwards goes from the end point to the start point.
      std::swap(p[1], p[3]);
      std::swap(p[2], p[4]);
    } else if (RunsStartToEnd(kind)) {
      std::swap(p[1], p[2]);
    }
  }
  switch (kind) {
    case 1:
      dValue = 0;
      dStep = 1.0 / 6;
      nWork3 = p[1];
      nWork4 = p[2];
      return;
    case 2:
    case 3:
      dValue = 0;
      dStep = 1.0 / 6;
      nWork1 = nWork2 = nWork3 = 0;
      return;
    case 8:
      dValue = 0;
      dStep = 1.0 / 6;
      nWork3 = nWork4 = 0;
      return;
    default: break;
  }
  if (!RunsStartToEnd(kind)) return;
  const std::int32_t time = EffectTime(p[0], ScrFxParam(kind, 0).nDefault);
  dValue = p[1];
  // The step is a magnitude; FadeStep2 picks the sign. From 0 to 100 with time 5 it is 100 / 30,
  // about 3.33.
  dStep = std::fabs(static_cast<double>(p[2]) - p[1]) / (time * 6.0);
  if (kind == 6 || kind == 7) nWork3 = 0;  // the wave's phase
  // Equal ends would give a step of 0 and never finish, so elapsed time is counted instead.
  if (p[1] == p[2]) {
    bTimed = 1;
    dStep = 1.0 / 6;
    dElapsed = 0;
    nDuration = time;
  }
}

// The effect number, mode, repeat, direction and count are not copied, so they keep their values.
void cScrFxState::CopyFrom(const cScrFxState& t) {
  lpEntry = t.lpEntry;
  dValue = t.dValue;
  nWork1 = t.nWork1;
  nWork2 = t.nWork2;
  dStep = t.dStep;
  nWork3 = t.nWork3;
  nWork4 = t.nWork4;
  bTimed = t.bTimed;
  dElapsed = t.dElapsed;
  nDuration = t.nDuration;
}

void cScrFxState::Start(std::int16_t n, int mode, int repeat) { StartFxPass(*this, ScrFxStates, n, mode, repeat); }

void cScrFxState::Restart() { NextFxPass(*this, ScrFxStates); }

int FadeStep2(cScrFxState& fx, int start, int end, double step) {
  bool running;
  if (fx.bTimed) {
    fx.dElapsed += fx.dStep;
    running = fx.dElapsed <= fx.nDuration;
  } else if (start > end) {
    // Falling to 0, a value of -0.5 still runs, and -1 ends it.
    fx.dValue -= step;
    // The value ends only when its whole part has passed the end.
    running = std::trunc(fx.dValue) >= end;
  } else {
    fx.dValue += step;
    running = std::trunc(fx.dValue) <= end;
  }
  return running ? 0 : EndFxPass(fx);
}
