// Building a character's flow instances from its flow definitions: loops unrolled, one element per
// command with its time and speed in ticks, the per-kind set-up of the elements and the schedule of
// the commands' animations; relinking, copying and removing them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_map>

#include "records/database.h"
#include "records/frame_tables.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/flow_limits.h"
#include "stage/flow_run.h"
#include "stage/tick_values.h"

namespace {

constexpr int kCmdLoop = 39;
constexpr int kItemCmdLoop = 24;
constexpr int kCmdStraightMove = 2;
constexpr int kCmdGroundTurnMove = 3;
constexpr int kCmdCircleMove = 4;
constexpr int kCmdGuidedMove = 6;
constexpr int kCmdAvoidMove = 7;
constexpr int kCmdJump = 10;
// Nested loops multiply: a command list never grows beyond this many commands (and all the lists of
// a stage together not beyond kStageCmdBudget).
constexpr std::size_t kMaxUnrolledCmds = 100000;

bool IsLoop(const cEdCmd& c) { return (!c.bItem && c.nKind == kCmdLoop) || (c.bItem && c.nKind == kItemCmdLoop); }

std::int32_t ToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::int32_t ToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int16_t ToInt16(std::int64_t v) {
  return static_cast<std::int16_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// The frames of an animation before its first locked frame: the part that plays before it holds.
int AnimeLeadFrames(int anime) {
  if (!IndexBelow(anime, Database.m_Anime.size())) return 0;
  std::int64_t frames = 0;
  for (const cDbAnimeFrame& f : Database.m_Anime[static_cast<std::size_t>(anime)].Frames) {
    if (f.bLockStart) break;
    frames += TenthsToFrames(f.nTime);
  }
  return ToInt32(frames);
}

void SetupCircle(cActionElem& e, const cEdMove& mv, const cEdChara& def, int n, int m) {
  int flip = 0;
  if (DefFacing(def) == 1) {
    auto toggle = [&e] {
      if (e.nDir == 0)
        e.nDir = 1;
      else if (e.nDir == 1)
        e.nDir = 0;
    };
    if (mv.bMirrorTargetX) {
      toggle();
      flip = 180;
    }
    if (mv.bMirrorTargetY) toggle();
  }
  const std::int64_t r = std::clamp<std::int64_t>(static_cast<std::int64_t>(mv.nRadiusStep) * n + mv.nRadius, 0, 20);
  e.nRadius = ToInt32(r * 16 * m);
  const std::int64_t start = (static_cast<std::int64_t>(mv.nAngleStep) * n + mv.nAngle + flip) * m;
  const std::int64_t end = (static_cast<std::int64_t>(mv.nDistanceStep) * n + mv.nDistance + flip) * m;
  e.nCirclePhase = ToInt32(start);
  // For a circle the distance fields hold the end angle.
  const double d = static_cast<double>(mv.nDistance > mv.nAngle ? end - start : start - end);
  switch (mv.nSpeedMode) {
    case 0: e.dSpeed = d / (e.nTime > 0 ? e.nTime : 1) / m; break;
    case 1: {
      const std::int32_t t = ToInt32(std::trunc(d / e.dSpeed / m));
      e.nTime = t == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : std::abs(t);
      break;
    }
    default: break;
  }
}

// The per-kind set-up of a new element.
void SetupElement(cChara& chara, cActionElem& e, cEdCmd& cmd, int n, int m) {
  switch (cmd.FlowKind()) {
    case kCmdStraightMove:
    case kCmdGroundTurnMove:
    case kCmdRush:
    case kCmdAvoidMove:
      if (cmd.pMove && cmd.pMove->nSpeedMode != 0) e.MoveTime(cmd, n);
      break;
    case kCmdCircleMove:
      if (cmd.pMove) SetupCircle(e, *cmd.pMove, chara.charDef, n, m);
      break;
    case kCmdGuidedMove:
      if (!cmd.pMove) break;
      e.nRadius = ToInt32((static_cast<std::int64_t>(cmd.pMove->nRadiusStep) * n + cmd.pMove->nRadius) * m);
      if (cmd.pMove->nSpeedMode != 0) e.MoveTime(cmd, n);
      break;
    case kCmdJump: {
      const auto height = static_cast<std::int8_t>(cmd.Params.size() > 2 ? cmd.Params[2] : 0);
      e.dSpeed = chara.JumpSpeedForHeight(height);
      cmd.nTime = ToInt16(chara.JumpRiseTenths(height));
      e.nTime = ToInt32(static_cast<std::int64_t>(cmd.nTime) * m * 6);
      break;
    }
    default: break;
  }
}

bool HasAnime(const cEdCmd& cmd) { return cmd.nAnime != 0 && (!cmd.pMove || cmd.pMove->bAnimeLength); }

// The command animations of a flow, each timed to end when its command starts. An animation fits
// before its command when the waiting elements just before the command take at least its length:
// walking back from the command, the time covered from element j on is the running sum at the
// command less the running sum at j, so it fits exactly when the smallest running sum at a waiting
// element before the command is at most the command's sum less the length. One pass, whatever the
// flow's length.
void BuildAnimeCues(cFlowRun& run, int m) {
  run.vecAnimeCue.clear();
  std::int64_t startTick = 0;  // the tick at which element k starts when nothing else waits
  std::int64_t lowestStart = std::numeric_limits<std::int64_t>::max();  // over the waiting elements before k
  std::unordered_map<int, int> leadFrames;  // by animation: a long flow animates many commands alike
  for (std::size_t k = 0; k < run.vecElem.size(); ++k) {
    const cActionElem& ek = run.vecElem[k];
    if (ek.pCmd && HasAnime(*ek.pCmd)) {
      const cEdCmd& cmd = *ek.pCmd;
      const auto known = leadFrames.find(cmd.nAnime);
      const int frames = known != leadFrames.end()
                             ? known->second
                             : leadFrames.emplace(cmd.nAnime, AnimeLeadFrames(cmd.nAnime)).first->second;
      const std::int64_t length = static_cast<std::int64_t>(frames) * m;
      cAnimeCue cue;
      cue.nAnime = cmd.nAnime;
      cue.nCmdFrames = ToInt16(static_cast<std::int64_t>(cmd.nTime) * 6);
      const int kind = cmd.FlowKind();
      cue.bHold = (kind == kCmdJump || kind == kCmdSword) ? 0 : 1;
      const bool fits =
          length <= 0 || (lowestStart != std::numeric_limits<std::int64_t>::max() && startTick - lowestStart >= length);
      if (fits) {
        cue.nStartTick = cue.nStartCopy = ToInt32(startTick - length);
        cue.nLength = ToInt16(frames);
      } else {
        // The flow is too short: the animation starts with it and skips its beginning.
        const std::int64_t skip = std::min<std::int64_t>((length - startTick) / m, frames);
        cue.nStartTick = cue.nStartCopy = 0;
        cue.nSkip = ToInt16(skip);
        cue.nLength = ToInt16(frames - skip);
      }
      run.vecAnimeCue.push_back(cue);
    }
    if (!(ek.pCmd && ek.pCmd->bParallel)) {
      lowestStart = std::min(lowestStart, startTick);
      startTick += ek.nTime;
    }
  }
}

}  // namespace

int UnrollLoops(std::vector<cEdCmd>& cmds, std::int64_t& room) {
  if (std::none_of(cmds.begin(), cmds.end(), IsLoop)) {
    room -= CmdListWeight(cmds);
    return 0;
  }
  int expanded = 0;
  std::vector<std::int64_t> weight(cmds.size());
  for (std::size_t i = 0; i < cmds.size(); ++i) weight[i] = CmdWeight(cmds[i]);
  // Commands by index: the ones still to look at stacked with the next on top. Everything before the
  // first loop is final, so each round expands the loop on top; a block appears n times in all.
  std::vector<std::size_t> pending(cmds.size());
  for (std::size_t i = 0; i < cmds.size(); ++i) pending[i] = cmds.size() - 1 - i;
  std::int64_t pendingWeight = CmdListWeight(cmds);
  std::int64_t outWeight = 0;
  std::vector<std::size_t> out;
  std::vector<std::size_t> block;
  while (!pending.empty()) {
    const std::size_t at = pending.back();
    const cEdCmd& c = cmds[at];
    pending.pop_back();
    pendingWeight -= weight[at];
    if (!IsLoop(c)) {
      out.push_back(at);
      outWeight += weight[at];
      continue;
    }
    ++expanded;
    const std::int64_t repeat = c.Params.size() > 0 ? c.Params[0] : 0;
    const std::int64_t length =
        std::clamp<std::int64_t>(c.Params.size() > 1 ? c.Params[1] : 0, 0, static_cast<std::int64_t>(pending.size()));
    if (length <= 0 || repeat <= 1) continue;
    block.assign(pending.end() - length, pending.end());
    std::int64_t blockWeight = 0;
    for (std::size_t i : block) blockWeight += weight[i];
    // The list within its cap, and the stage within what it may still hold.
    const std::size_t used = out.size() + pending.size();
    const std::int64_t listRoom = used < kMaxUnrolledCmds ? static_cast<std::int64_t>(kMaxUnrolledCmds - used) : 0;
    const std::int64_t stageRoom = std::max<std::int64_t>(room - outWeight - pendingWeight, 0);
    const std::int64_t copies = std::min({repeat - 1, listRoom / length, stageRoom / blockWeight});
    if (copies < repeat - 1) NoteUnrollCut();
    for (std::int64_t k = 0; k < copies; ++k) pending.insert(pending.end(), block.begin(), block.end());
    pendingWeight += copies * blockWeight;
  }
  std::vector<cEdCmd> unrolled;
  unrolled.reserve(out.size());
  for (std::size_t i : out) unrolled.push_back(cmds[i]);
  cmds = std::move(unrolled);
  room -= outWeight;
  return expanded;
}

int UnrollLoops(std::vector<cEdCmd>& cmds) {
  std::int64_t room = kStageCmdBudget - HeldCmdWeight();
  return UnrollLoops(cmds, room);
}

int cChara::BuildFlows(const std::vector<cEdFlow>& flows, int insert, int at) {
  // A copy first: the list given is often the character's own. An object holds no more flows than
  // kMaxCharaFlows, whatever its definition or the flow changes ask.
  const std::size_t held = insert ? vecFlowRun.size() : 0;
  const std::size_t fit = held < kMaxCharaFlows ? std::min(flows.size(), kMaxCharaFlows - held) : 0;
  if (fit < flows.size()) NoteFlowsNotAdded();
  std::vector<cEdFlow> added(flows.begin(), flows.begin() + static_cast<std::ptrdiff_t>(fit));
  // The flows built anew replace what the character held; the stage's other objects keep theirs.
  if (!insert) heldCmds.Set(0);
  const std::int64_t roomBefore = kStageCmdBudget - HeldCmdWeight();
  std::int64_t room = roomBefore;
  for (std::size_t k = 0; k < added.size(); ++k) {
    const std::int64_t before = room;
    UnrollLoops(added[k].Cmds, room);
    // Flows added at run time share the stage's room with everything its objects hold: a flow that
    // does not fit is not added, nor those after it.
    if (insert && room < 0) {
      room = before;
      added.resize(k);
      NoteFlowsNotAdded();
      break;
    }
  }
  const int count = static_cast<int>(added.size());

  int first = 0;
  if (!insert) {
    charDef.Flows = std::move(added);
    vecFlowRun.clear();
    vecFlowRun.resize(static_cast<std::size_t>(count));
  } else {
    first = (at >= 0 && at < static_cast<int>(charDef.Flows.size())) ? at : static_cast<int>(charDef.Flows.size());
    charDef.Flows.insert(charDef.Flows.begin() + first, std::make_move_iterator(added.begin()),
                         std::make_move_iterator(added.end()));
    vecFlowRun.insert(vecFlowRun.begin() + first, static_cast<std::size_t>(count), cFlowRun());
  }

  const int m = TicksPerFrame();
  const int n = nSeriesNo;
  for (int j = 0; j < count; ++j) {
    const int i = first + j;
    cFlowRun& run = vecFlowRun[static_cast<std::size_t>(i)];
    cEdFlow& flow = charDef.Flows[static_cast<std::size_t>(i)];
    run.nIndex = i;
    run.nId = nNextFlowId++;
    run.pFlow = &flow;
    run.vecKeyConds.clear();
    for (cEdKeyCond& k : flow.KeyConds) run.vecKeyConds.push_back(&k);
    run.vecElem.assign(flow.Cmds.size(), cActionElem());
    for (std::size_t c = 0; c < flow.Cmds.size(); ++c) {
      cEdCmd& cmd = flow.Cmds[c];
      cActionElem& e = run.vecElem[c];
      e.pCmd = &cmd;
      e.nTime = ToInt32((static_cast<std::int64_t>(cmd.nTimeFactor) * n + cmd.nTime) * m * 6);
      if (cmd.pMove) {
        const cEdMove& mv = *cmd.pMove;
        e.dSpeed = (static_cast<double>(mv.nSpeedStep) * n + mv.nSpeed) * 0.1 / m;
        if (mv.bInertia) e.dInertiaLimit = mv.nInertiaLimit * 0.1 / m;
        e.nDir = mv.nDirection;
      }
      SetupElement(*this, e, cmd, n, m);
    }
    // A key that is already held does not start an inserted flow.
    if (insert) run.bKeysHeld = flow.bKeyHold ? 0 : 1;
  }
  if (insert) FlowsMoved();
  heldCmds.Set(heldCmds.Get() + (roomBefore - room));
  for (int j = 0; j < count; ++j) BuildAnimeCues(vecFlowRun[static_cast<std::size_t>(first + j)], m);
  return static_cast<int>(flows.size());
}

void cChara::RelinkFlows() {
  for (std::size_t i = 0; i < vecFlowRun.size(); ++i) {
    cFlowRun& run = vecFlowRun[i];
    run.nIndex = static_cast<std::int32_t>(i);
    cEdFlow* flow = i < charDef.Flows.size() ? &charDef.Flows[i] : nullptr;
    run.pFlow = flow;
    run.vecKeyConds.clear();
    if (flow)
      for (cEdKeyCond& k : flow->KeyConds) run.vecKeyConds.push_back(&k);
    for (std::size_t c = 0; c < run.vecElem.size(); ++c)
      run.vecElem[c].pCmd = flow && c < flow->Cmds.size() ? &flow->Cmds[c] : nullptr;
  }
}

// A flow record moves with the storage of its commands and key conditions (a move, never a copy,
// when the list grows or closes up), so after flows were added or removed only each instance's link
// to its own record and its place need mending, not the links of every element.
static_assert(std::is_nothrow_move_constructible_v<cEdFlow> && std::is_nothrow_move_assignable_v<cEdFlow>);
static_assert(std::is_nothrow_move_constructible_v<cFlowRun> && std::is_nothrow_move_assignable_v<cFlowRun>);

void cChara::RelinkFlowPlaces() {
  for (std::size_t i = 0; i < vecFlowRun.size(); ++i) {
    vecFlowRun[i].nIndex = static_cast<std::int32_t>(i);
    vecFlowRun[i].pFlow = i < charDef.Flows.size() ? &charDef.Flows[i] : nullptr;
  }
}

void cChara::FlowsMoved() {
  if (bRelinkHeld)
    bRelinkDue = 1;
  else
    RelinkFlowPlaces();
}

void cChara::HoldFlowRelink() { bRelinkHeld = 1; }

void cChara::ReleaseFlowRelink() {
  bRelinkHeld = 0;
  if (bRelinkDue) {
    CountFrameCmds(static_cast<std::int64_t>(vecFlowRun.size()));
    RelinkFlowPlaces();
  }
  bRelinkDue = 0;
}

void cChara::CopyFlows(const std::vector<cFlowRun>& flows) {
  vecFlowRun = flows;
  RelinkFlows();
  heldCmds.Set(FlowListWeight(charDef.Flows));
}

bool cChara::HasFlowInStart() const {
  return std::any_of(vecFlowRun.begin(), vecFlowRun.end(), [](const cFlowRun& r) { return r.bStarting != 0; });
}

void cChara::RemoveFlow(int index) {
  if (index < 0 || index >= static_cast<int>(vecFlowRun.size())) return;
  std::vector<char> gone(vecFlowRun.size(), 0);
  gone[static_cast<std::size_t>(index)] = 1;
  RemoveFlows(gone);
}

namespace {

// Closes up a list over the elements marked gone, keeping the order of the others.
template <class T>
void EraseMarked(std::vector<T>& list, const std::vector<char>& gone) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i < gone.size() && gone[i]) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

}  // namespace

void cChara::RemoveFlows(const std::vector<char>& gone) {
  // One pass however many go: each removed alone would move every flow after it.
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < vecFlowRun.size() && i < gone.size(); ++i) {
    if (!gone[i]) continue;
    cFlowRun& run = vecFlowRun[i];
    // Its own record, also while a relink waits (the list may have moved since).
    run.pFlow = i < charDef.Flows.size() ? &charDef.Flows[i] : nullptr;
    run.Stop(*this);
    ids.push_back(run.nId);
    if (i < charDef.Flows.size()) heldCmds.Set(heldCmds.Get() - CmdListWeight(charDef.Flows[i].Cmds));
  }
  if (ids.empty()) return;
  std::sort(ids.begin(), ids.end());
  lstTimedAnime.remove_if(
      [&ids](const cTimedAnime& t) { return std::binary_search(ids.begin(), ids.end(), t.nFlowId); });
  EraseMarked(charDef.Flows, gone);
  EraseMarked(vecFlowRun, gone);
  FlowsMoved();
}

int cChara::RemoveFlowsByGroup(std::int8_t group) {
  if (group == 0) {
    for (std::size_t i = 0; i < vecFlowRun.size(); ++i) {
      vecFlowRun[i].pFlow = i < charDef.Flows.size() ? &charDef.Flows[i] : nullptr;
      vecFlowRun[i].Stop(*this);
    }
    vecFlowRun.clear();
    charDef.Flows.clear();
    lstTimedAnime.clear();
    heldCmds.Set(0);
    return 0;
  }
  int first = -1;
  std::vector<char> gone(vecFlowRun.size(), 0);
  // By the records themselves: the instances' links may wait for a relink.
  for (std::size_t i = 0; i < vecFlowRun.size() && i < charDef.Flows.size(); ++i) {
    if (charDef.Flows[i].nGroup != group) continue;
    if (first < 0) first = static_cast<int>(i);
    gone[i] = 1;
  }
  if (first >= 0) RemoveFlows(gone);
  return first;
}
