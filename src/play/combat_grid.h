// Which boxes of a list a box may touch, for the combat pass: the list's boxes filed by the grid
// cells they cover, answered by list position in ascending order, so that a walk over the answer
// meets the same objects in the same order as a walk over the whole list that skips the ones apart.
#pragma once
#include <cstdint>
#include <vector>

#include "stage/rect_d.h"

class cBoxGrid {
 public:
  // Files the boxes; box i stands for the list's element i.
  void Build(const std::vector<cRectD>& boxes);
  // List positions whose cells `box` shares, ascending and each once. Every position whose box
  // overlaps `box` (edges included) is among them.
  void Candidates(const cRectD& box, std::vector<int>& out);

 private:
  // Cell column or row of a coordinate, kept inside the grid.
  int Cell(double v, double origin, int count) const;
  template <class F>
  void ForEachCell(const cRectD& r, F&& f) const;

  std::size_t m_count = 0;
  bool m_any = false;  // some box is finite
  double m_originX = 0, m_originY = 0, m_cell = 64;
  int m_cols = 0, m_rows = 0;
  std::vector<int> m_cellStart;  // boxes of cell c: m_entries[m_cellStart[c] .. m_cellStart[c + 1])
  std::vector<int> m_entries;
  std::vector<std::uint32_t> m_seen;  // per box: the query that last took it
  std::uint32_t m_query = 0;
};
