// The stage's long-lived objects: the effect-state templates made from the database at start-up,
// in their place in the program's fixed order of global objects (shell/global_order.h).
#include "shell/global_order.h"
#include "stage/effect_states.h"

std::vector<cCharaFxState> CharaFxStates[2] GLOBAL_RANK(kRankEffectStates);
std::vector<cScrFxState> ScrFxStates[2] GLOBAL_RANK(kRankEffectStates);
