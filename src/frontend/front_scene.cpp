/*
 * Filters the input, runs a scene's states and supplies the fade, mode-switch and picture helpers
 * they call. A scene loads its bitmaps and makes its surface, fades in, and after FadeOutStep
 * reports true calls LeaveForNextMode, so nNextMode must be set by then. Bitmaps live in
 * StdSurface, while the scene's own surfaces share SceneSurfaces and SceneInfos.
 */
#include "frontend/front_scene.h"

#include "draw/dd_blit.h"
#include "draw/dd_surfaces.h"
#include "draw/fade_effects.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "platform/messages.h"
#include "play/scene_manager.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/menu_cursor.h"

void cFrontScene::Update() {
  cInput& input = Input();
  // Both filters work on the record the states read, so they must run before RunStates.
  MenuRepeat(input);
  EdgeTrigger(input, 3);
  RunStates();
}

cInput& cFrontScene::Input() { return VecAt(InputList, 0); }

bool cFrontScene::PaletteMode() { return DDDisplay.nBpp == 8; }

bool cFrontScene::FadeInStep() {
  return DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, static_cast<double>(SceneManager.nFadeSpeed), SrcPalette, false);
}

bool cFrontScene::FadeOutStep() {
  if (!DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, static_cast<double>(SceneManager.nFadeSpeed), SrcPalette, false))
    return false;
  DDFillSurface(&BackBuffer, 16);
  return true;
}

void cFrontScene::LeaveForNextMode(int nOwnMode, bool bResetCursor) {
  if (bResetCursor) MenuCursor.Reset();
  SceneManager.nPrevMode = nOwnMode;
  SceneManager.nMode = SceneManager.nNextMode;
}

bool cFrontScene::LoadBitmaps(const int* lpIndex, int nCount) {
  if (DDLoadSurfaces(StdSurface, lpIndex, nCount)) return true;
  PostErrorClose();
  return false;
}

void cFrontScene::ReleaseBitmaps(const int* lpIndex, int nCount) {
  // Indices outside the standard surfaces are skipped.
  for (int i = 0; i < nCount; ++i)
    if (lpIndex[i] >= 0 && lpIndex[i] < STD_SURFACE_COUNT) DDReleaseSurface(&StdSurface[lpIndex[i]]);
  DDReleaseSurfaceVector(SceneSurfaces);
  SceneSurfaces.clear();
  SceneInfos.clear();
}

bool cFrontScene::MakeSceneSurface(int nWidth, int nHeight, int bColorKey) {
  // Surfaces are released before their entries are dropped, and both lists are emptied together.
  DDReleaseSurfaceVector(SceneSurfaces);
  SceneSurfaces.clear();
  SceneInfos.clear();
  if (DDAddSurfaceToVector(SceneSurfaces, SceneInfos, nWidth, nHeight, bColorKey, 0, 0, 0)) return true;
  PostErrorClose();
  return false;
}

void cFrontScene::CloseProgram() { plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0); }
