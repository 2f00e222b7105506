// The game-mode manager: the current, requested and previous game mode, the game type, the frame
// rate and the scenes it owns. Its frame driver (Tick, one whole frame of the game) and the mode
// switch create the scenes of every mode and are built with the front end (frontend/frame_driver.cpp).
#pragma once
#include <cstdint>

#include "play/scene.h"

class cPlayScene;

enum GameMode {
  kModeTitle = 0,
  kModeWorldMap = 1,
  kModeStoryMenu = 2,
  kModeChallenge = 3,
  kModePlay = 4,
  kModeOption = 5
};

class cSceneManager {
 public:
  ~cSceneManager();

  // One frame: 0 when lost surfaces could not be restored (the program then closes), else 1.
  int Tick();
  // Deletes every scene of another mode and creates the scene of this mode when it is missing.
  void SwitchMode(int mode);
  // Deletes all scenes.
  void Release();
  // Deletes the scene of a mode, if there is one.
  void DeleteSceneOf(int mode);
  // The scene of a mode (null when none exists).
  cScene* SceneOf(int mode) const;

  // Until every scene class exists the modes without one hold the stand-in scene.
  cScene* lpTitle = nullptr;
  cScene* lpWorldMap = nullptr;
  cScene* lpStoryMenu = nullptr;
  cScene* lpChallenge = nullptr;
  cScene* lpOption = nullptr;
  cPlayScene* lpPlay = nullptr;
  std::int32_t nMode = 0;
  std::int32_t nNextMode = 0;
  std::int32_t nPrevMode = 0;
  std::int32_t nGameType = 0;
  std::int32_t nPlayKind = 0;
  std::int32_t nChallengeStage = 0;
  std::int32_t nChallengeTop = 0;
  std::int32_t bRanking = 0;
  std::int32_t nFrameRate = 0;
  std::int32_t nFadeSpeed = 0;
  std::int32_t nLastBgm = 0;
  std::int32_t bLastBgmKeep = 0;
};

extern cSceneManager SceneManager;

// Frame statistics of the frame driver.
extern std::int32_t nFrameCount;
extern std::int32_t nFps;
extern std::int32_t nFrameMs;
extern std::int32_t FrameMsRing[16];
extern std::int32_t nFrameMsIndex;
extern std::int32_t nFrameMsAverage;

// Asks the main window for the music of a slot, unless the same music is asked to go on.
int SendModeInfo(int music, int keep, int slot);
