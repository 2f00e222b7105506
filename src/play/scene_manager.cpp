/*
 * Holds the one scene manager and the frame statistics, finds and deletes scenes by mode number,
 * and asks the main window for music. Deleting a scene also clears its pointer, so Release can run
 * again from the destructor without freeing anything twice.
 */
#include "play/scene_manager.h"

#include "play/play_scene.h"
#include "shell/globals.h"
#include "shell/window_requests.h"

cSceneManager SceneManager;

std::int32_t nFrameCount = 0;
std::int32_t nFps = 0;
std::int32_t nFrameMs = 0;
std::int32_t FrameMsRing[16] = {};
std::int32_t nFrameMsIndex = 0;
std::int32_t nFrameMsAverage = 0;

namespace {

// The check comes before the delete because dynamic_cast needs a living object. Without the reset,
// lpPlayScene would keep pointing at freed memory.
template <class T>
void DeleteScene(T*& scene) {
  // lpPlayScene is the scene seen as the stage objects' host.
  if (scene && lpPlayScene && dynamic_cast<cStageHost*>(static_cast<cScene*>(scene)) == lpPlayScene)
    lpPlayScene = nullptr;
  delete scene;
  scene = nullptr;
}

}  // namespace

cSceneManager::~cSceneManager() { Release(); }

cScene* cSceneManager::SceneOf(int mode) const {
  switch (mode) {
    case kModeTitle: return lpTitle;
    case kModeWorldMap: return lpWorldMap;
    case kModeStoryMenu: return lpStoryMenu;
    case kModeChallenge: return lpChallenge;
    case kModePlay: return lpPlay;
    case kModeOption: return lpOption;
    default: return nullptr;
  }
}

void cSceneManager::DeleteSceneOf(int mode) {
  switch (mode) {
    case kModeTitle: DeleteScene(lpTitle); break;
    case kModeWorldMap: DeleteScene(lpWorldMap); break;
    case kModeStoryMenu: DeleteScene(lpStoryMenu); break;
    case kModeChallenge: DeleteScene(lpChallenge); break;
    case kModePlay: DeleteScene(lpPlay); break;
    case kModeOption: DeleteScene(lpOption); break;
    default: break;
  }
}

void cSceneManager::Release() {
  DeleteSceneOf(kModeTitle);
  DeleteSceneOf(kModeWorldMap);
  DeleteSceneOf(kModeStoryMenu);
  DeleteSceneOf(kModeChallenge);
  DeleteSceneOf(kModeOption);
  DeleteSceneOf(kModePlay);
}

int SendModeInfo(int music, int keep, int slot) {
  // The request is dropped only if both it and the last one asked to keep the same nonzero music;
  // slot is not compared. Music 5 with keep 0 and then with keep 1 is sent twice, and a third
  // request with keep 1 returns 0.
  if (music != 0 && keep != 0 && music == SceneManager.nLastBgm && SceneManager.bLastBgmKeep != 0) return 0;
  SceneManager.nLastBgm = music;
  SceneManager.bLastBgmKeep = keep ? 1 : 0;
  plat::SendMessageA(hWndMain, WM_GAME_BGM, static_cast<plat::WPARAM>(slot), 0);
  return 1;
}
