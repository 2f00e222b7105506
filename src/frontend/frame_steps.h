// The steps of one frame, shared by the frame driver and the nested frame loops that run on other
// threads while the game thread waits for them: wait for the frame time, restore lost surfaces,
// poll the input, present.
//
// The drawing and input layers plug in through FrameHooks. A hook that is not set falls back to
// the least that keeps frames running: DirectDraw-style pacing by FrameLimiter, nothing lost,
// no input, and a black 640 x 480 frame handed to the main window.
#pragma once

struct FrameHooks {
  bool (*usesDirect3D)() = nullptr;          // the Direct3D controller exists
  bool (*flip)(int frameRate) = nullptr;     // DDFlip: presents and paces; false when the device was lost
  // DirectDraw presentation: in a window (blit onto the client area, after the vertical blank
  // unless fastStage) or full screen (flip, or blit when blitOnly or fastStage).
  void (*presentDirectDraw)(bool windowMode, bool fastStage) = nullptr;
  int (*restoreLostSurfaces)() = nullptr;   // 0 when lost surfaces could not be restored
  void (*pollInput)() = nullptr;             // fills input record 0
  void (*clearBackBuffer)() = nullptr;       // BackBuffer to black
  int (*showFpsSetting)() = nullptr;         // System.ini ShowFps
  // Draws the frame-rate text: style 2 plain in the first font at (549, 469), otherwise a framed
  // box in the second font at (495, 463).
  void (*drawFpsText)(int style, const char* text) = nullptr;
};
void SetFrameHooks(const FrameHooks& hooks);
const FrameHooks& GetFrameHooks();

void WaitFrame();
int RestoreLostSurfaces();
void PollInput();
void PresentFrame();
void ClearBackBufferBlack();

// Frames presented through the fallback (no drawing layer): tests count them.
int FallbackFramesPresented();
