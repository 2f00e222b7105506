/*
 * Loads, saves and defaults block definitions and answers how one hits an object. BuildFields
 * lists the plain members; Read and Write handle the cell position, inherit flags and conditions
 * after them, in one shared order. Read ends by inheriting and validating, while FixPaletteRefs
 * stays separate because it needs the loaded item lists.
 */
#include "records/block.h"

#include <algorithm>

#include "records/record_lists.h"

const char* const BlockSwitchTable1[3] = {"OFF", "ON", ""};
const char* const BlockSwitchTable2[3] = {"OFF", "ON", ""};
const char* const PaletteKindTable[3] = {"ステージパレット", "コモンパレット", ""};
const char* const ParentStageEntryTable[4] = {"継承しない", "コモンパレット", "ステージパレット", ""};
const char* const ParentCommonEntryTable[3] = {"継承しない", "コモンパレット", ""};
const char* const ParentStageOnlyTable[3] = {"継承しない", "ステージパレット", ""};
const char* const ParentNoneTable[2] = {"継承しない", ""};
const char* const PictureSheetTable1[6] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
const char* const PictureSheetTable2[6] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
const char* const BlockDisplayTable[4] = {"表示しない", "表示する", "エディターでのみ表示", ""};
const char* const BlockHitTable[4] = {"当たらない", "当たる", "主人公が当たると即死", ""};
// Positions run one ahead of the value shown: position 0 is none (-1), position 4 reads 3.
const char* const BlockExceptTable[10] = {"なし", "0", "1", "2", "3", "4", "5", "6", "7", ""};
const char* const BlockStandTable[7] = {
    "なし", "ジャンプ X=高さ(hbl)", "ジャンプ禁止", "移動速度変更 X=％", "左移動 X=移動速度", "右移動 X=移動速度", ""};
const char* const ItemStageEntryTable[4] = {"なし", "コモンパレット", "ステージパレット", ""};
const char* const ItemCommonEntryTable[3] = {"なし", "コモンパレット", ""};

namespace {
// Shared by all definitions; null until SetEntryCondCheck is called.
EntryCondCheck entryCondCheck = nullptr;
}  // namespace

void SetEntryCondCheck(EntryCondCheck check) { entryCondCheck = check; }

// An entry without conditions answers 1 without reaching the installed check.
int CheckEntryCondHook(const cPaletteObject& entry) {
  if (entry.Conds.empty()) return 1;
  return entryCondCheck ? entryCondCheck(entry) : 1;
}

cEdBlock::cEdBlock() { SetDefaults(); }

void cEdBlock::SetDefaults() {
  Clear();
  // The position, flags and conditions are not in BuildFields' list, so they are set by hand.
  nCellX = nCellY = 0;
  InheritFlags.assign(kInheritGroups, 0);
  Conds.clear();
  nHitKind = 1;
  nHitExcept = -1;
  nImage = 0;
}

// Each call's width must match its member's type, and a change of order changes the record's
// layout.
void cEdBlock::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField1(&nParentSrc);
  AddField2(&nParentIdx);
  AddField1(&nCondMode);
  AddField1(&bCondLatch);
  AddField2(&nImage);
  AddField1(&nImageKind);
  AddField2(&nImageSub);
  AddField1(&nDrawLayer);
  AddField1(&bHidden);
  AddField1(&bMark);
  AddField2(&nMark);
  AddField1(&nHitKind);
  AddField1(&nHitExcept);
  AddField1(&nStandKind);
  AddField4(&nStandParam);
  AddField1(&nItemSrc);
  AddField2(&nItemIdx);
  AddField1(&bNoOverwrite);
  AddString(&strText);
}

void cEdBlock::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  if (!f->ReadBytes(&nCellX, 2) || !f->ReadBytes(&nCellY, 2)) return;
  if (!ReadValueList(f, InheritFlags)) return;
  if (!ReadCondVector(f, Conds)) return;
  // Shot pictures gained a first cell at 219.
  if (static_cast<unsigned>(nLoadVersion) < 219 && nImageKind == 3)
    nImage = static_cast<std::int16_t>(std::min(nImage + 1, 119));
  // Inheriting follows the version shift (cell 5 becomes 6, 119 stays 119), so a picture copied
  // from the parent is not shifted by this record's version. Validate comes last because the
  // copied groups can pair nImage 0 with a nonzero nHitKind.
  Inherit();
  Validate();
}

// Saving can alter the record in memory, as Validate runs first.
void cEdBlock::Write(cDataFile* f) {
  Validate();
  cDataRecord::Write(f);
  f->WriteBytes(&nCellX, 2);
  f->WriteBytes(&nCellY, 2);
  WriteValueList(f, InheritFlags);
  WriteCondVector(f, Conds);
}

void cEdBlock::CopyInheritGroup(int group, const cPaletteObject& parentBase) {
  // The cast is unchecked: the parent must be a cEdBlock.
  const auto& p = static_cast<const cEdBlock&>(parentBase);
  switch (group) {
    case 0: CopyTextGroup(p); break;
    case 1: CopyCondGroup(p); break;
    case 2:
      nImageKind = p.nImageKind;
      nImage = p.nImage;
      nImageSub = p.nImageSub;
      break;
    case 3: nDrawLayer = p.nDrawLayer; break;
    case 4: bHidden = p.bHidden; break;
    case 5:
      bMark = p.bMark;
      nMark = p.nMark;
      break;
    case 6: nHitKind = p.nHitKind; break;
    case 7: nHitExcept = p.nHitExcept; break;
    case 8:
      nStandKind = p.nStandKind;
      nStandParam = p.nStandParam;
      break;
    case 9:
      nItemSrc = p.nItemSrc;
      nItemIdx = p.nItemIdx;
      break;
    case 10: bNoOverwrite = p.bNoOverwrite; break;
    default: break;
  }
}

void cEdBlock::Validate() {
  ValidateParent();
  if (nImage == 0) {
    nHitKind = 0;
    bNoOverwrite = 0;
  }
}

void cEdBlock::FixPaletteRefs() {
  if (nItemSrc != kPaletteCommon && nItemSrc != kPaletteStage) return;
  // With 5 items, index 5 is dropped and the block gives none.
  if (!IndexBelow(nItemIdx, PaletteContext().PaletteCount(nItemSrc, kPaletteItem))) {
    nItemSrc = 0;
    nItemIdx = 0;
  }
}

std::int8_t cEdBlock::HitKind(int value) const {
  if (!CheckEntryCondHook(*this)) return 0;
  // The exception outranks even the deadly kind: with nHitExcept 3 and nHitKind 2, value 3 gets 0.
  if (nHitExcept == value) return 0;
  return nHitKind;
}
