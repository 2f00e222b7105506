// The common palette (data\CommonPalette.cplt4): the block, character and item definitions shared
// by every stage. Definitions anywhere refer to its entries as palette 1.
#pragma once
#include <vector>

#include "records/block.h"
#include "records/chara.h"
#include "records/data_record.h"
#include "records/item.h"

class cPalette : public cDataRecord {
 public:
  cPalette();
  // Registers nothing: the file's generic part is two zero counts.
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;
  // At least two entries per list, and every entry's references validated.
  void Normalize();

  std::vector<cEdBlock> vecBlock;
  std::vector<cEdChara> vecChara;
  std::vector<cEdItem> vecItem;
};

extern cPalette CommonPalette;

// Loads data\CommonPalette.cplt4 into CommonPalette; on failure shows "%s のロードに失敗！" and
// returns 0, leaving the palette as it was.
int LoadCommonPalette(const char* path = "data\\CommonPalette.cplt4");

// Every palette list keeps at least this many entries; entry 0 is the default definition.
constexpr std::size_t kMinPaletteEntries = 2;

// Resets entry 0 to the class's defaults and extends the list to two entries.
template <class T>
void ResetPaletteHead(std::vector<T>& list) {
  if (!list.empty()) list[0] = T();
}
template <class T>
void ExtendPalette(std::vector<T>& list) {
  if (list.size() < kMinPaletteEntries) list.resize(kMinPaletteEntries, T());
}
