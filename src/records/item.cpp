/*
 * Holds item definitions, which can take groups of their settings from a parent in a palette. Read
 * loads the record, upgrades it, applies the inheritance and then corrects values out of range, in
 * that order. GetEdItem looks items up in the common or stage palette.
 */
#include "records/item.h"

#include <algorithm>

#include "records/database.h"
#include "records/record_lists.h"

cEdItem::cEdItem() { SetDefaults(); }

void cEdItem::SetDefaults() {
  Clear();
  nCellX = nCellY = 0;
  InheritFlags.assign(kInheritGroups, 0);
  Conds.clear();
  Cmds.clear();
  nGraphicMode = 2;
  byC = 6;
  bPickupEffect = 1;
  nSize = 1;
}

// The layout is the same for every version. Cell position, inheritance flags, conditions and
// commands are not registered and follow the fields in the file.
void cEdItem::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField1(&nParentSrc);
  AddField2(&nParentIdx);
  AddString(&strText);
  AddField1(&nCondMode);
  AddField1(&bCondLatch);
  AddField2(&nValueA);
  AddField2(&nValueB);
  AddField2(&nGraphic);
  AddField1(&nGraphicMode);
  AddField2(&nGraphicValue);
  AddField1(&byC);
  AddField1(&bHidden);
  AddField1(&bMarkShown);
  AddField2(&nMark);
  AddField1(&bPickupEffect);
  AddField1(&nPickupRule);
  AddField1(&nSize);
  AddField2(&nSound);
}

void cEdItem::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  if (!f->ReadBytes(&nCellX, 2) || !f->ReadBytes(&nCellY, 2)) return;
  if (!ReadValueList(f, InheritFlags)) return;
  if (!ReadCondVector(f, Conds)) return;
  if (!ReadCmdList(f, Cmds)) return;
  // In files before 219 a mark number moves up by one, at most to 119: 5 becomes 6. This comes
  // before Inherit so that a number taken from the parent is not moved as well.
  if (nLoadVersion < 219 && nGraphicMode == 3) nGraphic = static_cast<std::int16_t>(std::min(nGraphic + 1, 119));
  Inherit();
  // Comes after Inherit so that inherited values are checked too.
  Normalize();
}

void cEdItem::Write(cDataFile* f) {
  // Comes first so that the corrected values reach the file; the item in memory changes with them.
  Normalize();
  cDataRecord::Write(f);
  f->WriteBytes(&nCellX, 2);
  f->WriteBytes(&nCellY, 2);
  WriteValueList(f, InheritFlags);
  WriteCondVector(f, Conds);
  WriteCmdList(f, Cmds);
}

// Values that only make sense together, such as the three graphic settings, form one group. The
// cast is unchecked, so the parent must be an item.
void cEdItem::CopyInheritGroup(int group, const cPaletteObject& parentBase) {
  const auto& p = static_cast<const cEdItem&>(parentBase);
  switch (group) {
    case 0: CopyTextGroup(p); break;
    case 1: CopyCondGroup(p); break;
    case 2: nValueA = p.nValueA; break;
    case 3: nValueB = p.nValueB; break;
    case 4:
      nGraphicMode = p.nGraphicMode;
      nGraphic = p.nGraphic;
      nGraphicValue = p.nGraphicValue;
      break;
    case 5: byC = p.byC; break;
    case 6: bHidden = p.bHidden; break;
    case 7:
      bMarkShown = p.bMarkShown;
      nMark = p.nMark;
      break;
    case 8: nSize = p.nSize; break;
    case 9: nPickupRule = p.nPickupRule; break;
    case 10: bPickupEffect = p.bPickupEffect; break;
    case 11: nSound = p.nSound; break;
    case 12: Cmds = p.Cmds; break;  // command assignment deep-copies the parts
    default: break;
  }
}

void cEdItem::Normalize() {
  ValidateParent();
  if (nSize <= 0) nSize = 1;
  const std::size_t sounds = Database.m_Sound.size();
  // With 12 sounds, number 12 becomes 0. While the sound list is empty the number is left as it
  // is.
  if (sounds != 0 && !IndexBelow(nSound, sounds)) nSound = 0;
  for (auto& c : Cmds) c.Normalize();
}

void cEdItem::FixPaletteRefs() {
  for (auto& c : Cmds) c.FixPaletteRefs();
}

// Any other source or an index outside the list gives null, so callers must test the result.
cEdItem* GetEdItem(int source, int index) {
  if (source != kPaletteCommon && source != kPaletteStage) return nullptr;
  cPaletteContext& ctx = PaletteContext();
  if (!IndexBelow(index, ctx.PaletteCount(source, kPaletteItem))) return nullptr;
  return static_cast<cEdItem*>(ctx.PaletteEntry(source, kPaletteItem, static_cast<std::size_t>(index)));
}
