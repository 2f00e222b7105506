// One scroll window of the play field: where the 640 x 480 view stands on one axis of the stage, the
// limits it may move between, the stage extent around it and the automatic scroll.
#pragma once
#include <cstdint>

class cScroll {
 public:
  // Brings the view back inside its limits; bAtEdge tells whether it had to.
  void Clamp();
  // One tick of automatic scroll, then the clamp.
  void Step();
  // Automatic scroll on (value in tenths of a pixel per frame) or off. Returns 0.
  int SetSpeed(int on, int value);
  // The scroll limits from the stage's cells (counted from the first cell inside the margin).
  void SetBounds(int from, int to, int fromOn, int toOn);

  double dPos = 0;           // left (top) edge of the view in stage pixels
  std::int32_t bAtEdge = 0;  // the last clamp put the view on a limit
  std::int32_t nAxis = 0;    // 0 horizontal, 1 vertical
  std::int32_t nView = 0;    // 640 or 480
  std::int32_t nLimitMin = 0;
  std::int32_t nLimitMax = 0;
  std::int32_t nOrigin = 0;    // first stage pixel: margin x 32
  std::int32_t nFar = 0;       // end of the authored stage
  std::int32_t nMargin = 0;    // cells around the map, 10
  std::int32_t nObjLimit = 0;  // far limit for objects: the stage's extent + 640
  std::int32_t nCells = 0;     // map cells including both margins
  std::int32_t nPitch = 0;     // horizontal window: row pitch of the block cells (a power of two)
  std::int32_t nPitchShift = 0;
  double dSpeed = 0;  // automatic scroll in pixels per tick
  std::int32_t bAuto = 0;
};
