// What the bytes of a shot part mean to the three summon commands. The shot record stores them by
// their place in the record; summons read them through these names only, so the reading is written
// down once. Some bytes serve shots and summons alike under two names: the time switch and time of
// a shot are a summoned object's limited life, its hit-trigger switch and group are a summoned
// character's hit attribution.
#pragma once
#include <cstdint>

#include "records/shot.h"

// Block summons: 0 place ("ブロックを召喚"), 1 erase ("ブロックを消す"), 2 toggle.
inline std::int8_t SummonBlockMode(const cEdShot& s) { return s.by44; }
// Undo a placed block that covers a protagonist / a character.
inline std::int8_t SummonRefuseOverPlayer(const cEdShot& s) { return s.by56; }
inline std::int8_t SummonRefuseOverCharas(const cEdShot& s) { return s.by57; }
// A limited life in tenths of a second.
inline std::int8_t SummonHasLife(const cEdShot& s) { return s.by41; }
inline std::int16_t SummonLife(const cEdShot& s) { return s.nTime; }
// A summoned character is worth no score on defeat.
inline std::int8_t SummonNoScore(const cEdShot& s) { return s.by62; }
// A summoned character's hits count as its summoner's, with this flow group.
inline std::int8_t SummonCredit(const cEdShot& s) { return s.by63; }
inline std::int8_t SummonCreditGroup(const cEdShot& s) { return s.by64; }
