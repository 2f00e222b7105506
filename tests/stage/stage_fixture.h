// A play scene with known scroll windows and tick values, for the stage objects' tests: a stage of
// 40 x 30 cells with its 10-cell margins, the view at the top-left corner of the authored stage.
#pragma once
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "play/play_scene.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "support/test_scroll.h"

class StageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetClosePostCount();
    savedStage = LoadedStage;
    scene = new cPlayScene();
    lpPlayScene = scene;
    SetTestScroll(scene->ScrollX, 0, 640, 40);
    SetTestScroll(scene->ScrollY, 1, 480, 30);
    LoadedStage.dGravity = 0.4;
    LoadedStage.SetHitLevel(13);  // 3 ticks per frame
  }
  void TearDown() override {
    lpPlayScene = nullptr;
    delete scene;
    LoadedStage = savedStage;
  }
  cPlayScene* scene = nullptr;
  cStage savedStage;
};
