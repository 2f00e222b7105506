#include "draw/circle_spans.h"

#include <algorithm>
#include <cmath>

#include "draw/int_range.h"

namespace {

// Half width of the circle at row offset m; the centre row is one pixel narrower on each side so
// the circle is as wide as it is high (2 * radius).
int HalfSpan(int radius, long long m) {
  long long sq = static_cast<long long>(radius) * radius - m * m;
  if (sq < 0) return 0;
  int s = static_cast<int>(std::floor(std::sqrt(static_cast<double>(sq))));
  return s == radius ? radius - 1 : s;
}

// The span of a row (or band) at offset `row`, in 64 bits: the horizontal limits bring it inside
// the source image, so what is handed on fits an int.
CircleSpan MakeSpan(long long cx, long long cy, long long srcCx, long long srcCy, long long s, long long row,
                    int height, long long xmin, long long xmax) {
  long long dstX = cx - s, srcX = srcCx - s, width = 2 * s;
  if (srcX < xmin) {
    const long long d = xmin - srcX;
    srcX += d;
    dstX += d;
    width -= d;
  }
  if (srcX + width >= xmax) width = xmax - srcX;
  return CircleSpan{ClampToInt(dstX),        ClampToInt(cy + row), ClampToInt(srcX),
                    ClampToInt(srcCy + row), ClampToInt(width),    height};
}

}  // namespace

std::vector<CircleSpan> CircleSpans(int cx, int cy, int halfW, int halfH, int radius, int band, int srcCx, int srcCy,
                                    int srcImageWidth, int rowFrom, int rowTo) {
  std::vector<CircleSpan> spans;
  if (radius <= 0 || band <= 0 || rowFrom > rowTo) return spans;
  const long long r = radius, b = band, half = halfH;
  const long long xmin = std::max<long long>(0, static_cast<long long>(srcCx) - halfW);
  const long long xmax = std::min<long long>(srcImageWidth, static_cast<long long>(srcCx) + halfW);
  // Row offsets whose destination rows lie in rowFrom .. rowTo; a band is kept when one of its rows does.
  const long long lo = static_cast<long long>(rowFrom) - cy, hi = static_cast<long long>(rowTo) - cy;
  auto emit = [&](long long j, int height, long long m) {
    spans.push_back(MakeSpan(cx, cy, srcCx, srcCy, HalfSpan(radius, m), j, height, xmin, xmax));
  };
  if (band == 1) {
    // Rows r - 1 down to -r, those at or below halfH - 1 and not above -halfH; the rows outside the
    // destination draw nothing and are left out.
    const long long first = std::min({r - 1, half - 1, hi}), last = std::max({-r, -half, lo});
    for (long long i = first; i >= last; --i) emit(i, 1, i);
    return spans;
  }
  // Bands from r - b down by b. Those from halfH on are passed over, the first one left is moved up
  // when it reaches past halfH, and the walk ends at the band that would end at or above -halfH
  // (after moving one that starts above -halfH down to it).
  long long j = r - b;
  if (j >= half) j -= ((j - half) / b + 1) * b;
  if (j < -r || j + b <= -half) return spans;
  if (j + b > half)
    j = half - b;
  else if (j < -half)
    j = -half;
  // The bands go upwards in steps of b from j: those still below the destination draw nothing and
  // are stepped over at once (a band moved down to -halfH lies lower than its step, so it is below
  // the destination as well when its step is).
  long long k = 0;
  if (j > hi) k = (j - hi + b - 1) / b;
  for (;; ++k) {
    long long at = j - k * b;
    if (k > 0) {
      if (at < -r || at + b <= -half) break;
      if (at < -half) at = -half;
    }
    if (at + b - 1 < lo) break;  // above the destination: so is every later band
    if (at <= hi) emit(at, band, at + (b >> 1));
  }
  return spans;
}
