/*
 * Keeps the start-up drawing choice as two four-byte fields, defaulting to Direct3D with the
 * dialog shown.
 */
#include "records/boot_data.h"
#include "shell/global_order.h"

cBootData BootData GLOBAL_RANK(kRankMainWindow);

cBootData::cBootData() {
  Clear();
  nDrawMode = 1;
  bNoAsk = 0;
}

void cBootData::BuildFields(int) {
  ClearFieldList();
  AddField4(&nDrawMode);
  AddField4(&bNoAsk);
}

void cBootData::Read(cDataFile* file) { cDataRecord::Read(file); }
