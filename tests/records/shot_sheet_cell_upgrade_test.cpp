// Definitions of files from before 219, when the shot sheet had no empty first cell: a picture taken
// from the shot sheet moves one cell on and stays inside the sheet's 120 cells (0..119); a picture of
// another sheet, and every picture of a file from 219 on, stays where the file put it. Each file is
// written from the hand-made table of the definition's fields and loaded by the real reader.
#include <gtest/gtest.h>

#include <string>

#include "records/chara.h"
#include "records/item.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace shot_sheet_cell_upgrade {

struct Row {
  int version;
  int sheet;  // 3: the shot sheet
  int stored, read;
};

const Row kRows[] = {
    {218, 3, 5, 6},      // one cell on
    {218, 3, 118, 119},  // onto the last cell
    {218, 3, 119, 119},  // the last cell stays the last
    {218, 2, 5, 5},      // the item sheet (characters) or graphic mode 2 (items) does not move
    {219, 3, 5, 5},      // from 219 on the file's cell is the cell
};

class ShotSheetCellUpgrade : public rv::VersionTest {
 protected:
  // A definition without a parent, conditions, flows or commands, its picture set as the row says.
  template <class T>
  T Load(const rv::Record& record, const char* sheet, const char* cell, const Row& r) {
    rv::Filling fill;
    fill.fixed = {{"nParentSrc", 0}, {"nParentIdx", 0}, {sheet, r.sheet}, {cell, r.stored}};
    fill.lengths = {{"InheritFlags", 0}, {"Conds", 0}, {"Flows", 0}, {"Cmds", 0}};
    rv::Values written;
    dir.Write("def.dat", rv::FileAt(record, r.version, fill, written));
    T def;
    EXPECT_EQ(def.Load("def.dat"), 1);
    return def;
  }
};

// The character's picture sheet and cell.
TEST_F(ShotSheetCellUpgrade, CharacterPicture) {
  for (const Row& r : kRows) {
    SCOPED_TRACE("version " + std::to_string(r.version) + " sheet " + std::to_string(r.sheet) + " cell " +
                 std::to_string(r.stored));
    const cEdChara c = Load<cEdChara>(rv::CharaRecord, "nImageKind", "nImage", r);
    EXPECT_EQ(c.nImageKind, r.sheet);
    EXPECT_EQ(c.nImage, r.read);
  }
}

// The item's graphic mode and graphic number.
TEST_F(ShotSheetCellUpgrade, ItemGraphic) {
  for (const Row& r : kRows) {
    SCOPED_TRACE("version " + std::to_string(r.version) + " mode " + std::to_string(r.sheet) + " number " +
                 std::to_string(r.stored));
    const cEdItem item = Load<cEdItem>(rv::ItemRecord, "nGraphicMode", "nGraphic", r);
    EXPECT_EQ(item.nGraphicMode, r.sheet);
    EXPECT_EQ(item.nGraphic, r.read);
  }
}

}  // namespace shot_sheet_cell_upgrade
