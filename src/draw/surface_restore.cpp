#include "draw/surface_restore.h"

#include <list>
#include <vector>

#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/font.h"
#include "draw/global_objects.h"
#include "shell/log.h"
#include "shell/window_requests.h"

namespace {

template <class Surfaces>
bool RestoreAll(Surfaces& surfaces) {
  for (DDSURFACEDATA& sd : surfaces)
    if (!RestoreSurface(&sd)) return false;
  return true;
}

// The digit strips hold digits drawn with their fonts, no file: a strip whose picture went with the
// display is drawn again. One in system memory kept its picture.
void RedrawLostDigitStrips(bool (*lost)(DDSURFACEDATA&)) {
  for (int i = 0; i < kGameFonts; ++i) {
    DDSURFACEDATA& strip = NumberFontSurfaces[i];
    if (!lost(strip) || strip.nSysMem != 0) continue;
    DrawNumberFont(&strip, &Fonts[i]);
    strip.bLost = 0;
  }
}

// The main window's answer to a lost Direct3D device: the device is reset, which brings back every
// surface made from a file and leaves the others empty and marked lost for their owners.
void RestoreDevice() {
  if (!DDRestoreSurface()) return;
  RedrawLostDigitStrips([](DDSURFACEDATA& strip) { return strip.bLost != 0; });
}

}  // namespace

bool RestoreSurface(DDSURFACEDATA* lpSD) {
  if (!DDIsSurfaceLost(lpSD)) return true;
  DDRestoreSurfaceMemory(lpSD);
  if (lpSD->nSysMem != 0) return true;
  lpSD->bLost = 1;
  return DDReloadBitmap(lpSD, DDDisplay.nBpp);
}

int RestoreSurfaceSets() {
  if (!RestoreAll(CharaBmpSurfaces) || !RestoreAll(EffectSurfaces) || !RestoreAll(SwordSurfaces) ||
      !RestoreAll(PictureSurfaces) || !RestoreAll(SceneSurfaces) || !RestoreAll(Off_Msg))
    return 0;
  RedrawLostDigitStrips([](DDSURFACEDATA& strip) {
    if (!DDIsSurfaceLost(&strip)) return false;
    DDRestoreSurfaceMemory(&strip);
    return true;
  });
  if (!Off_Msg.empty()) LogPrintf("if ( !RestoreSurface(Off_Msg) ) Off_Msg[0].bLost = %d", Off_Msg.front().bLost);
  return 1;
}

void InstallSurfaceRestoreServices() { GetMainWindowServices().restoreDevice = RestoreDevice; }
