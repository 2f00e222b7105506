// What the option bytes of a character definition mean in play. The definition record stores them
// under the names of its file layout; the stage objects read them through these names only, so the
// reading is written down once.
#pragma once
#include <cstdint>

#include "records/chara.h"

// Who controls the character: 0 the player ("プレイヤー"), 1 the computer.
inline std::int8_t& DefControl(cEdChara& d) { return d.nOperator; }
inline std::int8_t DefControl(const cEdChara& d) { return d.nOperator; }
// The player whose input a player-controlled character reads (0 = player 1).
inline std::int8_t& DefPlayerNo(cEdChara& d) { return d.nOpt8; }
inline std::int8_t DefPlayerNo(const cEdChara& d) { return d.nOpt8; }
// Force 0..7.
inline std::int8_t& DefForce(cEdChara& d) { return d.nOpt9; }
inline std::int8_t DefForce(const cEdChara& d) { return d.nOpt9; }
// Initial facing: 1 right, 0 left.
inline std::int8_t& DefFacing(cEdChara& d) { return d.nOpt18; }
inline std::int8_t DefFacing(const cEdChara& d) { return d.nOpt18; }
// Flying (physics) mode 0..3 ("飛行").
inline std::int8_t& DefFlying(cEdChara& d) { return d.nOpt10; }
inline std::int8_t DefFlying(const cEdChara& d) { return d.nOpt10; }
// Fixed facing ("向き固定").
inline std::int8_t& DefFixedFacing(cEdChara& d) { return d.bFixDir; }
inline std::int8_t DefFixedFacing(const cEdChara& d) { return d.bFixDir; }
// Damage mode, the invincible state ("無敵"): 0 normal, 1 shots hit, 2 shots pass through.
inline std::int8_t& DefDamageMode(cEdChara& d) { return d.nInvincible; }
inline std::int8_t DefDamageMode(const cEdChara& d) { return d.nInvincible; }
// Blink colour shown while the damage mode is not 0.
inline std::int8_t& DefInvincibleColour(cEdChara& d) { return d.nOpt13; }
inline std::int8_t DefInvincibleColour(const cEdChara& d) { return d.nOpt13; }
// Block character.
inline std::int8_t& DefBlockChara(cEdChara& d) { return d.nOpt14; }
inline std::int8_t DefBlockChara(const cEdChara& d) { return d.nOpt14; }
// Giant scale ("巨大化"), 1 normal.
inline std::int8_t& DefScale(cEdChara& d) { return d.nScale; }
inline std::int8_t DefScale(const cEdChara& d) { return d.nScale; }
// Moves with the automatic scroll.
inline std::int8_t& DefScrollSync(cEdChara& d) { return d.bScrollSync; }
inline std::int8_t DefScrollSync(const cEdChara& d) { return d.bScrollSync; }
// Sight mode 0..4 (0 no limit) and sight "sight" in 16-pixel units.
inline std::int8_t& DefSightMode(cEdChara& d) { return d.nOpt16; }
inline std::int8_t DefSightMode(const cEdChara& d) { return d.nOpt16; }
// The contact kind, the hit-area choice 0..3 (which size the character's body area takes).
inline std::int8_t& DefHitArea(cEdChara& d) { return d.nOpt17; }
inline std::int8_t DefHitArea(const cEdChara& d) { return d.nOpt17; }
// Initial character effect: number, mode (0 forward, 1 reversed, 2 both ways) and repeat switch.
inline std::int16_t& DefFxNumber(cEdChara& d) { return d.nCharaEffect; }
inline std::int8_t& DefFxMode(cEdChara& d) { return d.nOpt4; }
inline std::int8_t& DefFxRepeat(cEdChara& d) { return d.nOpt5; }
// Defeat effect: character-effect number and mode 0..2.
inline std::int16_t& DefDefeatFx(cEdChara& d) { return d.nDieEffect; }
inline std::int8_t& DefDefeatFxMode(cEdChara& d) { return d.nOpt6; }
// Mark display byte (1 = draw the mark cell "mark" over the character).
inline std::int8_t& DefShowMark(cEdChara& d) { return d.nOpt7; }
inline std::int8_t DefShowMark(const cEdChara& d) { return d.nOpt7; }
// Body-hit effect (effect database entry, 0 none).
inline std::int16_t& DefBodyHitFx(cEdChara& d) { return d.nEffect; }
// Graphic kind, graphic number and base picture row.
inline std::int8_t& DefGraphicKind(cEdChara& d) { return d.nImageKind; }
inline std::int16_t& DefGraphic(cEdChara& d) { return d.nImage; }
inline std::int16_t& DefBaseRow(cEdChara& d) { return d.nImageSub; }
// Activity range 0..3 and activation mode 0..2; group switch and group number.
inline std::int8_t& DefActiveRange(cEdChara& d) { return d.nOpt21; }
inline std::int8_t& DefWakeMode(cEdChara& d) { return d.nWakeMode; }
inline std::int8_t& DefInGroup(cEdChara& d) { return d.bInGroup; }
inline std::int16_t& DefGroupNo(cEdChara& d) { return d.nGroupNo; }
// Placement on the map: 1 = spawned by the stage set-up (never the protagonist, whose byte the
// record clears), the clone count (signed; members 0..count) and the carried item (-1 none).
inline std::int8_t& DefPlaced(cEdChara& d) { return d.nOpt2; }
inline std::int8_t DefPlaced(const cEdChara& d) { return d.nOpt2; }
inline std::int8_t& DefCloneCount(cEdChara& d) { return d.nOpt1; }
inline std::int8_t DefCloneCount(const cEdChara& d) { return d.nOpt1; }
inline std::int32_t& DefCarriedItem(cEdChara& d) { return d.nTag3; }
inline std::int32_t DefCarriedItem(const cEdChara& d) { return d.nTag3; }
