// The effect-state templates made at start-up: per effect entry one state played forwards
// (list 0) and one played backwards (list 1).
#pragma once
#include <vector>

#include "stage/chara_fx_state.h"
#include "stage/scr_fx_state.h"

extern std::vector<cCharaFxState> CharaFxStates[2];
extern std::vector<cScrFxState> ScrFxStates[2];

// Sizes both lists to the number of entries of the effect list and fills state i of each.
void PrepareCharaEffects(std::vector<cCharaFxState>& states0, std::vector<cCharaFxState>& states1);
void PrepareScrEffects(std::vector<cScrFxState>& states0, std::vector<cScrFxState>& states1);
