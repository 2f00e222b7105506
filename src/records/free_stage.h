// Starting one stage in free play (a stage named at start-up, or opened from the menu).
#pragma once

// Resets the progress for free play and loads the stage for play (with bFindNumbered, the highest
// numbered "name.stg4_NNN"). 0 when the stage cannot be loaded (the loader has said why), else 1.
int StartFreeStage(const char* lpFileName, int bFindNumbered);
