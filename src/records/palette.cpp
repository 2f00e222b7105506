#include "records/palette.h"

#include "records/palette_context.h"
#include "records/record_lists.h"
#include "shell/log.h"


namespace {

// The least bytes of a definition body: field count, string count, cell, flag and condition counts.
constexpr std::int64_t kMinDefinitionBytes = 8 + 4 + 4 + 4;

template <class T>
void ClearInheritFlags(std::vector<T>& list) {
  for (auto& e : list) std::fill(e.InheritFlags.begin(), e.InheritFlags.end(), 0);
}

}  // namespace

cPalette::cPalette() {
  Clear();
  vecBlock.assign(1, cEdBlock());
  vecChara.assign(1, cEdChara());
  vecItem.assign(1, cEdItem());
}

void cPalette::BuildFields(int /*version*/) { ClearFieldList(); }

void cPalette::Read(cDataFile* f) {
  // Definitions of the common palette that name palette 1 find this palette while it is read.
  ScopedPaletteSource common(this);
  cDataRecord::Read(f);
  if (f->Failed()) return;
  if (!ReadRecordList(f, vecBlock, kMinDefinitionBytes)) return;
  if (!ReadRecordList(f, vecChara, kMinDefinitionBytes)) return;
  if (!ReadRecordList(f, vecItem, kMinDefinitionBytes)) return;
  ResetPaletteHead(vecBlock);
  ResetPaletteHead(vecChara);
  ResetPaletteHead(vecItem);
  // Nothing in the common palette inherits.
  ClearInheritFlags(vecBlock);
  ClearInheritFlags(vecChara);
  ClearInheritFlags(vecItem);
  Normalize();
}

void cPalette::Write(cDataFile* f) {
  ScopedPaletteSource common(this);
  Normalize();
  cDataRecord::Write(f);
  WriteRecordList(f, vecBlock);
  WriteRecordList(f, vecChara);
  WriteRecordList(f, vecItem);
}

void cPalette::Normalize() {
  ScopedPaletteSource common(this);
  ExtendPalette(vecBlock);
  ExtendPalette(vecChara);
  ExtendPalette(vecItem);
  for (auto& e : vecBlock) e.Validate();
  for (auto& e : vecChara) e.Validate();
  for (auto& e : vecItem) e.Normalize();
  for (auto& e : vecBlock) e.FixPaletteRefs();
  for (auto& e : vecChara) e.FixPaletteRefs();
  for (auto& e : vecItem) e.FixPaletteRefs();
}

int LoadCommonPalette(const char* path) {
  // Read into a fresh palette, so a broken file never leaves a half-read palette behind.
  cPalette loaded;
  if (loaded.Load(path)) {
    CommonPalette = std::move(loaded);
    return 1;
  }
  ErrBoxPrintf("%s のロードに失敗！", path);
  return 0;
}
