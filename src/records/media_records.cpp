/*
 * Loads the picture, sound and music entries, each a name and a file plus the fields that later
 * versions added.
 */
#include "records/media_records.h"

#include "records/chara_image_record.h"

namespace {
// Must run after the base Read, whose value it overrides.
void ClearOldReserved(std::int32_t& reserved) {
  if (static_cast<unsigned>(nLoadVersion) < kReservedClearedBelow) reserved = 0;
}
}  // namespace

void cDbPicture::BuildFields(int version) {
  ClearFieldList();
  AddString(&strName);
  AddString(&strFile);
  // Compared as unsigned, so a negative version counts as a very high one and gets the field.
  if (static_cast<unsigned>(version) >= 151) AddField4(&nReserved);
}

void cDbPicture::Read(cDataFile* file) {
  cDataRecord::Read(file);
  ClearOldReserved(nReserved);
}

void cDbSound::BuildFields(int version) {
  ClearFieldList();
  AddString(&strName);
  AddString(&strFile);
  if (static_cast<unsigned>(version) >= 151) AddField4(&nReserved);
}

void cDbSound::Read(cDataFile* file) {
  cDataRecord::Read(file);
  ClearOldReserved(nReserved);
}

void cDbBgm::BuildFields(int version) {
  ClearFieldList();
  AddString(&strName);
  AddString(&strFile);
  unsigned v = static_cast<unsigned>(version);
  if (v >= 151) AddField4(&nReserved);
  // Registered last, after the reserved field, because the order is the file's layout.
  if (v >= 814) AddField4(&nVolume);
}

void cDbBgm::Read(cDataFile* file) {
  cDataRecord::Read(file);
  ClearOldReserved(nReserved);
}
