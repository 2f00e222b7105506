// The row spans that cut a circle out of a picture: the shape of the circle blit, computed apart
// from the blits that draw it.
#pragma once
#include <climits>
#include <vector>

struct CircleSpan {
  int dstX, dstY;  // destination corner
  int srcX, srcY;  // source corner
  int width, height;
};

// Spans of a circle of `radius` about (cx, cy) in the destination and (srcCx, srcCy) in the source,
// limited to halfW / halfH around the source centre (horizontally also to the source image width
// srcImageWidth), in bands of `band` rows (1: an exact circle, one span per row). Bottom row first.
// Empty when the radius or the band height is not positive. Only the spans that reach a destination
// row from rowFrom to rowTo are made: the walk skips the others at once, so a circle far larger
// than the destination costs no more than one that fits it.
std::vector<CircleSpan> CircleSpans(int cx, int cy, int halfW, int halfH, int radius, int band, int srcCx, int srcCy,
                                    int srcImageWidth, int rowFrom = INT_MIN, int rowTo = INT_MAX);
