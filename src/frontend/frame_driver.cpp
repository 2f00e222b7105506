// The frame driver and the switch of game modes. They create the scene of every mode, so they are
// the front end's, though the mode manager they belong to is declared with the play scene.
#include <exception>
#include <new>
#include <string>

#include "draw/font.h"
#include "draw/global_objects.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "frontend/scene_factory.h"
#include "play/frame_steps.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/input_frame.h"
#include "shell/menu_cursor.h"
#include "shell/log.h"
#include "shell/strings.h"
#include "shell/system_ini.h"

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

// For tests that drive the program from outside: after each frame's update, a line of the file
// PLAYER_SCENE_TRACE, "poll mode state sub-state cursor-column cursor-row", tells which scene ran
// on the poll of that number, in which of its states, and where the menu cursor stands now. A
// script can so wait until a menu takes keys and see where its keys took the cursor.
void TraceScene(int mode, const cScene* scene) {
  const std::string path = plat::EnvironmentValue("PLAYER_SCENE_TRACE");
  if (path.empty()) return;
  std::string line;
  StrFormat(line, "%d %d %d %d %d %d\n", LastPollNumber(), mode, scene ? scene->nState : -1,
            scene ? scene->nSubState : -1, MenuCursor.lpTop->nX, MenuCursor.lpTop->nY);
  plat::AppendToFile(path, line, false);
}

}  // namespace

void cSceneManager::SwitchMode(int mode) {
  for (int other : {kModeTitle, kModeStoryMenu, kModeWorldMap, kModeChallenge, kModePlay, kModeOption})
    if (mode != other) DeleteSceneOf(other);
  if (mode < 0 || mode > 5 || SceneOf(mode)) return;
  cScene* scene = nullptr;
  try {
    scene = CreateSceneForMode(mode);
  } catch (const std::bad_alloc&) {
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
      if (!lpPlay) delete scene;
      break;
    case kModeOption: lpOption = scene; break;
    default: break;
  }
}

int cSceneManager::Tick() {
  WaitFrame();
  ++nFrameCount;
  StopwatchStart();
  if (!RestoreLostSurfaces()) return 0;
  PollInput();
  Guarded([&] { SwitchMode(nMode); });
  if (cScene* scene = SceneOf(nMode)) Guarded([&] { scene->Update(); });
  TraceScene(nMode, SceneOf(nMode));
  nFps = FpsCounter(1);
  nFrameMs = static_cast<std::int32_t>(StopwatchElapsed(1));
  if (lpPlay) lpPlay->nFpsCopy = nFps;

  const FrameHooks& hooks = GetFrameHooks();
  int showFps = SystemIni.ShowFps;
  if (showFps) {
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
