/*
 * Holds the global scene pointer, null at start, and the checked access to protagonist 0.
 */
#include "stage/stage_host.h"

#include "shell/guarded_access.h"

cStageHost* lpPlayScene = nullptr;

cPlayer& cStageHost::Player() { return VecAt(vecPlayer, 0); }
