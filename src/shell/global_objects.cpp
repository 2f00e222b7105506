// The shell's long-lived objects: the four threads, the menus' shared cursor, the input list, the
// sound tables and the music manager. They take their places in the program's fixed order of global
// objects (shell/global_order.h); nothing here reads a file, start-up fills them.
#include "shell/bgm.h"
#include "shell/game_threads.h"
#include "shell/global_order.h"
#include "shell/input.h"
#include "shell/menu_cursor.h"
#include "shell/sound.h"

// The threads.
cThread thGame GLOBAL_RANK(kRankThreadsAndInput);
cThread thPause GLOBAL_RANK(kRankThreadsAndInput);
cThread thRanking GLOBAL_RANK(kRankThreadsAndInput);
cThread thLoad GLOBAL_RANK(kRankThreadsAndInput);

// The menus' shared cursor.
cMenuCursor MenuCursor GLOBAL_RANK(kRankThreadsAndInput);

std::vector<cInput> InputList GLOBAL_RANK(kRankThreadsAndInput)(1);

// Sound.
std::vector<SOUNDSLOT> SoundSlots GLOBAL_RANK(kRankSoundAndMusic);
std::vector<SOUNDDEF> SoundDefs GLOBAL_RANK(kRankSoundAndMusic);

// Music.
cBgm Bgm GLOBAL_RANK(kRankSoundAndMusic);
