// Limits on what a stage's flows hold and how deeply their starts nest: far above what any project
// needs, so that a stage file someone sends cannot exhaust the memory or the stack by multiplying
// what it holds (loops unrolled into every character) or by restarting flows inside their own
// start. Each limit that cut something says so once in the report for each set-up of a stage.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "records/command.h"

// The commands that all the objects of a stage may hold at once with their loops unrolled, each
// weighed with what it carries (CmdWeight). A list is cut as the per-list cap cuts it.
constexpr std::int64_t kStageCmdBudget = 2000000;

// The work one frame of play (or a stage's set-up) does through the flows, counted in commands: the
// elements of every flow started (a flow of the stage start runs them inside its start), the
// commands of every item taken by a command, the commands of every flow added at run time and the
// flows a flow operation looks through. Starting every flow of a stage once takes at most the
// stage's budget (kStageCmdBudget); what multiplies that (restarts, items taken again and again,
// flows that add flows) stops once this much is spent, far beyond what any project runs in a frame.
constexpr std::int64_t kFrameCmdBudget = 2 * kStageCmdBudget;

// An object holds at most this many flows: neither its definition nor a flow change gives it more.
constexpr std::size_t kMaxCharaFlows = 10000;

// Starts of flows of the stage start run their commands inside the start, and an item taken runs
// its list inside the command that took it: starts nested inside starts (a restart among those
// commands), item lists inside item lists ("アイテムの取得" in an item's list) and item lists
// inside starts nest at most this deep together, far deeper than any project nests them. Each level
// takes stack, whatever mixes them, so they share one depth.
constexpr int kMaxFlowDepth = 1000;

// How much a command holds, counted in commands: itself, its text by the size of a command (a code
// text also by what running it costs, CodeCost), the conditions of its condition part, and each
// flow it carries with that flow's conditions, key steps and commands, at every depth (a copy of
// the command copies all of it).
std::int64_t CmdWeight(const cEdCmd& cmd);
std::int64_t CmdListWeight(const std::vector<cEdCmd>& cmds);
// The weight of a list as far as it is below `limit`: weighing stops past it (the list may be far
// larger than anything the caller would do with it), and the result is then above `limit`.
std::int64_t CmdListWeightUpTo(const std::vector<cEdCmd>& cmds, std::int64_t limit);
std::int64_t CmdWeightUpTo(const cEdCmd& cmd, std::int64_t limit);
std::int64_t FlowListWeight(const std::vector<cEdFlow>& flows);

// The weight held by the unrolled lists of every live object.
std::int64_t HeldCmdWeight();

// An object's share of that weight: a copy of the object holds it again, and its end gives it back.
class cHeldCmds {
 public:
  cHeldCmds() = default;
  cHeldCmds(const cHeldCmds& o);
  cHeldCmds& operator=(const cHeldCmds& o);
  ~cHeldCmds();
  void Set(std::int64_t weight);
  std::int64_t Get() const { return nWeight; }

 private:
  std::int64_t nWeight = 0;
};

// A new frame of play, or a stage's set-up: the frame's budget is whole again.
void NewFrameCmdBudget();
// Work that is done whatever the budget (the starts of the flows' own triggers): counted only.
void CountFrameCmds(std::int64_t cost);
// Whether work of this cost still fits into the frame's budget; counted when it does. When it does
// not, the budget is spent: nothing more that it limits is done in this frame, and the report says
// once that the frame's work was cut.
bool TakeFrameCmds(std::int64_t cost);
// The same without counting it (the work that follows counts itself).
bool FrameCmdsFit(std::int64_t cost);
// What is left of the frame's budget.
std::int64_t FrameCmdsLeft();

// Whether one more start or item list may run inside those running now (kMaxFlowDepth).
bool MayNestFlows();
// Held while a start runs its commands or an item's list runs: one level deeper.
class cFlowNesting {
 public:
  cFlowNesting();
  ~cFlowNesting();
  cFlowNesting(const cFlowNesting&) = delete;
  cFlowNesting& operator=(const cFlowNesting&) = delete;
};

// A new set-up of a stage: each limit says again, once, that it cut something.
void ResetFlowLimitNotices();
// A loop was not unrolled in full.
void NoteUnrollCut();
// A restart stopped its flow without starting it again: its start was still running, or (tooDeep)
// starts and item lists had nested too deeply, or too many starts had begun inside others.
void NoteRestartStopped(bool tooDeep);
// An item list was not run: starts and item lists were nested too deeply.
void NoteItemTooDeep();
// A flow change added nothing: its object holds as many flows, or the stage as many commands, as it
// may.
void NoteFlowsNotAdded();
