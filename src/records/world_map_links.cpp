/*
 * Judges the map's stage links by the flags, variables and score of a save record, and turns the
 * link in play into a number and back. SetPlayLink and GetPlayLink share WorldMap's order of
 * points and links, so a stored number holds only while that order does.
 */
#include "records/world_map_links.h"

#include <cstdint>
#include <cstdlib>

#include "records/save_data.h"
#include "records/world_map.h"
#include "shell/guarded_access.h"

bool CompareLinkValue(int variable, int op, int value) {
  // Widened first, since the smallest int has no positive counterpart in 32 bits.
  const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(variable));
  switch (op) {
    case 0: return variable == value;
    case 1: return variable != value;
    case 2: return variable >= value;
    case 3: return variable <= value;
    case 4: return variable > value;
    case 5: return variable < value;
    // The zero test guards the division: with value 0, comparison 6 holds and 7 does not.
    case 6: return value == 0 || magnitude % value == 0;
    case 7: return value != 0 && magnitude % value != 0;
    default: return false;
  }
}

bool LinkCounts(const cMapStageLink& link, const cSaveData& save) {
  if (link.nNeedFlag >= 1 && !VecAt(save.StageClear, link.nNeedFlag)) return false;
  if (link.nCondVar != 0 && !CompareLinkValue(VecAt(save.Vars, link.nCondVar), link.nCondOp, link.nCondValue))
    return false;
  return link.nNeedScore <= save.nTotalScore;
}

// List order decides which link wins; the link's kind is not looked at, so a wall can be returned.
cMapStageLink* FirstCountingLink(cMapPoint* point, const cSaveData& save) {
  if (!point) return nullptr;
  for (cMapStageLink& link : point->vecLink)
    if (LinkCounts(link, save)) return &link;
  return nullptr;
}

bool LinkCleared(const cMapStageLink& link, const cSaveData& save) {
  return VecAt(save.StageClear, link.nStageNo) != 0;
}

bool LinkOpensByItself(const cMapStageLink& link, const cSaveData& save) {
  return !LinkCleared(link, save) && link.bEnterByButton == 0;
}

// The record keeps the link as (point index << 16 | link index) + 1, so that it names the same link
// for as long as the map is loaded and a stored value from a file is never taken for an address.
void SetPlayLink(cSaveData& save, const cMapStageLink* link) {
  save.lpPlayLink = 0;
  if (!link) return;
  // Matched by address, so the link must lie in WorldMap itself, not in a copy. The bounds keep
  // the number positive.
  for (std::size_t p = 0; p < WorldMap.vecPoint.size() && p < 0x7FFF; ++p) {
    const auto& links = WorldMap.vecPoint[p].vecLink;
    for (std::size_t l = 0; l < links.size() && l < 0xFFFF; ++l)
      if (&links[l] == link) {
        save.lpPlayLink = static_cast<std::int32_t>((p << 16) | l) + 1;
        return;
      }
  }
}

cMapStageLink* GetPlayLink(const cSaveData& save) {
  if (save.lpPlayLink <= 0) return nullptr;
  // Undoes the packing: 131076 becomes 131075, which is point 2, link 3.
  const std::uint32_t code = static_cast<std::uint32_t>(save.lpPlayLink - 1);
  const std::size_t p = code >> 16, l = code & 0xFFFF;
  if (p >= WorldMap.vecPoint.size() || l >= WorldMap.vecPoint[p].vecLink.size()) return nullptr;
  return &WorldMap.vecPoint[p].vecLink[l];
}
