#include "stage/flow_limits.h"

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

// The command and its own flows, without what their commands carry.
std::int64_t OwnWeight(const cEdCmd& c) {
  std::int64_t weight = 1 + static_cast<std::int64_t>(c.strText.size()) / kCmdBytes;
  if (c.FlowKind() == kCmdKindCode) weight += CodeCost(c.strText);
  if (c.pCond) weight += static_cast<std::int64_t>(c.pCond->Conds.size());
  for (const cEdFlow& f : c.Flows) weight += 1 + static_cast<std::int64_t>(f.Conds.size() + f.KeyConds.size());
  return weight;
}

}  // namespace

std::int64_t CmdWeight(const cEdCmd& cmd) {
  std::int64_t weight = OwnWeight(cmd);
  if (cmd.Flows.empty()) return weight;
  // A list of commands still to weigh, not recursion: what a command carries may nest deeply.
  std::vector<const cEdCmd*> todo;
  for (const cEdFlow& f : cmd.Flows)
    for (const cEdCmd& inner : f.Cmds) todo.push_back(&inner);
  while (!todo.empty()) {
    const cEdCmd& c = *todo.back();
    todo.pop_back();
    weight += OwnWeight(c);
    for (const cEdFlow& f : c.Flows)
      for (const cEdCmd& inner : f.Cmds) todo.push_back(&inner);
  }
  return weight;
}

std::int64_t CmdListWeight(const std::vector<cEdCmd>& cmds) {
  std::int64_t weight = 0;
  for (const cEdCmd& c : cmds) weight += CmdWeight(c);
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

void ResetFlowLimitNotices() {
  unrollCutSaid = false;
  restartCycleSaid = false;
  restartDepthSaid = false;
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
