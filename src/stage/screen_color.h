// The screen colour change of the play scene: a tint towards a colour over a time, or flashes.
#pragma once
#include <cstdint>

class cScreenColor {
 public:
  // Starts a colour change: red, green, blue, strength %, mode, time, flash switch, flash count.
  void Set(int red, int green, int blue, int strength, int mode, int time, int flash, int flashCount);
  // Everything 0 except the previous level, 255 (the picture unchanged).
  void Reset() {
    *this = cScreenColor{};
    nPrevLevel = 255;
  }

  std::int32_t bTinted = 0;  // a tint was given since the stage was set up
  std::uint8_t byRed = 0;
  std::uint8_t byGreen = 0;
  std::uint8_t byBlue = 0;
  std::int32_t nStrength = 0;  // percent
  std::int32_t nMode = 0;      // 0 tint; other values release the tint
  std::int32_t nDuration = 0;  // frames
  std::int32_t bFlash = 0;
  std::int32_t nFlashCount = 0;
  std::int32_t bActive = 0;
  std::int32_t nFrame = 0;
  std::int32_t nFlashDone = 0;
  std::int32_t nLevel = 0;  // 255 the picture unchanged, 0 the pure colour
  std::uint8_t byPrevRed = 0;
  std::uint8_t byPrevGreen = 0;
  std::uint8_t byPrevBlue = 0;
  std::int32_t nPrevStrength = 0;
  std::int32_t nPrevLevel = 255;
};
