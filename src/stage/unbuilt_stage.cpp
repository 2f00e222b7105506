// Stage-object operations that the play scene and the character already call but that are not
// written yet. Each keeps the game running (does nothing, answers 0) until it is written; whoever
// writes one deletes it here.
#include "stage/chara_object.h"
#include "stage/motion_helpers.h"
#include "stage/param_info.h"
#include "stage/item_object.h"
#include "stage/player.h"
#include "stage/shot_object.h"
#include "stage/stage_chara.h"

// ---- Damage, invincibility and death ----
// Counts the invincibility and the immunities down by one tick.
void cChara::TickInvincible() {}
// Defeat: starts the death, fires trigger 3; 1 when the stage ends instead.
int cChara::Die() { return 0; }
// Removes every reference between this character and other objects.
void cChara::ReleaseLinks() {}

// ---- Character drawing and character effects ----
// The timed animations of a flow: removed, frozen, resumed.
void cChara::RemoveTimedAnimes(int) {}
void cChara::EndTimedAnimes(int) {}
void cChara::ResumeTimedAnimes(int) {}
// Draws a defeated character; 1 when its death display has ended.
int cChara::DrawDying(DDSURFACEDATA*, int) { return 0; }
// The HP and SP gauges over the character.
void cChara::DrawHpBar(DDSURFACEDATA*) {}
void cChara::DrawSpBar(DDSURFACEDATA*) {}

// ---- Effect objects and effect states ----
// Starts a running character effect from its template.
void cCharaFxState::Start(std::int16_t, int, int) {}

// ---- Motion and targeting helpers ----
// Push speeds that cover a distance in half-cells.
void PushSpeedForDistance(double&, double&, std::int8_t, double, double) {}

// ---- Parameter changes ----
// The pending changes of a flow applied to a command that starts.
void ApplyPendingChanges(cEdCmd&, cChara&, cFlowRun*) {}

// ---- Target commands ----
// Sets a target slot and keeps the link lists.
void cChara::SetTarget(int, cChara*, int) {}

// ---- Placed character ----
// Both areas follow the scale.
void cStageChara::OnScale(int) {}
// The areas follow the box.
void cStageChara::UpdateBoxX() {}
void cStageChara::UpdateBoxY() {}
// ClampStageX (2) / ClampStageY (2).
int cStageChara::ClampX() { return 0; }
int cStageChara::ClampY() { return 0; }
// One tick of motion with its side code.
int cStageChara::MoveX() { return 0; }
int cStageChara::MoveY() { return 0; }
// One tick of the character's flows; 1 when it is to end.
int cStageChara::FrameStep(int) { return 0; }
// The jump command's hook.
void cStageChara::Jump(cActionElem&) {}

// ---- Protagonist ----
// The four areas follow the scale.
void cPlayer::OnScale(int) {}
// The areas follow the box.
void cPlayer::UpdateBoxX() {}
void cPlayer::UpdateBoxY() {}
// Scroll follow and stage clamp.
int cPlayer::ClampX() { return 0; }
int cPlayer::ClampY() { return 0; }
// One tick of motion.
int cPlayer::MoveX() { return 0; }
int cPlayer::MoveY() { return 0; }
// One tick of the protagonist's flows; 1 when HP <= 0.
int cPlayer::FrameStep(int) { return 0; }
// One tick of a jump command.
void cPlayer::Jump(cActionElem&) {}
// rcScreen of the sprite.
void cPlayer::CalcScreenRect() { ScreenRect(); }
// The protagonist and its hit-area displays.
void cPlayer::Draw(DDSURFACEDATA*, int) {}
// A physics mode with every area rebuilt; the displays of the areas.
void cPlayer::ApplyPhysicsMode(int, int) {}
void cPlayer::BuildBoxViews() {}

// ---- Item object ----
// Keeps the item's feet in place when its scale changes.
void cItem::AdjustYForScale(int, int) {}

// ---- Shot object and shot groups ----
// Definition defaults of a new shot.
cShot::cShot() = default;
// Unlinks the shot from its target and shooter.
cShot::~cShot() = default;
// The hit area follows the box.
void cShot::UpdateBoxX() {}
void cShot::UpdateBoxY() {}
// Removes a shot from its force list and the shot list.
std::list<cShot>::iterator EraseShotNode(std::list<cShot>& list, std::list<cShot>::iterator node) {
  return list.erase(node);
}

// ---- Shot guidance, aiming and movement ----
// The hit area follows the scale; the shot keeps its vertical centre.
void cShot::OnScale(int) {}
void cShot::AdjustYForScale(int, int) {}
// One tick of guidance, acceleration, range and time; 1 when the shot ends.
int cShot::Step() { return 0; }
// One tick of motion.
int cShot::MoveX() { return 0; }
int cShot::MoveY() { return 0; }
// A block stops the shot.
int cShot::HitsBlock() { return 0; }

// ---- Command executors: each does nothing until its command kind is written ----
#include "stage/action_executors.h"
void CmdStraightMove(cChara&, cActionElem&) {}
void CmdGroundTurnMove(cChara&, cActionElem&) {}
void CmdCircleMove(cChara&, cActionElem&) {}
void CmdChargeMove(cChara&, cActionElem&) {}
void CmdGuidedMove(cChara&, cActionElem&) {}
void CmdAvoidMove(cChara&, cActionElem&) {}
void CmdStopMove(cChara&, cActionElem&) {}
void CmdTurn(cChara&, cActionElem&) {}
void CmdJump(cChara&, cActionElem&) {}
void CmdShot(cChara&, cActionElem&) {}
void CmdSword(cChara&, cActionElem&) {}
void CmdSummonBlock(cChara&, cActionElem&) {}
void CmdSummonChara(cChara&, cActionElem&) {}
void CmdSummonItem(cChara&, cActionElem&) {}
void CmdStageClear(cChara&, cActionElem&) {}
void CmdGameWait(cChara&, cActionElem&) {}
void CmdMessage(cChara&, cActionElem&) {}
void CmdWarp(cChara&, cActionElem&) {}
void CmdSetTarget(cChara&, cActionElem&) {}
void CmdVanish(cChara&, cActionElem&) {}
void CmdGetItem(cChara&, cActionElem&) {}
void CmdGraphic(cChara&, cActionElem&) {}
void CmdAnimeSet(cChara&, cActionElem&) {}
void CmdAnime(cChara&, cActionElem&) {}
void CmdEffect(cChara&, cActionElem&) {}
void CmdCharaEffect(cChara&, cActionElem&) {}
void CmdScreenEffect(cChara&, cActionElem&) {}
void CmdPicture(cChara&, cActionElem&) {}
void CmdScreenColor(cChara&, cActionElem&) {}
void CmdBackground(cChara&, cActionElem&) {}
void CmdSound(cChara&, cActionElem&) {}
void CmdBgm(cChara&, cActionElem&) {}
void CmdCode(cChara&, cActionElem&) {}
void CmdArrange(cChara&, cActionElem&) {}
