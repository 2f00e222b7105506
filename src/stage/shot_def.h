// What the bytes of a shot part mean in play. The record stores several of them under the numbers
// of its file layout; the stage objects read them through these names only, so the reading is
// written down once.
#pragma once
#include <cstdint>

#include "records/shot.h"

// Moves with the automatic scroll (member 31).
inline std::int8_t ShotScrollSync(const cEdShot& s) { return s.bHoming; }
// The flight distance limit is on (member 38), and the shot stops there instead of ending (40).
inline std::int8_t ShotRangeOn(const cEdShot& s) { return s.by38; }
inline std::int8_t ShotStopAtRange(const cEdShot& s) { return s.by40; }
// The existence time is on (member 41).
inline std::int8_t ShotTimeOn(const cEdShot& s) { return s.by41; }
// Block mode (member 44): for a block summon 0 place, 1 erase, 2 place or erase by what is there;
// a shot of mode 1 is not stopped by blocks.
inline std::int8_t ShotBlockMode(const cEdShot& s) { return s.by44; }
// The shot goes through characters (45), through block characters (46), and can be destroyed by
// other shots (47).
inline std::int8_t ShotPiercesCharas(const cEdShot& s) { return s.by45; }
inline std::int8_t ShotPiercesBlockCharas(const cEdShot& s) { return s.by46; }
inline std::int8_t ShotDestructible(const cEdShot& s) { return s.by47; }
// Force of a summoned character (60): 0 the definition's, 1 the shooter's, 2 the shot part's.
inline std::int8_t ShotSummonForceChoice(const cEdShot& s) { return s.by60; }
// A summoned character faces away from its summoner (61).
inline std::int8_t ShotReverseFacing(const cEdShot& s) { return s.by61; }
// A hit fires the shooter's "アタックを当てた時" flows (63), with this flow group (64).
inline std::int8_t ShotHitTrigger(const cEdShot& s) { return s.by63; }
inline std::int8_t ShotHitGroup(const cEdShot& s) { return s.by64; }

// Reference objects of the formations "落雷" and "包囲".
constexpr int kShotRefTarget = 0;
constexpr int kShotRefProtagonist = 1;
constexpr int kShotRefSelf = 2;
