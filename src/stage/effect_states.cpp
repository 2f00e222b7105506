/*
 * Rebuilds the paired effect-state lists from the database, which must therefore be loaded first;
 * an empty effect list empties both. State i belongs to entry i, and Init receives 0 for the first
 * list, 1 for the second.
 */
#include "stage/effect_states.h"

#include "records/database.h"


void PrepareCharaEffects(std::vector<cCharaFxState>& states0, std::vector<cCharaFxState>& states1) {
  const std::size_t n = Database.m_CharaEffect.size();
  states0.resize(n);
  states1.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    states0[i].Init(static_cast<std::int16_t>(i), 0);
    states1[i].Init(static_cast<std::int16_t>(i), 1);
  }
}

void PrepareScrEffects(std::vector<cScrFxState>& states0, std::vector<cScrFxState>& states1) {
  const std::size_t n = Database.m_ScrEffect.size();
  states0.resize(n);
  states1.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    states0[i].Init(static_cast<std::int16_t>(i), 0);
    states1[i].Init(static_cast<std::int16_t>(i), 1);
  }
}
