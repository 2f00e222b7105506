/*
 * Checks how a stage sets up its characters and items, and how blocks, items and characters are
 * summoned into it while it runs. The tests fill the shared LoadedStage first, because SetStage
 * builds the scene's lists and block cells from it, and then read the scene or call its summon
 * methods. Block summons change vecBlockCell in place, while item and character summons add to a
 * list and advance the number counter handed to them. A definition's cell n lies at block cell n +
 * 10, since the placed area begins at pixel 320.
 */
#include <gtest/gtest.h>

#include <vector>

#include "play_fixture.h"
#include "records/palette.h"
#include "stage/chara_def.h"
#include "stage/flow_run.h"
#include "stage/shot_group.h"

namespace {

class Spawn : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    // The common palette is shared by the whole program, so it is kept here and put back in
    // TearDown. Its blocks are made empty ones because erasing a cell copies a block from it, and
    // the tests need to know what an erased cell then holds.
    savedPalette = CommonPalette;
    CommonPalette.vecBlock.assign(2, cEdBlock());
    CommonPalette.Normalize();
  }
  void TearDown() override {
    CommonPalette = savedPalette;
    PlayFixture::TearDown();
  }
  static cEdBlock Block(int image) {
    cEdBlock b;
    b.nImage = static_cast<std::int16_t>(image);
    b.nHitKind = 1;
    return b;
  }
  // The cells lie row by row, 64 to a row, so (12, 12) is index 780. Nothing checks the range: a
  // column outside 0 to 63 would name a cell of another row.
  cBlockCell& Cell(int cx, int cy) { return scene->vecBlockCell[static_cast<std::size_t>(cx + (cy << 6))]; }
  cPalette savedPalette;
};

TEST_F(Spawn, ClonesTakeConsecutiveNumbersAndMembersOutsideTheStageAreLeftOut) {
  // Members 0..3 at x offsets -400, -100, 200, 500 from cell 0: member 0 lies left of the whole area.
  cEdChara c = Placed(0, 5);
  // The count is of clones beside the first member, so 3 makes four members.
  DefCloneCount(c) = 3;
  c.nGroupBaseX = -400;
  c.nGroupStepX = 300;
  c.nGroupBaseY = 0;
  c.nGroupStepY = 0;
  LoadedStage.vecPlacedChara.push_back(c);
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 3u);
  int id = 1;  // the protagonist took number 0
  // Member 1 is the first one kept, at 328.5 - 100 = 228.5; member 0 would stand at -71.5.
  double x = 320 + 8 + 0.5 - 100;
  // The series number is the member's place in its group, so the member left out still uses up 0,
  // whereas the character numbers run on without a gap.
  int series = 1;
  for (const cStageChara& m : scene->lstChara) {
    EXPECT_EQ(m.nId, id++);
    EXPECT_EQ(m.nSeriesNo, series++);
    EXPECT_DOUBLE_EQ(m.dX, x);
    // The right side is the last pixel inside the box, hence the - 1.
    EXPECT_DOUBLE_EQ(m.dRight, x + m.nHitW - 1);
    EXPECT_DOUBLE_EQ(m.dStartX, 320 + 16 + x - (320 + 8 + 0.5)) << "the start position moves with the offset";
    x += 300;
  }
  EXPECT_EQ(scene->nNextCharaId, 4);
}

// A size factor of 0 becomes 1 in the definition an object is set up from: the protagonist's entry
// and a carried item's entry of the stage; a map item is set up from a copy of its entry.
TEST_F(Spawn, SizeFactor0IsWrittenBackAs1WhereTheSetUpTakesTheDefinitionItself) {
  DefScale(LoadedStage.vecPlacedChara[0]) = 0;
  cEdItem carried;
  carried.nSize = 0;
  // Only this copy gets a cell. The entry without one does not appear on the map and is reached
  // through the character that carries it.
  cEdItem lying = carried;
  lying.nCellX = 8;
  lying.nCellY = 10;
  LoadedStage.vecPlacedItem = {carried, lying};
  cEdChara c = Placed(6, 10);
  // The index of the carried item in vecPlacedItem, not a switch: 0 names the first entry.
  DefCarriedItem(c) = 0;
  LoadedStage.vecPlacedChara.push_back(c);
  scene->SetStage(0, 1);
  EXPECT_EQ(DefScale(LoadedStage.vecPlacedChara[0]), 1);
  EXPECT_EQ(DefScale(scene->Player().charDef), 1);
  EXPECT_EQ(LoadedStage.vecPlacedItem[0].nSize, 1);
  EXPECT_EQ(LoadedStage.vecPlacedItem[1].nSize, 0) << "the map item's entry was copied first";
  ASSERT_EQ(scene->lstItem.size(), 1u);
  EXPECT_EQ(scene->lstItem.front().item.nSize, 1);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  EXPECT_EQ(scene->lstChara.front().item.item.nSize, 1);
}

TEST_F(Spawn, TheOlderRuleKeepsTheStartPositionAtTheCell) {
  SystemData.bCompat768 = 1;
  cEdChara c = Placed(4, 5);
  c.nGroupBaseX = 64;
  c.nGroupBaseY = -32;
  LoadedStage.vecPlacedChara.push_back(c);
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  const cStageChara& m = scene->lstChara.front();
  // The group offset (64, -32) moves the character itself, to (520.5, 456), but under this rule
  // its start position stays at the cell's middle, (464, 496).
  EXPECT_DOUBLE_EQ(m.dX, 14 * 32 + 8 + 0.5 + 64);
  EXPECT_DOUBLE_EQ(m.dY, 15 * 32 + 8 - 32);
  EXPECT_DOUBLE_EQ(m.dStartX, 14 * 32 + 16);
  EXPECT_DOUBLE_EQ(m.dStartY, 15 * 32 + 16);
}

TEST_F(Spawn, OnlyEntriesPlacedOnTheMapAreSpawned) {
  cEdChara notPlaced = Placed(3, 3);
  DefPlaced(notPlaced) = 0;
  cEdChara none = Placed(4, 3);
  // With one member more than the count, -2 comes to less than one member, so the entry spawns
  // nothing even though it is placed.
  DefCloneCount(none) = -2;
  cEdChara placed = Placed(5, 3);
  LoadedStage.vecPlacedChara.insert(LoadedStage.vecPlacedChara.end(), {notPlaced, none, placed});
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  EXPECT_EQ(scene->lstChara.front().charDef.nCellX, 5);
  EXPECT_EQ(scene->nNextCharaId, 2);
}

TEST_F(Spawn, ASummonedBlockOutsideTheMapChangesNothing) {
  scene->SetStage(0, 1);
  const auto before = scene->vecBlockCell.size();
  cEdShot params;
  // Left of the first column a position does not wrap into the row above either.
  for (auto [x, y] : {std::pair{-200.0, 400.0}, {400.0, -200.0}, {400.0, 60.0 * 32}, {1e6, 1e6}}) {
    scene->SummonBlock(x, y, params, Block(3));
    for (const cBlockCell& cell : scene->vecBlockCell) ASSERT_EQ(cell.nImage, 0) << x << "," << y;
  }
  EXPECT_EQ(scene->vecBlockCell.size(), before);
  // The top-left of a cell, and any point up to half a cell before it, names that cell.
  scene->SummonBlock(15 * 32 - 16, 12 * 32 - 16, params, Block(3));
  EXPECT_EQ(Cell(15, 12).nImage, 3);
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

TEST_F(Spawn, BlockSummonModes) {
  scene->SetStage(0, 1);
  cEdShot place, erase;
  // by44 selects the mode: 0 places the block, 1 erases the cell, 2 toggles it, and 3 leaves it
  // alone.
  place.by44 = 0;
  erase.by44 = 1;
  scene->SummonBlock(12 * 32, 12 * 32, place, Block(5));
  EXPECT_EQ(Cell(12, 12).nImage, 5);
  // Marks the cell as used, to show that a new block does not inherit the state of the one it
  // replaces.
  Cell(12, 12).bLatched = 1;
  scene->SummonBlock(12 * 32, 12 * 32, place, Block(6));
  EXPECT_EQ(Cell(12, 12).nImage, 6) << "placing replaces an unprotected block";
  EXPECT_EQ(Cell(12, 12).bLatched, 0);
  scene->SummonBlock(12 * 32, 12 * 32, erase, Block(6));
  EXPECT_EQ(Cell(12, 12).nImage, 0);
  EXPECT_EQ(Cell(12, 12).nHitKind, 0) << "the common palette's empty block";

  // Toggling goes through a fired group, here of two members that land on the cell at the
  // protagonist's centre: a group acts once on each cell it covers, and each group starts afresh.
  cEdCmd summon;
  summon.nKind = kCmdSummonBlock;
  summon.pShot = NewEdShot();
  cEdShot& pair = *summon.pShot;
  pair.by44 = 2;
  pair.nCount = 2;
  pair.nShotKind = 4;  // "爆発": every member starts at the shooter's centre
  // Palette 1 is the stage's own, so entry 0 is the Block(7) stored in vecPaletteBlock below.
  pair.nSummonPalette = 1;
  pair.nSummonIndex = 0;
  LoadedStage.vecPaletteBlock = {Block(7)};
  cActionElem elem;
  elem.pCmd = &summon;
  // A snapshot of the whole map in index order, so a position where two snapshots differ is the
  // cell's index in vecBlockCell.
  auto images = [&] {
    std::vector<int> v;
    for (const cBlockCell& cell : scene->vecBlockCell) v.push_back(cell.nImage);
    return v;
  };
  const std::vector<int> bare = images();
  FireBlockGroup(scene->Player(), elem, pair);
  std::vector<int> changed;
  const std::vector<int> placed = images();
  for (std::size_t i = 0; i < bare.size(); ++i)
    if (placed[i] != bare[i]) changed.push_back(static_cast<int>(i));
  ASSERT_EQ(changed.size(), 1u) << "both members on one cell";
  const auto toggled = static_cast<std::size_t>(changed[0]);
  EXPECT_EQ(scene->vecBlockCell[toggled].nImage, 7) << "the second member leaves the first one's block";
  // The list holds the cells the current group has toggled. Without it the second member would
  // find the block just placed and take it away again, and the group would seem to do nothing.
  EXPECT_EQ(scene->vecToggledCells, std::vector<std::int32_t>{changed[0]});
  FireBlockGroup(scene->Player(), elem, pair);
  EXPECT_EQ(images(), bare) << "the next group takes the block away again";
  FireBlockGroup(scene->Player(), elem, pair);
  EXPECT_EQ(scene->vecBlockCell[toggled].nImage, 7);
  // A second argument of 0 restarts the stage already set up, where 1 sets it up from the start.
  scene->SetStage(0, 0);
  EXPECT_EQ(images(), bare) << "the restart puts the map back";
  FireBlockGroup(scene->Player(), elem, pair);
  EXPECT_EQ(images(), placed) << "and the list of the group before it is no hindrance";
  EXPECT_EQ(scene->vecToggledCells.size(), 1u);

  cEdShot other;
  other.by44 = 3;
  scene->SummonBlock(15 * 32, 12 * 32, other, Block(7));
  EXPECT_EQ(Cell(15, 12).nImage, 0);
}

TEST_F(Spawn, AProtectedBlockStays) {
  scene->SetStage(0, 1);
  cEdShot place;
  cEdBlock guard = Block(4);
  guard.bNoOverwrite = 1;
  // Assigning through the base writes only the block's definition and leaves the members that
  // cBlockCell adds as they were.
  static_cast<cEdBlock&>(Cell(12, 12)) = guard;
  scene->SummonBlock(12 * 32, 12 * 32, place, Block(5));
  EXPECT_EQ(Cell(12, 12).nImage, 4);

  // Hidden by its appearance condition it is no longer protected, unless the older rule holds.
  cEdCond never;
  never.nKind = 0;
  guard.Conds = {never};
  static_cast<cEdBlock&>(Cell(12, 12)) = guard;
  SystemData.bCompat637 = 1;
  scene->SummonBlock(12 * 32, 12 * 32, place, Block(5));
  EXPECT_EQ(Cell(12, 12).nImage, 4);
  SystemData.bCompat637 = 0;
  scene->SummonBlock(12 * 32, 12 * 32, place, Block(5));
  EXPECT_EQ(Cell(12, 12).nImage, 5);
}

TEST_F(Spawn, ABlockRefusedOverTheProtagonistLeavesTheCellButSparesIt) {
  scene->SetStage(0, 1);
  cPlayer& p = scene->Player();
  // The force matters further down, where a block whose nHitExcept is also 0 lets the protagonist
  // through.
  p.nForce = 0;
  p.dX = 12 * 32 + 4;
  // Both far sides are inclusive: the box covers 388 to 403 across and 392 to 415 down, all inside
  // cell (12, 12), which spans 384 to 415.
  p.dRight = p.dX + 15;
  p.dY = 12 * 32 + 8;
  p.dBottom = p.dY + 23;
  static_cast<cEdBlock&>(Cell(12, 12)) = Block(9);
  Cell(12, 12).bLatched = 1;
  cEdShot refuse;
  // by56 refuses a block that would land on the protagonist; by57 does the same for characters.
  refuse.by56 = 1;
  scene->SummonBlock(12 * 32, 12 * 32, refuse, Block(5));
  EXPECT_EQ(Cell(12, 12).nImage, 9);
  EXPECT_EQ(Cell(12, 12).bLatched, 1) << "put back as it was";
  EXPECT_EQ(p.nCrushGrace, 2);

  // Without the refusal the block is placed over it, and it gets the same grace.
  p.nCrushGrace = 0;
  cEdShot plain;
  scene->SummonBlock(12 * 32, 12 * 32, plain, Block(5));
  EXPECT_EQ(Cell(12, 12).nImage, 5);
  EXPECT_EQ(p.nCrushGrace, 2);

  // A block that lets the protagonist's force through neither refuses nor spares.
  p.nCrushGrace = 0;
  cEdBlock through = Block(6);
  through.nHitExcept = 0;
  scene->SummonBlock(12 * 32, 12 * 32, refuse, through);
  EXPECT_EQ(Cell(12, 12).nImage, 6);
  EXPECT_EQ(p.nCrushGrace, 0);

  // A box that only touches the cell's edge counts.
  static_cast<cEdBlock&>(Cell(12, 12)) = Block(5);
  p.dX = 11 * 32;
  // The cell's left edge is at 384: a right side of 384 overlaps it, 383 does not.
  p.dRight = 12 * 32;
  EXPECT_EQ(scene->CheckSummonOverlap((12 << 6) + 12, 12, 12, refuse), 1);
  p.dRight = 12 * 32 - 1;
  EXPECT_EQ(scene->CheckSummonOverlap((12 << 6) + 12, 12, 12, refuse), 0);
}

TEST_F(Spawn, ABlockRefusedOverCharactersLooksOnlyAtActiveOnes) {
  LoadedStage.vecPlacedChara.push_back(Placed(12, 12));
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  cStageChara& c = scene->lstChara.front();
  cEdShot refuse;
  refuse.by57 = 1;
  c.bActive = 0;
  // The character was placed at cell 12, which is block cell 22, so the summon point is shifted by
  // the same 320 pixels.
  scene->SummonBlock(12 * 32 + 320, 12 * 32 + 320, refuse, Block(5));
  EXPECT_EQ(Cell(22, 22).nImage, 5) << "an inactive character is not looked at";
  EXPECT_EQ(c.nCrushGrace, 0);
  c.bActive = 1;
  // The first summon did place its block, so the cell is emptied to let the second result show.
  Cell(22, 22) = cBlockCell();
  scene->SummonBlock(12 * 32 + 320, 12 * 32 + 320, refuse, Block(5));
  EXPECT_EQ(Cell(22, 22).nImage, 0);
  EXPECT_EQ(c.nCrushGrace, 2);
}

TEST_F(Spawn, ASummonedItemLivesForItsExistenceTime) {
  LoadedStage.nHitLevel = 12;  // 2 ticks per frame
  scene->SetStage(0, 1);
  cEdShot params;
  params.by41 = 1;
  params.nTime = 5;
  cEdItem def;
  def.nGraphic = 3;
  scene->SummonItem(scene->lstItem, 500, 600, params, def, scene->nNextItemId);
  ASSERT_EQ(scene->lstItem.size(), 1u);
  // Each unit of nTime lasts 6 frames; at 2 ticks a frame that is 12 steps, and 5 units make 60.
  EXPECT_EQ(scene->lstItem.back().nLifeSteps, 60);
  EXPECT_EQ(scene->nNextItemId, 1);
  params.by41 = 0;
  params.nTime = 7;
  scene->SummonItem(scene->lstItem, 500, 600, params, def, scene->nNextItemId);
  EXPECT_NE(scene->lstItem.back().nLifeSteps, 7 * 18) << "no limited life without the switch";
  // Outside the stage nothing is added and no number is used.
  scene->SummonItem(scene->lstItem, -50, 600, params, def, scene->nNextItemId);
  EXPECT_EQ(scene->lstItem.size(), 2u);
  EXPECT_EQ(scene->nNextItemId, 2);
}

TEST_F(Spawn, ASummonedCharacterJoinsItsForceAndItsSummoner) {
  scene->SetStage(0, 1);
  cPlayer& summoner = scene->Player();
  cEdChara def = Placed(0, 0);
  // One clone makes a pair, which takes two numbers and joins the force's list as two entries.
  DefCloneCount(def) = 1;
  def.nGroupStepX = 40;
  def.nScore = 300;
  cEdShot params;
  params.by41 = 1;
  params.nTime = 2;
  params.by62 = 1;
  params.by63 = 1;
  params.by64 = 4;
  const int before = scene->nNextCharaId;
  scene->SummonChara(scene->lstChara, 640, 640, 5, 0, params, def, scene->nNextCharaId, &summoner);
  ASSERT_EQ(scene->lstChara.size(), 2u);
  EXPECT_EQ(scene->nNextCharaId, before + 2);
  const cStageChara& a = scene->lstChara.front();
  const cStageChara& b = scene->lstChara.back();
  EXPECT_EQ(a.nId, before);
  EXPECT_EQ(b.nId, before + 1);
  // The point handed in is where the picture's top left goes, and the hit box lies inside it by
  // the display offset.
  EXPECT_DOUBLE_EQ(a.dX, 640 + a.nDispOffX);
  EXPECT_DOUBLE_EQ(a.dY, 640 + a.nDispOffY);
  EXPECT_DOUBLE_EQ(b.dX, a.dX + 40);
  EXPECT_EQ(DefForce(a.charDef), 5);
  EXPECT_EQ(DefFacing(a.charDef), 0);
  EXPECT_EQ(a.nFacing, 0);
  EXPECT_EQ(a.charDef.nScore, 0) << "worth no score";
  EXPECT_EQ(a.nLifeSteps, 2 * 18);
  EXPECT_EQ(a.bCreditSummoner, 1);
  EXPECT_EQ(a.nCreditGroup, 4);
  // The summoner is kept as a pointer and also becomes the first target, so it has to outlive the
  // character or be cleared from both places.
  EXPECT_EQ(a.pSummoner, &summoner);
  EXPECT_EQ(a.vecTarget[0], &summoner);
  ASSERT_EQ(scene->vecForceList[5].size(), 2u);
  // The force list points at the elements of lstChara themselves, so an element must not move or
  // be removed while it is listed there.
  EXPECT_EQ(scene->vecForceList[5].front(), &a);

  // Outside the stage: nothing, no number.
  scene->SummonChara(scene->lstChara, 5000, 640, 5, 1, params, def, scene->nNextCharaId, &summoner);
  EXPECT_EQ(scene->lstChara.size(), 2u);
  EXPECT_EQ(scene->nNextCharaId, before + 2);
  // Checked before the next call, which is meant to post a close.
  EXPECT_EQ(plat::ClosePostCount(), 0);

  // A force outside the eight is reported and goes to list 0.
  scene->SummonChara(scene->lstChara, 640, 640, 12, 1, params, def, scene->nNextCharaId, nullptr);
  EXPECT_GE(plat::ClosePostCount(), 1);
  // Both members of the pair end up in list 0, which was empty until then.
  EXPECT_EQ(scene->vecForceList[0].size(), 2u);
}

}  // namespace
