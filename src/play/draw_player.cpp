// The protagonist on the field, and what follows once its death has been shown: the replay starts
// again, the game is over, the miss menu opens or the stage starts again.
#include "draw/dd_present.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"

void cPlayScene::DrawPlayer(int frozen) {
  cPlayer& p = Player();
  p.CalcScreenRect();
  if (!p.bDying) {
    p.Draw(&BackBuffer, frozen);
    p.DrawHpBar(&BackBuffer);
    p.DrawSpBar(&BackBuffer);
    return;
  }
  if (p.DrawDying(&BackBuffer, frozen)) ResolveMiss();
}

void cPlayScene::ResolveMiss() {
  if (SceneManager.nGameType == 4) {
    // A miss in a replay plays the same attempt again; lives are not touched.
    SaveData.RestoreStageStart(1);
    SetStage(1, 1);
    nState = kPlayReady;
    return;
  }
  if (!LoseLife(SaveData)) {
    nState = kPlayGameOver;
    return;
  }
  if (LoadedStage.bTakeCarryOver) SaveData.ResetFlagged();
  SaveData.RestoreStageStart(0);
  if (SceneManager.nPlayKind == 0 && SystemData.bMissMenu) {
    nSubState = 0;
    nState = kPlayMissMenu;
  } else {
    SetStage(1, 0);
    nState = kPlayReady;
  }
}
