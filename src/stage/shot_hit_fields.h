// What the shot definition's combat bytes mean: piercing, destructibility, strength, damage and the
// item a hit hands over. The record keeps some of them under the names of its file layout.
#pragma once
#include <cstdint>

#include "records/shot.h"

// The shot goes on after hitting a character that is not a block character.
inline std::int8_t ShotPiercesCharas(const cEdShot& d) { return d.by45; }
// The shot goes on after hitting a block character (files older than 636 copy the byte above).
inline std::int8_t ShotPiercesBlockCharas(const cEdShot& d) { return d.by46; }
// Other shots can destroy this one.
inline std::int8_t ShotDestructible(const cEdShot& d) { return d.by47; }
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
