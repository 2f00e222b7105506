/*
 * Holds the start-up choice; its defaults, set after Clear, are Direct3D and asking.
 */
#include "shell/boot_data.h"

cBootData BootData;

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
