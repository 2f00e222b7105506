// What the play scene asks of the front end's rankings and replays.
#pragma once
#include <string>

class cRankBook;
struct DDSURFACEDATA;

// Reads the ranking file of a play kind into the book; 1 when read, otherwise the book gets its
// defaults and the result is 0.
int LoadRanking(cRankBook& book, int kind, const std::string& base, int keyed, int key1, int key2);
// The stage-result panel of the play scene: ranks[i] is the row reached in table i, or -1.
void DrawStageResult(DDSURFACEDATA* dst, int x, int y, const int* ranks);
// The F1 / F2 check of the play states: 1 when a replay save was requested.
int RequestReplaySave();
