// The ranking panel (one table of a ranking book) and the stage-result panel of a cleared stage.
#pragma once
#include <cstdint>
#include <vector>

#include "draw/surface_records.h"

class cRankTable;

// The ranking panel of table n, 272 x 352 pixels at (x, y): a framed list of 20 rows under the
// table's title, the hint to switch tables when the play kind keeps more than one, and the rank-in
// mark beside row `highlight` (-1: none).
void DrawRanking(cRankTable& table, DDSURFACEDATA* lpDst, int x, int y, int n, int highlight);
// DrawRanking of table n of RankBook.
void DrawRankingOf(DDSURFACEDATA* lpDst, int x, int y, int n, int highlight);

// The stage-result panel at (x, y): one line per result value that the stage and the play kind
// show (label and value of the save record's nRankValue0..4), and one rank-in mark for each table
// the value entered, stacked at the panel's left edge from its top down whichever lines are shown
// (a mark need not sit on its own table's line); ranks holds the row reached in each table or -1.
void DrawStageResult(DDSURFACEDATA* lpDst, int x, int y, const std::vector<std::int32_t>& ranks);
