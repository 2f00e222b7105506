#include "draw/circle_spans.h"

#include <algorithm>
#include <cmath>

namespace {

// Half width of the circle at row offset m; the centre row is one pixel narrower on each side so
// the circle is as wide as it is high (2 * radius).
int HalfSpan(int radius, int m) {
  long long sq = static_cast<long long>(radius) * radius - static_cast<long long>(m) * m;
  if (sq < 0) return 0;
  int s = static_cast<int>(std::floor(std::sqrt(static_cast<double>(sq))));
  return s == radius ? radius - 1 : s;
}

CircleSpan MakeSpan(int cx, int cy, int srcCx, int srcCy, int s, int row, int height, int xmin, int xmax) {
  CircleSpan span{cx - s, cy + row, srcCx - s, srcCy + row, 2 * s, height};
  if (span.srcX < xmin) {
    int d = xmin - span.srcX;
    span.srcX += d;
    span.dstX += d;
    span.width -= d;
  }
  if (span.srcX + span.width >= xmax) span.width = xmax - span.srcX;
  return span;
}

}  // namespace

std::vector<CircleSpan> CircleSpans(int cx, int cy, int halfW, int halfH, int radius, int band, int srcCx, int srcCy,
                                    int srcImageWidth) {
  std::vector<CircleSpan> spans;
  if (radius <= 0 || band <= 0) return spans;
  int xmin = std::max(0, srcCx - halfW);
  int xmax = std::min(srcImageWidth, srcCx + halfW);
  if (band == 1) {
    for (int i = radius - 1; i >= -radius; --i) {
      if (i >= halfH) continue;
      if (i < -halfH) break;
      spans.push_back(MakeSpan(cx, cy, srcCx, srcCy, HalfSpan(radius, i), i, 1, xmin, xmax));
    }
    return spans;
  }
  for (int j = radius - band; j >= -radius; j -= band) {
    if (j >= halfH) continue;
    if (j + band <= -halfH) break;
    // A band reaching past the limits is moved inside them; the walk goes on from there.
    if (j + band > halfH)
      j = halfH - band;
    else if (j < -halfH)
      j = -halfH;
    int m = j + (band >> 1);
    spans.push_back(MakeSpan(cx, cy, srcCx, srcCy, HalfSpan(radius, m), j, band, xmin, xmax));
  }
  return spans;
}
