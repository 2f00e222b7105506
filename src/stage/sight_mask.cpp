// The protagonist's drawing shows a window of the sight mask.
#include "stage/sight_mask.h"

#include "draw/dd_blit.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/shape_effects.h"
#include "platform/messages.h"
#include "platform/pixel_arithmetic.h"
#include "records/system_data.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "stage/chara_def.h"
#include "stage/stage_host.h"

namespace {

// Fill value of the hidden area; the visible part is written as 0.
constexpr int kDark = 16;

// On failure it reports the memory error and requests closing, so callers only have to return.
bool CreateMask(DDSURFACEDATA* sd, int w, int h) {
  if (DDCreateSurface(sd, w, h, 1, 1, 0, 0, 0)) return true;
  MemoryErrorExit();
  PostErrorClose();
  return false;
}

}  // namespace

void BuildSightMask(DDSURFACEDATA* a, DDSURFACEDATA* b) {
  DDReleaseSurface(a);
  DDReleaseSurface(b);
  cPlayer* p = lpPlayScene && !lpPlayScene->vecPlayer.empty() ? &lpPlayScene->Player() : nullptr;
  const int r = p ? p->nSightPx : 0;
  // The extra size leaves a full screen of darkness on every side of the sight: with r = 100 the
  // mask is 1480 wide and the visible part spans 640 to 839. Without a player, r is 0 and
  // everything stays dark.
  if (!CreateMask(a, 2 * r + 1280, 2 * r + 960)) return;
  DDFillSurface(a, kDark);
  if (r <= 0) return;
  const int cx = a->nWidth / 2, cy = a->nHeight / 2;
  const int mode = DefSightMode(p->charDef);
  if (mode != 1 && mode != 2) {
    DDFillRect(a, cx - r, cy - r, 2 * r, 2 * r, 0);
    return;
  }
  // Only the disc needs b; for the square it stays released.
  if (!CreateMask(b, 2 * r, 2 * r)) return;
  if (SystemData.bTransparentRgb)
    DDFillSurfaceRGB(b, plat::Argb(255, TransmitRGB.rgbtRed, TransmitRGB.rgbtGreen, TransmitRGB.rgbtBlue));
  else
    DDFillSurface(b, 0);
  DDCircleBlt(a, cx, cy, r, r, r, 1, b, r, r, 0);
}
