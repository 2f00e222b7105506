// Frame timing on the program's millisecond clock: the stopwatch for how long a frame took, the
// frame-skip counter of the play scene, the per-second frame counter and the two frame limiters.
// All state belongs to the thread that runs frames (the game thread, or one nested frame loop at a
// time), so nothing here is locked.
#pragma once
#include <cstdint>

struct DDSURFACEDATA;

void StopwatchStart();
// With measure != 0 stores and returns the time since StopwatchStart; with 0 returns the stored
// value (1 before the first measurement).
std::uint32_t StopwatchElapsed(int measure);

// Mode 0 resets and returns 0; mode 2 returns 1 while the counter is 0; any other mode counts one
// call and returns 1 on every n-th call.
int FrameSkipCheck(int mode, int n);

// count != 0 counts a frame; returns the frames of the last full second either way.
int FpsCounter(int count);

// True when the next frame may start; the next one is then due 1000 / fps ms from now.
bool FrameLimiter(int fps);

// The Direct3D presentation's limiter: fps frames per second scheduled against the start of each
// second, with an optional statistics overlay drawn from an 8 x 16 font sheet.
bool DrawFpsStats(int fps, int show, DDSURFACEDATA* fontSheet);

// What DrawFpsStats needs of the drawing layer; the drawing layer fills it in. Without it the
// overlay is skipped and the renderer counts as DirectDraw (no pacing here).
struct FpsStatsDrawing {
  bool (*usesDirect3D)() = nullptr;
  // Draws the text on the back buffer at (x, y) with cells of 8 x 16 from the sheet.
  void (*debugPrint)(DDSURFACEDATA* sheet, int x, int y, const char* text) = nullptr;
};
void SetFpsStatsDrawing(const FpsStatsDrawing& drawing);

// Forgets every reference time and counter, as at program start (tests).
void ResetFrameTiming();
