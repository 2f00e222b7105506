// The row spans that cut a circle out of a picture: the shape of the circle blit, computed apart
// from the blits that draw it.
#pragma once
#include <vector>

struct CircleSpan {
  int dstX, dstY;  // destination corner
  int srcX, srcY;  // source corner
  int width, height;
};

// Spans of a circle of `radius` about (cx, cy) in the destination and (srcCx, srcCy) in the source,
// limited to halfW / halfH around the source centre (horizontally also to the source image width
// srcImageWidth), in bands of `band` rows (1: an exact circle, one span per row). Top row first.
// Empty when the radius or the band height is not positive.
std::vector<CircleSpan> CircleSpans(int cx, int cy, int halfW, int halfH, int radius, int band, int srcCx, int srcCy,
                                    int srcImageWidth);
