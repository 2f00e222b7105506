// The grid of the combat pass answers, in list order and each once, every box of its list that
// overlaps the asked box (edges included), for boxes of any size, reversed boxes and boxes far away,
// and leaves out boxes far from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "play/combat_grid.h"

namespace {

cRectD RandomBox(std::mt19937& rng) {
  std::uniform_int_distribution<int> pos(-200, 3000), size(-120, 300), small(0, 40);
  const double x = pos(rng), y = pos(rng) / 2;
  // Mostly character-sized boxes, some large, some reversed (right left of left).
  const int w = rng() % 4 ? small(rng) : size(rng), h = rng() % 4 ? small(rng) : size(rng);
  return {x, y, x + w - 1, y + h - 1};
}

TEST(CombatGrid, EveryOverlappingBoxInListOrder) {
  std::mt19937 rng(23);
  for (int round = 0; round < 20; ++round) {
    std::vector<cRectD> boxes(static_cast<std::size_t>(5 + round * 13));
    for (cRectD& b : boxes) b = RandomBox(rng);
    // A box that is not finite can still overlap: it is in every answer.
    if (round % 5 == 4) boxes[1] = {-INFINITY, 0, INFINITY, 3000};
    cBoxGrid grid;
    grid.Build(boxes);
    std::vector<int> near;
    for (int q = 0; q < 200; ++q) {
      const cRectD box = RandomBox(rng);
      grid.Candidates(box, near);
      for (std::size_t k = 1; k < near.size(); ++k) ASSERT_LT(near[k - 1], near[k]) << "ascending, each once";
      std::size_t k = 0;
      for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (!boxes[static_cast<std::size_t>(i)].Overlaps(box)) continue;
        while (k < near.size() && near[k] < i) ++k;
        ASSERT_TRUE(k < near.size() && near[k] == i) << "round " << round << " query " << q << " misses " << i;
      }
    }
  }
}

TEST(CombatGrid, LeavesOutWhatIsFarAway) {
  std::vector<cRectD> boxes;
  for (int i = 0; i < 40; ++i) boxes.push_back({100.0 * i, 500, 100.0 * i + 31, 531});
  cBoxGrid grid;
  grid.Build(boxes);
  std::vector<int> near;
  grid.Candidates({1000, 500, 1031, 531}, near);
  EXPECT_LE(near.size(), 2u);
  EXPECT_NE(std::find(near.begin(), near.end(), 10), near.end());
  grid.Candidates({-500, 0, -400, 100}, near);
  EXPECT_TRUE(near.empty());
  grid.Candidates({5000, 500, 5100, 600}, near);
  EXPECT_TRUE(near.empty());
  grid.Candidates({NAN, 0, 0, 0}, near);
  EXPECT_EQ(near.size(), boxes.size()) << "a box that cannot be placed gets every box";
}

}  // namespace
