// A play scene set up as after its Init, without a drawing device: one protagonist, the loaded stage
// at a chosen hit level, free play, the menu cursor reset and a fake keyboard.
#pragma once
#include <gtest/gtest.h>

#include <array>

#include "frontend/menu_cursor.h"
#include "frontend/save_data.h"
#include "frontend/scene_manager.h"
#include "frontend/system_data.h"
#include "platform/input_devices.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "play/play_scene.h"
#include "records/stage.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/input.h"

class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetClosePostCount();
    plat::SetInputSource(&keys);
    savedStage = LoadedStage;
    savedSave = SaveData;
    savedSystem = SystemData;
    savedManager = {SceneManager.nMode, SceneManager.nNextMode, SceneManager.nPrevMode, SceneManager.nGameType,
                    SceneManager.nPlayKind, SceneManager.bRanking, SceneManager.nFrameRate, SceneManager.nFadeSpeed};
    bDirectStageStart = false;
    bTestPlay = false;
    SceneManager.nGameType = 3;
    SceneManager.nPlayKind = 2;
    SceneManager.bRanking = 0;
    SceneManager.nPrevMode = kModePlay;
    SceneManager.nFadeSpeed = 10;
    SaveData.Reset();
    LoadedStage.SetDefaults();
    LoadedStage.SetHitLevel(13);
    InputList.assign(1, cInput());
    FrameSkipCheck(0, 60);
    scene = new cPlayScene();
    lpPlayScene = scene;
    MenuCursor.Reset();
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
  }
  void TearDown() override {
    lpPlayScene = nullptr;
    delete scene;
    plat::SetInputSource(nullptr);
    LoadedStage = savedStage;
    SaveData = savedSave;
    SystemData = savedSystem;
    SceneManager.nMode = savedManager[0];
    SceneManager.nNextMode = savedManager[1];
    SceneManager.nPrevMode = savedManager[2];
    SceneManager.nGameType = savedManager[3];
    SceneManager.nPlayKind = savedManager[4];
    SceneManager.bRanking = savedManager[5];
    SceneManager.nFrameRate = savedManager[6];
    SceneManager.nFadeSpeed = savedManager[7];
    bDirectStageStart = false;
    bTestPlay = false;
    InputList.assign(1, cInput());
  }
  // One frame of the scene with these buttons held (the frame driver's poll stands in).
  void Frame(std::uint16_t buttons = 0) {
    InputList[0].wButton = buttons;
    scene->Update();
  }
  cPlayScene* scene = nullptr;
  plat::FakeInputSource keys;
  cStage savedStage;
  cSaveData savedSave;
  cSystemData savedSystem;
  std::array<int, 8> savedManager{};
};
