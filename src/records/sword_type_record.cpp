/*
 * Reads and writes a sword type as one record followed by its list of parts, with field lists that
 * depend on the file version.
 */
#include "records/sword_type_record.h"

#include "records/chara_image_record.h"
#include "records/record_lists.h"

cDbSwordPart::cDbSwordPart() {
  Clear();
  anValue[2] = 1;
}

void cDbSwordPart::BuildFields(int version) {
  ClearFieldList();
  // Each value is its own field, so an old part holds 8 fields and a current one 10.
  AddField4(&anValue[0]);
  AddField4(&anValue[1]);
  // The cast makes a negative version count as a very new one: -1 becomes 4294967295, so all ten
  // values are listed.
  if (static_cast<unsigned>(version) >= 138) {
    AddField4(&anValue[2]);
    AddField4(&anValue[3]);
  }
  for (int i = 4; i < 10; ++i) AddField4(&anValue[i]);
}

cDbSwordType::cDbSwordType() { Reset(); }

void cDbSwordType::BuildFields(int version) {
  ClearFieldList();
  AddString(&strName);
  AddString(&strFile);
  AddString(&strFile2);
  if (static_cast<unsigned>(version) >= 151) AddField4(&nReserved);
}

void cDbSwordType::Reset() {
  Clear();
  Parts.assign(1, cDbSwordPart());
  Parts[0].anValue[9] = 1;
}

void cDbSwordType::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (file->Failed()) return;
  ReadRecordList(file, Parts);
  // Done after the read, so that whatever an older file stored here is dropped.
  if (static_cast<unsigned>(nLoadVersion) < kReservedClearedBelow) nReserved = 0;
}

void cDbSwordType::Write(cDataFile* file) {
  cDataRecord::Write(file);
  WriteRecordList(file, Parts);
}
