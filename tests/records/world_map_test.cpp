// The world map: grid sizing, the upgrades and corrections on reading, and the stage-link lookup.
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "records/world_map.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

// Builds world map files number by number and checks how cWorldMap reads, repairs, searches and
// writes them. MapFile::Bytes lays out a whole map and calls Point for each point, which in turn
// calls Link for its one stage link. The version is handed down all the way, because a link has 10
// numbers at first, 11 from version 209 and 14 from 758, and a wrong count would shift everything
// after it. ReadMap then runs the real reader over the bytes. Tests change single MapFile members
// to bring in one kind of damage at a time.
ByteBuilder& Link(ByteBuilder& b, int version, const std::string& file, int keyed = 0, int key1 = 1, int key2 = 0) {
  int n = version >= 758 ? 14 : version >= 209 ? 11 : 10;
  b.I32(n);
  for (int i = 0; i < 10; ++i) b.I32(i == 1 ? 3 : 0);  // icon 3
  if (version >= 209) b.I32(500);
  if (version >= 758) b.I32(keyed).I32(key1).I32(key2);
  return b.I32(2).Str("label").Str(file);
}

// Each group is led by its count: two numbers for the position, one string for the name, and one
// link.
ByteBuilder& Point(ByteBuilder& b, int version, int x, int y, const std::string& file = "data\\stg4\\a-1.stg4_000") {
  b.I32(2).I32(x).I32(y).I32(1).Str("p").I32(1);
  return Link(b, version, file);
}

// A map file: width, height, the stored pitch and shift, tiles, the cells as stored, and points.
struct MapFile {
  // These defaults agree with each other: a width of 3 needs a pitch of 4, which is 1 << 2.
  int version = 819, width = 3, height = 2, pitch = 4, shift = 2, startX = 1, startY = 1;
  int tiles = 2;
  // Two rows of four cells. The fourth of each row lies beyond the width of 3 and holds 9, which
  // is no valid tile here, to show how spare columns are treated.
  std::vector<int> cells = {0, 1, 1, 9, 1, 0, 1, 9};
  std::vector<std::pair<int, int>> points = {{0, 0}, {2, 1}};
  std::string Bytes() const {
    ByteBuilder b;
    // The 8 counts the numbers that follow it, from the width to the last 0.
    b.I32(version).I32(8).I32(width).I32(height).I32(pitch).I32(shift).I32(startX).I32(startY).I32(16).I32(0);
    b.I32(2).Str("world").Str("map.bmp");
    b.I32(tiles);
    // Images start at 40, so tiles taken from the file can't be mistaken for the built-in kinds 0
    // to 9.
    for (int i = 0; i < tiles; ++i) b.I32(3).I32(0).I32(1).I32(40 + i).I32(2).Str("t").Str("");
    b.I32(static_cast<int>(cells.size()));
    for (int c : cells) b.I32(c);
    b.I32(static_cast<int>(points.size()));
    for (auto& p : points) Point(b, version, p.first, p.second);
    b.I32(0);
    return b.bytes;
  }
};

// Success is what CloseDataFile reports after the read; bytes left over are not looked at here.
bool ReadMap(cWorldMap& m, const std::string& bytes) {
  cDataFile* f = OpenDataMemory(bytes);
  if (!f) return false;
  m.Read(f);
  return CloseDataFile(f);
}

TEST(WorldMap, Defaults) {
  cWorldMap m;
  EXPECT_EQ(m.nWidth, 20);
  EXPECT_EQ(m.nHeight, 15);
  // The pitch is a power of two, 1 << 5 = 32 for a width of 20, and the grid has 15 * 32 = 480
  // cells, spare columns included.
  EXPECT_EQ(m.nPitch, 32);
  EXPECT_EQ(m.nPitch_Shift, 5);
  EXPECT_EQ(m.vecCell.size(), 480u);
  EXPECT_EQ(m.strName, "ワールド");
  EXPECT_EQ(m.nStartX, 9);
  EXPECT_EQ(m.nStartY, 7);
  EXPECT_EQ(m.nBackColor, 16);
  EXPECT_TRUE(m.vecPoint.empty());
  ASSERT_EQ(m.vecPointSet.size(), 1u);
  EXPECT_EQ(m.vecPointSet[0].strName, "デフォルト");
  ASSERT_EQ(m.vecPointSet[0].vecLink.size(), 1u);
  EXPECT_EQ(m.vecPointSet[0].vecLink[0].nKey1, 1);
}

TEST(WorldMap, SetSizePitchAndKeptCells) {
  // The pitch is the smallest power of two not below the width: 32 still fits 32, while 33 needs
  // 64.
  struct Case {
    int width, pitch, shift;
  } cases[] = {{1, 1, 0}, {2, 2, 1}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}};
  for (const auto& c : cases) {
    cWorldMap m;
    ASSERT_EQ(m.SetSize(c.width, 3), 1);
    EXPECT_EQ(m.nPitch, c.pitch) << c.width;
    EXPECT_EQ(m.nPitch_Shift, c.shift) << c.width;
    EXPECT_EQ(m.vecCell.size(), static_cast<std::size_t>(3 * c.pitch));
  }

  cWorldMap m;
  m.SetSize(40, 10);
  // At a width of 40 the pitch is 64, hence the shift by 6. Each value spells out its own
  // position, so a misplaced cell is easy to spot.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) m.vecCell[x + (y << 6)] = 1000 + y * 100 + x;
  // Going from 40 to 30 columns halves the pitch, so rows have to be moved to new offsets and not
  // just cut. Cell (29, 9) must still hold 1000 + 900 + 29 = 1929, and the two added rows are
  // filled with 0.
  ASSERT_EQ(m.SetSize(30, 12), 1);
  EXPECT_EQ(m.nPitch, 32);
  EXPECT_EQ(m.CellAt(0, 0), 1000);
  EXPECT_EQ(m.CellAt(29, 9), 1929);
  EXPECT_EQ(m.CellAt(5, 10), 0);
  EXPECT_EQ(m.CellAt(29, 11), 0);

  // A refused size changes nothing, so the map stays at 30 by 12.
  EXPECT_EQ(m.SetSize(0, 5), 0);
  EXPECT_EQ(m.nWidth, 30);
  EXPECT_EQ(m.SetSize(5, 0), 0);
  EXPECT_EQ(m.nHeight, 12);
}

TEST(WorldMap, ReadingCorrectsWhatLiesOutsideTheMap) {
  MapFile f;
  f.startX = 7;  // beyond the width
  f.startY = -2;
  f.cells = {0, 1, 2, 9, -1, 0, 1, 9};  // tile 2 and -1 do not exist; column 3 is a spare column
  // On a 3 by 2 map x runs from 0 to 2 and y from 0 to 1. Three of these points lie outside and
  // are dropped; (2, 1) and (0, 0) stay in their order.
  f.points = {{3, 0}, {2, 1}, {-1, 0}, {2, 2}, {0, 0}};
  cWorldMap m;
  ASSERT_TRUE(ReadMap(m, f.Bytes()));
  // The start is moved to the nearest cell of the map: 7 becomes 2 and -2 becomes 0.
  EXPECT_EQ(m.nStartX, 2);
  EXPECT_EQ(m.nStartY, 0);
  EXPECT_EQ(m.CellAt(1, 0), 1);
  EXPECT_EQ(m.CellAt(2, 0), 0);
  EXPECT_EQ(m.CellAt(0, 1), 0);
  EXPECT_EQ(m.vecCell[3], 9);  // spare columns are kept as they are
  ASSERT_EQ(m.vecPoint.size(), 2u);
  EXPECT_EQ(m.vecPoint[0].nX, 2);
  EXPECT_EQ(m.vecPoint[1].nX, 0);
  EXPECT_EQ(m.vecPoint[0].vecLink[0].nIcon, 3);
  EXPECT_EQ(m.vecTile[1].nImage, 41);
  EXPECT_EQ(m.strBitmap, "map.bmp");
}

// The pitch and shift are worked out from the width again, whatever the file says. The three
// stored cells fill the start of the first row and the other five become 0.
TEST(WorldMap, InconsistentPitchAndCellCountAreRepaired) {
  MapFile f;
  f.pitch = 1;
  f.shift = 7;
  f.cells = {1, 1, 1};  // fewer than the grid holds
  cWorldMap m;
  ASSERT_TRUE(ReadMap(m, f.Bytes()));
  EXPECT_EQ(m.nPitch, 4);
  EXPECT_EQ(m.nPitch_Shift, 2);
  EXPECT_EQ(m.vecCell.size(), 8u);
  EXPECT_EQ(m.CellAt(2, 0), 1);
  EXPECT_EQ(m.CellAt(2, 1), 0);

  // These sizes can't be repaired, so the read fails. In the last pair each side is positive, but
  // the product is 2 to the 40th, beyond 32 bits.
  for (auto [w, h] : {std::pair{0, 2}, std::pair{3, -1}, std::pair{1 << 20, 1 << 20}}) {
    MapFile bad;
    bad.width = w;
    bad.height = h;
    cWorldMap broken;
    EXPECT_FALSE(ReadMap(broken, bad.Bytes())) << w << "x" << h;
  }
}

// Before version 812 the tiles in the file are replaced by ten fixed kinds, of which the first
// five can be walked on. Fewer or more stored tiles make no difference; from 812 on the file's
// tiles stand.
TEST(WorldMap, OldMapsGetTenTileKinds) {
  for (int tiles : {2, 12}) {
    MapFile f;
    f.version = 811;
    f.tiles = tiles;
    cWorldMap m;
    ASSERT_TRUE(ReadMap(m, f.Bytes()));
    ASSERT_EQ(m.vecTile.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(m.vecTile[i].nImage, i);
      EXPECT_EQ(m.vecTile[i].bWalkable, i < 5 ? 1 : 0);
      EXPECT_EQ(m.vecTile[i].strName, i < 5 ? "移動可" : "移動不可");
    }
  }
  MapFile f;
  f.version = 812;
  cWorldMap m;
  ASSERT_TRUE(ReadMap(m, f.Bytes()));
  EXPECT_EQ(m.vecTile.size(), 2u);
}

TEST(WorldMap, LinkFieldsByVersion) {
  struct Case {
    int version, score, key1;
  } cases[] = {{208, 0, 1}, {209, 500, 1}, {757, 500, 1}, {758, 500, 6}};
  for (const auto& c : cases) {
    cMapStageLink l;
    ByteBuilder b;
    b.I32(c.version);
    int n = c.version >= 758 ? 14 : c.version >= 209 ? 11 : 10;
    b.I32(n);
    // Each number equals its index, so nCondOp must come out as 9, the last field that all
    // versions share; a reader that is off by one would show another number.
    for (int i = 0; i < 10; ++i) b.I32(i);
    if (c.version >= 209) b.I32(500);
    if (c.version >= 758) b.I32(1).I32(6).I32(7);
    b.I32(2).Str("l").Str("s.stg4_000");
    cDataFile* f = OpenDataMemory(b.bytes);
    l.Read(f);
    // BytesLeft is asked first, while the file is still open.
    EXPECT_TRUE(f->BytesLeft() == 0 && CloseDataFile(f)) << c.version;
    EXPECT_EQ(l.nCondOp, 9) << c.version;
    EXPECT_EQ(l.nNeedScore, c.score) << c.version;
    EXPECT_EQ(l.nKey1, c.key1) << c.version;
  }
}

TEST(WorldMap, FindStageLinkAndFindPoint) {
  // The name is cut at its last hyphen and keeps the dot, so numbered stages of one sequence
  // compare equal. Earlier hyphens stay, as in a-1-2, and a name without one only loses its
  // extension.
  EXPECT_EQ(StageSequenceName("data\\stg4\\forest-1.stg4_003"), "data\\stg4\\forest.");
  EXPECT_EQ(StageSequenceName("data\\stg4\\a-1-2-1b.stg4_000"), "data\\stg4\\a-1-2.");
  EXPECT_EQ(StageSequenceName("data\\stg4\\boss.stg4_000"), "data\\stg4\\boss.");

  cWorldMap m;
  cMapPoint p;
  p.nX = 2;
  p.nY = 3;
  p.vecLink.assign(3, cMapStageLink());
  p.vecLink[0].strStageFile = "data\\stg4\\forest-1.stg4_000";
  p.vecLink[0].bSkip = 2;  // a wall is never a stage
  p.vecLink[1].strStageFile = "data\\stg4\\cave-1.stg4_000";
  p.vecLink[1].bKeyed = 1;
  p.vecLink[1].nKey1 = 4;
  p.vecLink[1].nKey2 = 5;
  p.vecLink[2].strStageFile = "data\\stg4\\boss.stg4_000";
  // A second point on the same cell, told apart only by its name, shows that FindPoint returns the
  // first match.
  cMapPoint q = p;
  q.strName = "second";
  m.vecPoint = {p, q};

  // The result says whether a link was found and is not its index: boss is link 2 and gives 1. A
  // keyed search needs both keys to match and passes over links without keys, just as a plain
  // search passes over keyed ones.
  EXPECT_EQ(m.FindStageLink("data\\stg4\\forest.", 0, 0, 0), 0);
  EXPECT_EQ(m.FindStageLink("data\\stg4\\cave.", 0, 0, 0), 0);  // keyed links are passed over
  EXPECT_EQ(m.FindStageLink("data\\stg4\\cave.", 1, 4, 5), 1);
  EXPECT_EQ(m.FindStageLink("data\\stg4\\cave.", 1, 4, 6), 0);
  EXPECT_EQ(m.FindStageLink("data\\stg4\\boss.", 0, 0, 0), 1);
  EXPECT_EQ(m.FindStageLink("data\\stg4\\Boss.", 0, 0, 0), 0);  // names compare case-sensitively
  EXPECT_EQ(m.FindStageLink("data\\stg4\\boss.", 1, 1, 0), 0);

  ASSERT_NE(m.FindPoint(2, 3), nullptr);
  EXPECT_EQ(m.FindPoint(2, 3)->strName, "");
  EXPECT_EQ(m.FindPoint(3, 2), nullptr);
}

TEST(WorldMap, LoadKeepsTheOldMapWhenTheFileIsBroken) {
  TempDir dir;
  StartFreshReport();
  MapFile good;
  dir.Write("data/WorldMap.dat", good.Bytes());
  ASSERT_EQ(LoadWorldMap(), 1);
  EXPECT_EQ(WorldMap.nWidth, 3);
  EXPECT_EQ(WorldMap.strName, "world");

  // A written map reads back the same.
  cDataFile* w = CreateDataMemory();
  WorldMap.Write(w);
  std::string written = w->Written();
  CloseDataFile(w);
  cWorldMap back;
  ASSERT_TRUE(ReadMap(back, written));
  EXPECT_EQ(back.vecCell, WorldMap.vecCell);
  EXPECT_EQ(back.vecPoint.size(), 2u);

  // The cut falls inside the map's data. The new map must not replace the old one until it has
  // been read whole, so the width stays 3.
  dir.Write("data/WorldMap.dat", good.Bytes().substr(0, 60));
  EXPECT_EQ(LoadWorldMap(), 0);
  auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "data\\WorldMap.dat のロードに失敗！");
  EXPECT_EQ(WorldMap.nWidth, 3);
  // WorldMap is global, so it is put back to its defaults for whatever runs next.
  WorldMap = cWorldMap();
}

}  // namespace
