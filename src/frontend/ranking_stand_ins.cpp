// Stand-ins for the rankings, which are not written yet: no stage has a ranking file.
#include "frontend/rankings.h"

int LoadRanking(cRankBook& book, int /*kind*/, const std::string& /*base*/, int /*keyed*/, int /*key1*/,
                int /*key2*/) {
  book.SetDefaults();
  return 0;
}

void DrawRankingOf(DDSURFACEDATA* /*lpDst*/, int /*x*/, int /*y*/, int /*table*/, int /*highlight*/) {}
