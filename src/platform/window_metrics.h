// Window styles and the measures of window frames and of the desktop, as the window code expects
// them of Windows. On Linux the window manager draws the real frame; the program keeps the Windows
// arithmetic (outer size = client size + frame), with fixed frame measures, and SDL's window is
// always given the client size, so the client area is exactly what the program asked for.
#pragma once
#include "platform/win_types.h"

namespace plat {

struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};
struct POINT {
  LONG x = 0, y = 0;
};

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

constexpr UINT SPI_GETWORKAREA = 48;

// Frame measures are fixed; the screen measures come from SDL's first display (1024 x 768 when
// there is no video at all). SM_CXFULLSCREEN / SM_CYFULLSCREEN are the usable area's width and
// its height less one caption, as on Windows.
int GetSystemMetrics(int index);
// The usable part of the desktop (without panels and docks).
RECT GetWorkArea();
// The whole desktop.
RECT GetDesktopRect();

// Replaces the desktop measures (tests: a 1920 x 1080 desktop with a 40-pixel panel, say).
// A zero-sized rectangle restores the real ones.
void SetDesktopForTests(const RECT& desktop, const RECT& workArea);

}  // namespace plat
