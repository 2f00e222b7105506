// The display configuration of start-up: window or full screen, vertical sync and colour depth from
// the settings, the project's preferences and the desktop, and whether that combination can run.
#pragma once
#include <cstdint>

struct ScreenModeInputs {
  int direct3D = 1;        // the drawing mode after the start-up question: nonzero Direct3D
  int windowMode = 1;      // System.ini WindowMode: 0 full screen, 1 window, 2 resizable window
  int vsync = 0;           // System.ini VSync: 0 off, 1 on, 2+ automatic
  int bpp = 0;             // System.ini Bpp: 0 automatic
  int transparentRgb = 0;  // the project gives its transparent colour as RGB bytes
  int d3dDepth = 0;        // the project's Direct3D depth preference (1: 16 bits)
  int ddDepth = 0;         // the project's DirectDraw depth preference (1: 16, 2: 8 bits)
  int desktopBpp = 32;     // the desktop's current depth
  int osAtLeast6 = 1;      // the operating system is version 6.0 or later
};

struct ScreenMode {
  bool ok = false;
  bool windowMode = true;
  int vsync = 0;
  int bpp = 0;
  bool thickFrame = false;      // the window gets a resizable frame
  const char* error = nullptr;  // the box text when the combination cannot run
};

// Pure: the same inputs give the same mode on every machine.
ScreenMode DecideScreenMode(const ScreenModeInputs& in);
