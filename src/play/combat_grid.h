// Which characters of one force list a box may touch in the combat pass: the characters filed by the
// grid cells their boxes cover, handed out in list order, so a walk over the candidates meets the
// same characters in the same order as a walk over the whole list that skips the ones apart.
#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "stage/chara_object.h"
#include "stage/rect_d.h"

class cCombatGrid {
 public:
  // The box of a character that the grid files it by (its body area or its shot area).
  using AreaOf = const cRectD& (*)(const cChara&);

  // Files the characters of the list as they stand now.
  void Build(const std::list<cChara*>& list, AreaOf area);
  // List positions of the characters whose cells `box` shares, ascending and each once. Every
  // character whose box overlaps `box` (edges included) is among them.
  void Candidates(const cRectD& box, std::vector<int>& out);
  cChara* Member(int position) const { return m_members[static_cast<std::size_t>(position)]; }
  // The list position of a character, or -1 when the list did not hold it at the last build.
  int PositionOf(const cChara* chara) const;

 private:
  // Cell column or row of a coordinate, kept inside the grid.
  int Cell(double v, double origin, int count) const;

  std::vector<cChara*> m_members;
  double m_originX = 0, m_originY = 0, m_cell = 64;
  int m_cols = 0, m_rows = 0;
  std::vector<int> m_cellStart;  // members of cell c: m_entries[m_cellStart[c] .. m_cellStart[c + 1])
  std::vector<int> m_entries;
  std::vector<std::uint32_t> m_seen;  // per member: the query that last took it
  std::uint32_t m_query = 0;
};
