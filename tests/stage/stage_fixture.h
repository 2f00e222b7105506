// A play scene with known scroll windows and tick values, for the stage objects' tests: a stage of
// 40 x 30 cells with its 10-cell margins, the view at the top-left corner of the authored stage.
#pragma once
#include <gtest/gtest.h>

#include "frontend/save_data.h"
#include "platform/messages.h"
#include "play/play_scene.h"
#include "records/stage.h"

class StageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetClosePostCount();
    savedStage = LoadedStage;
    scene = new cPlayScene();
    lpPlayScene = scene;
    SetWindow(scene->ScrollX, 0, 640, 40);
    SetWindow(scene->ScrollY, 1, 480, 30);
    LoadedStage.dGravity = 0.4;
    LoadedStage.SetHitLevel(13);  // 3 ticks per frame
  }
  void TearDown() override {
    lpPlayScene = nullptr;
    delete scene;
    LoadedStage = savedStage;
  }
  static void SetWindow(cScroll& s, int axis, int view, int cells) {
    s.nAxis = axis;
    s.nView = view;
    s.nMargin = 10;
    s.nCells = cells + 20;
    s.nOrigin = 320;
    s.nFar = (s.nCells - 10) * 32;
    s.nLimitMin = s.nOrigin;
    s.nLimitMax = s.nFar;
    s.nObjLimit = s.nCells * 32;
    s.dPos = s.nOrigin;
  }
  cPlayScene* scene = nullptr;
  cStage savedStage;
};
