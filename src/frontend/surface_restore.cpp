/*
 * Restores surfaces whose DirectDraw memory was lost: bitmaps are loaded again, digit strips are
 * drawn again, and the first reload that fails ends the run with 0.
 */
#include "frontend/surface_restore.h"

#include <list>
#include <vector>

#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/font.h"
#include "records/global_objects.h"
#include "shell/log.h"

namespace {

template <class Surfaces>
bool RestoreAll(Surfaces& surfaces) {
  for (DDSURFACEDATA& sd : surfaces)
    if (!RestoreSurface(&sd)) return false;
  return true;
}

}  // namespace

bool RestoreSurface(DDSURFACEDATA* lpSD) {
  if (!DDIsSurfaceLost(lpSD)) return true;
  DDRestoreSurfaceMemory(lpSD);
  // With nSysMem set the work ends here, without a reload and with bLost left as it was.
  if (lpSD->nSysMem != 0) return true;
  // Set for owners that draw their own picture: cTitleScene::Draw sees it, redraws the menu and
  // clears it.
  lpSD->bLost = 1;
  return DDReloadBitmap(lpSD, DDDisplay.nBpp);
}

int RestoreSurfaceSets() {
  if (!RestoreAll(CharaBmpSurfaces) || !RestoreAll(EffectSurfaces) || !RestoreAll(SwordSurfaces) ||
      !RestoreAll(PictureSurfaces) || !RestoreAll(SceneSurfaces) || !RestoreAll(Off_Msg))
    return 0;
  // The digit strips hold digits drawn with their fonts, no file: they are drawn again.
  for (int i = 0; i < kGameFonts; ++i) {
    DDSURFACEDATA& strip = NumberFontSurfaces[i];
    if (!DDIsSurfaceLost(&strip)) continue;
    DDRestoreSurfaceMemory(&strip);
    if (strip.nSysMem == 0) DrawNumberFont(&strip, &Fonts[i]);
  }
  if (!Off_Msg.empty()) LogPrintf("if ( !RestoreSurface(Off_Msg) ) Off_Msg[0].bLost = %d", Off_Msg.front().bLost);
  return 1;
}
