// Stage-object operations that the play scene and the character already call but that are not
// written yet. Each keeps the game running (does nothing, answers 0) until it is written; whoever
// writes one deletes it here.
#include "stage/chara_object.h"
#include "stage/item_object.h"
#include "stage/command_impl.h"
#include "stage/effect_object.h"
#include "stage/scr_fx_state.h"
#include "stage/motion_helpers.h"
#include "stage/msg_text.h"
#include "stage/shot_group.h"
#include "stage/target_search.h"
#include "stage/player.h"
#include "stage/shot_object.h"
#include "stage/stage_chara.h"

// ---- Contacts, pushes and flow triggers ----
// Rebinds the copied flow instances to this character's own flow and key-condition records.
void cChara::RelinkFlows() {}
// Clears the per-frame flags of every flow instance.
void cChara::ResetFlowFlags() {}
// Starts the flows of a trigger whose conditions and keys hold.
void cChara::StartFlowsByTrigger(std::int8_t, cGameObj*, std::int8_t) {}
// Clears the four block-contact flags.
void cChara::ClearLRUD() {}
// Keeps the box before the tick's motion in rcPrevBox.
void cChara::SavePrevPos() {}
// Puts the box back to rcPrevBox.
void cChara::RestorePrevPos() {}
// Gravity of a character (not while floating, riding, move-disabled or pushed upwards).
void cChara::ApplyGravity() {}
// Lets the push speeds decay by 1/m per tick.
void cChara::DecayPushX() {}
void cChara::DecayPushY() {}

// The first held direction of an input record, 0..9.
int cChara::FirstHeldDirection(const cInput&) { return 0; }

// ---- Motion and targeting helpers ----
int cChara::ApproachPoint(cActionElem&, const cChara*, double, double, int, int) { return 0; }
int cChara::ApproachX(cActionElem&, const cChara*, double, int, int) { return 0; }
int cChara::ApproachY(cActionElem&, const cChara*, double, int, int) { return 0; }
void cChara::TargetPoint(double&, double&, const cActionElem&) const {}
double WaveVelocity(int, int, double&, double, double) { return 0; }
cChara* FindNearestTarget(int, int, const std::list<cChara*>&, int, int, std::int8_t, int, std::int16_t, int, int, int,
                          int, int, int, int) {
  return nullptr;
}
cChara* FindFirstTarget(const std::list<cChara*>&, int, std::int8_t, int, std::int16_t, int, int, int, int, int, int,
                        int) {
  return nullptr;
}
cChara* FindLastLinkedTarget(const std::vector<cLinkEntry>&, int, int, int, int, std::int8_t, int, std::int16_t, int,
                             int, int, int, int, int, int) {
  return nullptr;
}

// ---- Shot object and shot groups: summons ----
void FireCharaGroup(cChara&, cActionElem&, const cEdShot&) {}
void FireItemGroup(cChara&, cActionElem&, const cEdShot&) {}
void FireBlockGroup(cChara&, cActionElem&, const cEdShot&) {}

// ---- Status conditions and status operations ----
int StatusOperate(cChara&, const cEdCmd&) { return 0; }
int CmdStatusFlag(cChara&, const cEdCmd&) { return 0; }

// ---- Protagonist ----
// Runs an item's command list on the protagonist.
int cPlayer::RunItemCommands(const std::vector<cEdCmd>&) { return 0; }

// ---- Message and picture objects ----
// Fills a message text.
void cMsgText::Setup(int, const char*, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                     int, int, int, int, int, int) {}
// The size of a text in the message font.
void MeasureMsgText(const std::string&, int& width, int& height) { width = height = 0; }
// Replaces the escapes of a text.
void ExpandTextEscapes(std::string&) {}
// Fills a picture object.
void cPictureObj::Setup(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int) {}
// The character with this nId.
cChara* FindObjectById(int) { return nullptr; }

// Builds flow instances from flows; removes the flows of a group.
int cChara::BuildFlows(const std::vector<cEdFlow>& flows, int, int) { return static_cast<int>(flows.size()); }
int cChara::RemoveFlowsByGroup(std::int8_t) { return -1; }
// Expands the loop commands of a list.
void UnrollLoops(std::vector<cEdCmd>&) {}

// ---- Damage, invincibility and death ----
// Counts the invincibility and the immunities down by one tick.
void cChara::TickInvincible() {}
// Defeat: starts the death, fires trigger 3; 1 when the stage ends instead.
int cChara::Die() { return 0; }
// Removes every reference between this character and other objects.
void cChara::ReleaseLinks() {}

// ---- Character drawing and character effects ----
// Draws a defeated character; 1 when its death display has ended.
int cChara::DrawDying(DDSURFACEDATA*, int) { return 0; }
// The HP and SP gauges over the character.
void cChara::DrawHpBar(DDSURFACEDATA*) {}
void cChara::DrawSpBar(DDSURFACEDATA*) {}

// ---- Effect objects and effect states ----
// Starts a running character effect from its template.
void cCharaFxState::Start(std::int16_t, int, int) {}
// Starts a screen effect.
void cScrFxState::Start(std::int16_t, int, int) {}
// Sets up an effect object.
void cEffectObj::Setup(int, double, double, int, int, int) {}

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
void CmdShot(cChara&, cActionElem&) {}
void CmdSword(cChara&, cActionElem&) {}
void CmdFlowOperation(cChara&, cActionElem&) {}
void CmdStatus(cChara&, cActionElem&) {}
void CmdStatus2(cChara&, cActionElem&) {}
