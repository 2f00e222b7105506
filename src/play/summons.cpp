// The summon commands' placements: a character, an item or a block at one position of a formation.
#include <algorithm>

#include "play/play_scene.h"
#include "play/spawn_placement.h"
#include "records/palette.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "stage/chara_def.h"
#include "stage/condition_lists.h"
#include "stage/object_limits.h"
#include "stage/shot_def.h"
#include "stage/tick_values.h"

namespace {

constexpr int kBlockPlace = 0;
constexpr int kBlockErase = 1;
constexpr int kBlockToggle = 2;
constexpr int kCrushGrace = 2;

// The box with its display cell's top-left at (x, y).
void PlaceAt(cGameObj& o, double x, double y) {
  o.dX = o.nDispOffX + x;
  o.dY = o.nDispOffY + y;
  o.dRight = o.dX + o.nHitW - 1;
  o.dBottom = o.dY + o.nHitH - 1;
}

// A summoned object's limited life is the shot part's existence time.
int LifeInTicks(const cEdShot& params) { return params.nTime * TicksPerTenth(); }

void EraseBlock(cBlockCell& cell) {
  static_cast<cEdBlock&>(cell) = VecAt(CommonPalette.vecBlock, 0);
  cell.bLatched = 0;
}

bool BlockPresent(cBlockCell& cell) { return cell.nImage != 0 && CheckEntryCond(cell); }

}  // namespace

void cPlayScene::SummonChara(std::list<cStageChara>& list, double x, double y, std::int8_t force, std::int8_t dir,
                             const cEdShot& params, const cEdChara& def, std::int32_t& counter, cChara* summoner) {
  const std::int64_t weight = FlowListWeight(def.Flows);
  for (int i = 0; i <= DefCloneCount(def); ++i) {
    if (!CharaRoom(list.size(), weight)) return;
    cEdChara work = def;
    DefFacing(work) = dir;
    DefForce(work) = force;
    if (ShotSummonNoScore(params)) work.nScore = 0;
    list.emplace_back();
    cStageChara& c = list.back();
    c.Setup(counter, work, nullptr, x + 16, y + 16, static_cast<std::int16_t>(i));
    PlaceAt(c, x, y);
    if (!PlaceGroupMember(c, work, i)) {
      list.pop_back();
      continue;
    }
    // A character that would stand in a wall is not summoned and takes no number.
    if (CheckBlockHit(c)) {
      list.pop_back();
      continue;
    }
    c.SetSummoner(summoner);
    if (ShotTimeOn(params)) c.nLifeSteps = LifeInTicks(params);
    c.bCreditSummoner = ShotHitTrigger(params);
    c.nCreditGroup = ShotHitGroup(params);
    VecAt(vecForceList, DefForce(c.charDef)).push_back(&c);
    if (&list == &lstChara) IndexBlockChara(c);
    ++counter;
  }
}

void cPlayScene::SummonItem(std::list<cItem>& list, double x, double y, const cEdShot& params, cEdItem& def,
                            std::int32_t& counter) {
  list.emplace_back();
  cItem& item = list.back();
  item.Setup(counter, def, 0);
  PlaceAt(item, x, y);
  ShiftBox(item, ItemOffsetX(def), ItemOffsetY(def));
  if (!item.IsInsideArea(1)) {
    list.pop_back();
    return;
  }
  item.ClampStageX(2);
  item.ClampStageY(2);
  if (ShotTimeOn(params)) item.nLifeSteps = LifeInTicks(params);
  ++counter;
}

void cPlayScene::SummonBlock(double x, double y, const cEdShot& params, const cEdBlock& def) {
  const int cx = static_cast<int>(x + 16.5) >> 5;
  const int cy = static_cast<int>(y + 16.5) >> 5;
  const long long index = cx + (static_cast<long long>(cy) << ScrollX.nPitchShift);
  if (index < 0 || index >= static_cast<long long>(vecBlockCell.size())) return;
  // A column outside the row would land in the row above or below.
  if (cx < 0 || cx >= ScrollX.nPitch) return;
  const int cell = static_cast<int>(index);
  cBlockCell& target = vecBlockCell[static_cast<std::size_t>(cell)];

  // A protected block stays (with the older rule, even while it is hidden or empty).
  if (SystemData.bCompat637) {
    if (target.bNoOverwrite) return;
  } else if (BlockPresent(target) && target.bNoOverwrite) {
    return;
  }

  // Places the definition; false when the placement was undone.
  auto place = [&]() -> bool {
    if (!ShotRefuseOverPlayer(params) && !ShotRefuseOverCharas(params)) {
      static_cast<cEdBlock&>(target) = def;
      target.bLatched = 0;
      CheckSummonOverlap(cell, cx, cy, params);
      return true;
    }
    const cBlockCell saved = target;
    static_cast<cEdBlock&>(target) = def;
    target.bLatched = 0;
    if (CheckSummonOverlap(cell, cx, cy, params)) {
      target = saved;
      return false;
    }
    return true;
  };

  switch (ShotBlockMode(params)) {
    case kBlockPlace: place(); break;
    case kBlockErase: EraseBlock(target); break;
    case kBlockToggle:
      // Each cell is toggled once by the group being fired, which starts with an empty list.
      if (std::find(vecToggledCells.begin(), vecToggledCells.end(), cell) != vecToggledCells.end()) return;
      if (BlockPresent(target))
        EraseBlock(target);
      else if (!place())
        return;
      vecToggledCells.push_back(cell);
      break;
    default: break;
  }
}

int cPlayScene::CheckSummonOverlap(int cell, int cx, int cy, const cEdShot& params) {
  const cBlockCell& block = VecAt(vecBlockCell, cell);
  const double left = cx * 32.0, top = cy * 32.0;
  const double right = (cx + 1) * 32.0 - 0.1, bottom = (cy + 1) * 32.0 - 0.1;
  for (cPlayer& p : vecPlayer) {
    if (p.bDying || !block.HitKind(p.nForce)) continue;
    if (!p.OverlapsRect(left, top, right, bottom)) continue;
    p.nCrushGrace = kCrushGrace;
    if (ShotRefuseOverPlayer(params)) return 1;
  }
  for (cStageChara& c : lstChara) {
    if (c.bDying || !c.bActive || !block.HitKind(c.nForce)) continue;
    if (!c.OverlapsRect(left, top, right, bottom)) continue;
    c.nCrushGrace = kCrushGrace;
    if (ShotRefuseOverCharas(params)) return 1;
  }
  return 0;
}
