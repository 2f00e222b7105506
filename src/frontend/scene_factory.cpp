/*
 * Turns a mode number into a newly allocated scene.
 */
#include "frontend/scene_factory.h"

#include "frontend/challenge_scene.h"
#include "frontend/option_scene.h"
#include "frontend/story_menu_scene.h"
#include "frontend/title_scene.h"
#include "frontend/world_map_scene.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"

// The caller owns the result: the scene manager keeps it in the pointer for its mode and deletes
// it when the mode changes.
cScene* CreateSceneForMode(int mode) {
  switch (mode) {
    case kModeTitle: return new cTitleScene;
    case kModeWorldMap: return new cWorldMapScene();
    case kModeStoryMenu: return new cStoryMenuScene();
    case kModeChallenge: return new cChallengeScene();
    case kModePlay: return new cPlayScene();
    case kModeOption: return new cOptionScene;
    default: return nullptr;
  }
}
