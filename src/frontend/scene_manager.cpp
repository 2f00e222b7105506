/*
 * Drives the game one frame per Tick: it waits, restores lost surfaces, polls input, brings the
 * scenes in line with nMode, updates the current scene, takes the timings and presents the
 * picture. SwitchMode deletes the scenes of other modes before it creates a missing one. A change
 * of nMode during an update therefore takes effect on the next Tick. SendModeInfo passes music
 * requests to the main window and remembers the last one to avoid restarting music that should go
 * on.
 */
#include "frontend/scene_manager.h"

#include <exception>
#include <new>
#include <string>

#include "draw/font.h"
#include "frontend/frame_steps.h"
#include "play/play_scene.h"
#include "records/global_objects.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "shell/main_window.h"
#include "shell/strings.h"
#include "shell/system_ini.h"

cSceneManager SceneManager;

std::int32_t nFrameCount = 0;
std::int32_t nFps = 0;
std::int32_t nFrameMs = 0;
std::int32_t FrameMsRing[16] = {};
std::int32_t nFrameMsIndex = 0;
std::int32_t nFrameMsAverage = 0;

namespace {

// Any error a scene lets out ends the program in order: it is logged and the window is closed.
template <typename F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const char* text) {
    LogFatal(hWndMain, "%s", text);
  } catch (const std::exception& e) {
    LogFatal(hWndMain, "%s", e.what());
  } catch (...) {
    LogFatal(hWndMain, "%s", "unknown exception");
  }
}

// The frame-rate overlay on the back buffer: style 2 as plain text in the first font, any other as
// a framed box sized to the text in the second font.
void DrawFpsText(int style, const char* text) {
  if (!DDDisplay.bInitialized) return;
  if (style == 2)
    Fonts[0].Draw(&BackBuffer, 549, 469, text, 0);
  else
    Font::PrintfBox(&Fonts[1], &BackBuffer, 495, 463, 0, 0, "%s", text);
}

// Clears lpPlayScene before the scene behind it is deleted, so it is not left dangling. The null
// stored afterwards makes SceneOf report the scene as missing and lets Release run again without
// harm.
template <class T>
void DeleteScene(T*& scene) {
  // lpPlayScene is the scene seen as the stage objects' host.
  if (scene && lpPlayScene && dynamic_cast<cStageHost*>(static_cast<cScene*>(scene)) == lpPlayScene) lpPlayScene = nullptr;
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

void cSceneManager::SwitchMode(int mode) {
  if (mode != kModeTitle) DeleteScene(lpTitle);
  if (mode != kModeStoryMenu) DeleteScene(lpStoryMenu);
  if (mode != kModeWorldMap) DeleteScene(lpWorldMap);
  if (mode != kModeChallenge) DeleteScene(lpChallenge);
  if (mode != kModePlay) DeleteScene(lpPlay);
  if (mode != kModeOption) DeleteScene(lpOption);
  // Tick calls this every frame, so the usual case ends here with the scene already present.
  if (mode < 0 || mode > 5 || SceneOf(mode)) return;
  cScene* scene = nullptr;
  try {
    scene = CreateSceneForMode(mode);
  } catch (const std::bad_alloc&) {
    // The mode's pointer is still null here, so if this call returns, Tick finds no scene to
    // update.
    MemoryErrorExit();
    return;
  }
  switch (mode) {
    case kModeTitle: lpTitle = scene; break;
    case kModeWorldMap: lpWorldMap = scene; break;
    case kModeStoryMenu: lpStoryMenu = scene; break;
    case kModeChallenge: lpChallenge = scene; break;
    case kModePlay:
      // The play mode's scene is always the play scene (tests may put another scene in by hand).
      lpPlay = dynamic_cast<cPlayScene*>(scene);
      lpPlayScene = lpPlay;
      // A scene that is not a play scene has no pointer to hold it, so it is deleted here.
      if (!lpPlay) delete scene;
      break;
    case kModeOption: lpOption = scene; break;
    default: break;
  }
}

void cSceneManager::Release() {
  DeleteScene(lpTitle);
  DeleteScene(lpWorldMap);
  DeleteScene(lpStoryMenu);
  DeleteScene(lpChallenge);
  DeleteScene(lpOption);
  DeleteScene(lpPlay);
}

int cSceneManager::Tick() {
  WaitFrame();
  ++nFrameCount;
  // Started after the wait, so nFrameMs counts the frame's work without the idle time; presenting
  // comes after the reading and is not counted either.
  StopwatchStart();
  if (!RestoreLostSurfaces()) return 0;
  PollInput();
  Guarded([&] { SwitchMode(nMode); });
  if (cScene* scene = SceneOf(nMode)) Guarded([&] { scene->Update(); });
  nFps = FpsCounter(1);
  nFrameMs = static_cast<std::int32_t>(StopwatchElapsed(1));
  if (lpPlay) lpPlay->nFpsCopy = nFps;

  const FrameHooks& hooks = GetFrameHooks();
  int showFps = SystemIni.ShowFps;
  if (showFps) {
    // The ring fills only while the overlay is on, and the average is renewed once in 16 frames:
    // times adding up to 256 ms give 256 >> 4 = 16.
    FrameMsRing[nFrameMsIndex++] = nFrameMs;
    if (nFrameMsIndex >= 16) {
      nFrameMsIndex = 0;
      std::int32_t sum = 0;
      for (std::int32_t v : FrameMsRing) sum += v;
      nFrameMsAverage = sum >> 4;
    }
    std::string text;
    StrFormat(text, "FPS%2d(%2d)", nFps, nFrameMsAverage);
    (hooks.drawFpsText ? hooks.drawFpsText : DrawFpsText)(showFps, text.c_str());
  }
  PresentFrame();
  return 1;
}

int SendModeInfo(int music, int keep, int slot) {
  // A request is dropped only when the same nonzero music was last asked for and both requests say
  // keep. Music 7 asked for twice with keep is sent once; had the first lacked keep, both would be
  // sent. Setting nLastBgm to 0 forces the next request through.
  if (music != 0 && keep != 0 && music == SceneManager.nLastBgm && SceneManager.bLastBgmKeep != 0) return 0;
  SceneManager.nLastBgm = music;
  SceneManager.bLastBgmKeep = keep ? 1 : 0;
  plat::SendMessageA(hWndMain, WM_GAME_BGM, static_cast<plat::WPARAM>(slot), 0);
  return 1;
}
