/*
 * Moves the view along one axis and holds it within limits. SetBounds changes only the limits; the
 * position follows at the next Clamp.
 */
#include "stage/scroll.h"

#include "stage/tick_values.h"

void cScroll::Clamp() {
  if (dPos < nLimitMin) {
    dPos = nLimitMin;
    bAtEdge = 1;
  } else if (dPos + nView >= nLimitMax) {
    dPos = nLimitMax - nView;
    // When the limits are closer together than the view, the lower one wins.
    if (dPos < nLimitMin) dPos = nLimitMin;
    bAtEdge = 1;
  } else {
    bAtEdge = 0;
  }
}

void cScroll::Step() {
  dPos += dSpeed;
  Clamp();
}

int cScroll::SetSpeed(int on, int value) {
  if (on) {
    bAuto = 1;
    dSpeed = value * 0.1 / TicksPerFrameD();
  } else {
    dSpeed = 0;
    bAuto = 0;
  }
  return 0;
}

void cScroll::SetBounds(int from, int to, int fromOn, int toOn) {
  nLimitMin = fromOn ? nOrigin + from * 32 : nOrigin;
  if (toOn) {
    // The + 1 includes the whole last cell.
    nLimitMax = nOrigin + (to + 1) * 32;
    if (nLimitMax < nLimitMin) nLimitMax = nLimitMin;
  } else {
    nLimitMax = nFar;
  }
}
