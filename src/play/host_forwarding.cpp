// The play scene's operations as the stage objects' host: each forwards to what the scene already
// has.
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "play/wait_loops.h"

int cPlayScene::PickUpItem(cItem* item, cPlayer& player) { return ::PickUpItem(item, player); }

void cPlayScene::RunPauseLoop() { ::RunPauseLoop(this); }

std::int32_t cPlayScene::GameType() { return SceneManager.nGameType; }

std::int32_t cPlayScene::FrameRate() { return SceneManager.nFrameRate; }
