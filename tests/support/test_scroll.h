// A scroll window as a loaded stage sets it: `cells` authored cells with a 10-cell margin on each
// side, the view at the authored stage's top-left corner.
#pragma once
#include "play/play_scene.h"

inline void SetTestScroll(cScroll& s, int axis, int view, int cells) {
  s.nAxis = axis;
  s.nView = view;
  s.nMargin = 10;
  s.nCells = cells + 20;
  s.nOrigin = 320;
  s.nFar = (s.nCells - 10) * 32;
  s.nLimitMin = s.nOrigin;
  s.nLimitMax = s.nFar;
  s.nObjLimit = s.nCells * 32;
  s.dPos = s.nOrigin;
}
