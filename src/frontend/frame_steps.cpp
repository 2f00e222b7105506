/*
 * Carries out each frame step through the hook set for it, or a fallback when there is none. The
 * Direct3D test decides the pacing: with it WaitFrame returns at once and the flip paces,
 * otherwise FrameLimiter does. PresentFrame tries the Direct3D flip, then DirectDraw, then a black
 * frame.
 */
#include "frontend/frame_steps.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "frontend/scene_manager.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/main_window.h"

namespace {
FrameHooks hooks;
std::atomic<int> fallbackFrames{0};

// An unset hook counts as no Direct3D.
bool UsesDirect3D() { return hooks.usesDirect3D && hooks.usesDirect3D(); }
}  // namespace

void SetFrameHooks(const FrameHooks& h) { hooks = h; }
const FrameHooks& GetFrameHooks() { return hooks; }

void WaitFrame() {
  // Under Direct3D the present paces the frame.
  if (UsesDirect3D()) return;
  while (!FrameLimiter(SceneManager.nFrameRate)) plat::Sleep(1);
}

int RestoreLostSurfaces() {
  // Returning 1 lets the frame go on.
  if (UsesDirect3D() || !hooks.restoreLostSurfaces) return 1;
  return hooks.restoreLostSurfaces();
}

void PollInput() {
  if (hooks.pollInput) hooks.pollInput();
}

void ClearBackBufferBlack() {
  if (hooks.clearBackBuffer) hooks.clearBackBuffer();
}

void PresentFrame() {
  if (UsesDirect3D() && hooks.flip) {
    if (!hooks.flip(SceneManager.nFrameRate) && bWindowMode)
      plat::SendMessageA(hWndMain, WM_GAME_RESTORE, 0, 0);
    // A failed flip also ends here, so that frame is dropped rather than presented another way.
    return;
  }
  // A stage faster than 60 frames per second is presented without waiting for the display.
  bool fastStage = SceneManager.lpPlay && SceneManager.nFrameRate > 60;
  if (hooks.presentDirectDraw) {
    hooks.presentDirectDraw(bWindowMode, fastStage);
    return;
  }
  // No drawing layer: the frame is black.
  static const std::vector<std::uint32_t> black(640 * 480, 0);
  plat::SubmitWindowFrame(hWndMain, black.data(), 640, 480, 640);
  ++fallbackFrames;
}

int FallbackFramesPresented() { return fallbackFrames.load(); }
