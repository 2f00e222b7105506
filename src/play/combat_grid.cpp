#include "play/combat_grid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFirstCell = 64;   // two characters of the usual size across
constexpr long long kMaxCells = 1 << 16;

bool Finite(const cRectD& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// A box reversed on an axis (right left of left) still overlaps what spans it, so the grid takes
// each box from its smaller to its larger edge.
struct Span {
  double x0, y0, x1, y1;
  explicit Span(const cRectD& r)
      : x0(std::min(r.left, r.right)), y0(std::min(r.top, r.bottom)), x1(std::max(r.left, r.right)),
        y1(std::max(r.top, r.bottom)) {}
};

}  // namespace

int cCombatGrid::Cell(double v, double origin, int count) const {
  const double t = std::floor((v - origin) / m_cell);
  if (t < 0) return 0;
  if (t > count - 1) return count - 1;
  return static_cast<int>(t);
}

void cCombatGrid::Build(const std::list<cChara*>& list, AreaOf area) {
  m_members.assign(list.begin(), list.end());
  m_seen.assign(m_members.size(), 0);
  m_query = 0;
  m_cols = m_rows = 0;
  m_cellStart.clear();
  m_entries.clear();
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const cChara* c : m_members) {
    const cRectD& r = area(*c);
    if (!Finite(r)) continue;
    const Span s(r);
    if (!any) {
      minX = s.x0, minY = s.y0, maxX = s.x1, maxY = s.y1;
      any = true;
    } else {
      minX = std::min(minX, s.x0), minY = std::min(minY, s.y0);
      maxX = std::max(maxX, s.x1), maxY = std::max(maxY, s.y1);
    }
  }
  // Members whose box is not finite go into every answer (cell count -1 marks them below).
  m_originX = minX;
  m_originY = minY;
  m_cell = kFirstCell;
  if (any) {
    while ((std::floor((maxX - minX) / m_cell) + 1) * (std::floor((maxY - minY) / m_cell) + 1) >
           static_cast<double>(kMaxCells))
      m_cell *= 2;
    m_cols = static_cast<int>(std::floor((maxX - minX) / m_cell)) + 1;
    m_rows = static_cast<int>(std::floor((maxY - minY) / m_cell)) + 1;
  }
  // One more cell at the end holds the members without a finite box.
  const int cells = m_cols * m_rows;
  m_cellStart.assign(static_cast<std::size_t>(cells) + 2, 0);
  auto forEachCell = [&](const cChara* c, auto&& f) {
    const cRectD& r = area(*c);
    if (!any || !Finite(r)) {
      f(cells);
      return;
    }
    const Span s(r);
    const int cx0 = Cell(s.x0, m_originX, m_cols), cx1 = Cell(s.x1, m_originX, m_cols);
    const int cy0 = Cell(s.y0, m_originY, m_rows), cy1 = Cell(s.y1, m_originY, m_rows);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) f(cy * m_cols + cx);
  };
  for (const cChara* c : m_members) forEachCell(c, [&](int cell) { ++m_cellStart[static_cast<std::size_t>(cell) + 1]; });
  for (std::size_t i = 1; i < m_cellStart.size(); ++i) m_cellStart[i] += m_cellStart[i - 1];
  m_entries.resize(static_cast<std::size_t>(m_cellStart.back()));
  std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
  for (std::size_t i = 0; i < m_members.size(); ++i)
    forEachCell(m_members[i], [&](int cell) { m_entries[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell)]++)] = static_cast<int>(i); });
}

void cCombatGrid::Candidates(const cRectD& box, std::vector<int>& out) {
  out.clear();
  if (m_members.empty()) return;
  if (++m_query == 0) {
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_query = 1;
  }
  auto take = [&](int cell) {
    for (int k = m_cellStart[static_cast<std::size_t>(cell)]; k < m_cellStart[static_cast<std::size_t>(cell) + 1]; ++k) {
      const int m = m_entries[static_cast<std::size_t>(k)];
      if (m_seen[static_cast<std::size_t>(m)] == m_query) continue;
      m_seen[static_cast<std::size_t>(m)] = m_query;
      out.push_back(m);
    }
  };
  const int cells = m_cols * m_rows;
  if (!Finite(box)) {
    // Nothing to narrow by: every member, as the whole list would be walked.
    for (int c = 0; c <= cells; ++c) take(c);
  } else {
    take(cells);
    if (cells > 0) {
      const Span s(box);
      const double endX = m_originX + m_cols * m_cell, endY = m_originY + m_rows * m_cell;
      // Outside the filed area nothing can overlap.
      if (s.x1 >= m_originX && s.y1 >= m_originY && s.x0 < endX && s.y0 < endY) {
        const int cx0 = Cell(s.x0, m_originX, m_cols), cx1 = Cell(s.x1, m_originX, m_cols);
        const int cy0 = Cell(s.y0, m_originY, m_rows), cy1 = Cell(s.y1, m_originY, m_rows);
        for (int cy = cy0; cy <= cy1; ++cy)
          for (int cx = cx0; cx <= cx1; ++cx) take(cy * m_cols + cx);
      }
    }
  }
  std::sort(out.begin(), out.end());
}

int cCombatGrid::PositionOf(const cChara* chara) const {
  const auto it = std::find(m_members.begin(), m_members.end(), chara);
  return it == m_members.end() ? -1 : static_cast<int>(it - m_members.begin());
}
