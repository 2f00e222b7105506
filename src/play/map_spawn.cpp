// The characters and items placed on the stage map, created when the stage is set up.
#include "play/play_scene.h"
#include "play/spawn_placement.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/log.h"
#include "stage/chara_def.h"

namespace {

constexpr int kPlacedOnMap = 1;
constexpr int kNoItem = -1;

}  // namespace

bool PlaceGroupMember(cStageChara& c, const cEdChara& def, int member) {
  const double ox = def.GroupOffsetX(member, DefFacing(def));
  const double oy = def.GroupOffsetY(member, DefFacing(def));
  ShiftBox(c, ox, oy);
  if (!SystemData.bCompat768) {
    c.dStartX += ox;
    c.dStartY += oy;
  }
  if (!c.IsInsideArea(1)) return false;
  c.ClampX();
  c.ClampY();
  c.ScreenRect();
  return true;
}

void cPlayScene::SpawnFromMap() {
  std::vector<std::uint8_t> used(LoadedStage.vecPlacedItem.size(), 0);
  for (cEdChara& entry : LoadedStage.vecPlacedChara) {
    if (DefPlaced(entry) != kPlacedOnMap) continue;
    const int n = DefCarriedItem(entry);
    if (n == kNoItem) {
      SpawnMapChara(lstChara, entry.nCellX, entry.nCellY, nNextCharaId, entry, nullptr);
      continue;
    }
    // The carried item takes its number even when no member of the character is added.
    cItem carried;
    carried.Setup(nNextItemId, VecAt(LoadedStage.vecPlacedItem, n), 1);
    ++nNextItemId;
    SpawnMapChara(lstChara, entry.nCellX, entry.nCellY, nNextCharaId, entry, &carried);
    if (IndexBelow(n, used.size())) used[static_cast<std::size_t>(n)] = 1;
  }
  LogPrintf("11");
  for (std::size_t i = 0; i < LoadedStage.vecPlacedItem.size(); ++i) {
    if (used[i]) continue;
    const cEdItem& entry = LoadedStage.vecPlacedItem[i];
    SpawnMapItem(lstItem, entry.nCellX, entry.nCellY, nNextItemId, entry);
  }
  LogPrintf("12");
}

void cPlayScene::SpawnMapChara(std::list<cStageChara>& list, int cx, int cy, std::int32_t& counter,
                               const cEdChara& entry, const cItem* carried) {
  cEdChara work = entry;
  const double centreX = (cx + ScrollX.nMargin) * 32 + 16;
  const double centreY = (cy + ScrollY.nMargin) * 32 + 16;
  // The entry and its clones: clone count + 1 members, none for a negative count.
  for (int i = 0; i <= DefCloneCount(work); ++i) {
    list.emplace_back();
    cStageChara& c = list.back();
    c.Setup(counter, work, carried, centreX, centreY, static_cast<std::int16_t>(i));
    c.SetCellPos(cx, cy);
    // A member outside the stage is left out; the next one takes its number.
    if (!PlaceGroupMember(c, work, i)) {
      list.pop_back();
      continue;
    }
    if (&list == &lstChara) IndexBlockChara(c);
    ++counter;
  }
}

void cPlayScene::SpawnMapItem(std::list<cItem>& list, int cx, int cy, std::int32_t& counter, const cEdItem& entry) {
  cEdItem work = entry;
  list.emplace_back();
  cItem& item = list.back();
  item.Setup(counter, work, 0);
  item.SetCellPos(cx, cy);
  ShiftBox(item, ItemOffsetX(work), ItemOffsetY(work));
  if (!item.IsInsideArea(1)) {
    list.pop_back();
    return;
  }
  item.ClampStageX(2);
  item.ClampStageY(2);
  item.ScreenRect();
  ++counter;
}
