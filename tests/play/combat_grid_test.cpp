// The grid of the combat pass hands out, in list order and each once, every character whose box
// overlaps the asked box (edges included), for boxes of any size, reversed boxes and boxes far away,
// and leaves out characters far from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>
#include <vector>

#include "play/combat_grid.h"
#include "stage/stage_chara.h"

namespace {

const cRectD& Body(const cChara& c) { return c.areaHit.rc; }

cRectD RandomBox(std::mt19937& rng) {
  std::uniform_int_distribution<int> pos(-200, 3000), size(-120, 300), small(0, 40);
  const double x = pos(rng), y = pos(rng) / 2;
  // Mostly character-sized boxes, some large, some reversed (right left of left).
  const int w = rng() % 4 ? small(rng) : size(rng), h = rng() % 4 ? small(rng) : size(rng);
  return {x, y, x + w - 1, y + h - 1};
}

TEST(CombatGrid, EveryOverlappingCharacterInListOrder) {
  std::mt19937 rng(23);
  for (int round = 0; round < 20; ++round) {
    std::vector<cStageChara> charas(static_cast<std::size_t>(5 + round * 13));
    std::list<cChara*> list;
    for (cStageChara& c : charas) {
      c.areaHit.rc = RandomBox(rng);
      list.push_back(&c);
    }
    cCombatGrid grid;
    grid.Build(list, Body);
    std::vector<int> near;
    for (int q = 0; q < 200; ++q) {
      const cRectD box = RandomBox(rng);
      grid.Candidates(box, near);
      for (std::size_t k = 1; k < near.size(); ++k) ASSERT_LT(near[k - 1], near[k]) << "ascending, each once";
      std::size_t k = 0;
      for (int i = 0; i < static_cast<int>(charas.size()); ++i) {
        if (!charas[static_cast<std::size_t>(i)].areaHit.rc.Overlaps(box)) continue;
        while (k < near.size() && near[k] < i) ++k;
        ASSERT_TRUE(k < near.size() && near[k] == i) << "round " << round << " query " << q << " misses " << i;
        EXPECT_EQ(grid.Member(i), &charas[static_cast<std::size_t>(i)]);
      }
    }
  }
}

TEST(CombatGrid, LeavesOutWhatIsFarAway) {
  std::vector<cStageChara> charas(40);
  std::list<cChara*> list;
  for (std::size_t i = 0; i < charas.size(); ++i) {
    const double x = 100.0 * static_cast<double>(i);
    charas[i].areaHit.rc = {x, 500, x + 31, 531};
    list.push_back(&charas[i]);
  }
  cCombatGrid grid;
  grid.Build(list, Body);
  std::vector<int> near;
  grid.Candidates({1000, 500, 1031, 531}, near);
  EXPECT_LE(near.size(), 2u);
  EXPECT_NE(std::find(near.begin(), near.end(), 10), near.end());
  grid.Candidates({-500, 0, -400, 100}, near);
  EXPECT_TRUE(near.empty());
  grid.Candidates({5000, 500, 5100, 600}, near);
  EXPECT_TRUE(near.empty());
  EXPECT_EQ(grid.PositionOf(&charas[7]), 7);
  cStageChara stranger;
  EXPECT_EQ(grid.PositionOf(&stranger), -1);
}

}  // namespace
