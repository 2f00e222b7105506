// Device set-up and release, the texture-stage values of the blits, texture size rules and the
// pixel-layout helper.
#pragma once
#include "draw/draw_state.h"

bool DDInit(int bDirect3D, plat::HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int bWindowed,
            int nBackBufferCount, int nRefreshRate, int bUseRefreshRate, DDSURFACEDATA* lpStdSD,
            DDSURFACEINFO* lpStdInfo, int nStdCount, int nIgnored);
void DDRelease();
void DDUninit();

// Logs the code's text to the debug log; false for the codes that end a set-up (1-7, 10-12).
bool DDErrorText(int code);

void DDSetDiffuse(DWORD dwDiffuse);
void DDResetDiffuse();
void DDSetColorOp(int op);
void DDResetColorOp();
void DDSetAlphaOp(int op);
void DDResetAlphaOp();
void DDInitRenderStates();

void DDFitTextureSize(int& nWidth, int& nHeight);
bool DDCheckTextureSize(int nWidth, int nHeight);
// Cuts a size to the device's maximum texture size (under DirectDraw the same device's); true when
// it was larger.
bool DDClipToMaxTextureSize(int& nWidth, int& nHeight);
void DDMaskToShift(DDPIXELLAYOUT* lpFormat);

// The mouse pointer over the game: hidden until the display count is negative, shown until it is
// not (full screen hides it; the DirectDraw window and the dialog mode show it).
void DDHideCursor();
void DDShowCursor();

// Inside the layer: the device's own back buffer (Direct3D), dropped and made again by a reset.
plat::RasterSurface* DDDeviceBackBuffer();
void DDRecreateDeviceBackBuffer();
