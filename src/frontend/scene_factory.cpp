// The scene object of each game mode. None of the six scene classes (title, world map, story menu,
// challenge select, play, option) exists yet: every mode runs the empty scene, which draws a
// black frame. Each scene class replaces its line here when it is written.
#include "frontend/scene_manager.h"

cScene* CreateSceneForMode(int mode) {
  switch (mode) {
    case kModeTitle:
    case kModeWorldMap:
    case kModeStoryMenu:
    case kModeChallenge:
    case kModePlay:
    case kModeOption: return new cEmptyScene(mode);
    default: return nullptr;
  }
}
