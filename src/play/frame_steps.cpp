/*
 * Carries out the steps of a frame, each choosing its way by whether the drawing device is
 * initialized and whether Direct3D is in use. Lost surfaces are restored by hand only without
 * Direct3D. A failed Direct3D present in window mode is instead passed to the main window as a
 * message.
 */
#include "play/frame_steps.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_present.h"
#include "draw/draw_state.h"
#include "draw/surface_restore.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "play/scene_manager.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/input.h"
#include "shell/input_frame.h"
#include "shell/window_requests.h"

namespace {
FrameHooks hooks;
std::atomic<int> fallbackFrames{0};

bool DeviceReady() { return DDDisplay.bInitialized != 0; }
bool UsesDirect3D() { return lpDTCon != nullptr; }
}  // namespace

void SetFrameHooks(const FrameHooks& h) { hooks = h; }
const FrameHooks& GetFrameHooks() { return hooks; }

void WaitFrame() {
  // Under Direct3D the present paces the frame.
  if (UsesDirect3D()) return;
  while (!FrameLimiter(SceneManager.nFrameRate)) plat::Sleep(1);
}

// Returns 1 when there is nothing to restore and 0 when DDRestore fails. The surface sets are
// restored only after DDRestore has succeeded, and their result is then returned.
int RestoreLostSurfaces() {
  if (UsesDirect3D() || !DeviceReady()) return 1;
  if (!DDIsSurfaceLost(&PrimarySD)) return 1;
  if (!DDRestore()) return 0;
  return RestoreSurfaceSets();
}

void PollInput() {
  if (!InputList.empty()) ::PollInput(InputList);
}

void ClearBackBufferBlack() {
  if (DeviceReady()) DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
}

void PresentFrame() {
  // A stage faster than 60 frames per second is presented without waiting for the display.
  bool fastStage = SceneManager.lpPlay && SceneManager.nFrameRate > 60;
  if (DeviceReady()) {
    // SendMessageA returns only after the main window has handled the restore.
    if (!::PresentFrame(SceneManager.nFrameRate, fastStage) && UsesDirect3D() && bWindowMode)
      plat::SendMessageA(hWndMain, WM_GAME_RESTORE, 0, 0);
    return;
  }
  // Built once and kept, so later fallback frames reuse the same 640 x 480 zero pixels.
  static const std::vector<std::uint32_t> black(640 * 480, 0);
  plat::SubmitWindowFrame(hWndMain, black.data(), 640, 480, 640);
  ++fallbackFrames;
}

int FallbackFramesPresented() { return fallbackFrames.load(); }
