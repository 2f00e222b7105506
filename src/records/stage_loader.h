// Loading a stage file for play: the end-code test, the read on the loader thread while the caller
// keeps its messages flowing, the protagonist test and the stage start copy.
#pragma once
#include <string>

#include "shell/thread.h"

class cStage;

// The loader thread.
extern cThread thLoad;

// 1 when the file may be read; 0 after reporting a broken file ("ステージファイル %s が破損して
// います！", then the program is told to close). A missing or too new file passes: the load that
// follows reports it.
int CheckStageTrailer(const char* name);

// Loads a stage file into LoadedStage (with bFindNumbered, the highest numbered "name.stg4_NNN");
// on success `out` (when not null) becomes the stage start copy. 1 on success, 0 on any failure,
// each shown as the player shows it. A broken or cancelled read never touches LoadedStage.
int LoadStageForPlay(const std::string& name, int bFindNumbered, cStage* out);

// The file the last LoadStageForPlay read or meant to read: the numbered file it chose (as
// LoadedStage.strFileName names it), or the name it was given when it found none. A front end
// that reports a failed load names it: a stage link's own name ("w1-1.stg4") is no file on disk.
const std::string& StageFileLastTried();
