// Stage-object operations that the play scene and the character already call but that are not
// written yet. Each keeps the game running (does nothing, answers 0) until it is written; whoever
// writes one deletes it here.
#include "play/play_scene.h"
#include "stage/chara_object.h"
#include "stage/command_impl.h"
#include "stage/compare_op.h"
#include "stage/item_object.h"
#include "stage/msg_text.h"
#include "stage/param_info.h"
#include "stage/player.h"
#include "stage/scr_fx_state.h"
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
// Standing on a block that stops the character, or riding.
int cChara::IsStanding() const { return 0; }
// The block tests found a floor / a ceiling.
void cChara::LandOnBlock() {}
void cChara::HitCeiling() {}
// The vertical push of this tick.
void cChara::ApplyPushY() {}
// Starts the command animations whose time has come.
void cChara::StartScheduledAnimes() {}
// Removes a flow instance with its flow.
void cChara::RemoveFlow(int) {}
// Builds flow instances from flows.
int cChara::BuildFlows(const std::vector<cEdFlow>& flows, int, int) { return static_cast<int>(flows.size()); }

// Removes the flows of a group: the index of the first removed, or -1.
int cChara::RemoveFlowsByGroup(std::int8_t) { return -1; }
// Expands the loop commands of a command list.
void UnrollLoops(std::vector<cEdCmd>&) {}

// ---- Flow runner ----
// One tick of a flow; 1 when it has finished.
int cFlowRun::Step() { return 0; }
// Stops a running flow.
void cFlowRun::Stop(cChara&) { bRunning = 0; }

// ---- Character conditions and key conditions ----
// A key condition against the current input.
int cChara::TestKeyCondNow(const cEdKeyCond&, const cInput&) { return 0; }
// The first held direction of an input record, 0..9.
int cChara::FirstHeldDirection(const cInput&) { return 0; }
// The distance-condition areas of on-screen characters.
void DrawDistanceCondAreas(DDSURFACEDATA*) {}

// ---- Damage, invincibility and death ----
// Counts the invincibility and the immunities down by one tick.
void cChara::TickInvincible() {}
// Defeat: starts the death, fires trigger 3; 1 when the stage ends instead.
int cChara::Die() { return 0; }
// Removes every reference between this character and other objects.
void cChara::ReleaseLinks() {}

// ---- Status conditions and status operations ----
// The comparison operators 0..7.
int CompareByOp(int, int, int) { return 0; }
// The commands "ステータスの操作" and "ステータスの操作2".
int StatusOperate(cChara&, const cEdCmd&) { return 0; }
int CmdStatusFlag(cChara&, const cEdCmd&) { return 0; }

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
// The carried item's icon over the character.
void cStageChara::DrawBlinkMark(DDSURFACEDATA*) {}

// ---- Command executors: each does nothing until its command kind is written ----
#include "stage/action_executors.h"
void CmdFlowOperation(cChara&, cActionElem&) {}
void CmdStatus(cChara&, cActionElem&) {}
void CmdStatus2(cChara&, cActionElem&) {}
