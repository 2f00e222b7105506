// The demo project's pictures hold every cell its records show: make_demo writes the project into a
// temporary folder, the program's own readers load its database, system data, palettes, world map
// and every stage file, and each picture cell that a placed object, a palette definition, an
// animation, a shot or the world map names must lie inside its sheet, as the sheet is read in play,
// and show something there: not every pixel of the cell the transparent colour.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/bitmap_image.h"
#include "records/database.h"
#include "records/palette.h"
#include "records/palette_context.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "stage/chara_def.h"
#include "support/make_demo_run.h"
#include "support/temp_dir.h"

namespace demo_pictures_test {

// Where a picture cell lies: the file of its sheet and the rectangle in it.
struct Cell {
  std::string file;
  int x, y, w, h;
};

// The sheets as play reads them, in literal numbers:
// - blocks: "bmp\Block.bmp", 32 x 32 cells, 15 to a column: cell n at (32 (n / 15), 32 (n % 15));
// - characters: eight sheets "bmp\Character1.bmp" .. "bmp\Character8.bmp" of 15 columns and 20 rows
//   of 32 x 32 cells; cell n is column n % 15 of sheet n / 15 + 1, the picture row its row;
// - items: "bmp\Item.bmp", 15 graphics to a row, each 32 wide and 64 high, its two animation frames
//   one above the other: graphic g, frame f at (32 (g % 15), 64 (g / 15) + 32 f);
// - shots: "bmp\Shot.bmp", 16 x 16 cells, 30 graphics to a column and the two frames of a graphic
//   side by side: graphic g, frame f at (16 (2 (g / 30) + f), 16 (g % 30));
// - marks: "bmp\Mark.bmp", 32 x 32 cells, 15 to a column: mark m at (32 (m / 15), 32 (m % 15));
// - world-map tiles: "bmp\WorldMapChip.bmp", 5 to a row of 32 x 32 cells: p at (32 (p % 5), 32 (p / 5));
// - stage icons: "bmp\WorldEvent.bmp", icon i in row i, at x 0 (not cleared) and x 32 (cleared).
Cell BlockCell(int n) { return {"bmp\\Block.bmp", 32 * (n / 15), 32 * (n % 15), 32, 32}; }
Cell CharaCell(int n, int row) {
  return {"bmp\\Character" + std::to_string(n / 15 + 1) + ".bmp", 32 * (n % 15), 32 * row, 32, 32};
}
Cell ItemCell(int g, int frame) { return {"bmp\\Item.bmp", 32 * (g % 15), 64 * (g / 15) + 32 * frame, 32, 32}; }
Cell ShotCell(int g, int frame) { return {"bmp\\Shot.bmp", 16 * (2 * (g / 30) + frame), 16 * (g % 30), 16, 16}; }
Cell MarkCell(int m) { return {"bmp\\Mark.bmp", 32 * (m / 15), 32 * (m % 15), 32, 32}; }
Cell TileCell(int p) { return {"bmp\\WorldMapChip.bmp", 32 * (p % 5), 32 * (p / 5), 32, 32}; }
Cell IconCell(int icon, int cleared) { return {"bmp\\WorldEvent.bmp", 32 * cleared, 32 * icon, 32, 32}; }

// Picture kinds of blocks, characters and items.
enum { kKindBlock = 0, kKindChara = 1, kKindItem = 2, kKindShot = 3 };
// Flow commands that change what a character shows ("グラフィックの変更", "基本アニメセットの変更",
// "アニメの実行"): the demo uses none, and this walk does not follow them.
constexpr int kPictureChangingKinds[] = {kCmdGraphic, kCmdAnimeSet, kCmdAnime};

class DemoPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFreshReport();
    ASSERT_EQ(RunMakeDemo(MAKE_DEMO_PATH, dir.Path()), "");
    UseProjectPalettes();
    ASSERT_EQ(Database.LoadDatabase(), 1) << "the demo's database";
    ASSERT_EQ(SystemData.Load("data\\System.dat"), 1) << "the demo's system data";
    ASSERT_EQ(LoadCommonPalette(), 1) << "the demo's common palette";
    ASSERT_EQ(LoadWorldMap(), 1) << "the demo's world map";
  }
  void TearDown() override {
    Database.Reset();
    SystemData.SetDefaults();
    CommonPalette = cPalette();
    WorldMap = cWorldMap();
  }

  // The sheet's picture as the player reads it, once per file.
  const plat::BitmapImage* Sheet(const std::string& file) {
    auto it = sheets.find(file);
    if (it == sheets.end()) {
      plat::BitmapImage img;
      if (!plat::LoadPictureFile(file, img)) img = plat::BitmapImage{};
      it = sheets.emplace(file, img).first;
    }
    return it->second.width > 0 ? &it->second : nullptr;
  }

  // The transparent colour as the player takes it: the project's own colour when the system data
  // says so, else the top-left pixel of the palette picture (as a colour and, in 8-bit colour, as
  // its palette entry).
  void FindTransparentColour() {
    if (SystemData.bTransparentRgb) {
      keyRgb = static_cast<std::uint32_t>(SystemData.byTransR) << 16 |
               static_cast<std::uint32_t>(SystemData.byTransG) << 8 | SystemData.byTransB;
      return;
    }
    const plat::BitmapImage* palette = Sheet("bmp\\plt\\Palette.bmp");
    ASSERT_NE(palette, nullptr) << "bmp\\plt\\Palette.bmp cannot be read";
    keyRgb = palette->At(0, 0) & 0xFFFFFFu;
    if (palette->IsIndexed()) keyIndex = palette->indices[0];
  }

  bool Transparent(const plat::BitmapImage& img, int x, int y) const {
    if ((img.At(x, y) & 0xFFFFFFu) == keyRgb) return true;
    return keyIndex >= 0 && img.IsIndexed() &&
           img.indices[static_cast<std::size_t>(y) * img.width + x] == static_cast<std::uint8_t>(keyIndex);
  }

  void Check(const Cell& c, const std::string& who) {
    const std::string where = who + ": " + c.file + " (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") " +
                              std::to_string(c.w) + " x " + std::to_string(c.h);
    const plat::BitmapImage* img = Sheet(c.file);
    if (!img) {
      ADD_FAILURE() << where << ": the sheet cannot be read";
      return;
    }
    if (c.x < 0 || c.y < 0 || c.x + c.w > img->width || c.y + c.h > img->height) {
      ADD_FAILURE() << where << " lies outside the sheet of " << img->width << " x " << img->height;
      return;
    }
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x)
        if (!Transparent(*img, x, y)) return;
    ADD_FAILURE() << where << " is all transparent";
  }

  // A picture of kind 0..3 in the frames its user shows.
  void CheckPicture(int kind, int cell, int row, std::initializer_list<int> frames, const std::string& who) {
    const std::string what = who + ", picture kind " + std::to_string(kind) + " cell " + std::to_string(cell);
    switch (kind) {
      case kKindBlock: Check(BlockCell(cell), what); break;
      case kKindChara: Check(CharaCell(cell, row), what + " row " + std::to_string(row)); break;
      case kKindItem:
        for (int f : frames) Check(ItemCell(cell, f), what + " frame " + std::to_string(f));
        break;
      case kKindShot:
        for (int f : frames) Check(ShotCell(cell, f), what + " frame " + std::to_string(f));
        break;
      default: ADD_FAILURE() << what << ": a picture kind this walk does not know";
    }
  }

  void CheckCommands(const std::vector<cEdCmd>& cmds, const std::string& who) {
    for (std::size_t i = 0; i < cmds.size(); ++i) {
      const cEdCmd& cmd = cmds[i];
      const std::string what = who + " command " + std::to_string(i);
      const int kind = cmd.FlowKind();
      if (kind == kCmdShot && cmd.pShot) CheckPicture(kKindShot, cmd.pShot->nGraphic, 0, {0, 1}, what + " (shot)");
      for (int k : kPictureChangingKinds)
        if (kind == k) ADD_FAILURE() << what << " changes the pictures (kind " << k << "): follow it here";
      for (std::size_t j = 0; j < cmd.Flows.size(); ++j)
        CheckCommands(cmd.Flows[j].Cmds, what + " flow " + std::to_string(j));
    }
  }

  // Reached through member pointers from the test body, a subclass of the fixture.
 public:
  void CheckBlock(const cEdBlock& b, const std::string& who) {
    if (b.nImage == 0) return;  // no block
    // A character picture on a block or an item takes its row modulo 20: rows from 20 on are the
    // mirrored copy of the same cell.
    CheckPicture(b.nImageKind, b.nImage, b.nImageSub % 20, {0}, who);
    if (b.bMark == 1) Check(MarkCell(b.nMark), who + " mark");
  }

  // Every row a character shows: its base row, the rows its definition's switches add, and each
  // frame of each animation of its animation set.
  void CheckChara(const cEdChara& c, const std::string& who) {
    if (c.nImage == 0) return;  // an empty definition
    if (c.nImageKind != kKindChara) {
      CheckPicture(c.nImageKind, c.nImage, 0, {0}, who);
    } else {
      ASSERT_GE(c.nAnimeSet, 0) << who;
      ASSERT_LT(static_cast<std::size_t>(c.nAnimeSet), Database.m_AnimeSet.size()) << who << ": its animation set";
      const cDbAnimeSet& set = Database.m_AnimeSet[static_cast<std::size_t>(c.nAnimeSet)];
      int base = c.nImageSub;
      if (DefFlying(c)) base += set.nCellOffset3;
      if (DefBlockChara(c)) base += set.nCellOffset2;
      if (DefDamageMode(c)) base += set.nCellOffset1;
      for (std::size_t a = 0; a < set.Animes.size(); ++a)
        for (const cDbAnimeFrame& frame : set.Animes[a].Frames)
          CheckPicture(kKindChara, c.nImage, base + frame.nCell, {0},
                       who + " animation " + std::to_string(a) + " frame " + std::to_string(frame.nCell));
    }
    if (DefShowMark(c) == 1) Check(MarkCell(c.nMark), who + " mark");
    for (std::size_t f = 0; f < c.Flows.size(); ++f) CheckCommands(c.Flows[f].Cmds, who + " flow " + std::to_string(f));
  }

  void CheckItem(const cEdItem& item, const std::string& who) {
    if (item.nGraphic == 0) return;  // no item
    if (!item.bHidden) CheckPicture(item.nGraphicMode, item.nGraphic, item.nGraphicValue % 20, {0, 1}, who);
    if (item.bMarkShown) Check(MarkCell(item.nMark), who + " mark");
    CheckCommands(item.Cmds, who);
  }

 protected:
  template <class T, class Fn>
  void Each(const std::vector<T>& list, const std::string& who, Fn fn) {
    for (std::size_t i = 0; i < list.size(); ++i) (this->*fn)(list[i], who + " " + std::to_string(i));
  }

  TempDir dir;
  std::map<std::string, plat::BitmapImage> sheets;
  std::uint32_t keyRgb = 0;
  int keyIndex = -1;
};

TEST_F(DemoPictures, EveryCellTheRecordsNameIsInItsSheetAndShowsSomething) {
  FindTransparentColour();
  ASSERT_FALSE(HasFailure());

  Each(CommonPalette.vecBlock, "common palette block", &DemoPictures::CheckBlock);
  Each(CommonPalette.vecChara, "common palette character", &DemoPictures::CheckChara);
  Each(CommonPalette.vecItem, "common palette item", &DemoPictures::CheckItem);

  std::vector<std::string> stages;
  for (const std::string& name : dir.Names("data/stg4"))
    if (name.find(".stg4_") != std::string::npos) stages.push_back(name);
  ASSERT_GE(stages.size(), 1u) << "the demo has no stage";
  int goals = 0;
  for (const std::string& name : stages) {
    cStage stage;
    ASSERT_EQ(stage.Load(("data\\stg4\\" + name).c_str()), 1) << name;
    Each(stage.vecPlacedBlock, name + ": placed block", &DemoPictures::CheckBlock);
    Each(stage.vecPlacedChara, name + ": placed character", &DemoPictures::CheckChara);
    Each(stage.vecPlacedItem, name + ": placed item", &DemoPictures::CheckItem);
    Each(stage.vecPaletteBlock, name + ": palette block", &DemoPictures::CheckBlock);
    Each(stage.vecPaletteChara, name + ": palette character", &DemoPictures::CheckChara);
    Each(stage.vecPaletteItem, name + ": palette item", &DemoPictures::CheckItem);
    // A block that gives an item shows that item too.
    for (const cEdBlock& b : stage.vecPlacedBlock) {
      const std::vector<cEdItem>& items = b.nItemSrc == 1 ? CommonPalette.vecItem : stage.vecPaletteItem;
      if (b.nItemSrc != 0 && b.nItemIdx >= 0 && static_cast<std::size_t>(b.nItemIdx) < items.size())
        CheckItem(items[static_cast<std::size_t>(b.nItemIdx)], name + ": the item a block gives");
    }
    for (const cEdItem& item : stage.vecPlacedItem)
      if (!item.Cmds.empty()) ++goals;
  }
  EXPECT_GE(goals, static_cast<int>(stages.size())) << "every stage has its goal item";

  for (std::size_t p = 0; p < WorldMap.vecTile.size(); ++p)
    Check(TileCell(WorldMap.vecTile[p].nImage), "world-map tile kind " + std::to_string(p));
  for (const cMapPoint& point : WorldMap.vecPoint)
    for (const cMapStageLink& link : point.vecLink)
      if (!link.strStageFile.empty())
        for (int cleared = 0; cleared < 2; ++cleared)
          Check(IconCell(link.nIcon, cleared), "the world map's icon of " + link.strStageFile);
}

}  // namespace demo_pictures_test
