// What the unnamed play settings of a stage record mean in play. The record stores them under the
// names of its file layout; the play scene and the stage objects read them through these names only.
#pragma once
#include <cstdint>

#include "records/stage.h"

// Shot hit-check rate 0..5: 0 tests shots against characters on every tick, k on k ticks a frame.
inline std::int32_t StageShotCheckRate(const cStage& s) { return s.nPlaySetting23; }
// On-screen hits: when set, objects off screen take no part in the combat pass and the nearest-target
// search.
inline std::int32_t StageOnScreenHits(const cStage& s) { return s.nPlaySetting94; }
// Protection after a hit, in frames, by control (0 player, else computer): general invincibility and
// immunity against the same attacker.
inline std::int32_t StageInvincibleFrames(const cStage& s, int control) {
  return control == 0 ? s.anInvincible[1] : s.anInvincible[3];
}
inline std::int32_t StageImmunityFrames(const cStage& s, int control) {
  return control == 0 ? s.anInvincible[0] : s.anInvincible[2];
}
