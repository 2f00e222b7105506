// Whether a placed character takes part in a tick: its activity range, its group and the wake-up
// rules; and the blinking icon of the item it carries.
#include "shell/guarded_access.h"
#include "stage/chara_def.h"
#include "stage/draw_src.h"
#include "stage/stage_chara.h"

namespace {
constexpr int kWakeStaysWoken = 1;  // "一度範囲かグループが真になると、以後無条件で成立"
constexpr int kIconShownFrom = 64;
constexpr int kIconCycle = 96;
}  // namespace

int cStageChara::TestActiveRange(std::vector<std::uint8_t>& switches) {
  if (IsOnScreenEx(bIgnoreRangeX, bIgnoreRangeY)) {
    bInRange = 1;
    if (DefInGroup(charDef)) VecAt(switches, DefGroupNo(charDef)) = 1;
    return 1;
  }
  bInRange = 0;
  return 0;
}

int cStageChara::TestWake(std::vector<std::uint8_t>& switches) {
  const bool byGroup = DefInGroup(charDef) && VecAt(switches, DefGroupNo(charDef));
  // A walker in the middle of a jump or a fall it began awake goes on moving.
  const bool wake = bInRange || byGroup || (!bFloat && bJumping) || (!bFloat && bWokenOnce && bAirborne);
  if (!wake) return 0;
  bWokenOnce = 1;
  if (DefWakeMode(charDef) == kWakeStaysWoken) bIgnoreRangeX = bIgnoreRangeY = 1;
  ScreenRect();
  return 1;
}

void cStageChara::DrawBlinkMark(DDSURFACEDATA* dst) {
  if (!item.bCarried || !bOnScreen || charDef.bTransparent || item.item.bHidden) return;
  if (++nIconTimer < kIconShownFrom) return;
  DrawGraphicIcon(dst, rcScreen[0] + (nDispW >> 1) - (item.nDispW >> 2), rcScreen[1] - (item.nDispH >> 1),
                  item.item.nGraphicMode, item.item.nGraphic, item.item.nGraphicValue);
  if (nIconTimer >= kIconCycle) nIconTimer = 0;
}
