// The screen fades that every scene runs when it starts and ends. Each fade keeps its angle (one
// per renderer) between calls and says on the call that completes it.
#pragma once
#include "draw/draw_state.h"

bool DDFadeOut(PALETTEENTRY* lpWork, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
               const PALETTEENTRY* lpSrc, bool bFinish);
bool DDFadeIn(PALETTEENTRY* lpWork, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
              const PALETTEENTRY* lpSrc, bool bFinish);

// Sets every fade back to its start (the device set-up and the tests use it).
void DDResetFades();
