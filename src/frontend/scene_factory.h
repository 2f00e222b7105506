// The scene object of each game mode.
#pragma once

class cScene;

// Makes the scene object of a mode; null for a mode outside 0..5. Throws std::bad_alloc when memory
// runs out.
cScene* CreateSceneForMode(int mode);
