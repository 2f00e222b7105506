// A play scene set up as after its Init, without a drawing device: one protagonist, the loaded stage
// at a chosen hit level, free play, the menu cursor reset and a fake keyboard.
#pragma once
#include <gtest/gtest.h>

#include <array>

#include "platform/input_devices.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/input.h"
#include "shell/menu_cursor.h"
#include "stage/chara_def.h"

class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetClosePostCount();
    plat::SetInputSource(&keys);
    savedStage = LoadedStage;
    savedSave = SaveData;
    savedSystem = SystemData;
    savedManager = {SceneManager.nMode,     SceneManager.nNextMode, SceneManager.nPrevMode,  SceneManager.nGameType,
                    SceneManager.nPlayKind, SceneManager.bRanking,  SceneManager.nFrameRate, SceneManager.nFadeSpeed};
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
    PlaceProtagonist(LoadedStage, 2, 10);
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
  // A 40 x 30 stage whose outer area reaches the end of its margins, with the protagonist at a cell.
  static void PlaceProtagonist(cStage& stage, int cx, int cy) {
    stage.nWidth = 40;
    stage.nHeight = 30;
    stage.nScrollExtraX = 40 * 32;
    stage.nScrollExtraY = 30 * 32;
    cEdChara hero;
    hero.nImage = 1;
    hero.nOperator = 0;
    hero.nCellX = static_cast<std::int16_t>(cx);
    hero.nCellY = static_cast<std::int16_t>(cy);
    hero.nTag3 = -1;
    stage.vecPlacedChara = {hero};
  }
  // A computer-controlled character of force 2 placed on the map at a cell, carrying no item.
  static cEdChara Placed(int cx, int cy) {
    cEdChara c;
    c.nImage = 2;
    c.nMaxHp = 5;
    c.nCellX = static_cast<std::int16_t>(cx);
    c.nCellY = static_cast<std::int16_t>(cy);
    DefPlaced(c) = 1;
    DefCarriedItem(c) = -1;
    DefForce(c) = 2;
    return c;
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
