// The project's palette, the transparent colour, and palette numbers turned into pixels.
#pragma once
#include "draw/draw_state.h"

bool DDLoadPaletteFromFile(PALETTEENTRY* lpPalette, const char* lpFileName, int nIgnored);
bool DDSetTransmit(const char* lpFileName);
void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue);

// The pixel of the current depth for a palette number (Direct3D: 0xAARRGGBB, 0 for number 0).
DWORD PalNumToRGB(DWORD dwPalNum);
WORD DDPalToRGB16(const PALETTEENTRY& entry);

// Hands palette entries to the 8-bit display palette (nothing unless DirectDraw runs at 8 bits).
void DDSetDisplayPalette(const PALETTEENTRY* lpEntries, int nFirst, int nCount);
