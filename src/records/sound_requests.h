// What the main window does for the game thread's sound and music requests (WM_GAME_PLAYSE,
// WM_GAME_BGM), and the start-up steps that set up the sound table and the music manager from the
// project's data. Main thread only.
#pragma once
#include "platform/win_types.h"

// WM_GAME_PLAYSE: plays sound slot `slot` (an out-of-range number takes the guarded path: both
// logs, WM_CLOSE, and slot 0 plays).
void PlaySeRequest(plat::WPARAM slot);

// WM_GAME_BGM: situation 0 title, 1 world map and story menu, 2 challenge select, 3 option take
// their music number and loop flag from the system data; 4 (stage) takes `number` and the stage
// music flag the sender stored. Music number 0 stops the music. Other situations do nothing.
void BgmRequest(plat::WPARAM situation, plat::LPARAM number, int stageLoop);

// Start-up: the sound table from the system data's 17 system sounds and the sound database.
void BuildSoundTablesFromData();
// Start-up: the music manager when the option's music flag is set.
void StartMusic(int musicOn);
