#pragma once

// The rows of the circle effect as the picture shows them, for building the expected picture:
// `span(j, rows, m)` is called for each band, `rows` rows high from row offset j (relative to the
// centre row `half`), as wide as the circle is at row offset m. Band 1 draws every row at its own
// width; wider bands take the width at their middle row, and a band reaching past the picture is
// moved inside it, the walk going on from there.
template <class Span>
void WalkCircleBands(int r, int b, int half, Span span) {
  if (b == 1) {
    for (int i = r - 1; i >= -r; --i) {
      if (i >= half) continue;
      if (i < -half) break;
      span(i, 1, i);
    }
    return;
  }
  for (int j = r - b; j >= -r; j -= b) {
    if (j >= half) continue;
    if (j + b <= -half) break;
    if (j + b > half)
      j = half - b;
    else if (j < -half)
      j = -half;
    span(j, b, j + (b >> 1));
  }
}
