/*
 * Files boxes into a uniform grid in two passes, one counting the entries of each cell and one
 * placing them, so that the cells share one flat array. A query gathers the boxes of the cells it
 * covers and stamps each with the query's number to drop repeats. Sharing a cell does not prove an
 * overlap, so the caller still tests the boxes. Build copies no boxes, only positions: it has to
 * run again once they move.
 */
#include "play/combat_grid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFirstCell = 64;  // two characters of the usual size across
constexpr double kMaxCells = 1 << 16;

bool Finite(const cRectD& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// A box reversed on an axis (right left of left) still overlaps what spans it, so the grid takes
// each box from its smaller to its larger edge.
struct Span {
  double x0, y0, x1, y1;
  explicit Span(const cRectD& r)
      : x0(std::min(r.left, r.right)),
        y0(std::min(r.top, r.bottom)),
        x1(std::max(r.left, r.right)),
        y1(std::max(r.top, r.bottom)) {}
};

}  // namespace

// Clamped while still a double, since casting a value beyond int is undefined. With origin 0, cell
// 64 and 3 columns, 130 gives 2, 200 gives 3 and is cut to 2, -5 gives 0.
int cBoxGrid::Cell(double v, double origin, int count) const {
  const double t = std::floor((v - origin) / m_cell);
  if (t < 0) return 0;
  if (t > count - 1) return count - 1;
  return static_cast<int>(t);
}

// The cells a box covers; a box that is not finite goes to the extra cell after the grid, which
// every question reads.
template <class F>
void cBoxGrid::ForEachCell(const cRectD& r, F&& f) const {
  if (!m_any || !Finite(r)) {
    f(m_cols * m_rows);
    return;
  }
  const Span s(r);
  const int cx0 = Cell(s.x0, m_originX, m_cols), cx1 = Cell(s.x1, m_originX, m_cols);
  const int cy0 = Cell(s.y0, m_originY, m_rows), cy1 = Cell(s.y1, m_originY, m_rows);
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) f(cy * m_cols + cx);
}

void cBoxGrid::Build(const std::vector<cRectD>& boxes) {
  m_count = boxes.size();
  m_seen.assign(m_count, 0);
  m_query = 0;
  m_any = false;
  m_cols = m_rows = 0;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const cRectD& r : boxes) {
    if (!Finite(r)) continue;
    const Span s(r);
    if (!m_any) {
      minX = s.x0, minY = s.y0, maxX = s.x1, maxY = s.y1;
      m_any = true;
    } else {
      minX = std::min(minX, s.x0), minY = std::min(minY, s.y0);
      maxX = std::max(maxX, s.x1), maxY = std::max(maxY, s.y1);
    }
  }
  m_originX = minX;
  m_originY = minY;
  // The side doubles until the grid fits the limit: 64000 by 64000 needs 1001 x 1001 cells at 64
  // and 501 x 501 at 128, but 251 x 251 = 63001 fits at 256.
  m_cell = kFirstCell;
  if (m_any) {
    while ((std::floor((maxX - minX) / m_cell) + 1) * (std::floor((maxY - minY) / m_cell) + 1) > kMaxCells) m_cell *= 2;
    m_cols = static_cast<int>(std::floor((maxX - minX) / m_cell)) + 1;
    m_rows = static_cast<int>(std::floor((maxY - minY) / m_cell)) + 1;
  }
  const std::size_t cells = static_cast<std::size_t>(m_cols) * static_cast<std::size_t>(m_rows) + 1;
  m_cellStart.assign(cells + 1, 0);
  // Counted one slot ahead, so the running sum leaves each cell's start: counts 2, 0, 3 become 0,
  // 2, 2, 5.
  for (const cRectD& r : boxes) ForEachCell(r, [&](int c) { ++m_cellStart[static_cast<std::size_t>(c) + 1]; });
  for (std::size_t c = 1; c < m_cellStart.size(); ++c) m_cellStart[c] += m_cellStart[c - 1];
  m_entries.resize(static_cast<std::size_t>(m_cellStart.back()));
  std::vector<int> next(m_cellStart.begin(), m_cellStart.end() - 1);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    ForEachCell(boxes[i], [&](int c) {
      m_entries[static_cast<std::size_t>(next[static_cast<std::size_t>(c)]++)] = static_cast<int>(i);
    });
}

void cBoxGrid::Candidates(const cRectD& box, std::vector<int>& out) {
  out.clear();
  if (m_count == 0) return;
  // Stamp 0 means never taken. When the counter wraps, old stamps could match new queries, so they
  // are cleared.
  if (++m_query == 0) {
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_query = 1;
  }
  auto take = [&](int cell) {
    const std::size_t c = static_cast<std::size_t>(cell);
    for (int k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k) {
      const std::size_t m = static_cast<std::size_t>(m_entries[static_cast<std::size_t>(k)]);
      if (m_seen[m] == m_query) continue;
      m_seen[m] = m_query;
      out.push_back(static_cast<int>(m));
    }
  };
  const int extra = m_cols * m_rows;
  take(extra);
  if (!Finite(box)) {
    // Nothing to narrow by: every box.
    for (int c = 0; c < extra; ++c) take(c);
  } else if (m_any) {
    const Span s(box);
    // Beyond the filed area nothing can overlap.
    if (s.x1 >= m_originX && s.y1 >= m_originY && s.x0 < m_originX + m_cols * m_cell &&
        s.y0 < m_originY + m_rows * m_cell)
      ForEachCell(box, take);
  }
  // Cells are read in turn, so box 5 of one may precede box 2 of the next.
  std::sort(out.begin(), out.end());
}
