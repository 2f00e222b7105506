// Small records of character drawing: the animations started by commands, and the gauge that shows
// a change of HP or SP.
#pragma once
#include <cstdint>

#include "stage/anime_player.h"

class cTimedAnime {
 public:
  cAnimePlayer anime;        // starts empty
  std::int32_t bTimed = 0;   // competes by its remaining count
  std::int32_t nRemain = 0;  // counts down per stepped frame; may go below 0
  std::int32_t nExtra = 0;
  std::int32_t nFlowId = 0;  // the flow instance that started it
  std::int32_t bSuspended = 0;
};

struct cGauge {
  std::int32_t nFrames = 0;  // frames left to show the gauge
  double dTrail = 0;         // pixels of the bar that just changed (negative for a loss)
  double dTrailStep = 0;     // taken off the trail each frame
  std::int32_t nWidth = 0;   // bar width in pixels, 0..50

  void Clear() { *this = cGauge{}; }
};
