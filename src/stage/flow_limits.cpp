#include "stage/flow_limits.h"

#include <algorithm>
#include <limits>

#include "shell/log.h"
#include "stage/run_code.h"

namespace {

// A command's own size: a text this long weighs one command more.
constexpr std::int64_t kCmdBytes = 256;
constexpr int kCmdKindCode = 37;  // "コードの実行": its text is evaluated each time it runs

std::atomic<std::int64_t> heldWeight{0};
std::atomic<bool> unrollCutSaid{false};
std::atomic<bool> restartCycleSaid{false};
std::atomic<bool> restartDepthSaid{false};
std::atomic<bool> frameBudgetSaid{false};
std::atomic<bool> itemDepthSaid{false};
std::atomic<bool> flowsNotAddedSaid{false};
// Only the game thread runs flows: plain counts.
std::int64_t frameCmds = 0;
int flowDepth = 0;  // starts and item lists running now, one inside the other

// The command and its own flows, without what their commands carry.
std::int64_t OwnWeight(const cEdCmd& c) {
  std::int64_t weight = 1 + static_cast<std::int64_t>(c.strText.size()) / kCmdBytes;
  if (c.FlowKind() == kCmdKindCode) weight += CodeCost(c.strText);
  if (c.pCond) weight += static_cast<std::int64_t>(c.pCond->Conds.size());
  for (const cEdFlow& f : c.Flows) weight += 1 + static_cast<std::int64_t>(f.Conds.size() + f.KeyConds.size());
  return weight;
}

}  // namespace

std::int64_t CmdWeight(const cEdCmd& cmd) { return CmdWeightUpTo(cmd, std::numeric_limits<std::int64_t>::max()); }

std::int64_t CmdWeightUpTo(const cEdCmd& cmd, std::int64_t limit) {
  std::int64_t weight = OwnWeight(cmd);
  if (cmd.Flows.empty()) return weight;
  // A list of commands still to weigh, not recursion: what a command carries may nest deeply.
  std::vector<const cEdCmd*> todo;
  for (const cEdFlow& f : cmd.Flows)
    for (const cEdCmd& inner : f.Cmds) todo.push_back(&inner);
  while (!todo.empty() && weight <= limit) {
    const cEdCmd& c = *todo.back();
    todo.pop_back();
    weight += OwnWeight(c);
    for (const cEdFlow& f : c.Flows)
      for (const cEdCmd& inner : f.Cmds) todo.push_back(&inner);
  }
  return weight;
}

std::int64_t CmdListWeight(const std::vector<cEdCmd>& cmds) {
  return CmdListWeightUpTo(cmds, std::numeric_limits<std::int64_t>::max());
}

std::int64_t CmdListWeightUpTo(const std::vector<cEdCmd>& cmds, std::int64_t limit) {
  std::int64_t weight = 0;
  for (const cEdCmd& c : cmds) {
    if (weight > limit) break;
    weight += CmdWeightUpTo(c, limit - weight);
  }
  return weight;
}

std::int64_t FlowListWeight(const std::vector<cEdFlow>& flows) {
  std::int64_t weight = 0;
  for (const cEdFlow& f : flows) weight += CmdListWeight(f.Cmds);
  return weight;
}

std::int64_t HeldCmdWeight() { return heldWeight.load(); }

cHeldCmds::cHeldCmds(const cHeldCmds& o) : nWeight(o.nWeight) { heldWeight += nWeight; }

cHeldCmds& cHeldCmds::operator=(const cHeldCmds& o) {
  Set(o.nWeight);
  return *this;
}

cHeldCmds::~cHeldCmds() { heldWeight -= nWeight; }

void cHeldCmds::Set(std::int64_t weight) {
  heldWeight += weight - nWeight;
  nWeight = weight;
}

void NewFrameCmdBudget() { frameCmds = 0; }

void CountFrameCmds(std::int64_t cost) { frameCmds += cost; }

std::int64_t FrameCmdsLeft() { return std::max<std::int64_t>(kFrameCmdBudget - frameCmds, 0); }

bool FrameCmdsFit(std::int64_t cost) {
  if (cost <= FrameCmdsLeft()) return true;
  // Spent: what is refused once is refused for the rest of the frame, and a cost too large to
  // weigh whole was weighed only as far as the budget went.
  frameCmds = std::max(frameCmds, kFrameCmdBudget + 1);
  if (!frameBudgetSaid.exchange(true))
    ReportPrintf("1フレームに実行するコマンドが多すぎるため、その先のフローの開始や変更、アイテムの取得を止めました！");
  return false;
}

bool TakeFrameCmds(std::int64_t cost) {
  if (!FrameCmdsFit(cost)) return false;
  frameCmds += cost;
  return true;
}

bool MayNestFlows() { return flowDepth < kMaxFlowDepth; }

cFlowNesting::cFlowNesting() { ++flowDepth; }

cFlowNesting::~cFlowNesting() { --flowDepth; }

void ResetFlowLimitNotices() {
  unrollCutSaid = false;
  restartCycleSaid = false;
  restartDepthSaid = false;
  frameBudgetSaid = false;
  itemDepthSaid = false;
  flowsNotAddedSaid = false;
}

void NoteUnrollCut() {
  if (unrollCutSaid.exchange(true)) return;
  ReportPrintf("ループのコマンドが多すぎるため、展開を途中で打ち切りました！");
}

void NoteRestartStopped(bool tooDeep) {
  if (tooDeep) {
    if (!restartDepthSaid.exchange(true))
      ReportPrintf("フローの開始が幾重にも重なりすぎたため、その先のフローを止めました！");
  } else if (!restartCycleSaid.exchange(true)) {
    ReportPrintf("開始の途中のフローを再び開始しようとしたため、そのフローを止めました！");
  }
}

void NoteItemTooDeep() {
  if (!itemDepthSaid.exchange(true))
    ReportPrintf("アイテムの取得が幾重にも重なりすぎたため、その先のアイテムのコマンドを止めました！");
}

void NoteFlowsNotAdded() {
  if (!flowsNotAddedSaid.exchange(true)) ReportPrintf("フローが多すぎるため、その先のフローを加えませんでした！");
}
