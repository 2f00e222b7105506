// The run-time side of flows: one flow instance per flow of an owner, one action element per
// command of the flow, and the schedule of the commands' animations.
#pragma once
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "records/flow.h"

class cChara;

// One command of a running flow.
class cActionElem {
 public:
  // Prepares the element for its first tick (clears the counters below, applies pending changes).
  void Reset();
  // Runs the element for one tick; 1 when it is complete.
  int Exec();
  // Derives the speed from the time or the time from the speed of a movement command.
  void MoveTime(const cEdCmd& cmd, int n);

  cEdCmd* pCmd = nullptr;    // the owner's copy of the command record
  std::int32_t bDone = 0;    // completed in the current run of the flow
  std::int32_t nTime = 0;    // duration in ticks
  std::int32_t nRemain = 0;  // ticks left; 0 = not started
  double dSpeed = 0;         // movement speed in pixels per tick

  // Work fields of the executors.
  std::int8_t nDir = 0;       // direction code of the movement part (set at build time)
  std::int32_t nTargetX = 0;  // target point offset: cells x 32 + pixels
  std::int32_t nTargetY = 0;
  std::int32_t nAngle = 0;                         // degrees
  std::int32_t nRadius = 0;                        // circle move: radius; guided move: re-aim interval in ticks
  std::int32_t nCirclePhase = 0;                   // circle move: start phase
  std::list<std::pair<double, double>> lstPoints;  // guided move: target positions waiting
  double dVx = 0;                                  // wanted velocity of this tick
  double dVy = 0;
  std::int32_t nFacingReq = 0;  // 0 none, 1 face left, 2 face right
  std::int32_t nCounter = 0;    // ticks since the element started
  std::int32_t bStarted = 0;    // set on the element's first tick
  double dPhaseX = 0;           // circle move: running angles
  double dPhaseY = 0;
  double dInertiaLimit = 0;       // largest speed under inertia, pixels per tick (build time)
  std::int32_t nSavedFacing = 0;  // straight move: nFacing after the last tick
  std::int32_t nSubState = 0;     // step of the executors that run in steps
};

// One scheduled animation of a flow's commands.
struct cAnimeCue {
  std::int32_t nStartTick = 0;  // the flow's tick counter at which it starts
  std::int32_t nStartCopy = 0;
  std::int16_t nAnime = 0;      // Anime database entry
  std::int16_t nSkip = 0;       // frames skipped at its start
  std::int16_t nLength = 0;     // frames played
  std::int16_t nCmdFrames = 0;  // time of the command it belongs to, in frames
  std::int32_t bHold = 0;       // 0 for the jump and sword commands, else 1
};

// One flow of an owner, in the order of the owner's flow records.
class cFlowRun {
 public:
  // Starts (or restarts) the instance.
  void Start();
  // One tick; 1 when the flow has finished its commands.
  int Step();
  void Stop(cChara& owner);
  // Stop with the owner's letter switches kept when there is an owner.
  void StopFor(cChara* owner);
  void End(cChara& owner);
  // Whether a restart may start the instance again now, else it only stops it: not while its own
  // start still runs its commands (a flow of the stage start that restarts itself, or two that
  // restart each other, would start without end), nor deeper inside other starts, or after more
  // starts inside others in one frame, than any project makes. A refusal is said in the report.
  bool MayRestart() const;
  // The work of a start, counted in the frame's budget (flow_limits.h): one for the start and one
  // for each element.
  std::int64_t StartCost() const;
  void Pause() { bPaused = 1; }
  void Resume() { bPaused = 0; }

  std::int32_t nIndex = 0;   // position in the owner's lists
  std::int32_t nId = 0;      // serial number handed out by the owner
  cEdFlow* pFlow = nullptr;  // the owner's copy of the flow record
  std::vector<cEdKeyCond*> vecKeyConds;
  std::int32_t bKeysNow = 0;         // key-repeat flows: the last key test
  std::int32_t bKeysHeld = 0;        // other flows: the keys matched at the last test
  std::vector<cActionElem> vecElem;  // one per command
  std::vector<cAnimeCue> vecAnimeCue;
  std::int32_t bRunning = 0;
  std::int32_t bPaused = 0;
  std::int32_t bEnded = 0;       // never cleared for the life of the instance
  std::int32_t bDelete = 0;      // removed at the end of the owner's frame processing
  // Removed by another object while a flow of its owner ran its start: stopped, it never starts
  // or runs again, and only its place in the owner's lists stays until the delete above.
  std::int32_t bRemoved = 0;
  std::int32_t nCurrent = 0;     // first element the flow still waits for
  std::int32_t nTicks = 0;       // ticks run since the start
  std::int32_t nStartInput = 0;  // recorded by the trigger logic at the start
  std::int32_t bConsidered = 0;  // per-frame gate of the trigger logic
  std::int32_t bStartedThisFrame = 0;
  std::int32_t bMsgChain = 0;                              // handed to the message command
  std::int32_t bAbort = 0;                                 // a flow operation on this flow ends the current Step
  std::int32_t bStarting = 0;                              // its start is running its commands
  std::int8_t bCondLatched = 0;                            // the flow's conditions held once
  std::list<std::vector<std::int32_t>> lstPendingChanges;  // arrange commands waiting
};

// A new frame of play, or a stage's set-up: the starts that may begin inside others are counted
// afresh (cFlowRun::MayRestart), and the frame's budget of commands is whole again.
void NewFlowFrame();
// Runs an element through the executor of its command kind.
void ExecActionElement(cChara& chara, cActionElem& elem);
// Expands every loop command of a command list (flow loops and item loops alike); the number of loop
// commands it expanded and removed. The list takes at most `room` of the stage's command weight
// (kStageCmdBudget), and its weight is taken out of `room`; a loop that does not fit is cut.
int UnrollLoops(std::vector<cEdCmd>& cmds, std::int64_t& room);
// The same with the room the stage's live objects leave.
int UnrollLoops(std::vector<cEdCmd>& cmds);
