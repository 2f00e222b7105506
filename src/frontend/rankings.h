// What the scenes use of the rankings: reading a stage's ranking book and drawing one table of it
// as the 272 x 352 ranking panel. Until the rankings are written, ranking_stand_ins.cpp stands for
// these: every stage has the default book and the panel stays empty.
#pragma once
#include <string>

#include "draw/surface_records.h"
#include "frontend/rank_book.h"

// Reads the ranking file of a stage for a kind of play into the book: 1 when read, otherwise the
// book gets its defaults and the result is 0.
int LoadRanking(cRankBook& book, int kind, const std::string& base, int keyed, int key1, int key2);

// The ranking panel of table `table` of RankBook at (x, y); `highlight` is a row to mark, or -1.
void DrawRankingOf(DDSURFACEDATA* lpDst, int x, int y, int table, int highlight);
