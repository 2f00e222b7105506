// The pause key and the two clocks of a stage: the time limit and the elapsed play time.
#include "platform/input_devices.h"
#include "platform/virtual_keys.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "shell/frame_timing.h"
#include "shell/window_requests.h"

namespace {
constexpr int kSePause = 4;
constexpr int kMaxElapsed = 599999;  // 99 minutes 59.99 seconds
}  // namespace

int cPlayScene::CheckPauseKey() {
  // The key's state at this moment, without edge detection.
  if (!(static_cast<unsigned short>(plat::GetAsyncKeyState(plat::VK_SPACE)) & 0x8000)) return 0;
  PlaySe(kSePause);
  nResumeState = nState;
  nResumeSubState = nSubState;
  return 1;
}

int cPlayScene::CountTimeLimit(int change) {
  if (bNoTimeLimit) return 0;
  if (!FrameSkipCheck(1, 60)) return 0;
  nTimeLeft += change;
  if (nTimeLeft >= 1000) {
    nTimeLeft = 999;
    return 0;
  }
  if (nTimeLeft <= 0) {
    nTimeLeft = 0;
    return 1;
  }
  return 0;
}

void cPlayScene::CountElapsedTime() {
  if (nElapsedTime >= kMaxElapsed) return;
  ++nElapsedFrames;
  const long long t = static_cast<long long>(nElapsedFrames) * 100 / 60;
  nElapsedTime = t > kMaxElapsed ? kMaxElapsed : static_cast<int>(t);
}
