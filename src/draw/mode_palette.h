// The palette helpers the scenes call: the colour scheme of 8-bit DirectDraw (its palette and its
// colour-mixing table) and the per-frame animated colours.
#pragma once
#include "draw/draw_state.h"
#include "draw/tint_effects.h"  // BlendTable8, the colour-mixing table of the current scheme

// One animated colour of character drawing: the colour and the drawing operation it goes with.
struct ANIMCOLOR {
  DWORD dwColor;
  int nOp;
};
extern ANIMCOLOR AnimColorTable[10];

// In 8-bit DirectDraw: loads "bmp\hbt\hbtNN.dat" and the palette picture and applies the scheme
// (0..23) to the display. 1 on success or when not in 8-bit DirectDraw, 0 on a failed load.
int LoadModePalette(int scheme);
// Schemes 0..11 rotate entries 16..207 by scheme x 16 places toward the start (direction 1); 12..23 repeat one 16-entry
// row of the picture's palette (row scheme - 11) over all twelve rows 16..207.
void ApplyColourScheme(PALETTEENTRY* palette, int scheme);

// One step of the animated colours; once per frame.
void CyclePalette();
// Forgets the animation state (tests).
void ResetPaletteCycle();
