// The steps of one frame, shared by the frame driver and the nested frame loops that run on other
// threads while the game thread waits for them: wait for the frame time, restore lost surfaces,
// poll the input, present.
//
// Until the drawing device is set up (DDInit) the frame is paced by FrameLimiter and presented as a
// black 640 x 480 frame handed straight to the main window.
#pragma once

// What the frame driver can be given from outside. Unset ones do nothing, or as said.
struct FrameHooks {
  // Draws the frame-rate text in place of the game's fonts (which draw it plain in the first font
  // at (549, 469) for style 2, otherwise as a framed box in the second font at (495, 463)).
  void (*drawFpsText)(int style, const char* text) = nullptr;
};
void SetFrameHooks(const FrameHooks& hooks);
const FrameHooks& GetFrameHooks();

void WaitFrame();
int RestoreLostSurfaces();
void PollInput();
void PresentFrame();
void ClearBackBufferBlack();

// Frames presented without a drawing device: tests count them.
int FallbackFramesPresented();
