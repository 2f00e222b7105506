// What the shot definition's combat values mean: strength, damage, the hit effect and the item a hit
// hands over (piercing and destructibility are read through stage/shot_def.h).
#pragma once
#include <cstdint>

#include "records/shot.h"
#include "stage/shot_def.h"

// Decides which of two destructible shots survives (signed).
inline std::int8_t ShotStrength(const cEdShot& d) { return d.nStrength; }
inline std::int32_t ShotPower(const cEdShot& d) { return d.nPower; }
inline std::int32_t ShotImpact(const cEdShot& d) { return d.nImpact; }
inline std::int16_t ShotHitFx(const cEdShot& d) { return d.nEffect; }
// Size factor (1 normal); scales the hit effect.
inline std::int8_t ShotSizeFactor(const cEdShot& d) { return d.nSize; }
// An item handed to the protagonist on a hit: palette 0 none, 1 common, 2 stage.
inline std::int8_t ShotItemPalette(const cEdShot& d) { return d.nItemPalette; }
inline std::int16_t ShotItemIndex(const cEdShot& d) { return d.nItemIndex; }
// A shot that hurts, pushes or hands over an item.
inline bool ShotHarmful(const cEdShot& d) { return d.nPower != 0 || d.nImpact != 0 || d.nItemPalette != 0; }
