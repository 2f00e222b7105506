// Presentation, the virtual back buffer, dialog mode and the recovery of lost devices and surfaces.
#pragma once
#include "draw/draw_state.h"

void DDSetVirtualBackBuffer(int bOn);
bool DDRedirectBackBuffer(DDSURFACEDATA*& lpSD);
void DDPresentVirtualBackBuffer(DDSURFACEDATA* lpBack, DDSURFACEDATA* lpVirtual);

bool DDFlip(int nFrameRate, int bShowStat, DDSURFACEDATA* lpFontSD);
// The frame driver's end of frame: Direct3D through DDFlip; DirectDraw blits the back buffer onto
// the primary surface (window, or full screen with bBltPresent or a fast play scene) or flips.
// The window's blit (unless the play scene runs faster than 60 frames) and the flip wait for the
// vertical blank.
// Returns DDFlip's result under Direct3D, true otherwise.
bool PresentFrame(int nFrameRate, bool bFastPlayScene);

bool DDDialogMode(int bOn);
bool DDMesBox(const char* lpText, const char* lpCaption, plat::UINT uType);

bool DDRestoreSurface();
bool DDRestore();
// DirectDraw: whether a record's surface reports its memory lost (false without one), and giving
// it its memory back, after which its picture must be drawn anew.
bool DDIsSurfaceLost(DDSURFACEDATA* lpSD);
void DDRestoreSurfaceMemory(DDSURFACEDATA* lpSD);

// The Direct3D frame timer that DDFlip waits on while VSync is off: true when the frame is due.
// Installed by the timing code; without one DDFlip does not wait.
using DDFrameTimerFn = bool (*)(int nFrameRate, int bShowStat, DDSURFACEDATA* lpFontSD);
void DDSetFrameTimer(DDFrameTimerFn fn);

// Fonts take part in the device-loss walk; the font code installs these.
using DDFontDeviceHook = void (*)();
void DDSetFontDeviceHooks(DDFontDeviceHook onLost, DDFontDeviceHook onReset);
