// The game-mode manager and the frame driver: one Tick is one whole frame of the game.
#pragma once
#include <cstdint>

#include "frontend/scene.h"

class cPlayScene;

enum GameMode { kModeTitle = 0, kModeWorldMap = 1, kModeStoryMenu = 2, kModeChallenge = 3, kModePlay = 4, kModeOption = 5 };

class cSceneManager {
 public:
  ~cSceneManager();

  // One frame: 0 when lost surfaces could not be restored (the program then closes), else 1.
  int Tick();
  // Deletes every scene of another mode and creates the scene of this mode when it is missing.
  void SwitchMode(int mode);
  // Deletes all scenes.
  void Release();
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

// Makes the scene object of a mode; null for a mode outside 0..5. Throws std::bad_alloc when memory
// runs out.
cScene* CreateSceneForMode(int mode);

// Frame statistics of the frame driver.
extern std::int32_t nFrameCount;
extern std::int32_t nFps;
extern std::int32_t nFrameMs;
extern std::int32_t FrameMsRing[16];
extern std::int32_t nFrameMsIndex;
extern std::int32_t nFrameMsAverage;

// Asks the main window for the music of a slot, unless the same music is asked to go on.
int SendModeInfo(int music, int keep, int slot);
