// Limits on what a stage's flows hold and how deeply their starts nest: far above what any project
// needs, so that a stage file someone sends cannot exhaust the memory or the stack by multiplying
// what it holds (loops unrolled into every character) or by restarting flows inside their own
// start. Each limit that cut something says so once in the report for each set-up of a stage.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "records/command.h"

// The commands that all the objects of a stage may hold at once with their loops unrolled, each
// weighed with what it carries (CmdWeight). A list is cut as the per-list cap cuts it.
constexpr std::int64_t kStageCmdBudget = 2000000;

// How much a command holds, counted in commands: itself, its text by the size of a command (a code
// text also by what running it costs, CodeCost), the conditions of its condition part, and each
// flow it carries with that flow's conditions, key steps and commands, at every depth (a copy of
// the command copies all of it).
std::int64_t CmdWeight(const cEdCmd& cmd);
std::int64_t CmdListWeight(const std::vector<cEdCmd>& cmds);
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

// A new set-up of a stage: each limit says again, once, that it cut something.
void ResetFlowLimitNotices();
// A loop was not unrolled in full.
void NoteUnrollCut();
// A restart stopped its flow without starting it again: its start was still running, or (tooDeep)
// starts had nested too deeply.
void NoteRestartStopped(bool tooDeep);
