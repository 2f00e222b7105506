// Boxes of stage objects in stage pixels (doubles, edges included) and the hit areas of characters
// and shots, with the small value helpers the objects share.
#pragma once
#include <cstdint>

struct cRectD {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  // Touching edges count as overlap.
  bool Overlaps(const cRectD& o) const {
    return left <= o.right && right >= o.left && top <= o.bottom && bottom >= o.top;
  }
  void Clear() { left = top = right = bottom = 0; }
};

// A hit or attack area: its rectangle in stage pixels, then its offset from the object's box and
// its size at the current scale, and the same four at scale 1.
struct cHitArea {
  cRectD rc;
  std::int32_t nOffX = 0;
  std::int32_t nOffY = 0;
  std::int32_t nW = 0;
  std::int32_t nH = 0;
  std::int32_t nBaseOffX = 0;
  std::int32_t nBaseOffY = 0;
  std::int32_t nBaseW = 0;
  std::int32_t nBaseH = 0;

  // Offset and size, current and base alike.
  void Set(int offX, int offY, int w, int h) {
    nOffX = nBaseOffX = offX;
    nOffY = nBaseOffY = offY;
    nW = nBaseW = w;
    nH = nBaseH = h;
  }
};

inline void ClearRectEx(cHitArea& a) { a = cHitArea{}; }
inline void ClearInt3(std::int32_t* v) { v[0] = v[1] = v[2] = 0; }
inline void CopyInt4(std::int32_t* dst, const std::int32_t* src) {
  for (int i = 0; i < 4; ++i) dst[i] = src[i];
}

class cCharaFxState;
class cScrFxState;
// Zeroes a character effect's number and its three counters.
void ClearSmallState(cCharaFxState& fx);
// The same for a screen effect, and its last work value too.
void ClearSmallStateEx(cScrFxState& fx);
