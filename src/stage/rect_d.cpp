/*
 * Zeroes the effect number and a few counters of an effect state, leaving other members untouched.
 */
#include "stage/rect_d.h"

#include "stage/chara_fx_state.h"
#include "stage/scr_fx_state.h"

void ClearSmallState(cCharaFxState& fx) {
  fx.nEffect = 0;
  fx.nCount = 0;
  fx.nWork1 = 0;
  fx.nWork2 = 0;
}

void ClearSmallStateEx(cScrFxState& fx) {
  fx.nEffect = 0;
  fx.nCount = 0;
  fx.nWork1 = 0;
  fx.nWork2 = 0;
  fx.nWork4 = 0;
}
