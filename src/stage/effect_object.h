// An effect shown on the field: an entry of the effect database running its frame table at a stage
// position.
#pragma once
#include <cstdint>

#include "stage/anime_player.h"
#include "stage/rect_d.h"

struct DDSURFACEDATA;
class cDbEffect;

class cEffectObj {
 public:
  void Setup(int effect, double x, double y, int width, int height, int runWhileFrozen);
  // Places the effect at the overlap of two boxes.
  void SetupAtHit(int effect, const cRectD& a, const cRectD& b, int scale);
  void InitAnime(int effect);
  // Draws the current frame: 1 when the effect has ended.
  int Draw(DDSURFACEDATA* dst, int frozen);

  std::int32_t nEffect = 0;  // effect database entry
  double dX = 0;             // top-left in stage pixels
  double dY = 0;
  std::int32_t nWidth = 0;
  std::int32_t nHeight = 0;
  std::int32_t bStretch = 0;
  cAnimePlayer anime;
  std::int32_t bRunWhileFrozen = 0;
};

// The cell size of an effect entry's image strip. The entry keeps what its file says; a size of 0 or
// below is drawn and placed as the default 32.
int EffectCellWidth(const cDbEffect& entry);
int EffectCellHeight(const cDbEffect& entry);
