// Play-scene operations that the play states already call but that are not written yet. Each keeps
// the game running (does nothing, answers 0 or "go on") until it is written; whoever writes one
// deletes it here.
#include "play/play_scene.h"
#include "records/stage.h"
#include "shell/log.h"

// ---- Combat hits and defeat ----
// Bodies against bodies, shots against characters and shots against shots.
int cPlayScene::CombatHits(std::list<cStageChara>&) { return kStepGoOn; }
// Defeats a character: its death, or the clear or the protagonist's defeat.
int cPlayScene::DefeatChara(cChara&) { return 0; }
// After a command left characters at 0 HP: defeats and removals; 1 when the frame must end.
int cPlayScene::DefeatCheck() { return 0; }

// ---- Block characters ----
// Pushes an object out of block characters; 2 when it is crushed.
int cPlayScene::HitBlockCharas(cChara&, std::list<cStageChara>&) { return kStepGoOn; }
