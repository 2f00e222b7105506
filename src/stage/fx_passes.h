// The passes of a running effect, alike for character and screen effects: each pass copies the
// timing of the entry's template played forwards (list 0) or backwards (list 1).
#pragma once
#include <cstdint>
#include <vector>

#include "shell/guarded_access.h"

// The time of an effect divides its value range; a time below 1 from a broken file takes the
// kind's default time instead.
inline std::int32_t EffectTime(std::int32_t time, std::int32_t kindDefault) {
  if (time >= 1) return time;
  return kindDefault >= 1 ? kindDefault : 1;
}

// Starts entry n: mode 0 forward, 1 reversed, 2 forward then reversed, and the repeat switch.
template <class State>
void StartFxPass(State& fx, const std::vector<State> (&templates)[2], std::int16_t n, int mode, int repeat) {
  fx.CopyFrom(VecAt(templates[mode == 1 ? 1 : 0], n));
  fx.bReversed = mode == 1 ? 1 : 0;
  fx.nEffect = n;
  fx.nMode = mode;
  fx.bRepeat = repeat;
  fx.nCount = 0;
}

// The next pass of a repeated or round-trip effect (a round trip turns round first).
template <class State>
void NextFxPass(State& fx, const std::vector<State> (&templates)[2]) {
  if (fx.nMode == 2) fx.bReversed = fx.bReversed ? 0 : 1;
  fx.CopyFrom(VecAt(templates[fx.bReversed ? 1 : 0], fx.nEffect));
  fx.nCount = 0;
}

// At the end of a pass: 1 when the effect has ended, 0 when a repeated effect or the first half
// of a round trip starts its next pass instead.
template <class State>
int EndFxPass(State& fx) {
  if (fx.bRepeat || (fx.nMode == 2 && !fx.bReversed)) {
    fx.Restart();
    return 0;
  }
  return 1;
}
