// The scene object of each game mode. Modes whose scene class the program does not have yet run the
// empty scene, which draws a black frame; each scene class replaces its line here when it is
// written.
#include "frontend/challenge_scene.h"
#include "frontend/option_scene.h"
#include "frontend/scene_manager.h"
#include "frontend/story_menu_scene.h"
#include "frontend/title_scene.h"
#include "frontend/world_map_scene.h"

cScene* CreateSceneForMode(int mode) {
  switch (mode) {
    case kModeTitle: return new cTitleScene;
    case kModeWorldMap: return new cWorldMapScene();
    case kModeStoryMenu: return new cStoryMenuScene();
    case kModeChallenge: return new cChallengeScene();
    case kModePlay: return new cEmptyScene(mode);
    case kModeOption: return new cOptionScene;
    default: return nullptr;
  }
}
