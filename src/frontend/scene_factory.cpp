// The scene object of each game mode. The modes whose scene class is not written yet (title, world
// map, story menu, challenge select, option) run the empty scene, which draws a black frame. Each
// scene class replaces its line here when it is written.
#include "frontend/scene_manager.h"
#include "play/play_scene.h"

cScene* CreateSceneForMode(int mode) {
  switch (mode) {
    case kModeTitle:
    case kModeWorldMap:
    case kModeStoryMenu:
    case kModeChallenge:
    case kModeOption: return new cEmptyScene(mode);
    case kModePlay: return new cPlayScene();
    default: return nullptr;
  }
}
