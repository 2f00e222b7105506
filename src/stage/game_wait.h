// A wait that the play scene runs as a nested frame loop on the pause thread: a game wait or
// message, an effect, a picture or the stage-clear tally.
#pragma once
#include <cstdint>

class cGameWait {
 public:
  // A message that waits for a button lets the button end it only after 10 frames, unless asked
  // not to delay.
  void Set(int kind, int waitButton, int frames, int noDelay) {
    nWaitKind = kind;
    bWaitButton = waitButton;
    nFrames = frames;
    nProgress = 0;
    nButtonDelay = waitButton && kind == 1 && !noDelay ? 10 : 0;
  }

  std::int32_t nWaitKind = 0;     // 1 game wait or message, 2 effect, 3 picture, 4 stage-clear tally
  std::int32_t nButtonDelay = 0;  // frames before a button may end the wait
  std::int32_t bWaitButton = 0;
  std::int32_t nFrames = 0;
  std::int32_t nProgress = 0;
};
